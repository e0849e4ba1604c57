/*
 * Draws labels, plain shapes, etched lines, pictures and owner-drawn items, chosen by the type
 * bits of the window style. Proc keeps the image handle and invalidates the window when image,
 * text or enabled state changes; the drawing itself happens in PaintStatic on WM_PAINT.
 * PaintStatic works from a window handle, a font and an image alone, so it can also paint windows
 * that have no StaticControl object. Shapes and owner drawing return early, while text and
 * pictures first fill the background with a brush obtained through the parent.
 */
#include "platform/ui/StaticControl.h"

#include "platform/core/Platform.h"
#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {

// Lets the parent choose the background brush and, through the same message, set colours on the
// DC. With no parent or a zero answer the default colours apply. Callers use the brush without
// deleting it.
HBRUSH StaticBrush(HWND hwnd, HDC dc) {
    HWND parent = GetParent(hwnd);
    LRESULT brush = 0;
    if (parent)
        brush = SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(hwnd));
    if (!brush)
        brush = DefaultControlColor(dc, WM_CTLCOLORSTATIC);
    return reinterpret_cast<HBRUSH>(brush);
}

void DrawImage(HDC dc, const RECT& client, DWORD style, HANDLE image) {
    DWORD type = style & SS_TYPEMASK;
    if (!image)
        return;
    // Other types are drawn as bitmaps; PaintStatic calls this just for SS_ICON and SS_BITMAP.
    if (type == SS_ICON) {
        int size = GetSystemMetrics(SM_CXICON);
        int x = 0, y = 0;
        if (style & SS_CENTERIMAGE) {
            // Half of the space left over: a width of 100 and an icon of 32 give x = 34. An icon
            // wider than the window gets a negative x and is cut on both sides.
            x = (client.right - size) / 2;
            y = (client.bottom - size) / 2;
        }
        DrawIcon(dc, x, y, static_cast<HICON>(image));
        return;
    }
    BITMAP bm{};
    // Supplies the bitmap's size for the copy, and fails for a handle that is not a GDI object, in
    // which case nothing is drawn.
    if (!GetObjectA(image, sizeof bm, &bm))
        return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, image);
    int x = 0, y = 0;
    if (style & SS_CENTERIMAGE) {
        x = (client.right - bm.bmWidth) / 2;
        y = (client.bottom - bm.bmHeight) / 2;
    }
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC before that DC is deleted. The image itself is not
    // freed here.
    SelectObject(mem, old);
    DeleteDC(mem);
}

} // namespace

void StaticControl::PaintStatic(HWND hwnd, HFONT font, HANDLE image) {
    paint::PaintDC dc(hwnd);
    if (!dc)
        return;
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD type = style & SS_TYPEMASK;
    bool disabled = !IsWindowEnabled(hwnd);
    switch (type) {
    case SS_BLACKRECT:
        paint::FillSys(dc, r, COLOR_WINDOWFRAME);
        return;
    case SS_GRAYRECT:
        paint::FillSys(dc, r, COLOR_BACKGROUND);
        return;
    case SS_WHITERECT:
        paint::FillSys(dc, r, COLOR_WINDOW);
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        // The inside shows the parent's background, which the parent does not paint under us.
        FillRect(dc, &r, StaticBrush(hwnd, dc));
        // Each frame uses the same system colour as the filled rectangle of the same shade.
        int index = type == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                    : type == SS_GRAYFRAME ? COLOR_BACKGROUND
                                           : COLOR_WINDOW;
        paint::Outline(dc, r, paint::Color(index));
        return;
    }
    case SS_ETCHEDFRAME:
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
        FillRect(dc, &r, StaticBrush(hwnd, dc));
        // The line types draw a single edge at the top or left, and the rest of the window keeps
        // the background filled just before.
        DrawEdge(dc, &r, EDGE_ETCHED,
                 type == SS_ETCHEDFRAME  ? BF_RECT
                 : type == SS_ETCHEDHORZ ? BF_TOP
                                         : BF_LEFT);
        return;
    // The parent draws during the SendMessageA call. The structure and its DC are valid only until
    // that call returns.
    case SS_OWNERDRAW: {
        HWND parent = GetParent(hwnd);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = disabled ? ODS_DISABLED : 0;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        if (parent)
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    default:
        break;
    }
    // Must come before the text colour is read further down, because the parent's answer may set
    // that colour on the DC.
    HBRUSH brush = StaticBrush(hwnd, dc);
    if (style & SS_SUNKEN) {
        // BF_ADJUST shrinks the rectangle by the border, so the fill and the text that follow do
        // not cover the sunken edge.
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    FillRect(dc, &r, brush);
    if (type == SS_ICON || type == SS_BITMAP) {
        DrawImage(dc, r, style, image);
        return;
    }
    int n = GetWindowTextLengthA(hwnd);
    if (n <= 0)
        return;
    // One extra character holds the terminator: a text of 2 characters needs a buffer of 3, the
    // size passed to GetWindowTextA.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), n + 1);
    // Types not named below keep this left-aligned, wrapped format. The two unwrapped types
    // replace it rather than add to it, which removes the word break.
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (type == SS_CENTER)
        format |= DT_CENTER;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT;
    else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE)
        format = DT_SINGLELINE | DT_EXPANDTABS;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so centring vertically gives up word
    // wrap.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    paint::ScopedSelect select(dc, font ? font : paint::SystemFont());
    // The parent chose the text colour on the DC; keep it, grey text when disabled.
    COLORREF color = GetTextColor(dc);
    paint::Text(dc, text.c_str(), r, format, color, disabled);
}

