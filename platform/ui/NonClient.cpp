/*
 * Works out where a window's frame, caption, buttons and menu bar lie, then paints them, hit-tests
 * them and runs the mouse and keyboard actions that start there. LayoutFrame is the common source:
 * painting and hit-testing both call it afresh, so a part is hit where it is drawn, and an empty
 * rectangle means the part is absent. NonClientButtonDown takes a hit code, tracks a caption
 * button in a nested modal loop and posts WM_SYSCOMMAND. While that loop runs, g_pressed carries
 * the button's state from the tracking code to PaintNonClient.
 */
#include "platform/ui/NonClient.h"

#include <algorithm>
#include <cstring>

#include "platform/core/BackendDriver.h"
#include "platform/core/DisplayDensity.h"
#include "platform/ui/Control.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// The caption button being pressed, drawn sunken while the pointer stays on it.
struct PressedButton {
    HWND hwnd = nullptr;
    int hit = 0;
    bool inside = false;
};
// One press at a time for the whole process; a null window means none, so no button matches when
// painting.
PressedButton g_pressed;

constexpr int kBarItemPadding = 6; // pixels at 96 dpi

// False only for a captioned top-level window on a backend that decorates those. Children and
// windows without a caption keep their own frame everywhere.
bool HasOwnFrame(HWND hwnd) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool topLevel = !(style & WS_CHILD);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain non-zero
    // test would take a bordered window for a captioned one.
    bool caption = (style & WS_CAPTION) == WS_CAPTION;
    return !(topLevel && caption && Backend().DecoratesTopLevels());
}

bool IsActiveFrame(HWND hwnd) {
    HWND active = GetActiveWindow();
    if (active == hwnd)
        return true;
    // A tool window of a menu or list keeps its owner looking active.
    return false;
}

void PaintCaptionButton(HDC dc, const RECT& r, UINT kind, bool pressed, bool enabled) {
    if (IsRectEmpty(&r))
        return;
    RECT b = r;
    DrawFrameControl(dc, &b, DFC_CAPTION,
                     kind | (pressed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
}

} // namespace

// Builds the layout from the outside in: border, caption, then menu bar, with `top` as the running
// position. If the window's rectangle can't be read, the default layout comes back, in which every
// part is empty.
FrameLayout LayoutFrame(HWND hwnd) {
    FrameLayout f;
    RECT wr;
    if (!GetWindowRect(hwnd, &wr))
        return f;
    int w = wr.right - wr.left;
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    bool topLevel = !(style & WS_CHILD);
    bool caption = (style & WS_CAPTION) == WS_CAPTION;
    f.ownFrame = HasOwnFrame(hwnd);
    if (f.ownFrame) {
        // The order matters: a captioned window also has WS_BORDER and WS_DLGFRAME set, so without
        // a thick frame it must reach the dialog width before the thin border is considered.
        if (style & WS_THICKFRAME)
            f.border = GetSystemMetrics(SM_CXFRAME);
        else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
            f.border = GetSystemMetrics(SM_CXDLGFRAME);
        else if (style & WS_BORDER)
            f.border = GetSystemMetrics(SM_CXBORDER);
        if (ex & WS_EX_CLIENTEDGE) {
            f.edge = GetSystemMetrics(SM_CXEDGE);
            f.edgeKind = EDGE_SUNKEN;
        } else if (ex & WS_EX_STATICEDGE) {
            f.edge = GetSystemMetrics(SM_CXBORDER);
            f.edgeKind = BDR_SUNKENOUTER;
        }
    }
    int top = f.border;
    if (f.ownFrame && caption) {
        int ch = GetSystemMetrics(SM_CYCAPTION);
        // One row shorter than SM_CYCAPTION; PaintNonClient draws a separating line in the row
        // left over. With a border of 4 and a caption height of 19, the rectangle covers rows 4 to
        // 21, the line is row 22 and the next part starts at 23.
        f.caption = RECT{f.border, top, w - f.border, top + ch - 1};
        top += ch;
        int bw = GetSystemMetrics(SM_CXSIZE) - 2;
        int bh = GetSystemMetrics(SM_CYSIZE) - 4;
        int by = f.caption.top + 2;
        // Buttons are placed from right to left. With the caption ending at 196 and buttons 16
        // wide, close spans 178 to 194; after a gap of 2, maximize spans 160 to 176 and minimize,
        // touching it, 144 to 160.
        int right = f.caption.right - 2;
        if (style & WS_SYSMENU) {
            f.closeButton = RECT{right - bw, by, right, by + bh};
            right = f.closeButton.left - 2;
            // Either style brings both buttons; PaintNonClient shows the one whose style is
            // missing as disabled.
            if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
                f.maxButton = RECT{right - bw, by, right, by + bh};
                f.minButton = RECT{f.maxButton.left - bw, by, f.maxButton.left, by + bh};
            }
            bool dialog = (ex & WS_EX_DLGMODALFRAME) || (ex & WS_EX_TOOLWINDOW);
            if (!dialog) {
                const int icon = GetSystemMetrics(SM_CXSMICON);
                const int top = f.caption.top + 1 + (ch - 2 - icon) / 2;
                f.icon = RECT{f.caption.left + 2, top, f.caption.left + 2 + icon, top + icon};
            }
        }
    }
    // On a child window the menu slot holds the control's id, so only top-level windows are asked.
    if (topLevel && GetMenu(hwnd)) {
        int mh = GetSystemMetrics(SM_CYMENU);
        f.menuBar = RECT{f.border, top, w - f.border, top + mh};
    }
    return f;
}

