/*
 * Draws the 3-D look of controls: edges, push frames, check boxes, radio buttons, small glyphs,
 * text and its fonts. Most shapes come down to Fill rectangles in colours from Color, so no pen or
 * brush is selected. Glyph and box sizes are designed for 96 dpi and go through ScaleForDpi, while
 * edge lines stay one pixel wide. DrawFrameControl picks a routine by type and state; the framed
 * ones build on DrawEdge or DrawOneEdge, which can shrink a rectangle so that the next ring or
 * fill lands inside.
 */
#include "platform/ui/Paint3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/DisplayDensity.h"

namespace platform::ui::paint {

// Two indexes don't follow the system's colours: the dark shadow is always black, and the light
// edge equals the button face, so a COLOR_3DLIGHT line on a button face can't be seen.
COLORREF Color(int sysIndex) {
    switch (sysIndex) {
    case COLOR_3DDKSHADOW:
        return RGB(0, 0, 0);
    case COLOR_3DLIGHT:
        return GetSysColor(COLOR_BTNFACE);
    default:
        return GetSysColor(sysIndex);
    }
}

// Right and bottom are exclusive. An empty or inverted rectangle draws nothing, so callers can
// pass computed ones unchecked.
void Fill(HDC dc, const RECT& rect, COLORREF color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // An opaque empty text fills with the background colour without making a brush.
    COLORREF old = SetBkColor(dc, color);
    ExtTextOutA(dc, rect.left, rect.top, ETO_OPAQUE, &rect, "", 0, nullptr);
    SetBkColor(dc, old);
}

void FillSys(HDC dc, const RECT& rect, int sysIndex) {
    Fill(dc, rect, Color(sysIndex));
}

void HLine(HDC dc, int x1, int x2, int y, COLORREF color) {
    Fill(dc, RECT{x1, y, x2, y + 1}, color);
}

void VLine(HDC dc, int x, int y1, int y2, COLORREF color) {
    Fill(dc, RECT{x, y1, x + 1, y2}, color);
}

void Outline(HDC dc, const RECT& r, COLORREF color) {
    HLine(dc, r.left, r.right, r.top, color);
    HLine(dc, r.left, r.right, r.bottom - 1, color);
    VLine(dc, r.left, r.top, r.bottom, color);
    VLine(dc, r.right - 1, r.top, r.bottom, color);
}

int GlyphSize(int designed) {
    return platform::ScaleForDpi(designed);
}

// Enlarges a picture given as text rows: each target pixel looks up its source cell, so no gaps
// appear at uneven scales. The first row sets the width, and a shorter row counts as unmarked past
// its end.
void Glyph(HDC dc, int x, int y, const char* const* rows, int rowCount, char mark, COLORREF color) {
    const int width = rowCount > 0 ? static_cast<int>(strlen(rows[0])) : 0;
    const int w = GlyphSize(width);
    const int h = GlyphSize(rowCount);
    for (int row = 0; row < h; ++row) {
        // With 7 rows shown in 11, target row 5 reads source row 5 * 7 / 11 = 3.
        const char* line = rows[row * rowCount / h];
        const int n = static_cast<int>(strlen(line));
        auto marked = [&](int col) {
            const int source = col * width / w;
            return source < n && line[source] == mark;
        };
        // Runs of marked pixels are filled as one rectangle.
        for (int col = 0; col < w;) {
            if (!marked(col)) {
                ++col;
                continue;
            }
            int end = col;
            while (end < w && marked(end))
                ++end;
            HLine(dc, x + col, x + end, y + row, color);
            col = end;
        }
    }
}

void Arrow(HDC dc, const RECT& box, Direction direction, int size, COLORREF color) {
    int w = box.right - box.left;
    int h = box.bottom - box.top;
    bool vertical = direction == Direction::Up || direction == Direction::Down;
    // The base is 2 * size - 1 pixels wide; the triangle is centred, nudged up-left on odd fits.
    int base = 2 * size - 1;
    if (vertical) {
        int x0 = box.left + (w - base) / 2;
        int y0 = box.top + (h - size) / 2;
        // Each line loses one pixel at both ends. For size 4 the base is 7 and the lines are 7, 5,
        // 3 and 1 long; `row` puts the longest at the top for Down and at the bottom for Up.
        for (int i = 0; i < size; ++i) {
            int row = direction == Direction::Down ? i : size - 1 - i;
            HLine(dc, x0 + i, x0 + base - i, y0 + row, color);
        }
    } else {
        int x0 = box.left + (w - size) / 2;
        int y0 = box.top + (h - base) / 2;
        for (int i = 0; i < size; ++i) {
            int col = direction == Direction::Right ? i : size - 1 - i;
            VLine(dc, x0 + col, y0 + i, y0 + base - i, color);
        }
    }
}

void CheckMark(HDC dc, int x, int y, COLORREF color) {
    static const char* const kRows[] = {
        "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
    };
    Glyph(dc, x, y, kRows, 7, '#', color);
}

int CheckMarkSize() {
    return GlyphSize(7);
}

void MenuBullet(HDC dc, int x, int y, COLORREF color) {
    // A square with its corners cut.
    const int size = MenuBulletSize();
    const int cut = platform::ScaleForDpi(1);
    // Two overlapping bars, one short at the sides and one at top and bottom, leave the corners
    // out: at 96 dpi a 6 x 6 square without its four corner pixels.
    Fill(dc, RECT{x + cut, y, x + size - cut, y + size}, color);
    Fill(dc, RECT{x, y + cut, x + size, y + size - cut}, color);
}

int MenuBulletSize() {
    return platform::ScaleForDpi(6);
}

int CheckBoxSize() {
    return platform::ScaleForDpi(13);
}

int RadioSize() {
    return platform::ScaleForDpi(12);
}

int CheckTextGap() {
    return platform::ScaleForDpi(4);
}

// Lets `draw` work at its unscaled size. Where scaling changes nothing it draws straight on the
// target; otherwise the target's square is shrunk into a bitmap, drawn over and stretched back.
// `draw` must use the origin it is given, which is 0, 0 in the bitmap.
void ScaledDrawing(HDC dc, int x, int y, int size, const std::function<void(HDC, int, int)>& draw) {
    const int shown = platform::ScaleForDpi(size);
    if (shown == size) {
        draw(dc, x, y);
        return;
    }
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, size, size);
    if (mem && bitmap) {
        ScopedSelect select(mem, bitmap);
        SetStretchBltMode(mem, COLORONCOLOR);
        SetStretchBltMode(dc, COLORONCOLOR);
        // The background is fetched first because the copy back covers the whole square; pixels
        // that `draw` leaves alone would otherwise show the new bitmap's undefined contents.
        StretchBlt(mem, 0, 0, size, size, dc, x, y, shown, shown, SRCCOPY);
        draw(mem, 0, 0);
        StretchBlt(dc, x, y, shown, shown, mem, 0, 0, size, size, SRCCOPY);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (mem)
        DeleteDC(mem);
}

void Dither(HDC dc, const RECT& r, COLORREF a, COLORREF b) {
    Fill(dc, r, a);
    // The start is chosen so that x + y is even for every `b` pixel: with left 3, row 0 starts at
    // 4 and row 1 at 3. The checkerboard thus hangs on the DC's origin, and neighbouring
    // rectangles join without a seam.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2)
            SetPixelV(dc, x, y, b);
}

int Text(HDC dc, LPCSTR text, RECT rect, UINT format, COLORREF color, bool disabled) {
    int oldMode = SetBkMode(dc, TRANSPARENT);
    int h;
    // The highlight copy, shifted by 1, 1, goes first so that the shadow-coloured text lies over
    // it and looks engraved. `color` isn't used here.
    if (disabled) {
        RECT shifted = rect;
        OffsetRect(&shifted, 1, 1);
        COLORREF old = SetTextColor(dc, Color(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, text, -1, &shifted, format);
        SetTextColor(dc, Color(COLOR_BTNSHADOW));
        h = DrawTextA(dc, text, -1, &rect, format);
        SetTextColor(dc, old);
    } else {
        COLORREF old = SetTextColor(dc, color);
        h = DrawTextA(dc, text, -1, &rect, format);
        SetTextColor(dc, old);
    }
    SetBkMode(dc, oldMode);
    return h;
}

HFONT GuiFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT SystemFont() {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT CaptionFont() {
    static HFONT s_font = nullptr;
    static int s_dpi = 0;
    // The font is kept between calls and made anew when the handle no longer names a font or the
    // density changed. Callers share the handle, so they must not delete it.
    if (!s_font || GetObjectType(s_font) != OBJ_FONT || s_dpi != platform::LogicalDpi()) {
        // The font of a desktop of another density (a test's) is left alone: a DC of that
        // desktop may still hold it.
        s_dpi = platform::LogicalDpi();
        // A negative height asks for the height of the characters without internal leading, as
        // point sizes are meant.
        s_font = CreateFontA(-platform::PointsToPixels(8), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    }
    return s_font;
}

int FontHeight(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmHeight;
}

int FontHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    int h;
    {
        // A null font is measured as the system font.
        ScopedSelect select(dc, font ? font : SystemFont());
        h = FontHeight(dc);
    }
    DeleteDC(dc);
    return h;
}

// A negative length means up to the ending zero. Null text gives 0 x 0, but empty text still gets
// the font's height, so an empty line takes up room.
SIZE TextSize(HDC dc, LPCSTR text, int length) {
    SIZE s{0, 0};
    if (!text)
        return s;
    if (length < 0)
        length = static_cast<int>(strlen(text));
    GetTextExtentPoint32A(dc, text, length, &s);
    if (length == 0)
        s.cy = FontHeight(dc);
    return s;
}

// DT_CALCRECT measures without drawing. Unless `noPrefix` is set, the & of an access key doesn't
// count: "&File" is as wide as "File".
int LabelWidth(HDC dc, LPCSTR text, bool noPrefix) {
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text ? text : "", -1, &r,
              DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
    return r.right - r.left;
}

} // namespace platform::ui::paint

using namespace platform::ui::paint;

namespace {

// One of the four edge kinds: top-left and bottom-right colours.
struct EdgeColours {
    int topLeft;
    int bottomRight;
};

// An outline `thickness` pixels wide inside `r`.
void Frame(HDC dc, const RECT& r, int thickness, COLORREF color) {
    Fill(dc, RECT{r.left, r.top, r.right, r.top + thickness}, color);
    Fill(dc, RECT{r.left, r.bottom - thickness, r.right, r.bottom}, color);
    Fill(dc, RECT{r.left, r.top, r.left + thickness, r.bottom}, color);
    Fill(dc, RECT{r.right - thickness, r.top, r.right, r.bottom}, color);
}

// Draws one ring on the sides named in `flags` and moves `r` inside it, ready for the next ring.
// Bottom and right are drawn last, so the top-right and bottom-left corner pixels take the
// bottom-right colour.
void DrawOneEdge(HDC dc, RECT& r, EdgeColours c, UINT flags) {
    COLORREF tl = Color(c.topLeft);
    COLORREF br = Color(c.bottomRight);
    if (flags & BF_MONO)
        tl = br = Color(COLOR_WINDOWFRAME);
    else if (flags & BF_FLAT)
        tl = br = Color(COLOR_BTNSHADOW);
    if (flags & BF_TOP)
        HLine(dc, r.left, r.right, r.top, tl);
    if (flags & BF_LEFT)
        VLine(dc, r.left, r.top, r.bottom, tl);
    if (flags & BF_BOTTOM)
        HLine(dc, r.left, r.right, r.bottom - 1, br);
    if (flags & BF_RIGHT)
        VLine(dc, r.right - 1, r.top, r.bottom, br);
    // The rectangle shrinks only after all sides are drawn; done earlier, the later lines would
    // come out short.
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_BOTTOM)
        --r.bottom;
    if (flags & BF_RIGHT)
        --r.right;
}

void DrawCheckBox(HDC dc, RECT r, UINT state) {
    // A 13 x 13 box at 96 dpi, vertically centred at the left of the rectangle.
    int size = CheckBoxSize();
    RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, 0, 0};
    box.right = box.left + size;
    box.bottom = box.top + size;
    bool inactive = state & DFCS_INACTIVE;
    bool pushed = state & DFCS_PUSHED;
    COLORREF inside = (pushed || inactive) ? Color(COLOR_BTNFACE) : Color(COLOR_WINDOW);
    RECT inner = box;
    if (state & DFCS_FLAT) {
        Outline(dc, box, Color(COLOR_BTNSHADOW));
        InflateRect(&inner, -1, -1);
    } else {
        DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    // The mark is centred inside the sunken edge; a flat box has the narrower edge and keeps
    // the mark where the sunken one has it, one pixel nearer the top-left corner.
    const int edge = (state & DFCS_FLAT) ? 1 : 2;
    // For a box of 13 and a mark of 7 the sunken offset is 2 + (13 - 4 - 7) / 2 = 3, and the flat
    // one 2.
    const int markAt = edge + (size - 4 - CheckMarkSize()) / 2;
    // The third state looks the same whether or not the box is pushed or inactive, so it returns
    // before `inside` is used.
    if ((state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED)) {
        Dither(dc, inner, Color(COLOR_BTNFACE), Color(COLOR_BTNHIGHLIGHT));
        CheckMark(dc, box.left + markAt, box.top + markAt, Color(COLOR_BTNSHADOW));
        return;
    }
    Fill(dc, inner, inside);
    if (state & DFCS_CHECKED)
        CheckMark(dc, box.left + markAt, box.top + markAt,
                  inactive ? Color(COLOR_BTNSHADOW) : Color(COLOR_WINDOWTEXT));
}

void DrawRadio(HDC dc, RECT r, UINT state) {
    int size = RadioSize();
    int x0 = r.left;
    int y0 = r.top + (r.bottom - r.top - size) / 2;
    bool inactive = state & DFCS_INACTIVE;
    bool pushed = state & DFCS_PUSHED;
    COLORREF inside = (pushed || inactive) ? Color(COLOR_BTNFACE) : Color(COLOR_WINDOW);
    // Rings one pixel wide by distance from the centre: outer (shadow / highlight), inner (dark
    // shadow / light), then the inside; the top-left half takes the first colour of each ring.
    // The dot of a checked button is a disc of a sixth of the size in radius.
    const double radius = size / 2.0;
    const double dot = size / 6.0;
    const bool checked = state & DFCS_CHECKED;
    const COLORREF dotColor = inactive ? Color(COLOR_BTNSHADOW) : Color(COLOR_WINDOWTEXT);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances run from pixel centres, hence the half: at size 12 the centre is 6 and the
            // first column lies 5.5 from it.
            double dx = x + 0.5 - radius;
            double dy = y + 0.5 - radius;
            double d = std::sqrt(dx * dx + dy * dy);
            // Splits the disc along the diagonal from bottom-left to top-right. On the diagonal
            // itself, the lower-left half counts as top-left and the rest as bottom-right.
            bool topLeft = (x + y) < size - 1 || ((x + y) == size - 1 && x < y);
            COLORREF c;
            if (d > radius)
                continue;
            // At size 12 the dot's radius is 2, well inside the rings, which begin beyond a
            // distance of 4.
            if (checked && d <= dot)
                c = dotColor;
            else if (d > radius - 1)
                c = (state & DFCS_FLAT) ? Color(COLOR_BTNSHADOW)
                    : topLeft           ? Color(COLOR_BTNSHADOW)
                                        : Color(COLOR_BTNHIGHLIGHT);
            else if (d > radius - 2)
                c = (state & DFCS_FLAT) ? inside
                    : topLeft           ? Color(COLOR_3DDKSHADOW)
                                        : Color(COLOR_3DLIGHT);
            else
                c = inside;
            SetPixelV(dc, x0 + x, y0 + y, c);
        }
}

void DrawPushFrame(HDC dc, RECT r, UINT state) {
    if (state & DFCS_PUSHED) {
        if (state & DFCS_FLAT) {
            Outline(dc, r, Color(COLOR_BTNSHADOW));
            InflateRect(&r, -1, -1);
        } else {
            DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        }
    } else {
        // Push buttons show the highlight on the very outside, frames the light colour.
        RECT e = r;
        // Each call shrinks `e`, so the second ring lies inside the first and the face fill gets
        // what is left.
        DrawOneEdge(dc, e, {COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW}, BF_RECT);
        DrawOneEdge(dc, e, {COLOR_3DLIGHT, COLOR_BTNSHADOW}, BF_RECT);
        r = e;
    }
    Fill(dc, r, Color(COLOR_BTNFACE));
}

void DrawCaptionGlyph(HDC dc, const RECT& r, UINT kind, COLORREF c) {
    // Designed at 96 dpi; lines thicken with the density.
    auto S = [](int v) { return platform::ScaleForDpi(v); };
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    switch (kind) {
    case DFCS_CAPTIONCLOSE: {
        static const char* const kClose[] = {
            "##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##",
        };
        Glyph(dc, r.left + (w - S(8)) / 2, r.top + (h - S(7)) / 2, kClose, 7, '#', c);
        break;
    }
    case DFCS_CAPTIONMIN:
        // The bar ends on the same row as a centred glyph of 7 rows, level with the close mark. In
        // a 16 x 14 button at 96 dpi it covers columns 4 to 9 and rows 8 and 9; the close mark
        // ends at row 9 too.
        Fill(dc,
             RECT{r.left + (w - S(6)) / 2 - S(1), r.top + (h + S(7)) / 2 - S(2),
                  r.left + (w - S(6)) / 2 + S(5), r.top + (h + S(7)) / 2},
             c);
        break;
    case DFCS_CAPTIONMAX: {
        int x = r.left + (w - S(9)) / 2;
        int y = r.top + (h - S(9)) / 2;
        Frame(dc, RECT{x, y, x + S(9), y + S(9)}, S(1), c);
        Fill(dc, RECT{x, y + S(1), x + S(9), y + S(2)}, c);
        break;
    }
    case DFCS_CAPTIONRESTORE: {
        int x = r.left + (w - S(9)) / 2;
        int y = r.top + (h - S(9)) / 2;
        Frame(dc, RECT{x + S(3), y, x + S(9), y + S(6)}, S(1), c);
        Fill(dc, RECT{x + S(3), y + S(1), x + S(9), y + S(2)}, c);
        // The front window's area is cleared before its outline goes on, so the rear window
        // doesn't show through.
        Fill(dc, RECT{x, y + S(3), x + S(6), y + S(9)}, Color(COLOR_BTNFACE));
        Frame(dc, RECT{x, y + S(3), x + S(6), y + S(9)}, S(1), c);
        Fill(dc, RECT{x, y + S(4), x + S(6), y + S(5)}, c);
        break;
    }
    case DFCS_CAPTIONHELP: {
        static const char* const kHelp[] = {
            "..####..", ".##..##.", ".....##.", "....##..", "...##...", "........", "...##...",
        };
        Glyph(dc, r.left + (w - S(8)) / 2, r.top + (h - S(7)) / 2, kHelp, 7, '#', c);
        break;
    }
    }
}

} // namespace

