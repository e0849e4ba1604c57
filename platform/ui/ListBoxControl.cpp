/*
 * Implements a list box with one selection, used as a control of its own or as the drop-down list
 * of a combo box; m_combo tells which. Messages enter Proc, which changes the items, the
 * selection, the caret or the first shown row and asks for a repaint. Layout recomputes the scroll
 * bar and pulls m_top back into range after the items, the row height or the window size change.
 * In a plain list, user input goes through UserSelect, which reports changes to the owner, while
 * program messages go through Select, which is silent.
 */
#include "platform/ui/ListBoxControl.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/core/Platform.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// Gives the sort order for Insert. Case is folded, so "b" falls between "A" and "C", and "abc"
// equals "ABC".
int CompareNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str());
}

} // namespace

// The row height is measured again because the combo decides which window is asked for it and
// under which control ID.
void ListBoxControl::AttachToCombo(HWND combo) {
    m_combo = combo;
    MeasureItems();
}

// An index out of range, such as the -1 of an empty selection, gives an empty string.
std::string ListBoxControl::Text(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return m_items[static_cast<size_t>(index)].text;
}

// The client area less the scroll bar, if one is shown. The right edge never passes the left one,
// even in a window narrower than the bar.
RECT ListBoxControl::ItemArea() const {
    RECT r;
    GetClientRect(m_hwnd, &r);
    if (m_hasBar)
        r.right = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    return r;
}

// Counts whole rows only: 100 pixels with 16-pixel rows give 6. The result is at least 1, so
// paging and scrolling work in a tiny window too.
int ListBoxControl::VisibleRows() const {
    RECT a = ItemArea();
    int h = std::max(1, m_itemHeight);
    return std::max(1, (a.bottom - a.top) / h);
}

// The index is not checked, and rows above m_top get coordinates above the area. With m_top 3 and
// 16-pixel rows, item 5 starts 32 pixels down.
RECT ListBoxControl::ItemRect(int index) const {
    RECT a = ItemArea();
    int y = (index - m_top) * m_itemHeight;
    return RECT{a.left, a.top + y, a.right, a.top + y + m_itemHeight};
}

// With clamp, the nearest item is returned and the horizontal position is ignored, which suits
// dragging. Without it, a point beside the items or below the last one gives -1. An empty list
// gives -1 either way.
int ListBoxControl::IndexAt(POINT p, bool clamp) const {
    RECT a = ItemArea();
    if (m_items.empty())
        return -1;
    // Points above the area need their own case because integer division rounds toward zero: -5 /
    // 16 would be 0 and name the top row.
    int row = p.y < a.top ? -1 : (p.y - a.top) / std::max(1, m_itemHeight);
    int index = m_top + row;
    if (clamp)
        return std::clamp(index, 0, Count() - 1);
    if (p.y < a.top || p.x < a.left || p.x >= a.right || index < 0 || index >= Count())
        return -1;
    return index;
}

void ListBoxControl::Layout() {
    RECT client;
    GetClientRect(m_hwnd, &client);
    bool wantBar = (Style() & WS_VSCROLL) != 0;
    int rows = std::max(1, (client.bottom - client.top) / std::max(1, m_itemHeight));
    bool needed = Count() > rows;
    // With LBS_DISABLENOSCROLL the bar stays visible, though disabled, when all items fit. Without
    // that style it appears only when needed.
    m_hasBar = wantBar && (needed || (Style() & LBS_DISABLENOSCROLL));
    m_bar.vertical = true;
    m_bar.rect = client;
    m_bar.rect.left = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
    m_bar.SetRange(0, std::max(0, Count() - 1));
    m_bar.SetPage(static_cast<UINT>(VisibleRows()));
    m_bar.SetEnabled(needed && Enabled());
    // The last page stays full: 10 items with 6 visible rows allow a top row of at most 4.
    // Deleting items or enlarging the window can lower this limit, so m_top is pulled back here.
    int maxTop = std::max(0, Count() - VisibleRows());
    if (m_top > maxTop)
        m_top = maxTop;
    m_bar.SetPos(m_top);
}

