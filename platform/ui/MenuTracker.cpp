/*
 * Runs menus modally: entry points for a menu bar press, a menu key or a popup call build a
 * Tracking object on the stack and call its Run. Run sends the menu messages to the owner, opens
 * the first popup and pumps input through Filter, which turns mouse and key messages into
 * selection, opening and closing of the levels in m_levels. A choice is only recorded while the
 * loop runs; PostChoice posts it to the owner afterwards. g_tracking marks the tracking in
 * progress, and the entry points refuse to start a second one. LayoutPopup works out a popup's
 * geometry from the live menu, and opening, hit testing and painting share it so that they agree.
 */
#include "platform/ui/MenuTracker.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/core/DisplayDensity.h"
#include "platform/core/Platform.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// Pixels at 96 dpi; the popup scales them to the display's density (the border is lines).
constexpr int kBorder = 3;
// Reserved at the left of each row even when nothing is checked, so labels line up; see textLeft
// in LayoutPopup.
constexpr int kCheckColumn = 18;
constexpr int kShortcutGap = 20;
constexpr int kArrowColumn = 14;
constexpr int kSeparatorHeight = 8;
constexpr int kMarkLeft = 5;
constexpr int kMinWidth = 60;

int Scaled(int pixelsAt96) {
    return platform::ScaleForDpi(pixelsAt96);
}

// Row height follows the GUI font but has a floor: at 96 dpi a 13 pixel font gives max(17, 17) =
// 17, and a 16 pixel font gives 20.
int ItemHeight() {
    return std::max(paint::FontHeight(paint::GuiFont()) + Scaled(4), Scaled(17));
}

// One open level of the menu: the bar (no window) or a popup.
struct Level {
    HMENU menu = nullptr;
    // Null for the bar, which is how Redraw knows to paint the owner's bar and HitPopup knows to
    // skip the level.
    HWND popup = nullptr;
    // Index into the menu's items, -1 for nothing selected; at level 0 of a bar it can also be
    // MenuTracker::kSystemItem, which is not an index.
    int sel = -1;
};

// State of one menu session. The methods take a level number, not a Level reference, because
// opening and closing popups grows and shrinks m_levels under them.
class Tracking {
public:
    Tracking(HWND owner, bool bar, UINT flags) : m_owner(owner), m_bar(bar), m_flags(flags) {}

    // Runs the menu until a choice or a cancel: WM_ENTERMENULOOP, WM_INITMENU (with `initMenu`
    // when not null), then `start` opens what the user asked for. Returns the command.
    UINT Run(HMENU initMenu, const std::function<void()>& start);

    HWND m_owner;
    bool m_bar;
    UINT m_flags;
    // The chain of open menus, root first. With m_bar, level 0 is the bar and popups start at
    // level 1; otherwise level 0 is already a popup. The last entry is the deepest one and
    // receives the keyboard.
    std::vector<Level> m_levels;
    bool m_done = false;
    // Zero means that nothing was chosen, so an item whose id is 0 posts no command.
    UINT m_command = 0;
    // Chooses between WM_SYSCOMMAND and WM_COMMAND in PostChoice; taken from the menu that held
    // the item, since the levels are closed by then.
    bool m_commandIsSystem = false;
    // True while a press is held. It lets the pointer open bar items by dragging, and keeps Choose
    // from preselecting the first item of a submenu.
    bool m_buttonDown = false;
    bool m_keyboard = false;

    bool IsSystemMenu(HMENU menu) const { return SystemMenuOwner(menu) != nullptr; }
    // Null when the owner lacks WS_SYSMENU, which also takes the system item out of MoveBar's
    // cycle and HitBar's results. FALSE asks for the current menu rather than resetting it to the
    // default.
    HMENU SystemMenu() const {
        return (GetWindowLongA(m_owner, GWL_STYLE) & WS_SYSMENU) ? GetSystemMenu(m_owner, FALSE)
                                                                 : nullptr;
    }
    const MenuItem* Item(size_t level, int index) const;
    HMENU SubmenuOf(size_t level, int index) const;
    int ItemCount(size_t level) const;
    void Redraw(size_t level);
    void MenuSelect(size_t level, bool mouse);
    void Select(size_t level, int index, bool mouse);
    void CloseFrom(size_t level);
    void Open(size_t level, bool selectFirst);
    void Choose(size_t level);
    void Cancel() { m_done = true; }
    int Step(size_t level, int from, int delta) const;
    void MoveBar(int delta);
    bool HitPopup(POINT screen, size_t* level, int* index) const;
    int HitBar(POINT screen) const;
    bool Filter(MSG& msg);
    void OnKey(UINT vk);
    void OnChar(char ch);
    void OnMouse(UINT message, POINT screen);
};

