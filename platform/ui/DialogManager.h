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

// A dialog's units. The base units are measured from the dialog font as it is at 96 dpi, where
// the layout was designed, and scaled by the display's density: a font's hinted widths and
// heights do not grow exactly with its size, and a dialog keeps the proportions it has at 96 dpi
// at every density (twice its size at 192, within a pixel of rounding).
struct DialogUnits {
    SIZE at96{8, 16};
    int dpi = 96;
    // Horizontal and vertical dialog units in pixels (the rounding of MapDialogRect).
    int X(int units) const;
    int Y(int units) const;
    // The base units at this density, rounded (what the documented calls report).
    SIZE BaseUnits() const { return SIZE{X(4), Y(8)}; }
};

class DialogWindow : public WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    HFONT font = nullptr;
    bool ownsFont = false;
    DialogUnits units;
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

// The units of a dialog (the default ones for a window that is no dialog of this manager).
DialogUnits UnitsOf(HWND dialog);

} // namespace platform::ui
