/*
 * Turns mouse, keyboard and BM_ messages into button behaviour and draws the result. Proc gives
 * CommonMessage the first turn; after that a press sets m_pushed through SetPushed, and a release
 * while still pushed goes on to Click, which updates the automatic check types and tells the
 * parent. Check changes go through BM_SETCHECK, so range folding, repainting and the radio tab
 * stop are handled in one place. Input handlers draw nothing themselves: they invalidate the
 * window, and WM_PAINT draws from the fields and the window style.
 */
#include "platform/ui/ButtonControl.h"

#include "platform/core/DisplayDensity.h"
#include "platform/core/Platform.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

bool ButtonControl::IsCheckType() const {
    switch (Type()) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return true;
    }
    return false;
}

void ButtonControl::SetPushed(bool pushed) {
    // Mouse moves during a press call this repeatedly; without the early return each one would
    // repaint and notify the parent again.
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    InvalidateRect(m_hwnd, nullptr, FALSE);
    if (Style() & BS_NOTIFY)
        Notify(pushed ? BN_HILITE : BN_UNHILITE);
}

// The non-automatic types and push buttons fall to the default case: their state stays as it is
// and the parent decides what the click means.
void ButtonControl::Click() {
    switch (Type()) {
    case BS_AUTOCHECKBOX:
        SendMessageA(m_hwnd, BM_SETCHECK, m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked 0, checked 1, indeterminate 2, then (2 + 1) % 3 = 0 again.
        SendMessageA(m_hwnd, BM_SETCHECK, (m_check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        // Checking one automatic radio button clears the others of its group.
        for (HWND other : ControlGroup(m_hwnd)) {
            if (other == m_hwnd)
                continue;
            // The group can hold other kinds of control, whose low style bits mean something else.
            // The dialog code proves that it is a radio button before those bits are compared.
            if ((SendMessageA(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
                ((GetWindowLongA(other, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON))
                SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        // Checked last, after the others are cleared, so the group does not show two checked
        // buttons in between.
        SendMessageA(m_hwnd, BM_SETCHECK, BST_CHECKED, 0);
        break;
    default:
        break;
    }
    // Sent after the check change, so a parent that reads BM_GETCHECK in its handler gets the new
    // state.
    Notify(BN_CLICKED);
}

LRESULT ButtonControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (CommonMessage(msg, wParam, lParam, &result))
        return result;
    DWORD type = Type();
    switch (msg) {
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the pointer on to what lies beneath, so controls placed inside the
        // frame get their clicks.
        if (type == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE:
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        case BS_OWNERDRAW:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        default:
            return DLGC_BUTTON;
        }
    case WM_LBUTTONDBLCLK:
        // For the other types, or without BS_NOTIFY, the second press of a fast pair counts as an
        // ordinary press, so two quick clicks toggle a check box twice.
        if ((type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW) &&
            (Style() & BS_NOTIFY)) {
            Notify(BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX)
            return 0;
        SetFocus(hwnd);
        // SetFocus sends messages synchronously, and their handlers may destroy this window or
        // move the focus elsewhere. The press is then dropped before the capture is taken.
        if (!IsWindow(hwnd) || GetFocus() != hwnd)
            return 0;
        SetCapture(hwnd);
        m_tracking = true;
        SetPushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (m_tracking) {
            RECT r;
            GetClientRect(hwnd, &r);
            // The capture keeps moves coming from outside the window. Leaving the client area
            // raises the button and coming back presses it again, so m_pushed also records whether
            // a release now would count.
            SetPushed(PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_tracking) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: that handler would
            // otherwise take this for a cancelled press. Click comes last because the parent's
            // handler can run arbitrary code, and by then the button is up and the capture free.
            m_tracking = false;
            bool inside = m_pushed;
            ReleaseCapture();
            SetPushed(false);
            if (inside)
                Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture in mid-press: the press ends without a click.
        if (m_tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
            m_tracking = false;
            SetPushed(false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set when the key was already down, so auto-repeat does not press the
        // button again.
        if (wParam == VK_SPACE && !(lParam & (1 << 30)) && type != BS_GROUPBOX) {
            m_spaceDown = true;
            SetPushed(true);
        }
        return 0;
    case WM_KEYUP:
        // m_spaceDown ties the release to a press seen here; a Space pressed in another control
        // and released in this one does nothing.
        if (wParam == VK_SPACE && m_spaceDown) {
            m_spaceDown = false;
            bool was = m_pushed;
            SetPushed(false);
            if (was)
                Click();
        }
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        NoteFocusInDialog(hwnd);
        if (IsWindow(hwnd) && (Style() & BS_NOTIFY))
            Notify(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus cancels a press by key or mouse without a click. Both flags go first,
        // so neither a later key-up nor the WM_CAPTURECHANGED from ReleaseCapture acts on it.
        m_spaceDown = false;
        if (m_tracking) {
            m_tracking = false;
            ReleaseCapture();
        }
        SetPushed(false);
        InvalidateRect(hwnd, nullptr, FALSE);
        if (Style() & BS_NOTIFY)
            Notify(BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case BM_GETCHECK:
        return IsCheckType() ? m_check : BST_UNCHECKED;
    case BM_SETCHECK: {
        if (!IsCheckType())
            return 0;
        UINT check = static_cast<UINT>(wParam);
        // Values the type cannot hold fold to checked: 2 on a two-state box becomes 1, and so does
        // 7 on a three-state one.
        if (check > BST_INDETERMINATE ||
            (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
            check = check ? BST_CHECKED : BST_UNCHECKED;
        if (check != m_check) {
            m_check = check;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        // An automatic radio button that is checked becomes its group's tab stop.
        if (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) {
            DWORD s = Style();
            // The unchecked button loses WS_TABSTOP in the same way, so Tab enters a group at its
            // checked button. The style is written only when it differs.
            DWORD n = m_check ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP);
            if (n != s)
                SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(n));
        }
        return 0;
    }
    case BM_GETSTATE:
        // The parts occupy separate bits: check state 0 to 2, BST_PUSHED 4, BST_FOCUS 8. A
        // checked, pressed and focused box gives 1 | 4 | 8 = 13.
        return (IsCheckType() ? m_check : 0) | (m_pushed ? BST_PUSHED : 0) |
               (Focused() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD s = Style();
        // Replaces the low 16 bits, which hold the button's own styles, and keeps the WS_ bits
        // above them: 0x50010000 with wParam 1 becomes 0x50010001.
        DWORD n = (s & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        if (n != s) {
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(n));
            if (LOWORD(lParam))
                InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case BM_CLICK:
        if (Enabled() && type != BS_GROUPBOX)
            Click();
        return 0;
    case BM_SETIMAGE: {
        // The previous handle goes back to the sender; the control does not free it.
        HANDLE old = m_image;
        m_image = reinterpret_cast<HANDLE>(lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(m_image);
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (dc)
            Paint(dc);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ButtonControl::Paint(HDC dc) {
    RECT client;
    GetClientRect(m_hwnd, &client);
    // Selected before the type is chosen, so the text measuring in the paint methods uses the same
    // font as the drawing.
    paint::ScopedSelect font(dc, Font());
    switch (Type()) {
    case BS_GROUPBOX:
        PaintGroup(dc, client);
        break;
    case BS_OWNERDRAW:
        // The owner draws over the parent's background, as it would over a parent that painted
        // beneath its children; what it leaves alone shows that background.
        FillRect(dc, &client, ControlColor(dc, WM_CTLCOLORBTN));
        PaintOwnerDrawn(dc, client, ODA_DRAWENTIRE);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        if (Style() & BS_PUSHLIKE)
            PaintPush(dc, client);
        else
            PaintCheck(dc, client);
        break;
    default:
        PaintPush(dc, client);
        break;
    }
}

void ButtonControl::PaintPush(HDC dc, const RECT& client) {
    HBRUSH brush = ControlColor(dc, WM_CTLCOLORBTN);
    FillRect(dc, &client, brush);
    RECT r = client;
    bool isDefault = Type() == BS_DEFPUSHBUTTON;
    // A push-like check box or radio button stays down for as long as it is checked, not just
    // while it is pressed.
    bool pushed = m_pushed || ((Style() & BS_PUSHLIKE) && m_check);
    if (isDefault) {
        // The default button's outline takes one pixel on each side; the face, text and focus
        // rectangle are then laid out inside it.
        paint::Outline(dc, r, paint::Color(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    UINT state = DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0);
    if (pushed && isDefault)
        state |= DFCS_FLAT;
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
    RECT text = r;
    InflateRect(&text, -2, -2);
    if (pushed)
        OffsetRect(&text, 1, 1);
    std::string label = WindowText();
    UINT format = (Style() & BS_MULTILINE) ? (DT_WORDBREAK | DT_CENTER)
                                           : (DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (Style() & BS_MULTILINE) {
        // DT_VCENTER works for single lines only, so wrapped text is measured and moved down by
        // half the spare height: 40 pixels of room and 26 of text move it by 7.
        RECT calc = text;
        DrawTextA(dc, label.c_str(), -1, &calc, DT_CALCRECT | DT_WORDBREAK);
        int h = calc.bottom - calc.top;
        text.top += (text.bottom - text.top - h) / 2;
    }
    if (m_image && (Style() & (BS_ICON | BS_BITMAP))) {
        int size = GetSystemMetrics(SM_CXICON);
        if (Style() & BS_ICON)
            DrawIcon(dc, text.left + (text.right - text.left - size) / 2,
                     text.top + (text.bottom - text.top - size) / 2, static_cast<HICON>(m_image));
    } else {
        paint::Text(dc, label.c_str(), text, format, paint::Color(COLOR_BTNTEXT), !Enabled());
    }
    if (Focused()) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        if (pushed)
            OffsetRect(&f, 1, 1);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &f);
    }
}

void ButtonControl::PaintCheck(HDC dc, const RECT& client) {
    HBRUSH brush = ControlColor(dc, WM_CTLCOLORSTATIC);
    // Read after ControlColor, because a parent answering WM_CTLCOLORSTATIC may set the text
    // colour in this DC.
    COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &client, brush);
    DWORD style = Style();
    bool radio = Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    std::string label = WindowText();
    // The box keeps the full client height; only its width is narrowed to the size of the mark.
    RECT box = client;
    int boxSize = radio ? paint::RadioSize() : paint::CheckBoxSize();
    if (leftText)
        box.left = client.right - boxSize;
    box.right = box.left + boxSize;
    if (label.empty()) {
        // A check box without text: the box alone, centred in the control.
        box.left = client.left + (client.right - client.left - boxSize) / 2;
        // In a control narrower than the box the centring offset is negative; the box then starts
        // at the left edge.
        if (box.left < client.left)
            box.left = client.left;
        box.right = box.left + boxSize;
    }
    UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (Type() == BS_3STATE || Type() == BS_AUTO3STATE) {
        if (m_check == BST_INDETERMINATE)
            state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        else if (m_check)
            state |= DFCS_CHECKED;
    } else if (m_check) {
        state |= DFCS_CHECKED;
    }
    if (m_pushed)
        state |= DFCS_PUSHED;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    if (style & BS_FLAT)
        state |= DFCS_FLAT;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    if (label.empty()) {
        if (Focused()) {
            RECT f = box;
            // The box spans the full height, so the mark's own place is worked out here. With a
            // client height of 20 and a mark of 13, the top is 7 / 2 - 1 = 2 and the bottom 2 + 15
            // = 17, one pixel beyond the mark on both sides.
            f.top = client.top + (client.bottom - client.top - boxSize) / 2 - 1;
            f.bottom = f.top + boxSize + 2;
            InflateRect(&f, 1, 0);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &f);
        }
        return;
    }
    RECT text = client;
    if (leftText)
        text.right = box.left - paint::CheckTextGap();
    else
        text.left = box.right + paint::CheckTextGap();
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    if (leftText && (style & BS_RIGHT) == BS_RIGHT)
        format |= DT_RIGHT;
    RECT calc = text;
    // Measures the label for the multi-line centring and for the focus rectangle, which encloses
    // the text rather than the whole control.
    DrawTextA(dc, label.c_str(), -1, &calc, DT_CALCRECT | (format & ~DT_VCENTER));
    if (style & BS_MULTILINE) {
        int h = calc.bottom - calc.top;
        text.top += (text.bottom - text.top - h) / 2;
    }
    paint::Text(dc, label.c_str(), text, format, textColor, !Enabled());
    if (Focused()) {
        int h = calc.bottom - calc.top;
        RECT f{text.left - 1, text.top + (text.bottom - text.top - h) / 2 - 1,
               text.left + (calc.right - calc.left) + 1, 0};
        // text.top has already been moved to the first line here, so centring again would push the
        // rectangle down too far.
        if (style & BS_MULTILINE)
            f.top = text.top - 1;
        f.bottom = f.top + h + 2;
        // A label longer than the control would otherwise carry the focus rectangle past its
        // edges.
        IntersectRect(&f, &f, &client);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &f);
    }
}

void ButtonControl::PaintGroup(HDC dc, const RECT& client) {
    HBRUSH brush = ControlColor(dc, WM_CTLCOLORSTATIC);
    COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &client, brush);
    std::string label = WindowText();
    int h = paint::FontHeight(dc);
    RECT frame = client;
    // Starts the frame half a line down, so its top edge runs through the middle of the caption: a
    // font height of 16 puts it at 8.
    frame.top += h / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (label.empty())
        return;
    int w = paint::LabelWidth(dc, label.c_str());
    const int indent = platform::ScaleForDpi(8);
    // The 4 extra pixels leave a gap of 2 on either side of the caption, once text.left moves in
    // below. A long caption is cut 2 pixels short of the right edge.
    RECT text{client.left + indent, client.top, client.left + indent + w + 4, client.top + h};
    if (text.right > client.right - 2)
        text.right = client.right - 2;
    // Wipes out the stretch of frame behind the caption, so it must follow DrawEdge and precede
    // the text.
    FillRect(dc, &text, brush);
    text.left += 2;
    paint::Text(dc, label.c_str(), text, DT_SINGLELINE | DT_LEFT | DT_TOP, textColor, !Enabled());
}

void ButtonControl::PaintOwnerDrawn(HDC dc, const RECT& client, UINT action) {
    // The structure lives on the stack, which works because SendMessageA returns only after the
    // parent has drawn. Without a parent nothing is drawn.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(Id());
    dis.itemAction = action;
    dis.itemState = (m_pushed ? ODS_SELECTED : 0) | (Focused() ? ODS_FOCUS : 0) |
                    (Enabled() ? 0 : ODS_DISABLED);
    dis.hwndItem = m_hwnd;
    dis.hDC = dc;
    dis.rcItem = client;
    HWND parent = GetParent(m_hwnd);
    if (parent)
        SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void RegisterButtonClass() {
    WNDCLASSA wc{};
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; Proc relies on it for BN_DOUBLECLICKED.
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<ButtonControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "button";
    RegisterSystemClass(wc);
}

} // namespace platform::ui