Tracking* g_tracking = nullptr;

// Looks the menu up afresh on each call, so a menu destroyed by the owner in the middle of
// tracking yields null instead of a stale record. Negative indexes, -1 among them, yield null too.
// The result points at the menu's own item, not a copy.
const MenuItem* Tracking::Item(size_t level, int index) const {
    if (level >= m_levels.size())
        return nullptr;
    MenuRecord* m = FindMenu(m_levels[level].menu);
    if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size())
        return nullptr;
    return &m->items[static_cast<size_t>(index)];
}

// The system item has no MenuItem in the bar, so its submenu has to be answered before the normal
// lookup.
HMENU Tracking::SubmenuOf(size_t level, int index) const {
    if (m_bar && level == 0 && index == MenuTracker::kSystemItem)
        return SystemMenu();
    const MenuItem* item = Item(level, index);
    return item ? item->submenu : nullptr;
}

int Tracking::ItemCount(size_t level) const {
    MenuRecord* m = level < m_levels.size() ? FindMenu(m_levels[level].menu) : nullptr;
    return m ? static_cast<int>(m->items.size()) : 0;
}

void Tracking::Redraw(size_t level) {
    if (level >= m_levels.size())
        return;
    Level& l = m_levels[level];
    if (l.popup) {
        // The popup window paints from its own copy of the selection, so that copy must be set
        // before the repaint is forced.
        if (auto* w = WindowObjects::Find<MenuPopupWindow>(l.popup))
            w->selected = l.sel;
        InvalidateRect(l.popup, nullptr, FALSE);
        UpdateWindow(l.popup);
    } else {
        PaintMenuBar(m_owner);
    }
}

// Tells the owner what is highlighted, for example for a status line. The low word of wParam is
// the command id for a plain item but the position for an item that opens a popup; the high word
// holds the flags.
void Tracking::MenuSelect(size_t level, bool mouse) {
    const Level& l = m_levels[level];
    UINT flags = MF_HILITE | (mouse ? MF_MOUSESELECT : 0);
    HMENU container = l.menu;
    WPARAM item;
    if (m_bar && level == 0 && l.sel == MenuTracker::kSystemItem) {
        // The system item is reported as position 0 of the system menu itself, since it does not
        // exist in the bar's menu.
        container = SystemMenu();
        flags |= MF_POPUP | MF_SYSMENU;
        item = 0;
    } else {
        const MenuItem* it = Item(level, l.sel);
        if (!it)
            return;
        flags |= it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_HELP);
        if (it->IsPopup()) {
            flags |= MF_POPUP;
            item = static_cast<WPARAM>(l.sel);
        } else {
            item = it->id;
        }
        if (IsSystemMenu(l.menu))
            flags |= MF_SYSMENU;
    }
    SendMessageA(m_owner, WM_MENUSELECT, MAKEWPARAM(item, flags),
                 reinterpret_cast<LPARAM>(container));
}

void Tracking::Select(size_t level, int index, bool mouse) {
    if (level >= m_levels.size())
        return;
    // Mouse moves arrive in streams; stopping here means one WM_MENUSELECT per change, and leaves
    // the submenu of the current item open.
    if (m_levels[level].sel == index)
        return;
    // Deeper popups belong to the item that is losing the selection, so they go before it changes.
    CloseFrom(level + 1);
    m_levels[level].sel = index;
    Redraw(level);
    if (index != -1)
        MenuSelect(level, mouse);
}

void Tracking::CloseFrom(size_t level) {
    while (m_levels.size() > level) {
        HWND popup = m_levels.back().popup;
        // The level leaves the list before DestroyWindow, which sends messages synchronously, so
        // code run by those messages already sees the shorter chain. Popups close deepest first.
        m_levels.pop_back();
        // The popup may be gone already: Windows destroys owned windows together with their owner.
        if (popup && IsWindow(popup))
            DestroyWindow(popup);
    }
}

// Finds the next item that is not a separator, wrapping at both ends; disabled items do count. It
// looks at n positions at most, so a menu of separators only gives -1 instead of looping forever.
int Tracking::Step(size_t level, int from, int delta) const {
    int n = ItemCount(level);
    if (n == 0)
        return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        // A negative start enters at the first or last item. The second modulo handles negative
        // results: with 5 items, 0 going up gives (-1 % 5 + 5) % 5 = 4, and 4 going down gives 0.
        i = from < 0 && k == 0 ? (delta > 0 ? 0 : n - 1) : ((i + delta) % n + n) % n;
        const MenuItem* it = Item(level, i);
        if (it && !it->IsSeparator())
            return i;
    }
    return -1;
}