// `edge` combines an outer and an inner ring: EDGE_RAISED has both and takes 2 pixels,
// BDR_SUNKENOUTER alone takes 1. Work is done on a copy, and the caller's rectangle changes only
// with BF_ADJUST.
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    if (!dc || !rect)
        return FALSE;
    RECT r = *rect;
    // Outer edge first, then inner.
    if (edge & BDR_RAISEDOUTER)
        DrawOneEdge(dc, r, {COLOR_3DLIGHT, COLOR_3DDKSHADOW}, flags);
    else if (edge & BDR_SUNKENOUTER)
        DrawOneEdge(dc, r, {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, flags);
    if (edge & BDR_RAISEDINNER)
        DrawOneEdge(dc, r, {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}, flags);
    else if (edge & BDR_SUNKENINNER)
        DrawOneEdge(dc, r, {COLOR_3DDKSHADOW, COLOR_3DLIGHT}, flags);
    if (flags & BF_MIDDLE)
        Fill(dc, r, Color(COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

// An unknown type or a null argument draws nothing and returns FALSE. The caller's rectangle is
// never changed.
BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
    if (!dc || !rect)
        return FALSE;
    RECT r = *rect;
    COLORREF glyph = (state & DFCS_INACTIVE) ? Color(COLOR_GRAYTEXT) : Color(COLOR_BTNTEXT);
    switch (type) {
    case DFC_BUTTON:
        // The push bit is tested first, then the low byte must match the radio kind exactly; what
        // remains, the three-state box included, is a check box.
        if (state & DFCS_BUTTONPUSH) {
            DrawPushFrame(dc, r, state);
        } else if ((state & 0xFF) == DFCS_BUTTONRADIO) {
            DrawRadio(dc, r, state);
        } else {
            DrawCheckBox(dc, r, state);
        }
        return TRUE;
    case DFC_CAPTION: {
        DrawPushFrame(dc, r, state);
        RECT g = r;
        if (state & DFCS_PUSHED)
            OffsetRect(&g, 1, 1);
        // An inactive glyph is drawn twice, the highlight copy one pixel down and right first, so
        // that the grey one lies on top.
        if (state & DFCS_INACTIVE) {
            RECT s = g;
            OffsetRect(&s, 1, 1);
            DrawCaptionGlyph(dc, s, state & 0xFF, Color(COLOR_BTNHIGHLIGHT));
        }
        DrawCaptionGlyph(dc, g, state & 0xFF, glyph);
        return TRUE;
    }
    case DFC_SCROLL: {
        DrawPushFrame(dc, r, state);
        RECT g = r;
        if (state & DFCS_PUSHED)
            OffsetRect(&g, 1, 1);
        Direction d = Direction::Down;
        switch (state & 0xFF) {
        case DFCS_SCROLLUP:
            d = Direction::Up;
            break;
        case DFCS_SCROLLLEFT:
            d = Direction::Left;
            break;
        case DFCS_SCROLLRIGHT:
            d = Direction::Right;
            break;
        default:
            break;
        }
        // A quarter of the shorter side, but at least 2: a 16 x 16 button gets size 4, an arrow
        // with a base of 7 pixels.
        int size = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
        if (state & DFCS_INACTIVE) {
            RECT s = g;
            OffsetRect(&s, 1, 1);
            Arrow(dc, s, d, size, Color(COLOR_BTNHIGHLIGHT));
        }
        Arrow(dc, g, d, size, glyph);
        return TRUE;
    }
    case DFC_MENU:
        switch (state & 0xFF) {
        case DFCS_MENUCHECK:
            CheckMark(dc, r.left + (r.right - r.left - CheckMarkSize()) / 2,
                      r.top + (r.bottom - r.top - CheckMarkSize()) / 2, glyph);
            break;
        case DFCS_MENUBULLET:
            MenuBullet(dc, r.left + (r.right - r.left - MenuBulletSize()) / 2,
                       r.top + (r.bottom - r.top - MenuBulletSize()) / 2, glyph);
            break;
        default:
            // Kinds other than check and bullet get the submenu arrow.
            Arrow(dc, r, Direction::Right, platform::ScaleForDpi(4), glyph);
            break;
        }
        return TRUE;
    }
    return FALSE;
}
