// Drawing calls: fills, frames, shapes, lines, pixels and blits.
#include <algorithm>
#include <optional>

#include "platform/core/WinUser.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

using platform::gdi::BrushObject;
using platform::gdi::DeviceContext;
using platform::gdi::FindDc;
using platform::gdi::PenObject;
using platform::gdi::RenderTarget;
namespace raster = platform::gdi::raster;

namespace {

// Moves a device rectangle into surface coordinates by adding the target's origin; `r` is a copy,
// so the caller's rectangle stays as it was. With origin {100, 50}, {0, 0, 10, 10} becomes {100,
// 50, 110, 60}.
RECT Offset(RECT r, POINT by) {
    r.left += by.x;
    r.right += by.x;
    r.top += by.y;
    r.bottom += by.y;
    return r;
}

// Colours go through the DC's own conversion first and are then reduced for a mono target, because
// a mono surface may hold only 0x000000 and 0xFFFFFF.
uint32_t TargetPixel(const DeviceContext& dc, const RenderTarget& t, COLORREF color) {
    const uint32_t p = dc.PixelOf(color);
    return t.mono ? raster::MonoOf(p) : p;
}

// A brush as a pattern for this DC and target; nothing for a null brush or a bad handle.
// Small values (COLOR_xxx + 1) name a system colour.
std::optional<raster::Pattern> BrushPattern(const DeviceContext& dc, const RenderTarget& t,
                                            HBRUSH brush) {
    raster::Pattern pattern;
    const auto value = reinterpret_cast<uintptr_t>(brush);
    // This test comes before the handle lookup because such values lack the handle tag and
    // FindBrush would reject them. The value 6, for example, asks for GetSysColor(5).
    if (value >= 1 && value <= 31) {
        pattern.pixel = TargetPixel(dc, t, GetSysColor(static_cast<int>(value - 1)));
        return pattern;
    }
    BrushObject* b = platform::gdi::FindBrush(brush);
    if (!b || b->style == BS_NULL)
        return std::nullopt;
    // A pattern brush whose tile has no width falls through to the solid colour below.
    if (b->style == BS_PATTERN && b->pattern.Get().width > 0) {
        // The tile is borrowed from the brush object, not copied, so the returned pattern must not
        // outlive the brush. The callers here use it within a single drawing call.
        pattern.tile = &b->pattern.Get();
        pattern.tileMono = b->patternMono;
        // A mono tile takes its two colours from the DC at drawing time, so the same brush can
        // look different after SetTextColor or SetBkColor.
        pattern.monoFg = TargetPixel(dc, t, dc.state.textColor);
        pattern.monoBg = TargetPixel(dc, t, dc.state.bkColor);
        // The tile is anchored to the DC's origin plus the brush origin, not to the shape being
        // filled, so neighbouring fills join without a seam.
        pattern.origin = POINT{t.origin.x + dc.state.brushOrg.x, t.origin.y + dc.state.brushOrg.y};
        return pattern;
    }
    pattern.pixel = TargetPixel(dc, t, b->color);
    return pattern;
}

// The selected pen resolved for one target. The defaults describe an invisible pen, which is what
// a missing or PS_NULL pen yields.
struct PenInfo {
    bool visible = false;
    int width = 1; // device pixels
    int style = PS_SOLID;
    uint32_t pixel = 0;
};

PenInfo CurrentPen(const DeviceContext& dc, const RenderTarget& t) {
    PenInfo info;
    PenObject* pen = platform::gdi::FindPen(dc.state.pen);
    if (!pen || pen->style == PS_NULL)
        return info;
    info.visible = true;
    info.style = pen->style;
    // Widths 0 and 1 stay one device pixel whatever the mapping. Wider pens follow the horizontal
    // scale, but never shrink below one pixel and vanish.
    info.width = pen->width <= 1 ? 1 : std::max(1, dc.ScaleXToDevice(pen->width));
    info.pixel = TargetPixel(dc, t, pen->color);
    return info;
}

// Gives the run lengths for a dashed style and stores how many there are; `*count` must match the
// array's length. Styles without dashes, PS_SOLID and PS_INSIDEFRAME among them, give null and 0.
// The arrays are static, so the pointer stays valid after the return.
const int* Dashes(int style, int* count) {
    static const int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                     kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        *count = 2;
        return kDash;
    case PS_DOT:
        *count = 2;
        return kDot;
    case PS_DASHDOT:
        *count = 4;
        return kDashDot;
    case PS_DASHDOTDOT:
        *count = 6;
        return kDashDotDot;
    default:
        *count = 0;
        return nullptr;
    }
}

