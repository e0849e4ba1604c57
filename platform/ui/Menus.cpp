// Menu and accelerator-table records and the Windows-shaped calls on them.
#include "platform/ui/Menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/core/HandleTable.h"
#include "platform/core/ResourceTable.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/NonClient.h"

namespace platform::ui {

namespace {

// Keeps menus and accelerator tables as records behind handles, and implements the Win32-style
// calls that build, search, change and destroy them. One shared state holds both handle tables and
// a map from windows to their system menus. Calls that may address an item by command or by
// position go through LocateItem, which yields the menu really holding the item and its index, and
// then fetch that record with FindMenu. A parent item refers to its submenu by handle, and
// destroying the parent destroys the submenu too. TranslateAcceleratorA joins the two halves: it
// looks a key's command up in the window's menus before sending it.
struct MenuState {
    HandleTable<MenuRecord> menus;
    HandleTable<std::vector<ACCEL>> accelerators;
    std::map<HWND, HMENU> systemMenus;
};

// Allocated on first use and not deleted, so no destructor tears the tables down while other code
// may still run at exit.
MenuState& State() {
    static MenuState* s_state = new MenuState;
    return *s_state;
}

HMENU MenuHandle(uint64_t key) {
    return reinterpret_cast<HMENU>(key);
}
uint64_t MenuKey(HMENU menu) {
    return reinterpret_cast<uint64_t>(menu);
}

HMENU NewMenu(bool popup) {
    auto record = std::make_unique<MenuRecord>();
    record->popup = popup;
    return MenuHandle(State().menus.Add(std::move(record)));
}

// The submenu handles are copied out first because the items go away with the record. Removing the
// menu before descending also means that a menu met a second time has no record left and ends the
// recursion.
void DestroyRecursive(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return;
    std::vector<HMENU> subs;
    for (const MenuItem& item : m->items)
        if (item.submenu)
            subs.push_back(item.submenu);
    State().menus.Remove(MenuKey(menu));
    for (HMENU s : subs)
        DestroyRecursive(s);
}

// Submenus are built before the item that opens them, since AppendMenuA refuses an MF_POPUP item
// whose submenu does not exist. `popup` describes the outermost menu alone; nested ones are built
// as popups. A count of 0 gives an empty menu.
HMENU Build(const MenuItemTemplate* items, int count, bool popup) {
    HMENU menu = NewMenu(popup);
    for (int i = 0; i < count; ++i) {
        const MenuItemTemplate& t = items[i];
        if (t.flags & MF_POPUP) {
            HMENU sub = Build(t.items, t.count, true);
            AppendMenuA(menu, t.flags, reinterpret_cast<UINT_PTR>(sub), t.text);
        } else {
            AppendMenuA(menu, t.flags, t.id, t.text);
        }
    }
    return menu;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuItem item;
    // MF_BYPOSITION tells the insert and modify calls how to find their place and is no property
    // of the item; if stored, it would come back out of GetMenuState.
    item.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(idOrPopup);
        // A popup has no command of its own, and GetMenuItemID reports this same value for it.
        item.id = static_cast<UINT>(-1);
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    // For bitmap and owner-drawn items the text argument carries a handle or application data
    // instead of a string, so it must not be read as characters. A null text leaves the item's
    // text empty.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        item.text = text;
    return item;
}

HMENU MakeSystemMenu(HWND hwnd) {
    HMENU menu = NewMenu(true);
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // One of the three styles is enough to keep the full set; UpdateSystemMenu then greys the
    // commands that the window lacks.
    if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME))) {
        // A dialog's system menu has only Move and Close.
        for (UINT id : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
            DeleteMenu(menu, id, MF_BYCOMMAND);
    }
    // This mark is what SystemMenuOwner reads to tell a system menu from an ordinary popup.
    if (MenuRecord* r = FindMenu(menu))
        r->systemOf = hwnd;
    return menu;
}

} // namespace

MenuRecord* FindMenu(HMENU menu) {
    return State().menus.Get(MenuKey(menu));
}