// Opens the submenu of the level's selected item, replacing whatever was open below that level.
// Does nothing when the item has no submenu.
void Tracking::Open(size_t level, bool selectFirst) {
    if (level >= m_levels.size())
        return;
    CloseFrom(level + 1);
    int sel = m_levels[level].sel;
    HMENU sub = SubmenuOf(level, sel);
    if (!sub || !FindMenu(sub))
        return;
    bool system = IsSystemMenu(sub);
    // Done before WM_INITMENUPOPUP, so the owner's handler sees the refreshed items and has the
    // last word on them.
    if (system)
        UpdateSystemMenu(m_owner, sub);
    int position = (m_bar && level == 0 && sel == MenuTracker::kSystemItem) ? 0 : sel;
    SendMessageA(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                 MAKELPARAM(position, system ? 1 : 0));
    // The handler can run any code: it may have ended the tracking, destroyed the owner or deleted
    // the submenu. Everything is checked again before going on.
    if (m_done || !IsWindow(m_owner) || !FindMenu(sub))
        return;
    // Measured only after WM_INITMENUPOPUP, because the owner may fill or change the menu in that
    // handler.
    PopupLayout layout = LayoutPopup(sub);
    // Where it opens: below a bar item, beside a popup item.
    POINT at{0, 0};
    RECT anchor{0, 0, 0, 0};
    if (m_bar && level == 0) {
        RECT wr;
        GetWindowRect(m_owner, &wr);
        if (sel == MenuTracker::kSystemItem) {
            // With its own frame the menu hangs from the title bar icon; without one there is no
            // icon to measure, so it opens at the client area's top left corner.
            FrameLayout f = LayoutFrame(m_owner);
            anchor = f.ownFrame ? f.icon : RECT{f.border, f.menuBar.top, f.border, f.menuBar.top};
            if (!f.ownFrame) {
                POINT o{0, 0};
                ClientToScreen(m_owner, &o);
                anchor = RECT{o.x, o.y, o.x, o.y};
            } else {
                OffsetRect(&anchor, wr.left, wr.top);
            }
        } else {
            std::vector<RECT> items = MenuBarItems(m_owner);
            if (sel >= 0 && static_cast<size_t>(sel) < items.size()) {
                anchor = items[static_cast<size_t>(sel)];
                // MenuBarItems works in window coordinates, while popups are placed on the screen.
                OffsetRect(&anchor, wr.left, wr.top);
            }
        }
        at = POINT{anchor.left, anchor.bottom};
    } else {
        const Level& l = m_levels[level];
        RECT pr;
        GetWindowRect(l.popup, &pr);
        PopupLayout parent = LayoutPopup(l.menu);
        RECT item = parent.items[static_cast<size_t>(sel)];
        // Overlaps the parent's right border and lifts the popup by its own border, so its first
        // row lines up with the parent item. Parent at left 100, top 50, right 250 and item.top 20
        // give (247, 67); the first row then starts at 67 + 3 = 70, the same as the parent row.
        at = POINT{pr.left + pr.right - pr.left - kBorder, pr.top + item.top - kBorder};
        anchor = RECT{pr.left, pr.top + item.top, pr.right, pr.top + item.bottom};
    }
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Too far right, a bar menu slides left to the screen edge, while a submenu flips to the
    // parent's other side. Screen 800, parent from 600 to 750, submenu 120 wide: 747 + 120 passes
    // 800, so x becomes 600 - 120 + 3 = 483.
    if (at.x + layout.size.cx > sw)
        at.x = (m_bar && level == 0) ? sw - layout.size.cx : anchor.left - layout.size.cx + kBorder;
    // Too low, a bar menu opens above its item so as not to cover it; a submenu just moves up.
    if (at.y + layout.size.cy > sh)
        at.y = (m_bar && level == 0) ? anchor.top - layout.size.cy : sh - layout.size.cy;
    // Last, so that a popup larger than the screen keeps its top left corner visible.
    at.x = std::max<LONG>(0, at.x);
    at.y = std::max<LONG>(0, at.y);
    HWND popup =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, at.x, at.y,
                        layout.size.cx, layout.size.cy, m_owner, nullptr, nullptr, nullptr);
    if (!popup)
        return;
    // Set before the window is shown, because its WM_PAINT looks the menu up through this field.
    if (auto* w = WindowObjects::Find<MenuPopupWindow>(popup))
        w->menu = sub;
    Level next;
    next.menu = sub;
    next.popup = popup;
    m_levels.push_back(next);
    // Shown without activation: Run ends the menu as soon as the active window changes.
    ShowWindow(popup, SW_SHOWNA);
    UpdateWindow(popup);
    if (selectFirst) {
        int first = Step(m_levels.size() - 1, -1, 1);
        if (first >= 0)
            Select(m_levels.size() - 1, first, false);
    }
}

