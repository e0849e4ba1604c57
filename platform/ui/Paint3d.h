// Drawing helpers of the control library: the classic grey three-dimensional look (colours,
// solid fills, one-pixel lines, glyphs, embossed disabled text) and the fonts of captions,
// menus and controls. Every helper draws with the GDI calls on the given DC and leaves the DC's
// selections as it found them.
#pragma once

#include <functional>

#include "platform/Win.h"

namespace platform::ui::paint {

// A system colour; the classic 3-D light is drawn in the button face colour.
COLORREF Color(int sysIndex);

void Fill(HDC dc, const RECT& rect, COLORREF color);
void FillSys(HDC dc, const RECT& rect, int sysIndex);
// A one-pixel rectangle outline inside `rect`.
void Outline(HDC dc, const RECT& rect, COLORREF color);
void HLine(HDC dc, int x1, int x2, int y, COLORREF color); // x1 included, x2 excluded
void VLine(HDC dc, int x, int y1, int y2, COLORREF color);

// A glyph designed in pixels at 96 dpi, given as rows of text (`mark` characters are drawn,
// others are left), drawn at the display's density: each pixel of the design becomes a block
// (nearest neighbour), so 96 dpi draws it as it is and 192 dpi twice as large.
void Glyph(HDC dc, int x, int y, const char* const* rows, int rowCount, char mark, COLORREF color);
// The side of Glyph's drawing of a side of `designed` pixels.
int GlyphSize(int designed);

enum class Direction { Up, Down, Left, Right };
// A solid triangle arrow centred in `box`, `size` pixels from base to tip (4 for scroll bars).
void Arrow(HDC dc, const RECT& box, Direction direction, int size, COLORREF color);
// The check mark (7 x 7 at 96 dpi, CheckMarkSize() square) with its top-left corner at (x, y).
void CheckMark(HDC dc, int x, int y, COLORREF color);
int CheckMarkSize();
// The bullet of a radio item of a menu (6 x 6 at 96 dpi, MenuBulletSize() square).
void MenuBullet(HDC dc, int x, int y, COLORREF color);
int MenuBulletSize();
// The sides of a check box's square and a radio button's circle at the display's density (13
// and 12 pixels at 96 dpi), and the gap between either and its text.
int CheckBoxSize();
int RadioSize();
int CheckTextGap();
// A small picture designed `size` x `size` pixels at 96 dpi, drawn by `draw` with its top-left
// corner at the point given, shown at (x, y) at the display's density: drawn there directly at
// 96 dpi, otherwise drawn over a shrunk copy of what lies under it and enlarged (nearest
// neighbour) to ScaleForDpi(size).
void ScaledDrawing(HDC dc, int x, int y, int size, const std::function<void(HDC, int, int)>& draw);
// A dithered fill of two colours (scroll bar tracks, pushed check boxes).
void Dither(HDC dc, const RECT& rect, COLORREF a, COLORREF b);

// DrawTextA that draws disabled text embossed (highlight one pixel down-right, then shadow).
// Uses the DC's font; the background mode is left transparent.
int Text(HDC dc, LPCSTR text, RECT rect, UINT format, COLORREF color, bool disabled = false);

// Fonts of the look, made once per process (and again for a desktop of another density): the
// dialog and menu font ("MS Sans Serif" 8 pt) and the bold caption font. Never deleted.
HFONT GuiFont();
HFONT CaptionFont();
HFONT SystemFont();

// Height of the DC's current font (tmHeight) and its average character width.
int FontHeight(HDC dc);
int FontHeight(HFONT font);
SIZE TextSize(HDC dc, LPCSTR text, int length = -1);
// Width of text as DrawTextA shows it (prefix characters removed unless `noPrefix`).
int LabelWidth(HDC dc, LPCSTR text, bool noPrefix = false);

// Selects an object into a DC for the guard's lifetime.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_old(object ? SelectObject(dc, object) : nullptr) {}
    ~ScopedSelect() {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A window DC (client or whole window) released when the guard ends.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd, bool whole = false)
        : m_hwnd(hwnd), m_dc(whole ? GetWindowDC(hwnd) : GetDC(hwnd)) {}
    ~WindowDC() {
        if (m_dc)
            ReleaseDC(m_hwnd, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// BeginPaint / EndPaint for the guard's lifetime.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : m_hwnd(hwnd) { m_dc = BeginPaint(hwnd, &m_ps); }
    ~PaintDC() {
        if (m_dc)
            EndPaint(m_hwnd, &m_ps);
    }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    operator HDC() const { return m_dc; }
    const PAINTSTRUCT& Info() const { return m_ps; }

private:
    HWND m_hwnd;
    HDC m_dc = nullptr;
    PAINTSTRUCT m_ps{};
};

} // namespace platform::ui::paint