// Measures the labels first, then places items from both ends of the bar. The result has one
// rectangle per menu item in the same order, separators included, so one index serves both lists.
// Without a menu it is empty.
std::vector<RECT> MenuBarItems(HWND hwnd) {
    std::vector<RECT> rects;
    HMENU menu = GetMenu(hwnd);
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return rects;
    FrameLayout f = LayoutFrame(hwnd);
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<int> widths;
    {
        paint::ScopedSelect font(dc, paint::GuiFont());
        for (const MenuItem& item : m->items)
            widths.push_back(item.IsSeparator() ? 0
                                                : paint::LabelWidth(dc, item.Label().c_str()) +
                                                      2 * ScaleForDpi(kBarItemPadding));
    }
    DeleteDC(dc);
    int x = f.menuBar.left;
    size_t help = m->items.size();
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].flags & MF_HELP) {
            help = i;
            break;
        }
    rects.resize(m->items.size());
    for (size_t i = 0; i < help; ++i) {
        rects[i] = RECT{x, f.menuBar.top, x + widths[i], f.menuBar.bottom - 1};
        x += widths[i];
    }
    // Items from the first MF_HELP one on sit at the right end.
    int right = f.menuBar.right;
    // Runs backwards from the last item. If the bar ends at 196 and the last two items are 40 and
    // 50 wide, the first of them having MF_HELP, the last gets 146 to 196 and the other 106 to
    // 146. Without MF_HELP the loop does nothing.
    for (size_t i = m->items.size(); i-- > help;) {
        rects[i] = RECT{right - widths[i], f.menuBar.top, right, f.menuBar.bottom - 1};
        right -= widths[i];
    }
    return rects;
}