// Carries out the selected item: opens its submenu, or records the command and ends the loop.
// Separators and disabled items leave the menu open.
void Tracking::Choose(size_t level) {
    const MenuItem* it = Item(level, m_levels[level].sel);
    if (!it || it->IsSeparator())
        return;
    if (it->IsPopup()) {
        Open(level, !m_buttonDown);
        return;
    }
    if (!it->IsEnabled())
        return;
    m_command = it->id;
    m_commandIsSystem = IsSystemMenu(m_levels[level].menu);
    m_done = true;
}

void Tracking::MoveBar(int delta) {
    // The bar's items, with the system menu before the first one.
    int n = ItemCount(0);
    bool system = SystemMenu() != nullptr;
    std::vector<int> cycle;
    if (system)
        cycle.push_back(MenuTracker::kSystemItem);
    for (int i = 0; i < n; ++i)
        if (Item(0, i) && !Item(0, i)->IsSeparator())
            cycle.push_back(i);
    if (cycle.empty())
        return;
    // A selection that is not in the cycle counts as position 0. With a system menu and three
    // items the cycle has 4 entries, so moving right from the last gives (3 + 1) % 4 = 0, the
    // system menu.
    auto it = std::find(cycle.begin(), cycle.end(), m_levels[0].sel);
    int at = it == cycle.end() ? 0 : static_cast<int>(it - cycle.begin());
    int next = cycle[static_cast<size_t>(
        ((at + delta) % static_cast<int>(cycle.size()) + static_cast<int>(cycle.size())) %
        static_cast<int>(cycle.size()))];
    // Read before Select, which closes the open popup. An open bar stays open on the neighbour, a
    // closed one only moves the highlight.
    bool wasOpen = m_levels.size() > 1;
    Select(0, next, false);
    if (wasOpen)
        Open(0, true);
}

// Searches from the deepest level up, because a submenu overlaps its parent and lies on top. On a
// popup's border it returns true with index -1, so such a point is not taken for one outside the
// menu. Separators are reported like other rows; callers filter them.
bool Tracking::HitPopup(POINT screen, size_t* level, int* index) const {
    for (size_t i = m_levels.size(); i-- > 0;) {
        const Level& l = m_levels[i];
        if (!l.popup)
            continue;
        RECT wr;
        GetWindowRect(l.popup, &wr);
        if (!PtInRect(&wr, screen))
            continue;
        *level = i;
        *index = -1;
        PopupLayout layout = LayoutPopup(l.menu);
        POINT p{screen.x - wr.left, screen.y - wr.top};
        for (size_t k = 0; k < layout.items.size(); ++k)
            if (PtInRect(&layout.items[k], p))
                *index = static_cast<int>(k);
        return true;
    }
    return false;
}

// Works in window coordinates, as LayoutFrame and MenuBarItems do. Returns kSystemItem for the
// icon and -1 for anything that is not a bar item.
int Tracking::HitBar(POINT screen) const {
    if (!m_bar)
        return -1;
    RECT wr;
    GetWindowRect(m_owner, &wr);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    FrameLayout f = LayoutFrame(m_owner);
    if (f.ownFrame && PtInRect(&f.icon, p) && SystemMenu())
        return MenuTracker::kSystemItem;
    if (!PtInRect(&f.menuBar, p))
        return -1;
    std::vector<RECT> items = MenuBarItems(m_owner);
    for (size_t i = 0; i < items.size(); ++i)
        if (PtInRect(&items[i], p))
            return static_cast<int>(i);
    return -1;
}