// On failure `where` and `index` are left unset, so callers must test the result before using
// them. The answer names the menu that directly holds the item, which can be a popup nested below
// `menu`.
bool LocateItem(HMENU menu, UINT item, UINT flags, HMENU* where, int* index) {
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return false;
    // A position counts within `menu` itself and is not searched for in its popups.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        *where = menu;
        *index = static_cast<int>(item);
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // Separators are skipped because they are usually added with id 0 and would otherwise
        // answer a search for command 0.
        if (!it.IsPopup() && !it.IsSeparator() && it.id == item) {
            *where = menu;
            *index = static_cast<int>(i);
            return true;
        }
    }
    // Popups are searched only after the menu's own items, so a command present at both levels
    // resolves to the outer one. Among popups the search is depth first, in item order.
    for (size_t i = 0; i < m->items.size(); ++i) {
        HMENU sub = m->items[i].submenu;
        if (sub && LocateItem(sub, item, flags, where, index))
            return true;
    }
    return false;
}

HWND SystemMenuOwner(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    return m ? m->systemOf : nullptr;
}

// The commands are set one by one from the window's style and state. In a menu that has lost some
// of them, as a dialog's has, EnableMenuItem finds nothing for those ids and changes nothing.
void UpdateSystemMenu(HWND hwnd, HMENU menu) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
    auto enable = [&](UINT id, bool on) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    // For a maximised window with a sizing border and both boxes, Restore and Minimize come out
    // enabled while Move, Size and Maximize are greyed. When minimised, Restore and Maximize are
    // enabled and the other three greyed.
    enable(SC_RESTORE, iconic || zoomed);
    enable(SC_MOVE, !zoomed && !iconic);
    enable(SC_SIZE, (style & WS_THICKFRAME) && !iconic && !zoomed);
    enable(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic);
    enable(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed);
    enable(SC_CLOSE, !(GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE));
}

// Replacing the tables drops submenus along with their parents, so no recursive walk is needed.
// The system menu map must be emptied with them, as its handles refer to the old table.
void ClearMenus() {
    MenuState& s = State();
    s.menus = HandleTable<MenuRecord>();
    s.accelerators = HandleTable<std::vector<ACCEL>>();
    s.systemMenus.clear();
}

} // namespace platform::ui

using platform::ui::FindMenu;
using platform::ui::MenuItem;
using platform::ui::MenuRecord;

// ---- Menus -------------------------------------------------------------------------------------

HMENU CreateMenu() {
    return platform::ui::NewMenu(false);
}
HMENU CreatePopupMenu() {
    return platform::ui::NewMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    if (!FindMenu(menu))
        return FALSE;
    // Takes the submenus too; a popup that has to outlive this menu must first be detached with
    // RemoveMenu.
    platform::ui::DestroyRecursive(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return FindMenu(menu) ? TRUE : FALSE;
}

HMENU LoadMenuIndirectA(const MenuTemplate* menu) {
    if (!menu)
        return nullptr;
    return platform::ui::Build(menu->items, menu->count, false);
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResourceA(instance, name, RT_MENU);
    if (!res)
        return nullptr;
    // The resource data is used directly as a MenuTemplate, so it must have that structure's
    // layout in memory.
    auto* t = static_cast<const MenuTemplate*>(LockResource(LoadResource(instance, res)));
    return LoadMenuIndirectA(t);
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuRecord* m = FindMenu(menu);
    // A popup handle is checked before it is stored, so that an item does not start out pointing
    // at a menu that does not exist.
    if (!m || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrPopup))))
        return FALSE;
    m->items.push_back(platform::ui::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    MenuRecord* m = FindMenu(menu);
    if (!m || ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrPopup))))
        return FALSE;
    // A position at or past the end means append. With three items, position 3 or -1 adds a
    // fourth, while position 1 goes on to insert before the second.
    if ((flags & MF_BYPOSITION) &&
        (position == static_cast<UINT>(-1) || position >= m->items.size()))
        return AppendMenuA(menu, flags, idOrPopup, text);
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, position, flags, &where, &index))
        return FALSE;
    // A search by command may have ended in a nested popup, so the new item goes before the match
    // in that menu and not necessarily in `m`.
    MenuRecord* target = FindMenu(where);
    target->items.insert(target->items.begin() + index,
                         platform::ui::MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, position, flags, &where, &index))
        return FALSE;
    // Checked before anything is overwritten, so a bad popup handle leaves the old item and its
    // submenu intact.
    if ((flags & MF_POPUP) && !FindMenu(reinterpret_cast<HMENU>(idOrPopup)))
        return FALSE;
    MenuRecord* target = FindMenu(where);
    MenuItem& item = target->items[static_cast<size_t>(index)];
    HMENU oldSub = item.submenu;
    // The whole item is replaced: check marks and greying that are not in `flags` are lost.
    item = platform::ui::MakeItem(flags, idOrPopup, text);
    // The replaced submenu has no item left here to own it and is destroyed. When the caller
    // passes the same popup again, for instance to change its label, it must survive, because the
    // new item refers to it.
    if (oldSub && oldSub != item.submenu)
        platform::ui::DestroyRecursive(oldSub);
    return TRUE;
}

