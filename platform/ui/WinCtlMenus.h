// Menus and accelerator tables (platform/ui/WinCtl.h).
#pragma once

#include "platform/ui/WinCtlBase.h"

// ---- Menus -----------------------------------------------------------------------------------
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L
#define MFT_RADIOCHECK 0x00000200L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

#define SC_ARRANGE 0xF110
#define SC_HOTKEY 0xF150
#define SC_DEFAULT 0xF160
#define SC_MOUSEMENU 0xF090

// One item of a menu template: a command (text and id), a separator, or a popup with its own
// items. Flags are the MF_ values (MF_GRAYED, MF_CHECKED, MF_HELP, ...).
struct MenuItemTemplate {
    UINT flags;
    UINT id;
    LPCSTR text;
    const MenuItemTemplate* items = nullptr;
    int count = 0;
};

// A menu resource (RT_MENU): the items of the menu bar (or of a popup for TrackPopupMenu).
struct MenuTemplate {
    const MenuItemTemplate* items;
    int count;
};

namespace menu {
constexpr MenuItemTemplate Item(LPCSTR text, UINT id, UINT flags = 0) {
    return {static_cast<UINT>(MF_STRING | flags), id, text, nullptr, 0};
}
constexpr MenuItemTemplate Separator() {
    return {static_cast<UINT>(MF_SEPARATOR), 0, nullptr, nullptr, 0};
}
template <int N>
constexpr MenuItemTemplate Popup(LPCSTR text, const MenuItemTemplate (&items)[N], UINT flags = 0) {
    return {static_cast<UINT>(MF_POPUP | flags), 0, text, items, N};
}
} // namespace menu

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirectA(const MenuTemplate* menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
// Removes an item; a popup's menu is destroyed too (RemoveMenu keeps it).
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// The previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 when the item does not exist.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
// The window's own copy of the system menu (Restore, Move, Size, Minimize, Maximize, Close);
// `revert` TRUE puts the standard one back and returns null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DrawMenuBar(HWND hwnd);
// Shows a popup menu at (x, y) and tracks it modally. With TPM_RETURNCMD the chosen command is
// returned (0 for none) and nothing is sent; otherwise WM_COMMAND is posted to `owner`.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

// ---- Accelerators ----------------------------------------------------------------------------
// The resource (RT_ACCELERATOR) is an array of ACCEL; its size gives the entry count.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count);
// Turns a key message that matches an entry into WM_COMMAND (or WM_SYSCOMMAND for a system
// menu command) sent to `hwnd`; returns nonzero when it did.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg);