void Tracking::OnMouse(UINT message, POINT screen) {
    size_t level = 0;
    int index = -1;
    bool inPopup = HitPopup(screen, &level, &index);
    // A popup can cover the bar, so the bar is only tested when no popup was hit.
    int barItem = inPopup ? -1 : HitBar(screen);
    switch (message) {
    case WM_MOUSEMOVE:
        if (inPopup) {
            const MenuItem* it = Item(level, index);
            if (index >= 0 && it && !it->IsSeparator()) {
                Select(level, index, true);
                // Opens only when nothing is open below this level; otherwise each move within the
                // row would close and reopen the submenu.
                if (it->IsPopup() && m_levels.size() == level + 1)
                    Open(level, false);
            }
        } else if (barItem != -1 && m_levels[0].sel != barItem &&
                   (m_levels.size() > 1 || m_buttonDown)) {
            // Reached only with a popup open or a button held, so plain hovering does not disturb
            // a bar that was entered by keyboard.
            Select(0, barItem, true);
            Open(0, false);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        m_buttonDown = true;
        if (inPopup) {
            const MenuItem* it = Item(level, index);
            if (index >= 0 && it && !it->IsSeparator()) {
                Select(level, index, true);
                if (it->IsPopup())
                    Open(level, false);
            }
        } else if (barItem != -1) {
            if (m_levels[0].sel == barItem && m_levels.size() > 1) {
                // A second press on the bar item whose menu is open closes the menu.
                Cancel();
            } else {
                Select(0, barItem, true);
                Open(0, false);
            }
        } else {
            Cancel();
        }
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // In a popup menu without TPM_RIGHTBUTTON, a right release counts only if a press was
        // seen, so the release that belongs to the click opening the menu cannot choose an item.
        if (message == WM_RBUTTONUP && !(m_flags & TPM_RIGHTBUTTON) && !m_bar && !m_buttonDown)
            break;
        m_buttonDown = false;
        // A release elsewhere, on the bar item for instance, changes nothing, so a click on the
        // bar leaves its menu open.
        if (inPopup && index >= 0) {
            const MenuItem* it = Item(level, index);
            if (it && !it->IsSeparator() && !it->IsPopup()) {
                Select(level, index, true);
                Choose(level);
            }
        }
        break;
    }
}

void Tracking::OnKey(UINT vk) {
    m_keyboard = true;
    // Keys act on the deepest open level.
    size_t last = m_levels.size() - 1;
    bool barOnly = m_bar && last == 0;
    switch (vk) {
    case VK_ESCAPE:
        // Escape goes back one level at a time: from a bar's popup it returns to the highlighted
        // bar item, and the next Escape ends the menu.
        if (last == 0 || (!m_bar && last == 0))
            Cancel();
        else
            CloseFrom(last);
        if (!m_done && m_bar && m_levels.size() == 1)
            Redraw(0);
        break;
    case VK_MENU:
    case VK_F10:
        Cancel();
        break;
    case VK_LEFT:
        // In a bar, levels 0 and 1 both move to the neighbouring menu; only from level 2 on is
        // there a submenu to step out of.
        if (m_bar && last >= 2)
            CloseFrom(last);
        else if (m_bar)
            MoveBar(-1);
        else if (last >= 1)
            CloseFrom(last);
        break;
    case VK_RIGHT: {
        // Right enters the selected item's submenu when it has one, otherwise it moves along the
        // bar. On the closed bar itself it always moves.
        HMENU sub = last >= 1 || !m_bar ? SubmenuOf(last, m_levels[last].sel) : nullptr;
        if (sub && !barOnly)
            Open(last, true);
        else if (m_bar)
            MoveBar(1);
        break;
    }
    case VK_UP:
    case VK_DOWN:
        if (barOnly) {
            Open(0, true);
            // Up from the closed bar starts at the bottom: Open has selected the first item, and
            // stepping back from -1 selects the last.
            if (vk == VK_UP && m_levels.size() > 1) {
                size_t l = m_levels.size() - 1;
                Select(l, Step(l, -1, -1), false);
            }
        } else {
            Select(last, Step(last, m_levels[last].sel, vk == VK_DOWN ? 1 : -1), false);
        }
        break;
    case VK_RETURN:
        if (barOnly)
            Open(0, true);
        else
            Choose(last);
        break;
    default:
        break;
    }
}

// Takes the first item of the deepest level whose mnemonic matches; repeated letters do not cycle
// through duplicates. The match acts at once, opening a submenu or choosing the command.
void Tracking::OnChar(char ch) {
    m_keyboard = true;
    size_t last = m_levels.size() - 1;
    char want = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    int n = ItemCount(last);
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const MenuItem* it = Item(last, i);
        if (it && MnemonicOf(it->text.c_str()) == want) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        MessageBeep(0);
        return;
    }
    Select(last, found, false);
    const MenuItem* it = Item(last, found);
    if (it->IsPopup() || (m_bar && last == 0))
        Open(last, true);
    else
        Choose(last);
}

// Uses msg.pt, which is in screen coordinates, so it does not matter which window a message was
// meant for. Client and non-client messages are treated alike, and a double click counts as
// another press.
bool Tracking::Filter(MSG& msg) {
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        OnMouse(WM_MOUSEMOVE, msg.pt);
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        OnMouse(WM_LBUTTONDOWN, msg.pt);
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnMouse(WM_RBUTTONDOWN, msg.pt);
        return true;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        OnMouse(WM_LBUTTONUP, msg.pt);
        return true;
    case WM_RBUTTONUP:
        OnMouse(WM_RBUTTONUP, msg.pt);
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        switch (msg.wParam) {
        case VK_ESCAPE:
        case VK_MENU:
        case VK_F10:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_RETURN:
            OnKey(static_cast<UINT>(msg.wParam));
            break;
        default:
            // Letters come back as characters for the mnemonics.
            TranslateMessage(&msg);
            break;
        }
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        // Skips the space and control characters, which are not mnemonics and would only make
        // OnChar beep.
        if (static_cast<unsigned char>(msg.wParam) > ' ')
            OnChar(static_cast<char>(msg.wParam));
        return true;
    }
    return false;
}

