// Pixel operations on a resolved render target: fills, raster operations, blits (stretched and
// mirrored, nearest neighbour), lines, ellipses, coverage masks (text) and icons. Everything is
// in surface coordinates and touches only the target's clip rectangles.
//
// Whole-row work is plain row copies, fills and reversed copies (PixelRuns.h), which run at
// memory speed at any optimisation level; the other loops are left to the compiler, and this
// file is built with full optimisation even in builds that otherwise optimise less.
#pragma once

#include <cstdint>

#include "platform/gdi/DeviceContext.h"

namespace platform::gdi::raster {

// Black or white by intensity: how colours land in a monochrome bitmap.
inline uint32_t MonoOf(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0x000000;
}

// A ternary raster operation's code byte ((rop >> 16) & 0xFF) applied to pattern, source and
// destination bits; and the binary operations of SetROP2 (R2_*) on pen and destination.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d);
uint32_t Rop2(int code, uint32_t p, uint32_t d);
inline bool Rop3UsesSource(uint8_t code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool Rop3UsesPattern(uint8_t code) {
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// A brush as a pixel source: one colour, or a tile repeated from `origin`.
struct Pattern {
    uint32_t pixel = 0;
    const Surface* tile = nullptr;
    bool tileMono = false;
    uint32_t monoFg = 0;        // what black tile pixels become (text colour)
    uint32_t monoBg = 0xFFFFFF; // what white tile pixels become (background colour)
    POINT origin{0, 0};

    uint32_t Sample(int x, int y) const;
};

// Where a blit reads from.
struct BlitSource {
    const Surface* surface = nullptr;
    bool mono = false;
    uint32_t bkPixel = 0xFFFFFF; // the source DC's background colour (colour to monochrome)
};

// Colour conversions between monochrome and colour, as documented for blits.
struct BlitConversion {
    enum Kind { None, MonoToColor, ColorToMono } kind = None;
    uint32_t fg = 0;        // MonoToColor: black source pixels become this (text colour)
    uint32_t bg = 0xFFFFFF; // MonoToColor: white source pixels become this (background colour)
    uint32_t srcBk = 0;     // ColorToMono: source pixels of this colour become white
};

void FillSolid(RenderTarget& target, const RECT& rect, uint32_t pixel);
void FillRop3(RenderTarget& target, const RECT& rect, const Pattern& pattern, uint8_t code);
void FillRop2(RenderTarget& target, const RECT& rect, uint32_t pixel, int rop2);
void PixelRop2(RenderTarget& target, int x, int y, uint32_t pixel, int rop2);

// Copies `src` rectangle to `dst` rectangle (both normalised, non-empty), scaling by nearest
// neighbour: destination column i of w samples source column ((2i + 1) * sw) / (2w), counted
// from the other end when mirrored. Source pixels outside the source surface are not drawn.
void StretchBlit(RenderTarget& target, const RECT& dst, bool mirrorX, bool mirrorY,
                 const BlitSource& src, const RECT& srcRect, const Pattern* pattern, uint8_t code,
                 const BlitConversion& conversion);

// A one-pixel line from (x0, y0) to (x1, y1), the last point excluded; `dashes` is a pattern of
// on/off run lengths (null for solid).
void ThinLine(RenderTarget& target, int x0, int y0, int x1, int y1, uint32_t pixel, int rop2,
              const int* dashes, int dashCount);
// A line of `width` pixels with round ends.
void WideLine(RenderTarget& target, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
              int rop2);
// The ellipse inscribed in `rect`: the inside filled (if `fill`), a ring of `penWidth` pixels
// drawn with the pen (if `stroke`).
void EllipseShape(RenderTarget& target, const RECT& rect, bool fill, const Pattern& brush, int rop2,
                  bool stroke, uint32_t penPixel, int penWidth);

// Blends `pixel` over the target with per-pixel coverage (0..255).
void BlendCoverage(RenderTarget& target, int x, int y, const uint8_t* coverage, int width,
                   int height, int pitch, uint32_t pixel);

// Draws an icon image with its alpha and invert masks.
void DrawIconImage(RenderTarget& target, int x, int y, const IconObject& icon);

} // namespace platform::gdi::raster
