/*
 * Keeps a text and paints it with its frame into an off-screen bitmap, which is then copied to the
 * window in one blit. SetText, a resize and a move only invalidate the control; OnPaint then
 * builds the whole picture through Draw. Drawing and AvailableTextWidth both rest on TextRect, so
 * a fit test uses the same rectangle as the paint.
 */
#include "controls/StatusLine.h"

#include <cstring>

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"
#include "drawing/SysColorCache.h"

namespace {

// Ends the painting begun in its constructor on every way out of a paint handler.
class PaintScope {
public:
    // The members are initialised in declaration order: m_ps must stay before m_dc, or its zeroing
    // would wipe what BeginPaint stored for EndPaint.
    explicit PaintScope(HWND hwnd) : m_hwnd(hwnd), m_dc(BeginPaint(hwnd, &m_ps)) {}
    ~PaintScope() { EndPaint(m_hwnd, &m_ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return m_dc; }

private:
    HWND m_hwnd;
    PAINTSTRUCT m_ps{};
    HDC m_dc;
};

} // namespace

void StatusLine::SetText(const char* text) {
    m_text = text;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

void StatusLine::Refresh() {
    // Passes a copy, because SetText assigns to m_text and its argument would otherwise point into
    // the string being replaced.
    SetText(MString(m_text));
}

RECT StatusLine::TextRect() const {
    RECT r{0, 0, 0, 0};
    GetClientRect(&r);
    // With the default widths, a client area of 100 by 20 gives a text rectangle from 5 to 94
    // across and 2 to 18 down, 89 pixels wide.
    r.left += m_horizontalInset + m_shadowWidth + 1;
    r.top += m_verticalInset + m_shadowWidth;
    r.right -= m_highlightWidth + m_horizontalInset + 2;
    r.bottom -= m_verticalInset + m_highlightWidth;
    return r;
}

int StatusLine::AvailableTextWidth() const {
    RECT r = TextRect();
    return r.right - r.left;
}

HFONT StatusLine::ParentFont() const {
    HWND parent = ::GetParent(m_hWnd);
    return parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
}

bool StatusLine::MeasureText(const char* text, int* width) const {
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return false;
    SIZE size{0, 0};
    {
        // The inner block ends the font selection before the context is released.
        ScopedSelect font(dc, ParentFont());
        GetTextExtentPointA(dc, text, static_cast<int>(strlen(text)), &size);
    }
    ::ReleaseDC(m_hWnd, dc);
    *width = size.cx;
    return true;
}

int StatusLine::OnCreate(LPCREATESTRUCTA cs) {
    int result = CStatic::OnCreate(cs);
    if (result == -1)
        return result;
    // lpszName can carry a small integer resource id instead of a pointer, so that is ruled out
    // before it is read.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) && *cs->lpszName)
        m_text = cs->lpszName;
    return result;
}

// A static control lets the pointer through to its parent; this one takes clicks itself.
LRESULT StatusLine::OnNcHitTest(POINT) {
    return HTCLIENT;
}

void StatusLine::OnSize(UINT type, int cx, int cy) {
    CStatic::OnSize(type, cx, cy);
    Invalidate(TRUE);
}

void StatusLine::OnMove(int x, int y) {
    CStatic::OnMove(x, y);
    Invalidate(TRUE);
}

// The paint covers every pixel, so erasing first would only make the control flicker.
BOOL StatusLine::OnEraseBkgnd(HDC) {
    return TRUE;
}

void StatusLine::OnPaint() {
    // BeginPaint comes before the early returns because it validates the update region; without it
    // Windows would keep sending WM_PAINT.
    PaintScope paint(m_hWnd);
    if (!paint.Dc() || !IsClientVisible(m_hWnd))
        return;
    RECT client;
    GetClientRect(&client);
    OffscreenFrame frame(paint.Dc(), client.right, client.bottom);
    if (!frame.Ok())
        return;
    Draw(frame.Dc(), client);
    POINT origin{0, 0};
    // BitBlt takes logical coordinates, so the device point 0,0 is converted first.
    DPtoLP(paint.Dc(), &origin, 1);
    BitBlt(paint.Dc(), origin.x, origin.y, client.right, client.bottom, frame.Dc(), 0, 0, SRCCOPY);
}

UINT StatusLine::DrawTextFlags() const {
    const auto style = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    UINT flags = 0;
    if (style & SS_NOPREFIX)
        flags |= DT_NOPREFIX;
    if (style & SS_RIGHT)
        flags |= DT_RIGHT;
    else if (style & SS_CENTER)
        flags |= DT_CENTER;
    // DT_VCENTER works only together with DT_SINGLELINE, so text with line breaks starts at the
    // top.
    if (strpbrk(m_text, "\r\n"))
        flags |= DT_WORDBREAK;
    else
        flags |= DT_SINGLELINE | DT_VCENTER;
    return flags;
}

void StatusLine::Draw(HDC dc, const RECT& client) const {
    const int width = client.right, height = client.bottom;
    FillSolid(dc, client, GetCachedSysColor(COLOR_BTNFACE));
    if (m_frameOn) {
        const int h = m_horizontalInset, v = m_verticalInset;
        const int s = m_shadowWidth, w = m_highlightWidth;
        const COLORREF shadow = GetCachedSysColor(COLOR_BTNSHADOW);
        FillSolid(dc, RECT{h, v, width - h - s + 1, v + s}, shadow);
        FillSolid(dc, RECT{h, v + s, h + s, height - v}, shadow);
        ScopedSelect pen(dc, GetStockObject(WHITE_PEN));
        // LineTo leaves out its end point: in a 100 by 20 client the white line runs along y 18,
        // then up x 96 to y 2, and the corner pixel at 96,1 keeps the shadow colour.
        for (int i = 0; i < w; ++i) {
            MoveToEx(dc, h + i, height - v - i - 1, nullptr);
            LineTo(dc, width - h - i - 1, height - v - i - 1);
            LineTo(dc, width - h - i - 1, v);
        }
    }
    if (m_text.IsEmpty())
        return;
    SetBkMode(dc, TRANSPARENT);
    ScopedSelect font(dc, ParentFont());
    ::SetTextColor(dc, m_textColor ? m_textColor : GetCachedSysColor(COLOR_BTNTEXT));
    RECT text = TextRect();
    DrawTextA(dc, m_text, -1, &text, DrawTextFlags());
}