// Brackets the loop with WM_ENTERMENULOOP and WM_EXITMENULOOP. Handlers of any of these messages
// may destroy the owner, hence the IsWindow test after each step.
UINT Tracking::Run(HMENU initMenu, const std::function<void()>& start) {
    Tracking* outer = g_tracking;
    g_tracking = this;
    HWND owner = m_owner;
    // wParam is TRUE for a popup menu and FALSE for a bar.
    SendMessageA(owner, WM_ENTERMENULOOP, m_bar ? FALSE : TRUE, 0);
    if (IsWindow(owner) && initMenu)
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(initMenu), 0);
    if (IsWindow(owner)) {
        start();
        SetCapture(owner);
        // Another window becoming active (a full-screen saver starting from a timer, say)
        // cancels the menu, so that the capture goes and input reaches that window.
        const HWND active = GetActiveWindow();
        // The loop's end condition also covers an empty m_levels, which is the case when `start`
        // could not open a root popup.
        RunModalLoop(
            owner, owner, MSGF_MENU,
            [this, active] {
                return m_done || !IsWindow(m_owner) || m_levels.empty() ||
                       GetActiveWindow() != active;
            },
            [this](MSG& m) { return Filter(m); });
    }
    // Removes the bar's level as well, so BarSelection answers -1 by the time the bar is repainted
    // below.
    CloseFrom(0);
    // Only gives up a capture that is still the owner's, so one taken by another window meanwhile
    // is left alone.
    if (GetCapture() == owner)
        ReleaseCapture();
    g_tracking = outer;
    if (IsWindow(owner)) {
        if (m_bar)
            PaintMenuBar(owner);
        // Flags 0xFFFF with a null menu handle is the Windows signal that the menu has closed.
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        if (IsWindow(owner))
            SendMessageA(owner, WM_EXITMENULOOP, m_bar ? FALSE : TRUE, 0);
    }
    return m_command;
}

// Posts rather than sends, so the owner handles the command from its message loop after the entry
// point has returned.
void PostChoice(const Tracking& t, HWND owner, POINT at) {
    if (!t.m_command || !IsWindow(owner))
        return;
    if (t.m_commandIsSystem)
        PostMessageA(owner, WM_SYSCOMMAND, t.m_command, MAKELPARAM(at.x, at.y));
    else
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(t.m_command, 0), 0);
}

} // namespace

// ---- Entry points ------------------------------------------------------------------------------

void MenuTracker::TrackBar(HWND window, POINT screen, bool systemIcon) {
    HMENU bar = GetMenu(window);
    if (g_tracking || (!bar && !systemIcon))
        return;
    Tracking t(window, true, 0);
    // The bar can be null here when the system icon was pressed. The level is pushed all the same,
    // because level 0 holds the bar's selection, the system item included.
    Level root;
    root.menu = bar;
    t.m_levels.push_back(root);
    int item = systemIcon ? kSystemItem : t.HitBar(screen);
    // Leaves before Run, so a press beside the items sends the owner no menu messages.
    if (item == -1)
        return;
    // The menu opens on a press that is still held, which lets the user drag to an item and
    // release there.
    t.m_buttonDown = true;
    t.Run(bar, [&] {
        t.Select(0, item, true);
        t.Open(0, false);
    });
    PostChoice(t, window, screen);
}

// Returns whether the key was used up. A space opens the system menu, another character the bar
// item with that mnemonic, and 0 highlights the first item without opening it. An unknown letter
// beeps and still counts as used.
bool MenuTracker::TrackKeyboard(HWND window, char ch) {
    if (g_tracking)
        return true;
    HMENU bar = GetMenu(window);
    bool system = (GetWindowLongA(window, GWL_STYLE) & WS_SYSMENU) != 0;
    if (!bar && !(ch == ' ' && system))
        return false;
    Tracking t(window, true, 0);
    Level root;
    root.menu = bar;
    t.m_levels.push_back(root);
    t.m_keyboard = true;
    int item;
    if (ch == ' ') {
        item = kSystemItem;
    } else if (ch) {
        item = -1;
        char want = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        MenuRecord* m = FindMenu(bar);
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (MnemonicOf(m->items[i].text.c_str()) == want) {
                item = static_cast<int>(i);
                break;
            }
        if (item == -1) {
            MessageBeep(0);
            return true;
        }
    } else {
        item = t.Step(0, -1, 1);
        if (item < 0)
            return false;
    }
    t.Run(bar, [&] {
        t.Select(0, item, false);
        if (ch)
            t.Open(0, true);
    });
    PostChoice(t, window, POINT{0, 0});
    return true;
}