// Draws the icon at full size on a bitmap filled with `background`, then shrinks that. StretchBlt
// copies every pixel, so the icon's transparent parts must already have the caption's colour.
void DrawSmallIcon(HDC dc, int x, int y, HICON icon, COLORREF background) {
    if (!icon)
        return;
    int big = GetSystemMetrics(SM_CXICON);
    HDC mem = CreateCompatibleDC(dc);
    // Made from `dc`: a new memory DC holds a monochrome bitmap, so one compatible with `mem`
    // would lose the colours.
    HBITMAP bmp = CreateCompatibleBitmap(dc, big, big);
    HGDIOBJ old = SelectObject(mem, bmp);
    paint::Fill(mem, RECT{0, 0, big, big}, background);
    DrawIcon(mem, 0, 0, icon);
    SetStretchBltMode(dc, COLORONCOLOR);
    const int small = GetSystemMetrics(SM_CXSMICON);
    StretchBlt(dc, x, y, small, small, mem, 0, 0, big, big, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

static void PaintBar(HWND hwnd, HDC dc, const FrameLayout& f) {
    if (IsRectEmpty(&f.menuBar))
        return;
    paint::FillSys(dc, f.menuBar, COLOR_MENU);
    MenuRecord* m = FindMenu(GetMenu(hwnd));
    if (!m)
        return;
    std::vector<RECT> items = MenuBarItems(hwnd);
    int selected = MenuTracker::BarSelection(hwnd);
    paint::ScopedSelect font(dc, paint::GuiFont());
    for (size_t i = 0; i < m->items.size() && i < items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (item.IsSeparator())
            continue;
        RECT r = items[i];
        COLORREF fg = paint::Color(COLOR_MENUTEXT);
        bool highlighted = static_cast<int>(i) == selected;
        if (highlighted) {
            paint::FillSys(dc, r, COLOR_HIGHLIGHT);
            fg = paint::Color(COLOR_HIGHLIGHTTEXT);
        }
        // A highlighted disabled item gets plain grey text on the highlight. When embossed,
        // paint::Text ignores the colour passed to it.
        bool embossed = !item.IsEnabled() && !highlighted;
        paint::Text(dc, item.Label().c_str(), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                    item.IsEnabled() ? fg : paint::Color(COLOR_GRAYTEXT), embossed);
    }
}

void PaintMenuBar(HWND hwnd) {
    FrameLayout f = LayoutFrame(hwnd);
    if (IsRectEmpty(&f.menuBar) || !IsWindowVisible(hwnd))
        return;
    paint::WindowDC dc(hwnd, true);
    if (dc)
        PaintBar(hwnd, dc, f);
}

// Paints border, caption, menu bar and client edge in turn, each only if the layout has it. The
// caption's icon, title and buttons must follow its fill, which would cover them.
void PaintNonClient(HWND hwnd) {
    FrameLayout f = LayoutFrame(hwnd);
    paint::WindowDC dc(hwnd, true);
    if (!dc)
        return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    if (f.ownFrame && f.border > 0) {
        if (f.border == 1) {
            paint::Outline(dc, r, paint::Color(COLOR_WINDOWFRAME));
        } else {
            // The raised edge takes the outer 2 pixels and BF_ADJUST moves `e` inside it, so a
            // border of 4 leaves 2 outlines to draw.
            RECT e = r;
            DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_ADJUST);
            // The rest of the frame in the border colour.
            int rest = f.border - 2;
            for (int i = 0; i < rest; ++i) {
                paint::Outline(
                    dc, e,
                    paint::Color((style & WS_THICKFRAME) ? COLOR_ACTIVEBORDER : COLOR_BTNFACE));
                InflateRect(&e, -1, -1);
            }
        }
    }
    if (!IsRectEmpty(&f.caption)) {
        bool active = IsActiveFrame(hwnd);
        COLORREF back = paint::Color(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        COLORREF text = paint::Color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        paint::Fill(dc, f.caption, back);
        paint::HLine(dc, f.caption.left, f.caption.right, f.caption.bottom,
                     paint::Color(COLOR_BTNFACE));
        int textLeft = f.caption.left + 4;
        if (!IsRectEmpty(&f.icon)) {
            HICON icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL2, 0));
            if (!icon)
                icon = LoadIconA(nullptr, IDI_APPLICATION);
            DrawSmallIcon(dc, f.icon.left, f.icon.top, icon, back);
            textLeft = f.icon.right + 3;
        }
        int textRight = f.caption.right - 2;
        if (!IsRectEmpty(&f.minButton))
            textRight = f.minButton.left - 2;
        else if (!IsRectEmpty(&f.closeButton))
            textRight = f.closeButton.left - 2;
        char title[256];
        GetWindowTextA(hwnd, title, sizeof title);
        {
            paint::ScopedSelect font(dc, paint::CaptionFont());
            RECT t{textLeft, f.caption.top, textRight, f.caption.bottom};
            paint::Text(dc, title, t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, text);
        }
        auto pressed = [&](int hit) {
            return g_pressed.hwnd == hwnd && g_pressed.hit == hit && g_pressed.inside;
        };
        // The close button of a CS_NOCLOSE class stays in its place but is drawn disabled.
        bool noClose = GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE;
        PaintCaptionButton(dc, f.closeButton, DFCS_CAPTIONCLOSE, pressed(HTCLOSE), !noClose);
        PaintCaptionButton(dc, f.maxButton, IsZoomed(hwnd) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX,
                           pressed(HTMAXBUTTON), (style & WS_MAXIMIZEBOX) != 0);
        PaintCaptionButton(dc, f.minButton, IsIconic(hwnd) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN,
                           pressed(HTMINBUTTON), (style & WS_MINIMIZEBOX) != 0);
    }
    PaintBar(hwnd, dc, f);
    if (f.edge) {
        // The edge starts below the last part present: the border, the caption with its line, or
        // the menu bar.
        int top = f.border;
        if (!IsRectEmpty(&f.caption))
            top = f.caption.bottom + 1;
        if (!IsRectEmpty(&f.menuBar))
            top = f.menuBar.bottom;
        RECT e{f.border, top, r.right - f.border, r.bottom - f.border};
        DrawEdge(dc, &e, f.edgeKind, BF_RECT);
    }
    (void)ex;
}