// Fills `rect` (surface coordinates) with the brush pattern under the DC's binary raster op.
void FillShape(RenderTarget& t, const RECT& rect, const raster::Pattern& pattern, int rop2) {
    // The copy mode takes the FillRop3 path because that accepts the whole pattern, tile included.
    // 0xF0 is the ternary code of PATCOPY: the result is the pattern itself.
    if (rop2 == R2_COPYPEN)
        raster::FillRop3(t, rect, pattern, 0xF0);
    else
        raster::FillRop2(t, rect, pattern.pixel, rop2);
}

// The frame between `outer` and `inner` as four strips.
void FrameStrips(RenderTarget& t, const RECT& outer, const RECT& inner, uint32_t pixel, int rop2) {
    // A frame too thin to have an inside is filled once as a whole. Drawing strips from an
    // inverted `inner` would make them overlap.
    if (platform::RectIsEmpty(inner)) {
        raster::FillRop2(t, outer, pixel, rop2);
        return;
    }
    // The top and bottom strips span the full width and the side strips only the height between
    // them, so no pixel is drawn twice; under an XOR mode a second pass would undo the first.
    // Outer {0, 0, 10, 8} with inner {1, 1, 9, 7} gives {0, 0, 10, 1}, {0, 7, 10, 8}, {0, 1, 1, 7}
    // and {9, 1, 10, 7}.
    raster::FillRop2(t, RECT{outer.left, outer.top, outer.right, inner.top}, pixel, rop2);
    raster::FillRop2(t, RECT{outer.left, inner.bottom, outer.right, outer.bottom}, pixel, rop2);
    raster::FillRop2(t, RECT{outer.left, inner.top, inner.left, inner.bottom}, pixel, rop2);
    raster::FillRop2(t, RECT{inner.right, inner.top, outer.right, inner.bottom}, pixel, rop2);
}

// Draws one segment with the current pen, for LineTo and Polyline. The end points are logical;
// they are mapped to the device and then shifted to the surface. A null pen draws and reports
// nothing.
void LineSegment(DeviceContext& dc, RenderTarget& t, POINT from, POINT to) {
    const PenInfo pen = CurrentPen(dc, t);
    if (!pen.visible)
        return;
    const POINT a = dc.ToDevice(from.x, from.y), b = dc.ToDevice(to.x, to.y);
    const int x0 = a.x + t.origin.x, y0 = a.y + t.origin.y, x1 = b.x + t.origin.x,
              y1 = b.y + t.origin.y;
    // Only one-pixel lines receive the dash runs; a wider pen is drawn without them, whatever its
    // style.
    if (pen.width <= 1) {
        int count = 0;
        const int* dashes = Dashes(pen.style, &count);
        raster::ThinLine(t, x0, y0, x1, y1, pen.pixel, dc.state.rop2, dashes, count);
    } else {
        raster::WideLine(t, x0, y0, x1, y1, pen.width, pen.pixel, dc.state.rop2);
    }
    // The reported rectangle grows by half the pen width plus one on each side, and by one more at
    // the right and bottom because those edges are exclusive. A pen of width 5 has a reach of 3,
    // so a line from x = 10 to 20 reports 7 to 24.
    const int reach = pen.width / 2 + 1;
    DeviceContext::Notify(t, RECT{std::min(x0, x1) - reach, std::min(y0, y1) - reach,
                                  std::max(x0, x1) + reach + 1, std::max(y0, y1) + reach + 1});
}

} // namespace

// Fills with the given brush rather than the selected one, and ignores the DC's binary raster op.
// A null brush or an unknown handle returns 0, like a bad DC.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !rect || !dc->Resolve(&t))
        return 0;
    auto pattern = BrushPattern(*dc, t, brush);
    if (!pattern)
        return 0;
    const RECT r = Offset(dc->ToDeviceCorners(*rect), t.origin);
    raster::FillRop3(t, r, *pattern, 0xF0);
    DeviceContext::Notify(t, r);
    return 1;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    auto* object = platform::gdi::FindRegion(region);
    if (!object)
        return FALSE;
    // Each rectangle goes through FillRect and so through the DC's mapping, as logical
    // coordinates. A failure stops the loop but leaves the rectangles already filled; an empty
    // region draws nothing and succeeds.
    for (const RECT& r : object->region.Rects())
        if (!FillRect(hdc, &r, brush))
            return FALSE;
    return TRUE;
}

