// Menus and accelerator tables as the control library keeps them: generation-checked handles
// to records of items, and the lookups the menu calls, the menu bar and the tracking share.
// Both belong to the current desktop: a fresh desktop drops them.
#pragma once

#include <string>
#include <vector>

#include "platform/Win.h"

namespace platform::ui {

struct MenuItem {
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HELP, ...
    UINT id = 0;
    std::string text;
    HMENU submenu = nullptr;

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return submenu != nullptr; }
    bool IsEnabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
    // The label and the accelerator text after a tab.
    std::string Label() const { return text.substr(0, text.find('\t')); }
    std::string Shortcut() const {
        size_t tab = text.find('\t');
        return tab == std::string::npos ? std::string() : text.substr(tab + 1);
    }
};

struct MenuRecord {
    std::vector<MenuItem> items;
    bool popup = false;
    HWND systemOf = nullptr; // the window whose system menu this is
};

MenuRecord* FindMenu(HMENU menu);
// The menu holding an item (by command, searching popups too, or by position) and its index.
bool LocateItem(HMENU menu, UINT item, UINT flags, HMENU* where, int* index);
// The window whose system menu `menu` is, or null.
HWND SystemMenuOwner(HMENU menu);
// Makes the system menu's items match the window's state (restore, minimise, ...).
void UpdateSystemMenu(HWND hwnd, HMENU menu);
// Drops every menu and accelerator table (a fresh desktop).
void ClearMenus();

} // namespace platform::ui