// Takes any value and clamps it, so callers may overshoot. The bar position moves together with
// m_top, and nothing is repainted if the top row stays.
void ListBoxControl::SetTop(int top) {
    int maxTop = std::max(0, Count() - VisibleRows());
    top = std::clamp(top, 0, maxTop);
    if (top != m_top) {
        m_top = top;
        m_bar.SetPos(top);
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
}

// Scrolls as little as possible. With 6 rows, item 10 below the view gives top 5, which shows
// items 5 to 10; an item above the view becomes the top row.
void ListBoxControl::EnsureVisible(int index) {
    if (index < 0)
        return;
    int rows = VisibleRows();
    if (index < m_top)
        SetTop(index);
    else if (index >= m_top + rows)
        SetTop(index - rows + 1);
}

// Any index out of range clears the selection. Clearing leaves the caret where it was, so the
// keyboard can resume there; selecting moves the caret along and scrolls the item into view.
void ListBoxControl::Select(int index) {
    if (index < -1 || index >= Count())
        index = -1;
    if (index != m_sel) {
        m_sel = index;
        InvalidateRect(m_hwnd, nullptr, FALSE);
    }
    // Runs even if the selection did not change, so choosing the same item again brings it back
    // into view.
    if (index >= 0) {
        m_caret = index;
        EnsureVisible(index);
    }
}

// The list of a combo box sends no notifications of its own; a plain list sends them only with
// LBS_NOTIFY.
void ListBoxControl::NotifyOwner(UINT code) {
    if (m_combo)
        return;
    if (Style() & LBS_NOTIFY)
        Notify(code);
}

// Unlike Select, an index out of range is ignored and does not clear the selection. The owner or
// the combo hears only of real changes, so dragging within one row reports nothing.
void ListBoxControl::UserSelect(int index) {
    if (index < 0 || index >= Count())
        return;
    if (Style() & LBS_NOSEL)
        return;
    bool changed = index != m_sel;
    Select(index);
    if (changed) {
        if (m_combo) {
            if (auto* combo = WindowObjects::Find<ComboBoxControl>(m_combo))
                combo->ListSelectionChanged();
        } else {
            NotifyOwner(LBN_SELCHANGE);
        }
    }
}

// Searches from the item after start and wraps round, so start itself is tested last. With 5 items
// and start 3 the order is 4, 0, 1, 2, 3; a start of -1 begins at item 0. If exact is false, text
// needs to match only the beginning of an item.
int ListBoxControl::Find(int start, const char* text, bool exact) const {
    int n = Count();
    if (n == 0 || !text)
        return LB_ERR;
    size_t len = strlen(text);
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        const std::string& t = m_items[static_cast<size_t>(i)].text;
        bool match = exact ? strcasecmp(t.c_str(), text) == 0
                           : (t.size() >= len && strncasecmp(t.c_str(), text, len) == 0);
        if (!HasStrings())
            match = m_items[static_cast<size_t>(i)].data == reinterpret_cast<ULONG_PTR>(text);
        if (match)
            return i;
    }
    return LB_ERR;
}

// Returns the position the item got. The value is a text pointer or a plain data value, depending
// on HasStrings; a null text becomes an empty string.
int ListBoxControl::Insert(int index, LPARAM value, bool sorted) {
    Item item;
    if (HasStrings()) {
        const char* text = reinterpret_cast<const char*>(value);
        item.text = text ? text : "";
    } else {
        item.data = static_cast<ULONG_PTR>(value);
    }
    int n = Count();
    int at;
    // The binary search relies on the items already being in this order.
    if (sorted && HasStrings()) {
        // After every item that sorts equal or before, so equal texts keep their order.
        auto it = std::upper_bound(
            m_items.begin(), m_items.end(), item,
            [](const Item& a, const Item& b) { return CompareNoCase(a.text, b.text) < 0; });
        at = static_cast<int>(it - m_items.begin());
    } else {
        // A negative index appends, which is how LB_ADDSTRING adds to an unsorted list.
        at = (index < 0 || index > n) ? n : index;
    }
    m_items.insert(m_items.begin() + at, std::move(item));
    // Keeps the same item selected: inserting at 2 turns selection 4 into 5. An empty selection of
    // -1 stays below every position.
    if (m_sel >= at)
        ++m_sel;
    // Count already includes the new item. The caret moves with its item, but the first item put
    // into an empty list leaves it at 0.
    if (m_caret >= at && m_caret < Count() - 1 && Count() > 1)
        ++m_caret;
    Layout();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    return at;
}