// Turns the screen point into window coordinates and tests the layout's parts. PtInRect finds no
// point in an empty rectangle, so absent parts never match. What matches nothing, the client edge
// included, is HTBORDER.
LRESULT HitTestNonClient(HWND hwnd, POINT screen) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    FrameLayout f = LayoutFrame(hwnd);
    if (PtInRect(&f.menuBar, p))
        return HTMENU;
    if (PtInRect(&f.caption, p)) {
        if (PtInRect(&f.closeButton, p))
            return HTCLOSE;
        if (PtInRect(&f.maxButton, p))
            return HTMAXBUTTON;
        if (PtInRect(&f.minButton, p))
            return HTMINBUTTON;
        if (PtInRect(&f.icon, p))
            return HTSYSMENU;
        return HTCAPTION;
    }
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (f.ownFrame && (style & WS_THICKFRAME) && !IsZoomed(hwnd)) {
        int w = wr.right - wr.left, h = wr.bottom - wr.top;
        // The sides are tested before top and bottom, so a corner counts as left or right.
        if (p.x < f.border)
            return HTLEFT;
        if (p.x >= w - f.border)
            return HTRIGHT;
        if (p.y < f.border)
            return HTTOP;
        if (p.y >= h - f.border)
            return HTBOTTOM;
    }
    return HTBORDER;
}

namespace {

// Tracks a press on a caption button until the release; true when released on it.
bool TrackCaptionButton(HWND hwnd, int hit) {
    g_pressed = PressedButton{hwnd, hit, true};
    PaintNonClient(hwnd);
    // Capture keeps the moves and the release coming to this window when the pointer leaves it.
    SetCapture(hwnd);
    bool released = false;
    RunModalLoop(
        hwnd, nullptr, MSGF_DIALOGBOX, [&] { return released || !IsWindow(hwnd); },
        [&](MSG& m) {
            if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
                // `m.pt` is in screen coordinates, as HitTestNonClient expects. Painting only on a
                // change spares a redraw of the frame for every move.
                bool inside = HitTestNonClient(hwnd, m.pt) == hit;
                if (inside != g_pressed.inside) {
                    g_pressed.inside = inside;
                    PaintNonClient(hwnd);
                }
                if (m.message == WM_LBUTTONUP)
                    released = true;
                return true;
            }
            // True keeps the loop from dispatching the message, so keys are dropped while the
            // press lasts.
            return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST;
        },
        false);
    // Read before the reset; the last repaint then finds no press and draws the button raised.
    bool inside = g_pressed.inside;
    g_pressed = PressedButton{};
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        PaintNonClient(hwnd);
    return inside && IsWindow(hwnd);
}