// The submenu handle is read before the erase, which discards the item. With `destroy` false the
// submenu stays alive and the caller becomes responsible for destroying or reattaching it.
static BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroy) {
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, position, flags, &where, &index))
        return FALSE;
    MenuRecord* target = FindMenu(where);
    HMENU sub = target->items[static_cast<size_t>(index)].submenu;
    target->items.erase(target->items.begin() + index);
    if (destroy && sub)
        platform::ui::DestroyRecursive(sub);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return RemoveItem(menu, position, flags, false);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, item, flags, &where, &index))
        return static_cast<DWORD>(-1);
    MenuItem& it = FindMenu(where)->items[static_cast<size_t>(index)];
    DWORD old = it.flags & MF_CHECKED;
    // Only the check bit is taken from `flags`, so the lookup bits passed along with it cannot
    // leak into the item. The result is the previous bit, or -1 when there is no such item.
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, item, flags, &where, &index))
        return -1;
    MenuItem& it = FindMenu(where)->items[static_cast<size_t>(index)];
    BOOL old = static_cast<BOOL>(it.flags & (MF_GRAYED | MF_DISABLED));
    // MF_ENABLED is zero, so enabling works by clearing both bits and setting neither. The
    // previous bits are returned, which makes 0 mean that the item was enabled.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, item, flags, &where, &index))
        return static_cast<UINT>(-1);
    const MenuItem& it = FindMenu(where)->items[static_cast<size_t>(index)];
    if (it.submenu) {
        MenuRecord* sub = FindMenu(it.submenu);
        UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // A popup's item count sits above its low flag byte: a plain popup with 5 items gives
        // 0x500 | 0x10 = 0x510. Masking the flags to 8 bits keeps them out of the count.
        return (count << 8) | (it.flags & 0xFF) | MF_POPUP;
    }
    return it.flags & 0xFFFF;
}

int GetMenuItemCount(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    if (it.submenu)
        return static_cast<UINT>(-1);
    return it.IsSeparator() ? 0 : it.id;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    HMENU where;
    int index;
    if (!platform::ui::LocateItem(menu, item, flags, &where, &index))
        return 0;
    const std::string& text = FindMenu(where)->items[static_cast<size_t>(index)].text;
    // Without a buffer this is a length query. The text includes any tab and shortcut after the
    // label.
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    // One byte is kept for the terminator: "Open" with a size of 4 is cut to "Ope" and returns 3.
    int n = std::min(static_cast<int>(text.size()), size - 1);
    memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size())
        return nullptr;
    return m->items[static_cast<size_t>(position)].submenu;
}