// Draws the border with a brush, not the pen, and ignores the DC's binary raster op. An empty
// rectangle counts as success.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !rect || !dc->Resolve(&t))
        return 0;
    auto pattern = BrushPattern(*dc, t, brush);
    if (!pattern)
        return 0;
    const RECT r = Offset(dc->ToDeviceCorners(*rect), t.origin);
    if (platform::RectIsEmpty(r))
        return 1;
    // The inset is taken after mapping, so the border is one device pixel thick at any scale. A
    // rectangle two pixels wide or high leaves no inside and is filled whole.
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (platform::RectIsEmpty(inner)) {
        raster::FillRop3(t, r, *pattern, 0xF0);
    } else {
        raster::FillRop3(t, RECT{r.left, r.top, r.right, inner.top}, *pattern, 0xF0);
        raster::FillRop3(t, RECT{r.left, inner.bottom, r.right, r.bottom}, *pattern, 0xF0);
        raster::FillRop3(t, RECT{r.left, inner.top, inner.left, inner.bottom}, *pattern, 0xF0);
        raster::FillRop3(t, RECT{inner.right, inner.top, r.right, inner.bottom}, *pattern, 0xF0);
    }
    DeviceContext::Notify(t, r);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !rect || !dc->Resolve(&t))
        return FALSE;
    const RECT r = Offset(dc->ToDeviceCorners(*rect), t.origin);
    // 0x55 is the ternary code of DSTINVERT. It reads only the destination, so a default pattern
    // is enough, and a second call on the same rectangle restores the pixels.
    raster::FillRop3(t, r, raster::Pattern{}, 0x55);
    DeviceContext::Notify(t, r);
    return TRUE;
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !rect || !dc->Resolve(&t))
        return;
    // A dotted frame that a second call removes: every other pixel inverted.
    static platform::OwnedSurface s_checker = [] {
        // A 2 x 2 tile, white at (0, 0) and (1, 1) and black elsewhere, built on the first call
        // and kept for later ones.
        platform::OwnedSurface s(2, 2, 0);
        s.Get().Row(0)[0] = 0xFFFFFF;
        s.Get().Row(1)[1] = 0xFFFFFF;
        return s;
    }();
    raster::Pattern pattern;
    pattern.tile = &s_checker.Get();
    // Anchoring the tile to the target instead of the rectangle makes a repeated call hit the same
    // pixels, which the removal depends on.
    pattern.origin = t.origin;
    const RECT r = Offset(dc->ToDeviceCorners(*rect), t.origin);
    if (platform::RectIsEmpty(r))
        return;
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (platform::RectIsEmpty(inner)) {
        // 0x5A is the ternary code of PATINVERT, destination XOR pattern: white tile pixels flip
        // what is there and black ones leave it.
        raster::FillRop3(t, r, pattern, 0x5A);
    } else {
        raster::FillRop3(t, RECT{r.left, r.top, r.right, inner.top}, pattern, 0x5A);
        raster::FillRop3(t, RECT{r.left, inner.bottom, r.right, r.bottom}, pattern, 0x5A);
        raster::FillRop3(t, RECT{r.left, inner.top, inner.left, inner.bottom}, pattern, 0x5A);
        raster::FillRop3(t, RECT{inner.right, inner.top, r.right, inner.bottom}, pattern, 0x5A);
    }
    DeviceContext::Notify(t, r);
}

