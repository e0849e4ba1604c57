// The dialog manager's window: the state of one dialog (font, base units, default button,
// saved focus, the end of a modal run, the order of its controls) and its default processing
// (DefDlgProcA), plus the navigation used by IsDialogMessageA.
//
// Control order: tab order, groups and mnemonics follow the order in which controls were made
// (the template's order, then controls added later). Later controls are stacked above earlier
// ones, so a control inside a group box, or over a picture, shows and gets the pointer.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/WindowObjects.h"

namespace platform::ui {

class DialogWindow : public WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{8, 16};
    int defId = 0;
    HWND savedFocus = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND modalOwner = nullptr;
    bool ownerWasEnabled = false;
    std::vector<HWND> order;

    // Adds a control at the end of the (tab) order.
    void AddControl(HWND control);
    ~DialogWindow() override;

private:
    LRESULT Default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RestoreFocus(HWND hwnd);
};

// The dialog state of a window that is a dialog, or null.
DialogWindow* DialogOf(HWND hwnd);
// The nearest window at or above `hwnd` that is a dialog, or null.
HWND EnclosingDialog(HWND hwnd);

// The controls of a dialog in order; a nested dialog (WS_EX_CONTROLPARENT) is replaced by its
// own controls.
std::vector<HWND> DialogControls(HWND dialog);
// The controls of the group of `control` (from a WS_GROUP control to before the next one);
// siblings in z-order when the parent is not a dialog.
std::vector<HWND> ControlGroup(HWND control);
// Gives the focus to a control of a dialog, selecting an edit's text.
void FocusDialogControl(HWND control);

// Runs an existing, hidden dialog modally: disables `owner`, shows the dialog, dispatches until
// EndDialog (each message first offered to `filter`, IsDialogMessageA when it is empty),
// enables the owner again and destroys the dialog. Returns the EndDialog result, IDCANCEL
// when the dialog went away otherwise.
INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<bool(MSG&)>& filter,
                       bool idleMessages = true);

// Hides or destroys a top-level window and repaints everything it covered, its children's
// area included (the window system repaints only what the window itself showed).
void HideTopLevel(HWND hwnd);
void DestroyTopLevel(HWND hwnd);

// Dialog base units of a font: average width of the letters and the cell height.
SIZE BaseUnitsOf(HFONT font);

} // namespace platform::ui
