// Default message processing: what a window gets when its procedure passes a message on.
#include <algorithm>
#include <cstring>

#include "platform/core/BackendDriver.h"
#include "platform/core/PaintServices.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::WindowRecord;
using platform::WindowSystem;

namespace platform {
// Gathers the pictures of a window's small and big icons into one list, one per size, narrowest
// first. The list is empty for an unknown window or when no iconPictures hook is installed.
std::vector<IconPicture> WindowIconPictures(HWND hwnd) {
    std::vector<IconPicture> pictures;
    const WindowRecord* w = WindowSystem::Get().Find(hwnd);
    auto picturesOf = Paint().iconPictures;
    if (!w || !picturesOf)
        return pictures;
    // Each size falls back on its own: a window that set only a big icon still gets its class's
    // small one.
    HICON big = w->icon ? w->icon : (w->cls ? w->cls->icon : nullptr);
    HICON small = w->iconSmall ? w->iconSmall : (w->cls ? w->cls->iconSmall : nullptr);
    // The small icon's own pictures win at their sizes; the big icon gives the others.
    for (HICON icon : {small, big}) {
        if (!icon)
            continue;
        for (IconPicture& p : picturesOf(icon)) {
            // With a small icon of 16x16 and a big one of 16x16 and 32x32, the result is the small
            // icon's 16 and the big icon's 32.
            bool known = std::any_of(pictures.begin(), pictures.end(), [&](const IconPicture& q) {
                return q.width == p.width && q.height == p.height;
            });
            // The sign tests come before the cast, which would turn a negative width into a huge
            // one. A picture whose pixel count does not match its size is dropped.
            if (!known && p.width > 0 && p.height > 0 &&
                p.argb.size() == static_cast<size_t>(p.width) * p.height)
                pictures.push_back(std::move(p));
        }
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const IconPicture& a, const IconPicture& b) { return a.width < b.width; });
    return pictures;
}

// The one table of drawing hooks, returned by reference so that whoever fills it in changes it for
// all callers. A hook may be empty: test it before calling, as the code below does.
PaintServices& Paint() {
    static PaintServices services;
    return services;
}
} // namespace platform

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

namespace {

LRESULT HitTest(HWND hwnd, LPARAM lParam) {
    WindowSystem& ws = WindowSystem::Get();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return HTNOWHERE;
    // The coordinates are on the screen and signed, as they are negative on a monitor left of or
    // above the primary one.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT wr = ws.ScreenRect(*w);
    if (!PtInRect(&wr, p))
        return HTNOWHERE;
    RECT cr = ws.ClientScreenRect(*w);
    // The client area is settled first, so the hook is asked only about points on the frame.
    if (PtInRect(&cr, p))
        return HTCLIENT;
    if (auto f = platform::Paint().hitTestNonClient)
        return f(hwnd, p);
    // Without the control library: the caption band below the frame, else the border.
    RECT in = ws.NonClientInsets(*w);
    // The left inset serves as the frame's thickness. With the window's top at 100, a frame of 4
    // and a caption height of 20, rows 104 to 123 are caption and the rest border.
    int frame = in.left;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a plain
    // bordered window has no caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION && p.y >= wr.top + frame &&
        p.y < wr.top + frame + GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
    return HTBORDER;
}

} // namespace