// Outlines with the selected pen and fills with the selected brush, both under the DC's binary
// raster op. Either may be null, and the call still succeeds.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !dc->Resolve(&t))
        return FALSE;
    const RECT d = Offset(dc->ToDeviceRect(RECT{left, top, right, bottom}), t.origin);
    const PenInfo pen = CurrentPen(*dc, t);
    auto brush = BrushPattern(*dc, t, dc->state.brush);
    const int rop2 = dc->state.rop2;
    if (!pen.visible) {
        // Without a pen the shape loses its last column and row: Rectangle(0, 0, 10, 10) at a 1:1
        // mapping fills 9 x 9 pixels.
        if (brush)
            FillShape(t, RECT{d.left, d.top, d.right - 1, d.bottom - 1}, *brush, rop2);
        DeviceContext::Notify(t, d);
        return TRUE;
    }
    const int w = pen.width;
    // The pen is centred on the edge, except that PS_INSIDEFRAME keeps it within `d`. With w = 3
    // and d = {10, 10, 20, 20}, outer is {9, 9, 21, 21} and inner is {12, 12, 18, 18}; with w = 1,
    // outer equals d.
    const RECT outer = pen.style == PS_INSIDEFRAME
                           ? d
                           : RECT{d.left - w / 2, d.top - w / 2, d.right - 1 + (w - w / 2),
                                  d.bottom - 1 + (w - w / 2)};
    const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    // The brush covers only the inside, so fill and outline never touch the same pixel and a
    // mixing raster op is applied once to each.
    if (brush && !platform::RectIsEmpty(inner))
        FillShape(t, inner, *brush, rop2);
    int dashCount = 0;
    const int* dashes = Dashes(pen.style, &dashCount);
    if (dashes && w == 1) {
        // The right and bottom edges are exclusive, so the last column and row lie one less. The
        // four lines run round the frame, each starting where the one before ended.
        const int l = outer.left, tp = outer.top, r = outer.right - 1, b = outer.bottom - 1;
        raster::ThinLine(t, l, tp, r, tp, pen.pixel, rop2, dashes, dashCount);
        raster::ThinLine(t, r, tp, r, b, pen.pixel, rop2, dashes, dashCount);
        raster::ThinLine(t, r, b, l, b, pen.pixel, rop2, dashes, dashCount);
        raster::ThinLine(t, l, b, l, tp, pen.pixel, rop2, dashes, dashCount);
    } else {
        FrameStrips(t, outer, inner, pen.pixel, rop2);
    }
    // Reports `outer`, since a wide pen reaches beyond the rectangle that was asked for.
    DeviceContext::Notify(t, outer);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !dc->Resolve(&t))
        return FALSE;
    const RECT d = Offset(dc->ToDeviceRect(RECT{left, top, right, bottom}), t.origin);
    const PenInfo pen = CurrentPen(*dc, t);
    auto brush = BrushPattern(*dc, t, dc->state.brush);
    // The flag tells EllipseShape whether to fill; the default pattern only stands in for the
    // argument when there is no brush.
    raster::EllipseShape(t, d, brush.has_value(), brush.value_or(raster::Pattern{}), dc->state.rop2,
                         pen.visible, pen.pixel, pen.width);
    DeviceContext::Notify(t, d);
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    // The position is kept in logical units and mapped only when a line is drawn, so a mapping
    // change in between affects where that line starts. No render target is needed here.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !point)
        return FALSE;
    *point = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !dc->Resolve(&t))
        return FALSE;
    // The segment must be drawn before the position is overwritten, as it starts there. The
    // position moves even when the pen is null.
    LineSegment(*dc, t, dc->state.position, POINT{x, y});
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !points || count < 2 || !dc->Resolve(&t))
        return FALSE;
    // Joins neighbouring points without reading or moving the current position. Each segment is a
    // separate line, so no dash phase is passed from one to the next.
    for (int i = 1; i < count; ++i)
        LineSegment(*dc, t, points[i - 1], points[i]);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !dc->Resolve(&t))
        return CLR_INVALID;
    const POINT p = dc->ToDevice(x, y);
    const int sx = p.x + t.origin.x, sy = p.y + t.origin.y;
    // This check must stay ahead of the row access: it keeps the indices inside the part of the
    // surface that may be drawn.
    if (!t.Visible(sx, sy))
        return CLR_INVALID;
    const uint32_t pixel = TargetPixel(*dc, t, color);
    t.surface->Row(sy)[sx] = pixel;
    DeviceContext::Notify(t, RECT{sx, sy, sx + 1, sy + 1});
    // Returns the colour actually stored, which can differ from the requested one, for instance on
    // a mono target.
    return platform::ColorRefFromPixel(pixel);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    if (!dc || !dc->Resolve(&t))
        return CLR_INVALID;
    const POINT p = dc->ToDevice(x, y);
    const int sx = p.x + t.origin.x, sy = p.y + t.origin.y;
    if (!t.Visible(sx, sy))
        return CLR_INVALID;
    // Only the 24 colour bits are converted; the top byte of the stored pixel is dropped.
    return platform::ColorRefFromPixel(t.surface->Row(sy)[sx] & 0xFFFFFF);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget t;
    // The ternary code sits in bits 16 to 23 of the raster op: PATCOPY, 0x00F00021, gives 0xF0.
    // Codes that need a source are refused below, since this call has none.
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    if (!dc || raster::Rop3UsesSource(code) || !dc->Resolve(&t))
        return FALSE;
    using platform::gdi::Clamp;
    // The far corner is summed in 64 bits and clamped, so a large x plus width cannot overflow an
    // int.
    const RECT r =
        Offset(dc->ToDeviceRect(RECT{x, y, Clamp(int64_t{x} + width), Clamp(int64_t{y} + height)}),
               t.origin);
    raster::Pattern pattern;
    // The brush is looked up only when the code uses it, so BLACKNESS or DSTINVERT still work with
    // a null brush selected.
    if (raster::Rop3UsesPattern(code)) {
        auto brush = BrushPattern(*dc, t, dc->state.brush);
        if (!brush)
            return TRUE; // a null brush draws nothing
        pattern = *brush;
    }
    raster::FillRop3(t, r, pattern, code);
    DeviceContext::Notify(t, r);
    return TRUE;
}