// Starts from the font height and lets the parent of an owner-drawn list change it. A height set
// by LB_SETITEMHEIGHT is final and turns this off, also after a font change.
void ListBoxControl::MeasureItems() {
    if (m_itemHeightSet)
        return;
    m_itemHeight = paint::FontHeight(Font());
    if (OwnerDrawn()) {
        // For a drop-down list the question goes to the combo's parent and carries the combo's ID,
        // because that parent knows the combo and not its inner list.
        HWND target = m_combo ? GetParent(m_combo) : GetParent(m_hwnd);
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = m_combo ? ODT_COMBOBOX : ODT_LISTBOX;
        mis.CtlID = static_cast<UINT>(GetDlgCtrlID(m_combo ? m_combo : m_hwnd));
        mis.itemHeight = static_cast<UINT>(m_itemHeight);
        RECT r;
        GetClientRect(m_hwnd, &r);
        mis.itemWidth = static_cast<UINT>(r.right);
        if (target)
            SendMessageA(target, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        // The struct was sent with the font height filled in, so a parent that does not answer
        // keeps it, as does one that answers 0.
        if (mis.itemHeight > 0)
            m_itemHeight = static_cast<int>(mis.itemHeight);
    }
    if (m_itemHeight <= 0)
        m_itemHeight = 16;
}

// Shrinks the window so that no row is cut off at the bottom. With a requested height of 103, a
// frame of 4 and 16-pixel rows, 99 client pixels hold 6 rows and the window becomes 100 high.
void ListBoxControl::ApplyIntegralHeight() {
    if ((Style() & LBS_NOINTEGRALHEIGHT) || m_combo || m_requestedHeight < 0)
        return;
    RECT wr, cr;
    GetWindowRect(m_hwnd, &wr);
    GetClientRect(m_hwnd, &cr);
    int frame = (wr.bottom - wr.top) - cr.bottom;
    // Starts from the height asked for at creation, not the current one, so repeated font changes
    // do not shrink the list step by step.
    int client = m_requestedHeight - frame;
    int rows = std::max(1, client / std::max(1, m_itemHeight));
    int want = rows * m_itemHeight + frame;
    if (want != wr.bottom - wr.top)
        SetWindowPos(m_hwnd, nullptr, 0, 0, wr.right - wr.left, want,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListBoxControl::OnKeyDown(UINT vk) {
    int n = Count();
    if (n == 0)
        return;
    // Without a selection, movement starts from the caret.
    int current = m_sel >= 0 ? m_sel : m_caret;
    int rows = VisibleRows();
    int next = current;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        // With nothing selected, the first arrow key selects the caret item itself instead of
        // moving past it.
        next = m_sel < 0 ? m_caret : current - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        next = m_sel < 0 ? m_caret : current + 1;
        break;
    case VK_PRIOR:
        // A page keeps one row of overlap: with 6 rows, item 7 goes to item 2. A single visible
        // row still moves by one.
        next = current - (rows > 1 ? rows - 1 : 1);
        break;
    case VK_NEXT:
        next = current + (rows > 1 ? rows - 1 : 1);
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = n - 1;
        break;
    default:
        return;
    }
    // Moves beyond either end stop at the end, and UserSelect reports nothing if the selection was
    // already there.
    UserSelect(std::clamp(next, 0, n - 1));
}

LRESULT ListBoxControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (CommonMessage(msg, wParam, lParam, &result)) {
        // A new font changes the row height, so the height is measured first, then the window is
        // fitted to whole rows, then the bar is updated from both.
        if (msg == WM_SETFONT) {
            MeasureItems();
            ApplyIntegralHeight();
            Layout();
        }
        return result;
    }
    // Installed once, by the first message that CommonMessage leaves over. The steps may
    // overshoot, as SB_BOTTOM does by passing Count, because SetTop clamps them.
    if (!m_bar.onScroll)
        m_bar.onScroll = [this](int code, int pos) {
            int rows = VisibleRows();
            switch (code) {
            case SB_LINEUP:
                SetTop(m_top - 1);
                break;
            case SB_LINEDOWN:
                SetTop(m_top + 1);
                break;
            case SB_PAGEUP:
                SetTop(m_top - rows);
                break;
            case SB_PAGEDOWN:
                SetTop(m_top + rows);
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                SetTop(pos);
                break;
            case SB_TOP:
                SetTop(0);
                break;
            case SB_BOTTOM:
                SetTop(Count());
                break;
            }
            // Repaints even if the top row did not change, so the bar's own look is brought up to
            // date.
            InvalidateRect(m_hwnd, nullptr, FALSE);
        };
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        char cls[16] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        // Only the drop-down class reads the creation parameter as its combo's window; a plain
        // list created with a parameter stays independent.
        if (cs && cs->lpCreateParams && strcmp(cls, "ComboLBox") == 0)
            m_combo = static_cast<HWND>(cs->lpCreateParams);
        // Without creation data, -1 switches off the fitting to whole rows.
        m_requestedHeight = cs ? cs->cy : -1;
        MeasureItems();
        ApplyIntegralHeight();
        Layout();
        return 0;
    }
    case WM_SIZE:
        Layout();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
        // The bar's enabled state depends on the window's, so it is worked out again.
        Layout();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case LB_ADDSTRING:
        return Insert(-1, lParam, (Style() & LBS_SORT) != 0);
    case LB_INSERTSTRING: {
        // Cutting to 32 bits first makes a -1 sent as 0xFFFFFFFF in a 64-bit wParam negative
        // again. The other index messages do the same.
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index > Count())
            return LB_ERR;
        return Insert(index, lParam, false);
    }
    case LB_DELETESTRING: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        m_items.erase(m_items.begin() + index);
        // Deleting the selected item leaves no selection; deleting one above it shifts the index
        // so that the same item stays selected.
        if (m_sel == index)
            m_sel = -1;
        else if (m_sel > index)
            --m_sel;
        if (m_caret >= Count())
            m_caret = std::max(0, Count() - 1);
        Layout();
        InvalidateRect(hwnd, nullptr, FALSE);
        return Count();
    }
    case LB_RESETCONTENT:
        m_items.clear();
        m_sel = -1;
        m_caret = 0;
        m_top = 0;
        Layout();
        InvalidateRect(hwnd, nullptr, FALSE);
        return LB_OKAY;
    case LB_SETCURSEL: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        // An index of -1 is the usual way to clear the selection, and it too returns LB_ERR.
        if (index < 0 || index >= Count()) {
            Select(-1);
            return LB_ERR;
        }
        Select(index);
        return index;
    }
    case LB_GETCURSEL:
        return m_sel;
    case LB_SETSEL: {
        int index = static_cast<int>(static_cast<int32_t>(lParam));
        if (index >= Count())
            return LB_ERR;
        // There is one selection, so setting an item replaces the previous one. Unsetting an item
        // that is not selected does nothing.
        if (wParam)
            Select(index);
        else if (index == -1 || index == m_sel)
            Select(-1);
        return LB_OKAY;
    }
    case LB_GETSEL: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        return index == m_sel ? 1 : 0;
    }
    case LB_GETTEXT: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count() || !lParam)
            return LB_ERR;
        const Item& item = m_items[static_cast<size_t>(index)];
        if (!HasStrings()) {
            memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
            return sizeof item.data;
        }
        // The terminating zero is copied but not counted: "abc" writes 4 bytes and returns 3. The
        // caller's buffer must have room for it beyond the LB_GETTEXTLEN result.
        memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(m_items[static_cast<size_t>(index)].text.size())
                            : static_cast<LRESULT>(sizeof(ULONG_PTR));
    }
    case LB_GETCOUNT:
        return Count();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(static_cast<int>(static_cast<int32_t>(wParam)),
                    reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int i = Find(static_cast<int>(static_cast<int32_t>(wParam)),
                     reinterpret_cast<const char*>(lParam), false);
        // If nothing matches, the old selection stays.
        if (i >= 0)
            Select(i);
        return i;
    }
    case LB_GETTOPINDEX:
        return m_top;
    case LB_SETTOPINDEX: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        // An empty list accepts any index that is not negative, and SetTop turns it into 0.
        if (index < 0 || (index >= Count() && Count() > 0))
            return LB_ERR;
        SetTop(index);
        return LB_OKAY;
    }
    case LB_GETITEMRECT: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count() || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(index);
        return 1;
    }
    case LB_GETITEMDATA: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        return static_cast<LRESULT>(m_items[static_cast<size_t>(index)].data);
    }
    case LB_SETITEMDATA: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        m_items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        return m_itemHeight;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        m_itemHeight = LOWORD(lParam);
        // From now on MeasureItems leaves the height alone.
        m_itemHeightSet = true;
        Layout();
        InvalidateRect(hwnd, nullptr, FALSE);
        return LB_OKAY;
    case LB_SETCARETINDEX: {
        int index = static_cast<int>(static_cast<int32_t>(wParam));
        if (index < 0 || index >= Count())
            return LB_ERR;
        m_caret = index;
        EnsureVisible(index);
        InvalidateRect(hwnd, nullptr, FALSE);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX:
        return m_caret;
    case LB_ITEMFROMPOINT: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int i = IndexAt(p, true);
        bool outside = IndexAt(p, false) < 0;
        // The low word is the nearest item, the high word is 1 if the point is on no item. An
        // empty list gives item 0 and 1.
        return MAKELONG(std::max(0, i), outside ? 1 : 0);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_lastPoint = p;
        if (m_combo) {
            RECT client;
            GetClientRect(hwnd, &client);
            if (!PtInRect(&client, p)) {
                // A press outside the open list closes it (on the combo's button it toggles).
                if (auto* combo = WindowObjects::Find<ComboBoxControl>(m_combo)) {
                    POINT screen = p;
                    ClientToScreen(hwnd, &screen);
                    combo->ListClickedOutside(screen);
                }
                return 0;
            }
        } else if (!Focused()) {
            SetFocus(hwnd);
            // Changing the focus runs other windows' handlers, which may destroy this one; its
            // fields must not be touched then.
            if (!IsWindow(hwnd))
                return 0;
        }
        if (m_hasBar && m_bar.ButtonDown(p)) {
            // A drop-down list does not take the capture here, and the button release accordingly
            // does not give it up.
            if (!m_combo)
                SetCapture(hwnd);
            // Arrows and page areas repeat while held: this timer sets the first delay, and
            // WM_TIMER then switches to the repeat rate. The thumb follows the mouse instead.
            if (m_bar.Pressed() != ScrollBarModel::Part::Thumb)
                SetTimer(hwnd, kScrollTimer, ScrollBarModel::kFirstRepeatMs, nullptr);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        // A press on the bar that the bar did not accept ends here, so it does not start tracking
        // over the items.
        if (m_hasBar && PtInRect(&m_bar.rect, p))
            return 0;
        int index = IndexAt(p, false);
        if (m_combo) {
            m_comboButtonDown = true;
            // Only highlights the item; the combo is told when the button is released over it.
            if (index >= 0)
                Select(index);
            return 0;
        }
        if (index >= 0)
            UserSelect(index);
        // The press has already selected the item, so the owner gets any selection change before
        // LBN_DBLCLK. No tracking starts.
        if (msg == WM_LBUTTONDBLCLK) {
            if (index >= 0)
                NotifyOwner(LBN_DBLCLK);
            return 0;
        }
        m_tracking = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_lastPoint = p;
        if (m_bar.Active()) {
            m_bar.MouseMove(p);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        if (m_combo) {
            // The open list follows the pointer.
            int index = IndexAt(p, false);
            if (index >= 0)
                Select(index);
            return 0;
        }
        if (m_tracking) {
            RECT a = ItemArea();
            // Above or below the items the timer takes over, so scrolling continues while the
            // mouse is held still. It stops itself once the pointer is back inside.
            if (p.y < a.top || p.y >= a.bottom)
                SetTimer(hwnd, kAutoScrollTimer, 100, nullptr);
            else
                UserSelect(IndexAt(p, true));
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (m_bar.Active()) {
            KillTimer(hwnd, kScrollTimer);
            // The press is ended before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED back into this procedure. Tracking below is cleared first for the
            // same reason.
            m_bar.ButtonUp();
            if (!m_combo)
                ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        if (m_combo) {
            // A release over an item chooses it, whether the press was on the list or on the
            // combo box that opened it; elsewhere the list stays open.
            int index = IndexAt(p, false);
            m_comboButtonDown = false;
            if (index >= 0)
                if (auto* combo = WindowObjects::Find<ComboBoxControl>(m_combo))
                    combo->ListChosen(index);
            return 0;
        }
        if (m_tracking) {
            m_tracking = false;
            KillTimer(hwnd, kAutoScrollTimer);
            ReleaseCapture();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (m_bar.Active()) {
            KillTimer(hwnd, kScrollTimer);
            m_bar.ButtonUp();
        }
        m_tracking = false;
        // A zero lParam means the capture was only released, which leaves the list open.
        if (m_combo && lParam && reinterpret_cast<HWND>(lParam) != hwnd && IsWindowVisible(hwnd)) {
            // Another window took the pointer: the open list closes.
            if (auto* combo = WindowObjects::Find<ComboBoxControl>(m_combo))
                combo->ListClickedOutside(POINT{0, 0});
        }
        return 0;
    case WM_TIMER:
        if (wParam == kScrollTimer) {
            if (!m_bar.Active()) {
                KillTimer(hwnd, kScrollTimer);
                return 0;
            }
            // Setting the same timer again replaces the longer first delay.
            SetTimer(hwnd, kScrollTimer, ScrollBarModel::kRepeatMs, nullptr);
            m_bar.Repeat();
            return 0;
        }
        if (wParam == kAutoScrollTimer) {
            RECT a = ItemArea();
            if (!m_tracking || (m_lastPoint.y >= a.top && m_lastPoint.y < a.bottom)) {
                KillTimer(hwnd, kAutoScrollTimer);
                return 0;
            }
            // Moves the selection one item per tick, and Select scrolls it into view: with item 5
            // selected and the pointer below the list, item 6 is next. In an empty list the result
            // is 0, which UserSelect rejects.
            int current = m_sel >= 0 ? m_sel : m_caret;
            UserSelect(std::clamp(current + (m_lastPoint.y < a.top ? -1 : 1), 0,
                                  std::max(0, Count() - 1)));
            return 0;
        }
        break;
    case WM_MOUSEWHEEL: {
        // The cast keeps the sign of the wheel movement. A full notch is 120 and moves three rows,
        // so 240 scrolls up by 6.
        int delta = static_cast<SHORT>(HIWORD(wParam));
        SetTop(m_top - delta / 120 * 3);
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR: {
        char c = static_cast<char>(wParam);
        if (static_cast<unsigned char>(c) < 0x20 || !HasStrings())
            return 0;
        char text[2] = {c, 0};
        // The search begins after the selected item, so pressing the same letter again steps
        // through the items that start with it and wraps round.
        int i = Find(m_sel >= 0 ? m_sel : -1, text, false);
        if (i >= 0)
            UserSelect(i);
        return 0;
    }
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        NoteFocusInDialog(hwnd);
        // NotifyOwner reads this object's fields, so it runs only if the window still exists after
        // the call above.
        if (IsWindow(hwnd))
            NotifyOwner(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyOwner(LBN_KILLFOCUS);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the open list must not take the activation away from the window that holds
        // the combo.
        if (m_combo)
            return MA_NOACTIVATE;
        break;
    case WM_DESTROY:
        KillTimer(hwnd, kScrollTimer);
        KillTimer(hwnd, kAutoScrollTimer);
        return 0;
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (dc)
            Paint(dc);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The index must be valid. An owner-drawn item gets only its background here, and the parent draws
// the rest, selection and focus included, from the state flags.
void ListBoxControl::PaintItem(HDC dc, int index, HBRUSH background, COLORREF text, bool focused) {
    RECT r = ItemRect(index);
    bool selected = index == m_sel;
    const Item& item = m_items[static_cast<size_t>(index)];
    if (OwnerDrawn()) {
        FillRect(dc, &r, background);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = m_combo ? ODT_COMBOBOX : ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(m_combo ? m_combo : m_hwnd));
        dis.itemID = static_cast<UINT>(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) |
                        (focused && index == m_caret ? ODS_FOCUS : 0) |
                        (Enabled() ? 0 : ODS_DISABLED);
        // The parent sees the combo as the sender, matching the ID and type above.
        dis.hwndItem = m_combo ? m_combo : m_hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = item.data;
        HWND target = m_combo ? GetParent(m_combo) : GetParent(m_hwnd);
        if (target)
            SendMessageA(target, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    COLORREF fg = text;
    if (selected) {
        paint::FillSys(dc, r, COLOR_HIGHLIGHT);
        fg = paint::Color(COLOR_HIGHLIGHTTEXT);
    } else {
        FillRect(dc, &r, background);
    }
    // Comes after the selection colours, so a disabled list shows grey text on the selected row
    // too.
    if (!Enabled())
        fg = paint::Color(COLOR_GRAYTEXT);
    RECT t = r;
    t.left += 2;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (Style() & LBS_USETABSTOPS)
        format |= DT_EXPANDTABS;
    paint::Text(dc, item.text.c_str(), t, format, fg);
    if (focused && index == m_caret) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &r);
    }
}

void ListBoxControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    HBRUSH brush = ControlColor(dc, WM_CTLCOLORLISTBOX);
    // Read after ControlColor, which may set the text colour in the DC, and before the items
    // change it.
    COLORREF text = GetTextColor(dc);
    RECT area = ItemArea();
    paint::ScopedSelect font(dc, Font());
    bool focused = Focused() && !m_combo;
    // One row more than fit whole, so that a row cut off at the bottom is drawn too: 100 pixels
    // with 16-pixel rows show 6 rows and part of a seventh.
    int rows = VisibleRows() + 1;
    RECT below = area;
    for (int i = m_top; i < Count() && i < m_top + rows; ++i) {
        PaintItem(dc, i, brush, text, focused);
        // Tracks where the items end. Only the space left below them is filled, so rows are not
        // painted twice, and a cut-off last row leaves nothing to fill.
        below.top = ItemRect(i).bottom;
    }
    if (below.top < below.bottom)
        FillRect(dc, &below, brush);
    // An empty list has no item to carry the focus mark, so it is drawn where the first row would
    // be.
    if (focused && Count() == 0) {
        RECT f{area.left, area.top, area.right, area.top + m_itemHeight};
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &f);
    }
    if (m_hasBar)
        m_bar.Paint(dc, false);
}

// Both classes share one window procedure and one struct, so the second keeps the procedure and
// cursor of the first. The name "ComboLBox" must match the one tested in WM_CREATE.
void RegisterListBoxClasses() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<ListBoxControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "listbox";
    RegisterSystemClass(wc);
    // The drop-down list covers other windows for a short time, so the system is asked to save
    // what lies beneath it.
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpszClassName = "ComboLBox";
    RegisterSystemClass(wc);
}

} // namespace platform::ui