LRESULT StaticControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    // WM_ERASEBKGND skips the common handling, so the answer in the switch below is the one that
    // counts.
    if (msg != WM_ERASEBKGND && CommonMessage(msg, wParam, lParam, &result))
        return result;
    DWORD style = Style();
    DWORD type = style & SS_TYPEMASK;
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // The name may be a string or a resource number. It is looked up in the creating module
        // first and then, with a null instance, among the system's own icons.
        if (type == SS_ICON && cs && cs->lpszName) {
            // An icon static names its icon resource in its text.
            HICON icon = LoadIconA(cs->hInstance, cs->lpszName);
            if (!icon)
                icon = LoadIconA(nullptr, cs->lpszName);
            m_image = icon;
            // The window takes the icon's size, except with SS_CENTERIMAGE, where the given size
            // is needed to place the icon in the middle.
            if (icon && !(style & SS_CENTERIMAGE)) {
                int s = GetSystemMetrics(SM_CXICON);
                SetWindowPos(hwnd, nullptr, 0, 0, s, s, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        return 0;
    }
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // Such a name is a small number in a pointer's place. DefWindowProcA would treat it as
        // text, so it is not called.
        if (cs && cs->lpszName && IS_INTRESOURCE(cs->lpszName))
            return TRUE; // a resource number, not text
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_NCHITTEST:
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        // Without SS_NOTIFY the press is swallowed and the parent hears nothing.
        if (style & SS_NOTIFY)
            Notify(STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY)
            Notify(STN_DBLCLK);
        return 0;
    case WM_ERASEBKGND:
        // Text and image statics fill themselves; the shapes draw over what the parent erased.
        return 1;
    case STM_SETIMAGE:
    case STM_SETICON: {
        HANDLE old = m_image;
        // STM_SETICON carries the handle in wParam and STM_SETIMAGE in lParam. The former handle
        // goes back to the sender and is not destroyed here, so the sender must deal with it.
        m_image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(m_image);
    case WM_SETTEXT: {
        // The default procedure stores the text first, because the repaint reads it back from the
        // window.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        // The enabled state selects grey text, or ODS_DISABLED for an owner-drawn item, so a
        // change needs a repaint.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        PaintStatic(hwnd, m_font, m_image);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterStaticClass() {
    WNDCLASSA wc{};
    // STN_DBLCLK depends on CS_DBLCLKS, without which WM_LBUTTONDBLCLK would not arrive.
    wc.style = CS_PARENTDC | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = WindowObjects::ProcOf<StaticControl>;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "static";
    RegisterSystemClass(wc);
}

} // namespace platform::ui