// Moves a window with the pointer until the button is released.
void TrackMove(HWND hwnd, POINT start) {
    // This rectangle stays fixed, and each new position is it plus the pointer's whole travel: a
    // window at 100 pressed at 130 goes to 120 when the pointer is at 150. Moves that were merged
    // or skipped therefore cause no drift.
    RECT wr;
    GetWindowRect(hwnd, &wr);
    SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    bool released = false;
    RunModalLoop(
        hwnd, nullptr, MSGF_DIALOGBOX, [&] { return released || !IsWindow(hwnd); },
        [&](MSG& m) {
            if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
                SetWindowPos(hwnd, nullptr, wr.left + m.pt.x - start.x, wr.top + m.pt.y - start.y,
                             0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                if (m.message == WM_LBUTTONUP)
                    released = true;
                return true;
            }
            return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST;
        },
        false);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

bool IsHeadless() {
    return strcmp(Backend().Name(), "headless") == 0;
}

// After Alt went down alone: true when it is released before any other key or button, which
// opens the menu bar. On the headless desktop, where input comes only from scripts, only what
// is already queued counts.
bool AltReleasedAlone() {
    // Looks at the next message without taking it, so a key or button press that ends the wait
    // stays queued for the caller's message loop.
    for (;;) {
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
                if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) && m.wParam == VK_MENU) {
                    // The release is taken off the queue here, so it isn't dispatched as well.
                    PeekMessageA(&m, nullptr, m.message, m.message, PM_REMOVE);
                    return true;
                }
                return false;
            }
            bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                         (m.message >= WM_NCMOUSEMOVE && m.message <= 0x00A9);
            if (mouse && m.message != WM_MOUSEMOVE && m.message != WM_NCMOUSEMOVE)
                return false;
            if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                continue;
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                return false;
            }
            DispatchMessageA(&m);
            continue;
        }
        if (IsHeadless())
            return false;
        WaitMessage();
    }
}

} // namespace

// Returns true when the hit code is dealt with here, even if the button was let go elsewhere and
// nothing followed. Other codes, the sizing borders among them, give false.
bool NonClientButtonDown(HWND hwnd, int hit, POINT screen) {
    switch (hit) {
    case HTMENU:
        MenuTracker::TrackBar(hwnd, screen, false);
        return true;
    case HTSYSMENU:
        MenuTracker::TrackBar(hwnd, screen, true);
        return true;
    case HTCLOSE:
        // The command is posted, not sent, so it is handled from the message queue and not inside
        // this call.
        if (TrackCaptionButton(hwnd, hit))
            PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screen.x, screen.y));
        return true;
    case HTMINBUTTON:
        if (TrackCaptionButton(hwnd, hit))
            PostMessageA(hwnd, WM_SYSCOMMAND, IsIconic(hwnd) ? SC_RESTORE : SC_MINIMIZE,
                         MAKELPARAM(screen.x, screen.y));
        return true;
    case HTMAXBUTTON:
        if (TrackCaptionButton(hwnd, hit))
            PostMessageA(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE,
                         MAKELPARAM(screen.x, screen.y));
        return true;
    case HTCAPTION:
        if (!IsZoomed(hwnd))
            TrackMove(hwnd, screen);
        return true;
    }
    return false;
}

// Climbs from a child to its top-level window and works on that one; a disabled top-level window
// takes no menu keys. `vk` is looked at first, and `charCode` only when it is neither F10 nor Alt.
bool MenuKey(HWND hwnd, UINT vk, UINT charCode) {
    HWND top = hwnd;
    while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    if (!top || !IsWindowEnabled(top))
        return false;
    if (vk == VK_F10)
        return MenuTracker::TrackKeyboard(top, 0);
    if (vk == VK_MENU) {
        if (!GetMenu(top))
            return false;
        if (AltReleasedAlone())
            return MenuTracker::TrackKeyboard(top, 0);
        // With a menu bar present, the Alt press counts as handled even when another key or button
        // ended the wait.
        return true;
    }
    if (charCode) {
        char ch = static_cast<char>(charCode);
        // Space goes on to the tracker without a menu bar too, so it is tested before GetMenu;
        // other characters then only beep.
        if (ch == ' ')
            return MenuTracker::TrackKeyboard(top, ' ');
        if (!GetMenu(top)) {
            MessageBeep(0);
            return false;
        }
        return MenuTracker::TrackKeyboard(top, ch);
    }
    return false;
}

} // namespace platform::ui