// Answers by message, using the window's record and the drawing hooks. A handle without a record
// gets 0, and so does a message with no case here.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = WindowSystem::Get();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The name may be a small integer in place of a pointer, which must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        // Zero would make the creation of the window fail.
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Only a top-level window has a title that the display needs to hear about.
        if (!w->parent)
            platform::Backend().TopLevelChanged(hwnd);
        w->ncDirty = true;
        return TRUE;
    case WM_GETTEXT: {
        // A size of 0 has to leave here, as the subtraction below would wrap round to a huge
        // count.
        if (wParam == 0 || !lParam)
            return 0;
        auto* buf = reinterpret_cast<LPSTR>(lParam);
        // One byte is kept for the terminator: "Settings" into a buffer of 5 copies "Sett" and
        // returns 4.
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
        memcpy(buf, w->text.data(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        // The terminator is not counted, so a caller's buffer needs one byte more than this.
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        // Beginning and ending a paint validates, and erases when asked to.
        auto paint = platform::Paint().paintDefault;
        // If nothing was painted, the window is validated all the same; left invalid, it would be
        // sent WM_PAINT again and again.
        if (!paint || !paint(hwnd))
            ValidateRect(hwnd, nullptr);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The class background brush, when the class has one.
        HBRUSH brush = w->cls ? w->cls->background : nullptr;
        auto fill = platform::Paint().fillRect;
        // Zero tells the sender that the background is still to be erased.
        if (!brush || !wParam || !fill)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        fill(reinterpret_cast<HDC>(wParam), r, brush);
        return 1;
    }
    case WM_NCPAINT:
        if (auto f = platform::Paint().paintNonClient)
            f(hwnd);
        return 0;
    case WM_NCACTIVATE:
        w->ncDirty = true;
        // TRUE lets the change of activation go ahead.
        return TRUE;
    case WM_NCHITTEST:
        return HitTest(hwnd, lParam);
    case WM_NCLBUTTONDOWN:
        if (auto f = platform::Paint().nonClientButtonDown)
            f(hwnd, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETCURSOR: {
        // The parent may decide first; then the class cursor over the client area.
        if (w->parent && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT && w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        if (LOWORD(lParam) != HTCLIENT)
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
    }
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            // Each parent passes the question further up, so the outermost window answers first.
            // The MA_ values are all nonzero, so 0 means that the parent left it open.
            LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimised window, which is not given the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_CLOSE:
        // The record must be taken as gone after this, so nothing below reads w.
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        // Consent is the default; the SC_RESTORE case below relies on it to bring back a minimised
        // window.
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are for the system's own use: 0xF063 still means
        // SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            // Only a minimised window is asked, and its refusal leaves it minimised; a maximised
            // one is restored without asking.
            if (IsIconic(hwnd) && !SendMessageA(hwnd, WM_QUERYOPEN, 0, 0))
                return 0;
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        case SC_KEYMENU:
            // The hook takes a virtual key or a character, with 0 for the one not given; here it
            // is the character.
            if (auto f = platform::Paint().menuKey)
                f(hwnd, 0, static_cast<UINT>(lParam));
            return 0;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // 0x2000 in the high word is bit 29 of lParam, set while Alt is down, so F4 alone does not
        // close the window.
        if (wParam == VK_F4 && (HIWORD(lParam) & 0x2000)) {
            HWND top = ws.TopLevelOf(hwnd);
            // Posted rather than sent, so the key's handling finishes before the window can be
            // destroyed. It goes to the top-level window, as the focus may be in a child.
            PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        if (wParam == VK_F10 || wParam == VK_MENU)
            if (auto f = platform::Paint().menuKey)
                if (f(ws.TopLevelOf(hwnd), static_cast<UINT>(wParam), 0))
                    return 0;
        return 0;
    case WM_SYSCHAR:
        if (auto f = platform::Paint().menuKey)
            f(ws.TopLevelOf(hwnd), 0, static_cast<UINT>(wParam));
        return 0;
    case WM_KEYDOWN:
        // F10 reaches the menu whether it arrives as a plain key or as a system key.
        if (wParam == VK_F10)
            if (auto f = platform::Paint().menuKey)
                f(ws.TopLevelOf(hwnd), VK_F10, 0);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (auto f = platform::Paint().controlColor)
            return f(reinterpret_cast<HDC>(wParam), msg);
        return 0;
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
        // The structure behind lParam is left as it came, so the sender's sizes and positions
        // stand.
        return 0;
    case WM_GETICON: {
        HICON classBig = w->cls ? w->cls->icon : nullptr;
        HICON classSmall = w->cls ? w->cls->iconSmall : nullptr;
        switch (wParam) {
        case ICON_BIG:
            return reinterpret_cast<LRESULT>(w->icon ? w->icon : classBig);
        case ICON_SMALL:
            // Only the window's own small icon counts here; a class's small icon is found through
            // ICON_SMALL2.
            return reinterpret_cast<LRESULT>(w->iconSmall);
        case ICON_SMALL2: {
            // The icon a caption shows: the small one, else the big one scaled down.
            HICON icon = w->iconSmall ? w->iconSmall : classSmall;
            // Any small icon beats any big one, so the class's small icon wins over a big one set
            // on the window.
            if (!icon)
                icon = w->icon ? w->icon : classBig;
            return reinterpret_cast<LRESULT>(icon);
        }
        }
        return 0;
    }
    case WM_SETICON: {
        // ICON_SMALL2 is for asking only and cannot be set.
        if (wParam != ICON_SMALL && wParam != ICON_BIG)
            return 0;
        HICON& slot = wParam == ICON_SMALL ? w->iconSmall : w->icon;
        HICON old = slot;
        // A null handle clears the slot, and the class's icon shows again. The old icon is handed
        // back, not destroyed.
        slot = reinterpret_cast<HICON>(lParam);
        if (old != slot && !w->parent) {
            platform::Backend().TopLevelIconChanged(hwnd);
            // The caption shows the new icon where we draw it.
            w->ncDirty = true;
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(w->cls ? w->cls->icon : nullptr);
    }
    return 0;
}