UINT MenuTracker::TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner) {
    if (g_tracking || !FindMenu(menu) || !IsWindow(owner))
        return 0;
    Tracking t(owner, false, flags);
    // The caller may open the menu on a press or on a release, so the state is taken from the
    // keyboard state instead of assumed.
    t.m_buttonDown = (GetKeyState(VK_LBUTTON) & 0x8000) || (GetKeyState(VK_RBUTTON) & 0x8000);
    // Each early return in this function leaves m_levels empty, which ends Run's loop with no
    // command.
    t.Run(nullptr, [&] {
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(0, SystemMenuOwner(menu) ? 1 : 0));
        if (!IsWindow(owner) || !FindMenu(menu))
            return;
        PopupLayout layout = LayoutPopup(menu);
        int x = at.x, y = at.y;
        // The flags say which point of the popup lies at the given position; without them it is
        // the top left corner.
        if (flags & TPM_CENTERALIGN)
            x -= layout.size.cx / 2;
        else if (flags & TPM_RIGHTALIGN)
            x -= layout.size.cx;
        if (flags & TPM_VCENTERALIGN)
            y -= layout.size.cy / 2;
        else if (flags & TPM_BOTTOMALIGN)
            y -= layout.size.cy;
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow: a popup 900 wide on an 800 wide screen gets the range 0 to 0.
        x = std::clamp(x, 0, std::max(0, sw - static_cast<int>(layout.size.cx)));
        y = std::clamp(y, 0, std::max(0, sh - static_cast<int>(layout.size.cy)));
        HWND popup =
            CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, x, y,
                            layout.size.cx, layout.size.cy, owner, nullptr, nullptr, nullptr);
        if (!popup)
            return;
        if (auto* w = WindowObjects::Find<MenuPopupWindow>(popup))
            w->menu = menu;
        Level root;
        root.menu = menu;
        root.popup = popup;
        t.m_levels.push_back(root);
        ShowWindow(popup, SW_SHOWNA);
        UpdateWindow(popup);
    });
    // With TPM_RETURNCMD the caller acts on the returned id, so posting it as well would run the
    // command twice.
    if (!(flags & TPM_RETURNCMD) && !(flags & TPM_NONOTIFY))
        PostChoice(t, owner, at);
    return t.m_command;
}

// Lets the bar be drawn with its highlight. Answers only for the window whose bar is being
// tracked; a popup menu of the same window gives -1.
int MenuTracker::BarSelection(HWND window) {
    if (!g_tracking || g_tracking->m_owner != window || !g_tracking->m_bar ||
        g_tracking->m_levels.empty())
        return -1;
    return g_tracking->m_levels[0].sel;
}

// ---- Popup windows -----------------------------------------------------------------------------

PopupLayout LayoutPopup(HMENU menu) {
    PopupLayout layout;
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return layout;
    // A memory device context is enough to measure text, and the size is needed before the popup
    // window exists.
    HDC dc = CreateCompatibleDC(nullptr);
    int labelWidth = 0, shortcutWidth = 0;
    {
        paint::ScopedSelect font(dc, paint::GuiFont());
        for (const MenuItem& item : m->items) {
            if (item.IsSeparator())
                continue;
            labelWidth = std::max(labelWidth, paint::LabelWidth(dc, item.Label().c_str()));
            std::string s = item.Shortcut();
            if (!s.empty())
                shortcutWidth = std::max(shortcutWidth, paint::LabelWidth(dc, s.c_str(), true));
        }
    }
    DeleteDC(dc);
    const int gap = Scaled(kShortcutGap);
    layout.textLeft = kBorder + Scaled(kCheckColumn);
    layout.shortcutLeft = layout.textLeft + labelWidth + gap;
    // At 96 dpi, with labels up to 80 wide and shortcuts up to 40: 21 + 80 + (20 + 40) + 14 + 3 =
    // 178. Without shortcuts the gap goes too, giving 118.
    int width = layout.textLeft + labelWidth + (shortcutWidth ? gap + shortcutWidth : 0) +
                Scaled(kArrowColumn) + kBorder;
    width = std::max(width, Scaled(kMinWidth));
    int y = kBorder;
    int h = ItemHeight();
    for (const MenuItem& item : m->items) {
        int ih = item.IsSeparator() ? Scaled(kSeparatorHeight) : h;
        // Rows follow one another without gaps: with rows of 17 and separators of 8, item,
        // separator, item take 3 to 20, 20 to 28 and 28 to 45, and the height is 48.
        layout.items.push_back(RECT{kBorder, y, width - kBorder, y + ih});
        y += ih;
    }
    layout.size = SIZE{width, y + kBorder};
    return layout;
}

