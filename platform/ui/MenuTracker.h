// Modal tracking of menus: the menu bar of a window with its popups, the system menu, and
// popup menus shown anywhere (TrackPopupMenu).
//
// While a menu is tracked, the owner gets WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP for
// each popup before it opens, WM_MENUSELECT at every change of highlight (the item's command,
// or a popup's position with MF_POPUP; MF_SYSMENU in the system menu) and, when the menu
// closes, WM_MENUSELECT with 0xFFFF flags and a null menu, then WM_EXITMENULOOP. A choice is
// posted as WM_COMMAND (WM_SYSCOMMAND from the system menu). The mouse and the keyboard
// (arrows, Enter, Escape, mnemonics, Alt or F10 to leave) both work; other messages keep being
// dispatched (timers fire). A change of the active window cancels the menu.
#pragma once

#include <vector>

#include "platform/ui/WindowObjects.h"

namespace platform::ui {

class MenuTracker {
public:
    // A press on the menu bar or the system menu icon of `window` at `screen`.
    static void TrackBar(HWND window, POINT screen, bool systemIcon);
    // Keyboard access to the menu bar of `window`: `ch` 0 selects its first item with nothing
    // open (F10, Alt), ' ' opens the system menu, a letter opens the popup it names.
    // Returns false when the window has no menu to track.
    static bool TrackKeyboard(HWND window, char ch);
    // TrackPopupMenu: the chosen command, 0 for none.
    static UINT TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner);
    // The bar item shown selected while `window`'s menu is tracked: an index, kSystemItem, or -1.
    static int BarSelection(HWND window);
    static constexpr int kSystemItem = -2;
};

// The window of an open popup menu.
class MenuPopupWindow : public WindowObject {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    HMENU menu = nullptr;
    int selected = -1;
};

// The layout of a popup menu: its size and its items' rectangles (window coordinates).
struct PopupLayout {
    SIZE size{0, 0};
    std::vector<RECT> items;
    int textLeft = 0;
    int shortcutLeft = 0;
};
PopupLayout LayoutPopup(HMENU menu);

void RegisterMenuClass();

} // namespace platform::ui