// The menu handle shares the GWL_ID slot with the control id of child windows, so the style
// decides which one the slot holds. Without the WS_CHILD test a control's id would be returned as
// a menu.
HMENU GetMenu(HWND hwnd) {
    if (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        return nullptr;
    return reinterpret_cast<HMENU>(GetWindowLongA(hwnd, GWL_ID));
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    if (!IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        return FALSE;
    if (menu && !FindMenu(menu))
        return FALSE;
    // The previous menu is not destroyed; it stays with the caller. A null `menu` removes the bar.
    SetWindowLongA(hwnd, GWL_ID, reinterpret_cast<LONG_PTR>(menu));
    // Nothing moves or resizes, but SWP_FRAMECHANGED has the frame recalculated, since a menu bar
    // takes room from the client area.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    auto& sys = platform::ui::State().systemMenus;
    // Windows that are gone leave their copies behind; drop them here.
    for (auto it = sys.begin(); it != sys.end();) {
        if (!IsWindow(it->first)) {
            DestroyMenu(it->second);
            it = sys.erase(it);
        } else {
            ++it;
        }
    }
    if (!IsWindow(hwnd))
        return nullptr;
    auto it = sys.find(hwnd);
    // Reverting only discards the copy and returns null; the next call without `revert` builds a
    // fresh menu with the default items.
    if (revert) {
        if (it != sys.end()) {
            DestroyMenu(it->second);
            sys.erase(it);
        }
        return nullptr;
    }
    // The stored handle is checked because a caller may have destroyed the menu itself; in that
    // case a new one replaces the entry.
    if (it != sys.end() && FindMenu(it->second))
        return it->second;
    HMENU menu = platform::ui::MakeSystemMenu(hwnd);
    sys[hwnd] = menu;
    return menu;
}

BOOL DrawMenuBar(HWND hwnd) {
    if (!GetMenu(hwnd))
        return FALSE;
    platform::ui::PaintMenuBar(hwnd);
    return TRUE;
}

// ---- Accelerators ------------------------------------------------------------------------------

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (!entries || count <= 0)
        return nullptr;
    // The entries are copied, so the caller's array need not outlive the call.
    auto table = std::make_unique<std::vector<ACCEL>>(entries, entries + count);
    return reinterpret_cast<HACCEL>(platform::ui::State().accelerators.Add(std::move(table)));
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResourceA(instance, name, RT_ACCELERATOR);
    if (!res)
        return nullptr;
    DWORD size = SizeofResource(instance, res);
    auto* entries = static_cast<const ACCEL*>(LockResource(LoadResource(instance, res)));
    int count = static_cast<int>(size / sizeof(ACCEL));
    return CreateAcceleratorTableA(entries, count);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return platform::ui::State().accelerators.Remove(reinterpret_cast<uint64_t>(table)) ? TRUE
                                                                                        : FALSE;
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count) {
    auto* t = platform::ui::State().accelerators.Get(reinterpret_cast<uint64_t>(table));
    if (!t)
        return 0;
    if (!entries)
        return static_cast<int>(t->size());
    int n = std::min(count, static_cast<int>(t->size()));
    std::copy(t->begin(), t->begin() + n, entries);
    return n;
}

// Returns 1 once an entry matches the message, whether or not a command was sent, and 0 when the
// caller should go on processing it. The first matching entry wins.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
    auto* t = platform::ui::State().accelerators.Get(reinterpret_cast<uint64_t>(table));
    if (!t || !msg || !IsWindow(hwnd))
        return 0;
    bool keyMsg = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool charMsg = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyMsg && !charMsg)
        return 0;
    bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    bool alt = GetKeyState(VK_MENU) & 0x8000;
    for (const ACCEL& a : *t) {
        bool virt = a.fVirt & FVIRTKEY;
        // Virtual-key entries match only key-down messages and character entries only character
        // messages.
        if (virt != keyMsg)
            continue;
        if (virt) {
            if (a.key != (msg->wParam & 0xFFFF))
                continue;
            // Modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is held
            // too.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (a.key != (msg->wParam & 0xFF))
                continue;
            // Shift and Ctrl are not compared here, as the character already reflects them; Alt
            // shows in the message being WM_SYSCHAR.
            if (((a.fVirt & FALT) != 0) != (msg->message == WM_SYSCHAR))
                continue;
        }
        // A command of a greyed menu item is not sent, but the key is still taken.
        HMENU menu = GetMenu(hwnd);
        HMENU sys =
            (GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(hwnd, FALSE) : nullptr;
        HMENU where;
        int index;
        bool isSystem = false;
        if (menu && platform::ui::LocateItem(menu, a.cmd, MF_BYCOMMAND, &where, &index)) {
            // WM_INITMENU lets the window refresh its items first, so the greyed test below sees
            // their current state.
            SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            // If that handler removed the item, GetMenuState returns -1, which has the greyed bits
            // set, and no command is sent. The 1 in the high word marks the command as coming from
            // an accelerator.
            if (!(GetMenuState(menu, a.cmd, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)))
                SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return 1;
        }
        // The system menu is consulted only for commands that the window's own menu lacks. A
        // command found in neither still goes out as WM_COMMAND.
        if (sys && platform::ui::LocateItem(sys, a.cmd, MF_BYCOMMAND, &where, &index))
            isSystem = true;
        if (isSystem)
            SendMessageA(hwnd, WM_SYSCOMMAND, a.cmd, 0);
        else
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
