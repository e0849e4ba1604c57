/*
 * Implements the Win32 "combobox" window class as a field window with an optional child edit and a
 * separate popup list window. The list holds the items and the selection, so most CB_ messages are
 * passed on as their LB_ twins and the field is redrawn from what the list reports. Drop and Close
 * bracket the open state: Drop records the selection, shows the list and gives it the mouse
 * capture, and Close accepts or restores that selection and sends the closing notifications. Keys
 * and focus changes reach the same helpers whether they arrive at the edit or at the control
 * itself. Notify can run handlers that destroy the control, so code after it stops on a false
 * result or tests the window again.
 */
#include "platform/ui/ComboBoxControl.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Platform.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// Replaces the edit's own window procedure. The owner is looked up through the parent window on
// each message, so no pointer is stored with the edit; when the lookup finds no combo box, the
// message gets default handling.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (auto* combo = WindowObjects::Find<ComboBoxControl>(GetParent(edit)))
        return combo->EditProc(edit, msg, wParam, lParam);
    return DefWindowProcA(edit, msg, wParam, lParam);
}

} // namespace

ListBoxControl* ComboBoxControl::List() const {
    return WindowObjects::Find<ListBoxControl>(m_list);
}

// The 8 extra pixels are shared out by FieldRect and Layout. With a 13 pixel font the control is
// 21 high, FieldRect takes 2 from each side to leave 17, and Layout takes 1 more from each side,
// so the edit is 15 high.
int ComboBoxControl::FieldHeight() const {
    return paint::FontHeight(Font()) + 8;
}

RECT ComboBoxControl::FieldRect() const {
    RECT r;
    GetClientRect(m_hwnd, &r);
    InflateRect(&r, -2, -2);
    return r;
}

RECT ComboBoxControl::ButtonRect() const {
    RECT r = FieldRect();
    // The button is as wide as a vertical scroll bar. The max keeps it from starting left of the
    // field when the control is narrower than that.
    r.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    return r;
}

void ComboBoxControl::Layout() {
    if (!m_edit)
        return;
    RECT f = FieldRect();
    RECT b = ButtonRect();
    // One pixel is left free around the edit. If the field runs from 2 to 98 and the button starts
    // at 81, the edit starts at 3 and is 77 wide, ending at 80. Tiny controls give a zero size,
    // not a negative one.
    MoveWindow(m_edit, f.left + 1, f.top + 1, std::max(0, b.left - f.left - 2),
               std::max(0, f.bottom - f.top - 2), TRUE);
}