LRESULT MenuPopupWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // Clicks must not activate the popup, since a change of the active window ends the menu.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself, so erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (!dc)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        RECT inner = r;
        DrawEdge(dc, &inner, EDGE_RAISED, BF_RECT | BF_ADJUST);
        paint::FillSys(dc, inner, COLOR_MENU);
        MenuRecord* m = FindMenu(menu);
        if (!m)
            return 0;
        PopupLayout layout = LayoutPopup(menu);
        paint::ScopedSelect font(dc, paint::GuiFont());
        for (size_t i = 0; i < m->items.size() && i < layout.items.size(); ++i) {
            const MenuItem& item = m->items[i];
            RECT ir = layout.items[i];
            if (item.IsSeparator()) {
                // Two lines, dark over light, look like a groove in the middle of the row: a
                // separator 8 high has them at offsets 3 and 4.
                int y = ir.top + (ir.bottom - ir.top) / 2 - 1;
                paint::HLine(dc, ir.left + 1, ir.right - 1, y, paint::Color(COLOR_BTNSHADOW));
                paint::HLine(dc, ir.left + 1, ir.right - 1, y + 1,
                             paint::Color(COLOR_BTNHIGHLIGHT));
                continue;
            }
            bool highlighted = static_cast<int>(i) == selected;
            bool enabled = item.IsEnabled();
            COLORREF fg = paint::Color(COLOR_MENUTEXT);
            if (highlighted) {
                paint::FillSys(dc, ir, COLOR_HIGHLIGHT);
                fg = enabled ? paint::Color(COLOR_HIGHLIGHTTEXT) : paint::Color(COLOR_GRAYTEXT);
            }
            // Disabled items are embossed only on the plain menu background; on the highlight bar
            // they use plain grey text.
            bool embossed = !enabled && !highlighted;
            if (item.flags & MF_CHECKED) {
                const int x = ir.left + Scaled(kMarkLeft);
                const int mark = paint::CheckMarkSize();
                const int markTop = ir.top + (ir.bottom - ir.top - mark) / 2;
                // The light copy, one pixel down and right, goes first so that the dark mark drawn
                // next lies over it.
                if (embossed)
                    paint::CheckMark(dc, x + 1, markTop + 1, paint::Color(COLOR_BTNHIGHLIGHT));
                COLORREF c = embossed ? paint::Color(COLOR_BTNSHADOW) : fg;
                if (item.flags & MFT_RADIOCHECK) {
                    const int bullet = paint::MenuBulletSize();
                    paint::MenuBullet(dc, x, ir.top + (ir.bottom - ir.top - bullet) / 2, c);
                } else {
                    paint::CheckMark(dc, x, markTop, c);
                }
            }
            RECT text{layout.textLeft, ir.top, ir.right, ir.bottom};
            paint::Text(dc, item.Label().c_str(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT,
                        embossed ? paint::Color(COLOR_GRAYTEXT) : fg, embossed);
            std::string shortcut = item.Shortcut();
            if (!shortcut.empty()) {
                // Starts at a column shared by all rows, so shortcuts line up. DT_NOPREFIX draws
                // an ampersand in a shortcut as it is.
                RECT s{layout.shortcutLeft, ir.top, ir.right, ir.bottom};
                paint::Text(dc, shortcut.c_str(), s,
                            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, fg, embossed);
            }
            if (item.IsPopup()) {
                RECT a{ir.right - Scaled(kArrowColumn), ir.top, ir.right - 2, ir.bottom};
                paint::Arrow(dc, a, paint::Direction::Right, Scaled(4),
                             embossed ? paint::Color(COLOR_GRAYTEXT) : fg);
            }
        }
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterMenuClass() {
    WNDCLASSA wc{};
    // CS_SAVEBITS lets Windows keep the pixels under a popup and restore them when it closes,
    // which suits small, short-lived windows.
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<MenuPopupWindow>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32768";
    RegisterSystemClass(wc);
}

} // namespace platform::ui

// The reserved integer and the rectangle are ignored. With TPM_RETURNCMD the result is the chosen
// id, 0 for none; otherwise it is TRUE whatever the user did.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    UINT cmd = platform::ui::MenuTracker::TrackPopup(menu, flags, POINT{x, y}, owner);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(cmd);
    return TRUE;
}
