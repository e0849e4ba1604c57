/*
 * Runs a stand-alone scroll bar window by translating window messages into calls on a
 * ScrollBarModel, and sends the scroll codes the model reports to the parent. Messages that
 * CommonMessage does not take first refresh the model's rectangle, direction and enabled state, so
 * the handlers work on current geometry. A press captures the mouse and, for arrows and page
 * areas, starts a timer that drives the repeats until release or loss of capture. Keys bypass the
 * model and send their codes straight to the parent. The functions at the end serve the SB_CTL
 * calls by sending SBM_ messages to the same window procedure.
 */
#include "platform/ui/ScrollBarControl.h"

#include "platform/core/Platform.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

// Copies the window's size, style and enabled state into the model, which has no window handle to
// ask. Proc calls this before its switch, so WM_SIZE and WM_ENABLE only need to repaint.
void ScrollBarControl::Layout() {
    GetClientRect(m_hwnd, &m_model.rect);
    m_model.vertical = (Style() & SBS_VERT) != 0;
    m_model.SetEnabled(Enabled());
}

void ScrollBarControl::Send(int code, int pos) {
    HWND parent = GetParent(m_hwnd);
    if (!parent)
        return;
    UINT msg = m_model.vertical ? WM_VSCROLL : WM_HSCROLL;
    // The position travels in the high word, so only its low 16 bits arrive: 70000 is received as
    // 4464. During a thumb drag the parent can get the full value from SBM_GETSCROLLINFO with
    // SIF_TRACKPOS.
    SendMessageA(parent, msg, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT ScrollBarControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    if (CommonMessage(msg, wParam, lParam, &result))
        return result;
    // Filled in once, by the first message that gets this far. The repaint after Send shows
    // whatever position the parent set in reply.
    if (!m_model.onScroll)
        m_model.onScroll = [this](int code, int pos) {
            Send(code, pos);
            if (IsWindow(m_hwnd))
                InvalidateRect(m_hwnd, nullptr, FALSE);
        };
    Layout();
    switch (msg) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass the arrow keys here instead of using them to move the
        // focus.
        return DLGC_WANTARROWS;
    case WM_SIZE:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case SBM_SETPOS: {
        int old = m_model.SetPos(static_cast<int>(wParam));
        // Compares with the position after clamping, not with wParam: at 100 in a range of 0 to
        // 100, a request for 150 changes nothing and needs no repaint.
        if (lParam && old != m_model.Pos())
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETPOS:
        return m_model.Pos();
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = m_model.SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
        if (msg == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants just one end of the range.
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_model.Min();
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_model.Max();
        return 0;
    case SBM_ENABLE_ARROWS:
        return TRUE;
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!si)
            return m_model.Pos();
        // Range, then page, then position, because each step clamps to what is already set. Going
        // from 0..100 to 0..500 with position 300, setting the position first would cut it to 100.
        if (si->fMask & SIF_RANGE)
            m_model.SetRange(si->nMin, si->nMax);
        if (si->fMask & SIF_PAGE)
            m_model.SetPage(si->nPage);
        if (si->fMask & SIF_POS)
            m_model.SetPos(si->nPos);
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return m_model.Pos();
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!si)
            return FALSE;
        if (si->fMask & SIF_RANGE) {
            si->nMin = m_model.Min();
            si->nMax = m_model.Max();
        }
        if (si->fMask & SIF_PAGE)
            si->nPage = m_model.Page();
        if (si->fMask & SIF_POS)
            si->nPos = m_model.Pos();
        // This is the dragged position while the thumb is held and the ordinary position
        // otherwise.
        if (si->fMask & SIF_TRACKPOS)
            si->nTrackPos = m_model.TrackPos();
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if ((Style() & WS_TABSTOP) && !Focused()) {
            SetFocus(hwnd);
            // SetFocus runs other windows' handlers before it returns, and one of them may have
            // destroyed this bar.
            if (!IsWindow(hwnd))
                return 0;
        }
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Capture is taken before ButtonDown, because that call already reports the first step and
        // runs the parent's handler. It is given back when the press hits nothing, or the bar is
        // disabled or has an empty range.
        SetCapture(hwnd);
        if (!m_model.ButtonDown(p)) {
            ReleaseCapture();
            return 0;
        }
        // A thumb drag is driven by mouse moves, so only arrows and page areas need the repeat
        // timer.
        if (IsWindow(hwnd) && m_model.Pressed() != ScrollBarModel::Part::Thumb)
            SetTimer(hwnd, kRepeatTimer, ScrollBarModel::kFirstRepeatMs, nullptr);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_model.Active()) {
            m_model.MouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            // The press can end inside the parent's handler before the timer is started, so a tick
            // without a press stops the timer.
            if (!m_model.Active()) {
                KillTimer(hwnd, kRepeatTimer);
                return 0;
            }
            // Setting the same timer id again replaces the longer first delay with the short
            // repeat interval. This comes before Repeat, so a KillTimer caused by the parent's
            // handler is not undone afterwards.
            SetTimer(hwnd, kRepeatTimer, ScrollBarModel::kRepeatMs, nullptr);
            m_model.Repeat();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_model.Active()) {
            KillTimer(hwnd, kRepeatTimer);
            // ReleaseCapture sends WM_CAPTURECHANGED while the press is still active, so the case
            // below may end it first. ButtonUp then returns at once, and the closing codes go out
            // a single time.
            ReleaseCapture();
            m_model.ButtonUp();
            if (IsWindow(hwnd))
                InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press just as a release does. A change
        // that names this window itself is ignored.
        if (m_model.Active() && reinterpret_cast<HWND>(lParam) != hwnd) {
            KillTimer(hwnd, kRepeatTimer);
            m_model.ButtonUp();
            if (IsWindow(hwnd))
                InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_KEYDOWN: {
        // SB_LINEUP is 0, so -1 marks a key with no scroll meaning.
        int code = -1;
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            code = SB_LINEUP;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        }
        if (code >= 0 && Enabled()) {
            // Remembers that a key scrolled, so that a held key, which repeats WM_KEYDOWN, is
            // closed by one SB_ENDSCROLL when it is released.
            m_keyScrolled = true;
            Send(code, 0);
            if (IsWindow(hwnd))
                InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_KEYUP:
        if (m_keyScrolled) {
            m_keyScrolled = false;
            Send(SB_ENDSCROLL, 0);
        }
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        NoteFocusInDialog(hwnd);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kRepeatTimer);
        return 0;
    case WM_PAINT: {
        paint::PaintDC dc(hwnd);
        if (dc) {
            ControlColor(dc, WM_CTLCOLORSCROLLBAR);
            m_model.Paint(dc, Focused());
        }
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterScrollBarClass() {
    WNDCLASSA wc{};
    // CS_DBLCLKS makes a quick second press arrive as WM_LBUTTONDBLCLK. Proc handles that as an
    // ordinary press, so fast clicking scrolls on every click.
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<ScrollBarControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "scrollbar";
    RegisterSystemClass(wc);
}

} // namespace platform::ui

namespace {
// Accepts just SB_CTL on a window backed by a ScrollBarControl. For other bar values the calls
// below return 0 or FALSE and send nothing.
bool IsScrollBarControl(HWND hwnd, int bar) {
    return bar == SB_CTL && platform::ui::WindowObjects::Find<platform::ui::ScrollBarControl>(hwnd);
}
} // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (!IsScrollBarControl(hwnd, bar))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
    if (!IsScrollBarControl(hwnd, bar))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!IsScrollBarControl(hwnd, bar))
        return FALSE;
    // Negative limits survive the trip through the message parameters, because Proc casts both
    // back to int.
    SendMessageA(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min),
                 static_cast<LPARAM>(max));
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    if (!IsScrollBarControl(hwnd, bar))
        return FALSE;
    SendMessageA(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
    return TRUE;
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (!IsScrollBarControl(hwnd, bar) || !info)
        return 0;
    return static_cast<int>(
        SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!IsScrollBarControl(hwnd, bar) || !info)
        return FALSE;
    return static_cast<BOOL>(
        SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}