// Copies the list's selected text into the edit and selects all of it; with no selection the edit
// is emptied. Without an edit only the repaint matters, since Paint reads the text from the list.
void ComboBoxControl::ShowSelectionText() {
    ListBoxControl* list = List();
    int sel = list ? list->Selection() : -1;
    if (m_edit) {
        std::string text = sel >= 0 ? list->Text(sel) : std::string();
        // Setting the text makes the edit send EN_UPDATE and EN_CHANGE back here before the call
        // returns. The flag makes the WM_COMMAND case drop them, so the parent is not told of
        // changes the program made itself.
        m_settingText = true;
        SetWindowTextA(m_edit, text.c_str());
        m_settingText = false;
        if (IsWindow(m_edit))
            SendMessageA(m_edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(m_hwnd, nullptr, FALSE);
}

void ComboBoxControl::ListSelectionChanged() {
    // The open list moved its selection under the pointer: nothing is told until a choice.
}

// Moves the selection for keys and typed characters. An index out of range or equal to the current
// one is ignored, so CBN_SELCHANGE is sent only for a real move. Notify comes last because its
// handler may destroy the control.
void ComboBoxControl::ChangeSelection(int index) {
    ListBoxControl* list = List();
    if (!list || index < 0 || index >= list->Count())
        return;
    if (index == list->Selection())
        return;
    list->Select(index);
    ShowSelectionText();
    Notify(CBN_SELCHANGE);
}

void ComboBoxControl::Drop(bool buttonDown) {
    ListBoxControl* list = List();
    if (m_dropped || !list)
        return;
    // Kept in a local because the code below must not depend on members while handlers run.
    HWND hwnd = m_hwnd;
    if (!Notify(CBN_DROPDOWN))
        return;
    // The CBN_DROPDOWN handler often fills the list and could also destroy it, so the pointer
    // fetched earlier is not reused.
    list = List();
    if (!list)
        return;
    // Taken before the edit text is matched. If the match moves the selection, accepting then
    // counts as a change and cancelling returns to the item selected before the drop.
    m_selAtDrop = list->Selection();
    if (m_edit) {
        // The list opens on the item the edit field names.
        char text[256];
        GetWindowTextA(m_edit, text, sizeof text);
        // Starting at -1 searches from the first item. An exact match wins; a prefix match is
        // tried only when the edit holds some text.
        int match = static_cast<int>(SendMessageA(
            m_list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
        if (match < 0 && text[0])
            match = static_cast<int>(SendMessageA(m_list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(text)));
        if (match >= 0)
            list->Select(match);
    }
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int itemHeight = list->ItemHeight();
    // An empty list still gets one row. The 2 covers the one pixel border at top and bottom.
    int wanted = std::max(1, list->Count()) * itemHeight + 2;
    int room = std::max(m_listHeight, itemHeight + 2);
    int height = std::min(wanted, room);
    // Whole items only.
    height = std::max(1, (height - 2) / itemHeight) * itemHeight + 2;
    int y = wr.bottom;
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    // The list opens upward only if it would pass the screen bottom and fits above. On a 600 pixel
    // screen with the control from 539 to 560, a 98 pixel list would end at 658, so it opens at
    // 441.
    if (y + height > screenH && wr.top - height >= 0)
        y = wr.top - height;
    m_dropped = true;
    m_buttonPressed = buttonDown;
    // SWP_NOACTIVATE leaves activation and keyboard focus where they are, so keys keep arriving at
    // the edit or the control while the list is open.
    SetWindowPos(m_list, HWND_TOPMOST, wr.left, y, wr.right - wr.left, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    list->Select(list->Selection());
    // With the capture, the list also receives presses made outside its own window.
    SetCapture(m_list);
    list->BeginTracking(buttonDown);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Hides the list and ends the drop. Accepting sends CBN_SELCHANGE if the selection differs from
// the one at the drop, then CBN_SELENDOK; cancelling restores the old selection and sends
// CBN_SELENDCANCEL. CBN_CLOSEUP follows in both cases, unless a handler has destroyed the window.
void ComboBoxControl::Close(bool accept) {
    if (!m_dropped)
        return;
    // Cleared before anything else, because hiding the window and releasing the capture send
    // messages at once. A nested call to Close then returns immediately and the notifications are
    // not sent twice.
    m_dropped = false;
    m_buttonPressed = false;
    ShowWindow(m_list, SW_HIDE);
    if (GetCapture() == m_list)
        ReleaseCapture();
    InvalidateRect(m_hwnd, nullptr, FALSE);
    ListBoxControl* list = List();
    if (!list)
        return;
    HWND hwnd = m_hwnd;
    if (accept) {
        int sel = list->Selection();
        ShowSelectionText();
        // Opened on item 2 and accepted on item 5, the parent is told of a change; accepted on
        // item 2, it gets only CBN_SELENDOK and CBN_CLOSEUP.
        if (sel != m_selAtDrop && !Notify(CBN_SELCHANGE))
            return;
        if (!Notify(CBN_SELENDOK))
            return;
    } else {
        list->Select(m_selAtDrop);
        if (!Notify(CBN_SELENDCANCEL))
            return;
    }
    if (IsWindow(hwnd))
        Notify(CBN_CLOSEUP);
}

void ComboBoxControl::ListChosen(int index) {
    if (ListBoxControl* list = List())
        list->Select(index);
    Close(true);
}

void ComboBoxControl::ListClickedOutside(POINT screen) {
    // A press on the button of the open combo box closes it as a second click would.
    Close(false);
    (void)screen;
}

// Returns true when the key was used, in which case EditProc keeps it from the edit. F4 and Alt
// with Up or Down toggle the list; navigation keys move the selection whether the list is open or
// closed.
bool ComboBoxControl::HandleKey(UINT vk, bool alt) {
    ListBoxControl* list = List();
    if (!list)
        return false;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (m_dropped)
            Close(true);
        else
            Drop(false);
        return true;
    }
    if (alt)
        return false;
    if (m_dropped && vk == VK_RETURN) {
        Close(true);
        return true;
    }
    if (m_dropped && vk == VK_ESCAPE) {
        Close(false);
        return true;
    }
    int n = list->Count();
    int sel = list->Selection();
    int next = sel;
    int rows = 8;
    switch (vk) {
    case VK_UP:
        // With nothing selected, Up and Down both go to the first item.
        next = sel < 0 ? 0 : sel - 1;
        break;
    case VK_DOWN:
        next = sel < 0 ? 0 : sel + 1;
        break;
    case VK_PRIOR:
        next = sel - rows;
        break;
    case VK_NEXT:
        next = sel + rows;
        break;
    case VK_HOME:
        // While the list is closed, Home and End belong to the edit, where they move the caret.
        if (m_edit && !m_dropped)
            return false;
        next = 0;
        break;
    case VK_END:
        if (m_edit && !m_dropped)
            return false;
        next = n - 1;
        break;
    default:
        return false;
    }
    // An empty list still consumes the key. It must not reach the clamp, whose upper bound would
    // be -1, below its lower bound of 0.
    if (n == 0)
        return true;
    // Steps past either end stop at the end: with 10 items, Page Down from item 5 asks for 13 and
    // gets 9, and Page Up from item 3 asks for -5 and gets 0.
    ChangeSelection(std::clamp(next, 0, n - 1));
    return true;
}

void ComboBoxControl::FocusEntered() {
    // The flag limits CBN_SETFOCUS to one for each stay, until FocusLeft clears it.
    if (m_hasFocus)
        return;
    m_hasFocus = true;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    NoteFocusInDialog(m_hwnd);
    if (IsWindow(m_hwnd))
        Notify(CBN_SETFOCUS);
}

// Focus moving between the control, its edit and its list does not count as leaving. A real
// departure cancels an open list before CBN_KILLFOCUS is sent.
void ComboBoxControl::FocusLeft(HWND newFocus) {
    if (newFocus == m_hwnd || (m_edit && newFocus == m_edit) || newFocus == m_list)
        return;
    if (!m_hasFocus)
        return;
    m_hasFocus = false;
    HWND hwnd = m_hwnd;
    Close(false);
    if (!IsWindow(hwnd))
        return;
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(CBN_KILLFOCUS);
}

LRESULT ComboBoxControl::EditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProcA(m_editProc, edit, msg, wParam, lParam);
        auto* m = reinterpret_cast<const MSG*>(lParam);
        // While the list is open, Enter and Escape must close it. Asking for the message stops the
        // dialog manager from using them for the default or Cancel button.
        if (m_dropped && m && m->message == WM_KEYDOWN &&
            (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        if (HandleKey(static_cast<UINT>(wParam), false))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (HandleKey(static_cast<UINT>(wParam), true))
            return 0;
        break;
    case WM_CHAR:
        if (m_dropped && (wParam == '\r' || wParam == 27))
            return 0;
        break;
    case WM_SETFOCUS: {
        // The edit handles the focus change first, so its own state is up to date when the
        // parent's handler runs. The same order is used for WM_KILLFOCUS.
        LRESULT r = CallWindowProcA(m_editProc, edit, msg, wParam, lParam);
        FocusEntered();
        return r;
    }
    case WM_KILLFOCUS: {
        LRESULT r = CallWindowProcA(m_editProc, edit, msg, wParam, lParam);
        FocusLeft(reinterpret_cast<HWND>(wParam));
        return r;
    }
    }
    return CallWindowProcA(m_editProc, edit, msg, wParam, lParam);
}

LRESULT ComboBoxControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    // Taken out of the common handling because a new font also goes to the edit and list and
    // changes the height of the field. CommonMessage runs first, since FieldHeight depends on
    // Font().
    if (msg == WM_SETFONT) {
        CommonMessage(msg, wParam, lParam, &result);
        if (m_edit)
            SendMessageA(m_edit, WM_SETFONT, wParam, lParam);
        if (m_list)
            SendMessageA(m_list, WM_SETFONT, wParam, lParam);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, FieldHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    if (CommonMessage(msg, wParam, lParam, &result))
        return result;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        DWORD style = cs->style;
        int field = FieldHeight();
        // The creation height covers field and open list together. A height of 121 with a 21 pixel
        // field leaves 100 for the list; the window itself is cut down to the field height below.
        m_listHeight = std::max(0, cs->cy - field);
        // LBS_NOINTEGRALHEIGHT stops the list from adjusting its own height, as Drop already works
        // out whole rows.
        DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        if (style & CBS_SORT)
            listStyle |= LBS_SORT;
        if (style & CBS_OWNERDRAWFIXED)
            listStyle |= LBS_OWNERDRAWFIXED;
        if (style & CBS_HASSTRINGS)
            listStyle |= LBS_HASSTRINGS;
        // A popup is owned by a top-level window, so the walk goes up past every child window.
        HWND top = GetParent(hwnd);
        while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD))
            top = GetParent(top);
        m_list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0,
                                 cs->cx, std::max(field, m_listHeight), top, nullptr, cs->hInstance,
                                 hwnd);
        // Returning -1 from WM_CREATE makes the creation of the combo box fail.
        if (!m_list)
            return -1;
        // The low two bits hold the combo box kind. Only CBS_DROPDOWNLIST, with both bits set, has
        // no edit; a null m_edit marks that kind everywhere else.
        if ((style & 3) != CBS_DROPDOWNLIST) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
            if (style & CBS_AUTOHSCROLL)
                editStyle |= ES_AUTOHSCROLL;
            if (style & CBS_UPPERCASE)
                editStyle |= ES_UPPERCASE;
            if (style & CBS_LOWERCASE)
                editStyle |= ES_LOWERCASE;
            m_edit = CreateWindowExA(0, "edit", "", editStyle, 0, 0, 10, 10, hwnd,
                                     reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kEditId)),
                                     cs->hInstance, nullptr);
            if (!m_edit)
                return -1;
            // The previous procedure is kept because EditProc passes on to it whatever it does not
            // consume.
            m_editProc = reinterpret_cast<WNDPROC>(
                SetWindowLongA(m_edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
        }
        SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, field,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    case WM_DESTROY:
        // The list is a popup, not a child, so it does not go away with this window and is
        // destroyed here. The member is cleared first so that messages sent during the destruction
        // do not find the old handle.
        if (m_list && IsWindow(m_list)) {
            if (GetCapture() == m_list)
                ReleaseCapture();
            HWND list = m_list;
            m_list = nullptr;
            DestroyWindow(list);
        }
        return 0;
    case WM_SIZE:
        Layout();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        if (m_edit)
            EnableWindow(m_edit, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        auto* m = reinterpret_cast<const MSG*>(lParam);
        if (m_dropped && m && m->message == WM_KEYDOWN &&
            (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_COMMAND:
        if (m_edit && reinterpret_cast<HWND>(lParam) == m_edit && !m_settingText) {
            if (HIWORD(wParam) == EN_CHANGE)
                Notify(CBN_EDITCHANGE);
            else if (HIWORD(wParam) == EN_UPDATE)
                Notify(CBN_EDITUPDATE);
        }
        return 0;
    case WM_SETFOCUS:
        // With an edit, the focus is handed on and FocusEntered is called from EditProc. The
        // handle and focus are tested again because SetFocus runs other handlers before it
        // returns.
        if (m_edit) {
            SetFocus(m_edit);
            if (IsWindow(m_edit) && GetFocus() == m_edit)
                SendMessageA(m_edit, EM_SETSEL, 0, -1);
        } else {
            FocusEntered();
        }
        return 0;
    case WM_KILLFOCUS:
        // With an edit, this message also arrives when the focus is handed to it, so only the
        // edit's own loss of focus counts.
        if (!m_edit)
            FocusLeft(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT b = ButtonRect();
        HWND target = m_edit ? m_edit : hwnd;
        if (GetFocus() != target) {
            SetFocus(target);
            if (!IsWindow(hwnd))
                return 0;
        }
        // Without an edit the whole field acts as the button. Passing true to Drop says that the
        // mouse button is already down, so the press can continue into the list.
        if (!m_edit || PtInRect(&b, p)) {
            if (m_dropped)
                Close(false);
            else
                Drop(true);
        }
        return 0;
    }
    case WM_KEYDOWN:
        HandleKey(static_cast<UINT>(wParam), false);
        return 0;
    case WM_SYSKEYDOWN:
        if (HandleKey(static_cast<UINT>(wParam), true))
            return 0;
        break;
    case WM_CHAR:
        if (!m_edit) {
            char c = static_cast<char>(wParam);
            // The unsigned cast lets characters from 0x80 up pass, which a signed char would make
            // negative. Control characters are skipped.
            if (static_cast<unsigned char>(c) >= 0x20) {
                char text[2] = {c, 0};
                ListBoxControl* list = List();
                int start = list ? list->Selection() : -1;
                // The search begins after the current item and wraps, so repeating a letter steps
                // through the items that start with it. With Apple, Avocado and Banana, pressing A
                // on Apple goes to Avocado, and pressing it again returns to Apple.
                int i =
                    static_cast<int>(SendMessageA(m_list, LB_FINDSTRING, static_cast<WPARAM>(start),
                                                  reinterpret_cast<LPARAM>(text)));
                if (i >= 0)
                    ChangeSelection(i);
            }
        }
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (m_edit) {
            m_settingText = true;
            SetWindowTextA(m_edit, text ? text : "");
            m_settingText = false;
            return TRUE;
        }
        // Without an edit, the text can only name an existing item. An exact match is selected
        // without notifying the parent, and no match gives CB_ERR.
        int i = static_cast<int>(
            SendMessageA(m_list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam));
        if (i < 0)
            return CB_ERR;
        SendMessageA(m_list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case WM_GETTEXT:
        if (m_edit)
            return SendMessageA(m_edit, WM_GETTEXT, wParam, lParam);
        // A zero buffer size must be excluded before 1 is taken from it, as the unsigned result
        // would wrap to a huge count.
        if (wParam && lParam) {
            ListBoxControl* list = List();
            std::string t = list ? list->Text(list->Selection()) : std::string();
            // One byte is reserved for the terminator. A buffer of 5 receives "Oran" from
            // "Orange", and 4 is returned.
            size_t n = std::min(t.size(), static_cast<size_t>(wParam) - 1);
            memcpy(reinterpret_cast<char*>(lParam), t.data(), n);
            reinterpret_cast<char*>(lParam)[n] = 0;
            return static_cast<LRESULT>(n);
        }
        return 0;
    case WM_GETTEXTLENGTH:
        if (m_edit)
            return SendMessageA(m_edit, WM_GETTEXTLENGTH, 0, 0);
        if (ListBoxControl* list = List())
            return static_cast<LRESULT>(list->Text(list->Selection()).size());
        return 0;
    // The list's result can be returned unchanged, because the LB_ and CB_ error codes have the
    // same values.
    case CB_ADDSTRING:
        return SendMessageA(m_list, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return SendMessageA(m_list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
        return SendMessageA(m_list, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
        SendMessageA(m_list, LB_RESETCONTENT, 0, 0);
        if (m_edit) {
            m_settingText = true;
            SetWindowTextA(m_edit, "");
            m_settingText = false;
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return SendMessageA(m_list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return SendMessageA(m_list, LB_GETCURSEL, 0, 0);
    // The field follows the new selection, but the parent gets no CBN_SELCHANGE for a selection
    // set by message.
    case CB_SETCURSEL: {
        LRESULT r = SendMessageA(m_list, LB_SETCURSEL, wParam, 0);
        ShowSelectionText();
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = SendMessageA(m_list, LB_SELECTSTRING, wParam, lParam);
        if (r >= 0)
            ShowSelectionText();
        return r;
    }
    case CB_GETLBTEXT:
        return SendMessageA(m_list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return SendMessageA(m_list, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return SendMessageA(m_list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return SendMessageA(m_list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA:
        return SendMessageA(m_list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return SendMessageA(m_list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT:
        // Index -1 means the field and not a list row. Narrowing to 32 bits accepts it both as
        // 0xFFFFFFFF and sign-extended to 64 bits.
        if (static_cast<int>(static_cast<int32_t>(wParam)) == -1)
            return FieldHeight();
        return SendMessageA(m_list, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(static_cast<int32_t>(wParam)) == -1)
            return CB_OKAY;
        return SendMessageA(m_list, LB_SETITEMHEIGHT, 0, lParam);
    case CB_LIMITTEXT:
        if (m_edit)
            SendMessageA(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!m_edit)
            return CB_ERR;
        return SendMessageA(m_edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!m_edit)
            return CB_ERR;
        // The two positions are packed as 16-bit halves. Sign extension turns 0xFFFF into -1,
        // which EM_SETSEL treats specially: 0 and -1 select all the text.
        SendMessageA(m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop(false);
        else
            Close(true);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return m_dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT wr;
            GetWindowRect(hwnd, &wr);
            // Reports the field plus the full list height asked for at creation, not the height
            // Drop trims to whole rows.
            wr.bottom = wr.top + FieldHeight() + m_listHeight;
            *reinterpret_cast<RECT*>(lParam) = wr;
        }
        return TRUE;
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (dc)
            Paint(dc);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ComboBoxControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    HBRUSH brush = ControlColor(dc, m_edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    // Read after ControlColor, so a text colour set on the device context while the brush was
    // obtained is used.
    COLORREF text = GetTextColor(dc);
    RECT r = client;
    // BF_ADJUST shrinks r to the area inside the edge, which the fill and the field rectangle then
    // use.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &r, Enabled() ? brush : reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    RECT b = ButtonRect();
    UINT state = DFCS_SCROLLCOMBOBOX;
    if (m_dropped && m_buttonPressed)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &b, DFC_SCROLL, state);
    // The edit paints its own text, so only the frame and button are drawn here.
    if (m_edit)
        return;
    ListBoxControl* list = List();
    int sel = list ? list->Selection() : -1;
    RECT field{r.left + 1, r.top + 1, b.left - 1, r.bottom - 1};
    // While the list is open, the highlight is left to the list.
    bool focused = m_hasFocus && !m_dropped;
    if (Style() & CBS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(Id());
        // With no selection, -1 becomes 0xFFFFFFFF, the usual owner-draw sign for an empty item,
        // and the item data is 0.
        dis.itemID = static_cast<UINT>(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (focused ? (ODS_SELECTED | ODS_FOCUS) : 0) |
                        (Enabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hwnd;
        dis.hDC = dc;
        dis.rcItem = field;
        dis.itemData = sel >= 0 ? static_cast<ULONG_PTR>(SendMessageA(m_list, LB_GETITEMDATA,
                                                                      static_cast<WPARAM>(sel), 0))
                                : 0;
        if (HWND parent = GetParent(m_hwnd))
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    COLORREF fg = Enabled() ? text : paint::Color(COLOR_GRAYTEXT);
    if (focused) {
        paint::FillSys(dc, field, COLOR_HIGHLIGHT);
        fg = paint::Color(COLOR_HIGHLIGHTTEXT);
    }
    if (sel >= 0) {
        paint::ScopedSelect font(dc, Font());
        RECT t = field;
        t.left += 2;
        paint::Text(dc, list->Text(sel).c_str(), t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, fg);
    }
    if (focused) {
        // DrawFocusRect's pattern is affected by the text and background colours, so both are set
        // to fixed values first.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &field);
    }
}

void RegisterComboBoxClass() {
    WNDCLASSA wc{};
    // CS_DBLCLKS makes the second press of a quick pair arrive as WM_LBUTTONDBLCLK, which Proc
    // treats like any other press. CS_GLOBALCLASS makes the class usable from other modules in the
    // process.
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<ComboBoxControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "combobox";
    RegisterSystemClass(wc);
}

} // namespace platform::ui