// Maps both rectangles to device space, splits each into a normalised rectangle plus a direction
// per axis, and hands them to StretchBlit with the pattern and colour conversion the two targets
// require.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    DeviceContext* dc = FindDc(dest);
    RenderTarget t;
    const uint8_t code = static_cast<uint8_t>(rop >> 16);
    if (!dc || !dc->Resolve(&t))
        return FALSE;
    using platform::gdi::Clamp;
    const POINT d0 = dc->ToDevice(x, y),
                d1 = dc->ToDevice(Clamp(int64_t{x} + width), Clamp(int64_t{y} + height));
    // These extents keep their sign to record mirroring, while `dRect` is put in order. At a 1:1
    // mapping, x = 50 with width -10 gives dw = -10 and a span from 40 to 50.
    const int dw = d1.x - d0.x, dh = d1.y - d0.y;
    const RECT dRect = Offset(RECT{std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x),
                                   std::max(d0.y, d1.y)},
                              t.origin);
    std::optional<raster::Pattern> pattern;
    if (raster::Rop3UsesPattern(code)) {
        pattern = BrushPattern(*dc, t, dc->state.brush);
        if (!pattern)
            pattern = raster::Pattern{};
    }
    // Codes without a source finish before `src` is looked up, so a null source DC is fine for
    // BLACKNESS or PATCOPY.
    if (!raster::Rop3UsesSource(code)) {
        raster::FillRop3(t, dRect, pattern.value_or(raster::Pattern{}), code);
        DeviceContext::Notify(t, dRect);
        return TRUE;
    }
    DeviceContext* sdc = FindDc(src);
    RenderTarget s;
    if (!sdc || !sdc->Resolve(&s))
        return FALSE;
    const POINT s0 = sdc->ToDevice(srcX, srcY),
                s1 = sdc->ToDevice(srcX + srcWidth, srcY + srcHeight);
    const int sw = s1.x - s0.x, sh = s1.y - s0.y;
    // A zero extent on either side leaves nothing to scale; it counts as success and keeps
    // StretchBlit from receiving empty sizes.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return TRUE;
    const RECT sRect = Offset(RECT{std::min(s0.x, s1.x), std::min(s0.y, s1.y), std::max(s0.x, s1.x),
                                   std::max(s0.y, s1.y)},
                              s.origin);
    raster::BlitSource source;
    source.surface = s.surface;
    source.mono = s.mono;
    raster::BlitConversion conversion;
    // Going from mono to colour uses the destination DC's text and background colours, while going
    // from colour to mono uses the source DC's background. Targets of the same depth keep the
    // default conversion.
    if (s.mono && !t.mono) {
        conversion.kind = raster::BlitConversion::MonoToColor;
        conversion.fg = dc->PixelOf(dc->state.textColor);
        conversion.bg = dc->PixelOf(dc->state.bkColor);
    } else if (!s.mono && t.mono) {
        conversion.kind = raster::BlitConversion::ColorToMono;
        conversion.srcBk = sdc->PixelOf(sdc->state.bkColor);
    }
    // An axis is mirrored only when exactly one side runs backwards; two negative extents cancel
    // out. The pattern pointer is null when the code uses none.
    raster::StretchBlit(t, dRect, (dw < 0) != (sw < 0), (dh < 0) != (sh < 0), source, sRect,
                        pattern ? &*pattern : nullptr, code, conversion);
    DeviceContext::Notify(t, dRect);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    // Equal logical sizes do not rule out scaling: if the two DCs map differently, the device
    // extents differ and StretchBlt still stretches.
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}
