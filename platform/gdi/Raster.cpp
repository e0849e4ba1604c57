/*
 * Draws fills, blits, lines, ellipses, coverage bitmaps and icons straight into the 32-bit pixels
 * of a target's surface. Area routines intersect their box with each rectangle of target.clip and
 * work on what is left, while ThinLine tests point by point through PixelRop2. New values come
 * from Rop2, Rop3 or Blend, with colours held as 0x00RRGGBB. The clip rectangles must lie on the
 * surface, since coordinates are not clamped to it again, and must not overlap, since a pixel
 * XORed twice would return to its old value.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/PixelRuns.h"

namespace platform::gdi::raster {
namespace {

// Complementing a pixel also sets its unused top byte; this mask clears it again so that pixels
// can be compared as whole numbers.
constexpr uint32_t kRgb = 0x00FFFFFF;

// Division by 255 rounded to nearest, without a divide, for products up to 255 * 255. For 65025
// the sum is 65153, and adding its 254 gives 65407, which shifts to 255; a plain shift by 8 would
// give 254 and darken full white.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Blend(uint32_t d, uint32_t s, uint32_t a) {
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    const uint32_t ia = 255 - a;
    const uint32_t r = Div255(((s >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * ia);
    const uint32_t g = Div255(((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia);
    const uint32_t b = Div255((s & 0xFF) * a + (d & 0xFF) * ia);
    return (r << 16) | (g << 8) | b;
}

// The % of C++ keeps the sign of `a`, so left of or above a tile's origin it would give a negative
// index: -1 in a tile of 8 must be 7. `m` must be positive.
inline int FloorMod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Destination index -> source offset for a nearest-neighbour scale of `src` over `dst` pixels.
inline int ScaleIndex(int i, int dst, int src, bool mirror) {
    // Samples at the centre of the destination pixel, in 64 bits so that large sizes do not
    // overflow. Scaling 2 source pixels over 4 gives 0, 0, 1, 1, and 1, 1, 0, 0 when mirrored.
    const int64_t k = mirror ? dst - 1 - i : i;
    return static_cast<int>(((2 * k + 1) * src) / (int64_t{2} * dst));
}

// ScaleIndex for the destination indexes [first, last).
std::vector<int> ScaleTable(int dst, int src, bool mirror, int first, int last) {
    std::vector<int> table(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i)
        table[static_cast<size_t>(i - first)] = ScaleIndex(i, dst, src, mirror);
    return table;
}

// Right and bottom edges are exclusive, so rectangles that only touch do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// The tile repeats from `origin` and not from the corner of the filled area, so neighbouring fills
// join without a seam. In a monochrome tile a nonzero pixel selects monoBg and zero monoFg.
uint32_t Pattern::Sample(int x, int y) const {
    if (!tile || tile->width <= 0 || tile->height <= 0)
        return pixel;
    const uint32_t v =
        tile->Row(FloorMod(y - origin.y, tile->height))[FloorMod(x - origin.x, tile->width)];
    if (tileMono)
        return v ? monoBg : monoFg;
    return v;
}

// `code` is a truth table: bit k gives the result where P, S and D have the bits of k, as 4 * P +
// 2 * S + D. The cases above the loop are shortcuts for the same table; 0xFB lacks only bit 2, and
// P | ~S | D is zero only for P = 0, S = 1, D = 0.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    switch (code) {
    case 0x00:
        return 0;
    case 0xFF:
        return kRgb;
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0xAA:
        return d;
    case 0x55:
        return ~d & kRgb;
    case 0x33:
        return ~s & kRgb;
    case 0x66:
        return s ^ d;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x5A:
        return p ^ d;
    case 0xC0:
        return p & s;
    case 0xBB:
        return (~s | d) & kRgb;
    case 0x44:
        return s & ~d;
    case 0x11:
        return ~(s | d) & kRgb;
    case 0xFB:
        return (p | ~s | d) & kRgb;
    default:
        break;
    }
    // Each set table bit adds the pixel bits where its combination holds, all 24 at once. 0xA0 has
    // bits 5 and 7, (P & ~S & D) | (P & S & D), which is P & D.
    uint32_t result = 0;
    for (int k = 0; k < 8; ++k) {
        if (!((code >> k) & 1))
            continue;
        const uint32_t pp = (k & 4) ? p : ~p;
        const uint32_t ss = (k & 2) ? s : ~s;
        const uint32_t dd = (k & 1) ? d : ~d;
        result |= pp & ss & dd;
    }
    return result & kRgb;
}

uint32_t Rop2(int code, uint32_t p, uint32_t d) {
    switch (code) {
    case R2_COPYPEN:
        return p;
    case R2_XORPEN:
        return p ^ d;
    case R2_NOT:
        return ~d & kRgb;
    case R2_NOP:
        return d;
    default:
        break;
    }
    // A code outside the table acts as a plain copy of the pen.
    if (code < R2_BLACK || code > R2_WHITE)
        return p;
    // The R2 codes count from 1, so code - 1 is the truth table, with bit 2 * P + D. R2_MASKPEN is
    // 9, the table 8 has only bit 3, and the result is P & D.
    const int table = code - 1;
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
        if (!((table >> k) & 1))
            continue;
        result |= ((k & 2) ? p : ~p) & ((k & 1) ? d : ~d);
    }
    return result & kRgb;
}

void FillSolid(RenderTarget& target, const RECT& rect, uint32_t pixel) {
    Surface& s = *target.surface;
    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(rect, c);
        if (RectIsEmpty(r))
            continue;
        const int w = r.right - r.left;
        // Needs the stride test as well: with padding between rows, one run would write into the
        // padding and end before the last row.
        if (r.left == 0 && w == s.width && s.stride == s.width) {
            // Whole rows of a packed surface: one run.
            FillPixels(s.Row(r.top), static_cast<size_t>(w) * (r.bottom - r.top), pixel);
            continue;
        }
        for (int y = r.top; y < r.bottom; ++y)
            FillPixels(s.Row(y) + r.left, static_cast<size_t>(w), pixel);
    }
}

void FillRop3(RenderTarget& target, const RECT& rect, const Pattern& pattern, uint8_t code) {
    // Only an untiled pattern has one value everywhere; a tiled one must be sampled per pixel
    // below.
    if (code == 0xF0 && !pattern.tile) {
        FillSolid(target, rect, pattern.pixel);
        return;
    }
    if (code == 0x00 || code == 0xFF) {
        FillSolid(target, rect, code ? kRgb : 0);
        return;
    }
    Surface& s = *target.surface;
    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(rect, c);
        if (RectIsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = s.Row(y);
            // There is no source here, so S is passed as 0; `code` should be one that does not
            // depend on it.
            for (int x = r.left; x < r.right; ++x)
                row[x] = Rop3(code, pattern.Sample(x, y), 0, row[x]);
        }
    }
}

void FillRop2(RenderTarget& target, const RECT& rect, uint32_t pixel, int rop2) {
    if (rop2 == R2_COPYPEN) {
        FillSolid(target, rect, pixel);
        return;
    }
    if (rop2 == R2_NOP)
        return;
    Surface& s = *target.surface;
    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(rect, c);
        if (RectIsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = s.Row(y);
            for (int x = r.left; x < r.right; ++x)
                row[x] = Rop2(rop2, pixel, row[x]);
        }
    }
}

void PixelRop2(RenderTarget& target, int x, int y, uint32_t pixel, int rop2) {
    if (!target.Visible(x, y))
        return;
    uint32_t& d = target.surface->Row(y)[x];
    d = Rop2(rop2, pixel, d);
}

void StretchBlit(RenderTarget& target, const RECT& dst, bool mirrorX, bool mirrorY,
                 const BlitSource& src, const RECT& srcRect, const Pattern* pattern, uint8_t code,
                 const BlitConversion& conversion) {
    // Both rectangles must already run left to right and top to bottom; a flip is asked for by the
    // mirror flags, and a negative extent draws nothing.
    const int w = dst.right - dst.left, h = dst.bottom - dst.top;
    const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !src.surface)
        return;
    Surface& out = *target.surface;

    // Only the destination pixels that can be drawn matter.
    const RECT visible = IntersectRects(dst, target.bounds);
    if (RectIsEmpty(visible))
        return;

    // Reading and writing the same pixels: read from a copy of the part of the source
    // rectangle that lies on the surface; the rest stays outside the copy, so it is not drawn.
    const Surface* in = src.surface;
    RECT from = srcRect;
    OwnedSurface copy;
    // Compares the whole rectangles, before clipping. Without the copy, a row written early could
    // be read again later as source.
    if (in->pixels == out.pixels && Overlap(dst, srcRect)) {
        const RECT avail = IntersectRects(srcRect, RECT{0, 0, in->width, in->height});
        if (RectIsEmpty(avail))
            return;
        copy.Resize(avail.right - avail.left, avail.bottom - avail.top, 0);
        for (int y = avail.top; y < avail.bottom; ++y)
            std::memcpy(copy.Get().Row(y - avail.top), in->Row(y) + avail.left,
                        sizeof(uint32_t) * static_cast<size_t>(avail.right - avail.left));
        in = &copy.Get();
        // Moves the source rectangle into the copy's coordinates. With srcRect.left = -5 the copy
        // starts at column 0 and from.left stays -5, so those five columns are still rejected as
        // outside.
        from = RECT{srcRect.left - avail.left, srcRect.top - avail.top, srcRect.right - avail.left,
                    srcRect.bottom - avail.top};
    }

    const bool identityX = (w == sw) && !mirrorX;
    const bool identityY = (h == sh) && !mirrorY;
    const bool plainCopy = code == 0xCC && conversion.kind == BlitConversion::None;
    // Column offsets of the visible columns: cols[x - visible.left].
    std::vector<int> cols =
        identityX ? std::vector<int>()
                  : ScaleTable(w, sw, mirrorX, visible.left - dst.left, visible.right - dst.left);
    // Valid only when identityX is false, as the table is empty otherwise. The index also relies
    // on every clip rectangle lying within target.bounds, from which the table's range was taken.
    auto col = [&](int x) { return cols[static_cast<size_t>(x - visible.left)]; };
    // Every source column lies on the source surface.
    const bool wholeRows = from.left >= 0 && from.right <= in->width;

    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(dst, c);
        if (RectIsEmpty(r))
            continue;
        // Restarted for each clip rectangle, because a row finished in one covers different
        // columns from the next.
        int previousSrcY = -1;
        int previousY = -1;
        for (int y = r.top; y < r.bottom; ++y) {
            const int j = y - dst.top;
            const int sy = from.top + (identityY ? j : ScaleIndex(j, h, sh, mirrorY));
            if (sy < 0 || sy >= in->height)
                continue;
            const uint32_t* srcRow = in->Row(sy);
            uint32_t* dstRow = out.Row(y);
            if (plainCopy && identityX) {
                // Clamp to the source surface's columns.
                int x0 = r.left, x1 = r.right;
                const int offset = from.left - dst.left; // sx = x + offset
                // Destination columns with no source are left as they are. For from.left = -3 and
                // dst.left = 10 the offset is -13, so copying starts at x = 13, which reads source
                // column 0.
                x0 = std::max(x0, -offset);
                x1 = std::min(x1, in->width - offset);
                if (x0 < x1)
                    std::memmove(dstRow + x0, srcRow + x0 + offset,
                                 sizeof(uint32_t) * static_cast<size_t>(x1 - x0));
                continue;
            }
            // Pays off when enlarging: at twice the height every second row is a plain memcpy.
            // `wholeRows` is required because columns skipped in the row above hold its old
            // destination pixels, which must not be copied down.
            if (plainCopy && wholeRows && sy == previousSrcY && previousY == y - 1) {
                // The same source row as the row above: copy that finished row (only when every
                // column of it was drawn).
                std::memcpy(dstRow + r.left, out.Row(y - 1) + r.left,
                            sizeof(uint32_t) * static_cast<size_t>(r.right - r.left));
                previousY = y;
                continue;
            }
            if (plainCopy) {
                // The first visible column reads as far from the right end as it lies from
                // dst.left: with source columns 0-9 and three columns clipped off, reading starts
                // at column 6 and runs backwards. The copy made above for overlapping rectangles
                // keeps the two runs apart, as ReversePixels requires.
                if (w == sw && mirrorX && from.left >= 0 && from.right <= in->width) {
                    // Same-size mirror: a reversed row copy.
                    ReversePixels(dstRow + r.left, srcRow + from.right - 1 - (r.left - dst.left),
                                  static_cast<size_t>(r.right - r.left));
                } else {
                    if (from.left >= 0 && from.right <= in->width) {
                        const uint32_t* s = srcRow + from.left;
                        for (int x = r.left; x < r.right; ++x)
                            dstRow[x] = s[col(x)];
                    } else {
                        for (int x = r.left; x < r.right; ++x) {
                            const int sx = from.left + col(x);
                            if (sx >= 0 && sx < in->width)
                                dstRow[x] = srcRow[sx];
                        }
                    }
                }
                previousSrcY = sy;
                previousY = y;
                continue;
            }
            // General case: fetch, convert, combine.
            for (int x = r.left; x < r.right; ++x) {
                const int i = x - dst.left;
                const int sx = from.left + (identityX ? i : col(x));
                if (sx < 0 || sx >= in->width)
                    continue;
                uint32_t s = srcRow[sx];
                // Conversion comes before the raster operation, so Rop3 combines values in the
                // destination's form. To monochrome, only an exact match with srcBk becomes white;
                // everything else becomes black.
                switch (conversion.kind) {
                case BlitConversion::MonoToColor:
                    s = s ? conversion.bg : conversion.fg;
                    break;
                case BlitConversion::ColorToMono:
                    s = (s & kRgb) == conversion.srcBk ? kRgb : 0;
                    break;
                default:
                    break;
                }
                const uint32_t p = pattern ? pattern->Sample(x, y) : 0;
                dstRow[x] = Rop3(code, p, s & kRgb, dstRow[x]);
            }
        }
    }
}

// Bresenham's line, with the end point left out so that joined segments do not draw a shared point
// twice, which would undo an XOR. From (0, 0) to (5, 2) it draws (0, 0), (1, 0), (2, 1), (3, 1),
// (4, 2). Equal end points draw nothing.
void ThinLine(RenderTarget& target, int x0, int y0, int x1, int y1, uint32_t pixel, int rop2,
              const int* dashes, int dashCount) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    const int steps = std::max(dx, dy);
    int x = x0, y = y0;
    int error = (dx > dy ? dx : -dy) / 2;
    int dashIndex = 0, dashLeft = dashes && dashCount > 0 ? dashes[0] : 0;
    for (int i = 0; i < steps; ++i) {
        const bool on = !dashes || (dashIndex % 2) == 0;
        if (on)
            PixelRop2(target, x, y, pixel, rop2);
        // Even entries of `dashes` are drawn and odd ones skipped, counted in steps along the
        // longer axis: {3, 1} draws three pixels and leaves one. The pattern starts afresh with
        // each call.
        if (dashes && dashCount > 0 && --dashLeft <= 0) {
            dashIndex = (dashIndex + 1) % dashCount;
            dashLeft = dashes[dashIndex];
        }
        // Both tests must use the error from before this step; the first one changes `error`, and
        // a diagonal move needs both.
        const int e = error;
        if (e > -dx) {
            error -= dy;
            x += stepX;
        }
        if (e < dy) {
            error += dx;
            y += stepY;
        }
    }
}

namespace {

// Applies `inside(x, y)` over the bounding box `box`, each covered pixel once.
template <class Inside>
void CoverBox(RenderTarget& target, const RECT& box, uint32_t pixel, int rop2, Inside inside) {
    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(box, c);
        if (RectIsEmpty(r))
            continue;
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = target.surface->Row(y);
            for (int x = r.left; x < r.right; ++x)
                if (inside(x, y))
                    row[x] = Rop2(rop2, pixel, row[x]);
        }
    }
}

} // namespace

void WideLine(RenderTarget& target, int x0, int y0, int x1, int y1, int width, uint32_t pixel,
              int rop2) {
    // Pixel (x, y) is covered when its centre lies within width / 2 of the segment; an odd
    // width is centred on the pixel the point names, an even one on its top-left corner.
    const double centre = (width % 2) ? 0.5 : 0.0;
    const double ax = x0 + centre, ay = y0 + centre, bx = x1 + centre, by = y1 + centre;
    // The small surplus keeps centres that lie exactly on the edge despite rounding. A horizontal
    // line of width 3 covers centres 0 and 1 away, three rows; one of width 2 covers those 0.5
    // away, two rows.
    const double radius = width / 2.0 + 1e-9;
    const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
    const int reach = width / 2 + 1;
    const RECT box{std::min(x0, x1) - reach, std::min(y0, y1) - reach, std::max(x0, x1) + reach + 1,
                   std::max(y0, y1) + reach + 1};
    CoverBox(target, box, pixel, rop2, [&](int x, int y) {
        const double px = x + 0.5 - ax, py = y + 0.5 - ay;
        double t = len2 > 0 ? (px * vx + py * vy) / len2 : 0.0;
        // Clamping to the segment's ends gives round caps. A segment of zero length keeps t = 0
        // and becomes a disc.
        t = std::clamp(t, 0.0, 1.0);
        const double ex = px - t * vx, ey = py - t * vy;
        return ex * ex + ey * ey <= radius * radius;
    });
}

void EllipseShape(RenderTarget& target, const RECT& rect, bool fill, const Pattern& brush, int rop2,
                  bool stroke, uint32_t penPixel, int penWidth) {
    const double cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
    const double rx = (rect.right - rect.left) / 2.0, ry = (rect.bottom - rect.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    auto insideOf = [&](double ax, double ay, int x, int y) {
        if (ax <= 0 || ay <= 0)
            return false;
        const double u = (x + 0.5 - cx) / ax, v = (y + 0.5 - cy) / ay;
        return u * u + v * v <= 1.0 + 1e-9;
    };
    // The pen lies wholly inside the rectangle, and a width of 0 counts as 1. For a 20 x 10
    // rectangle and a pen of 2, the outer radii are 10 and 5 and the inner ones 8 and 3.
    const int pw = stroke ? std::max(1, penWidth) : 0;
    if (fill) {
        for (const RECT& c : target.clip) {
            const RECT r = IntersectRects(rect, c);
            for (int y = r.top; y < r.bottom; ++y) {
                uint32_t* row = target.surface->Row(y);
                for (int x = r.left; x < r.right; ++x)
                    if (insideOf(rx - pw, ry - pw, x, y))
                        row[x] = Rop2(rop2, brush.Sample(x, y), row[x]);
            }
        }
    }
    // The ring is what the outer ellipse has beyond the inner one that bounds the fill, so no
    // pixel gets both brush and pen. If the pen is too thick for an inner ellipse, insideOf is
    // false there and the pen covers the whole shape.
    if (stroke)
        CoverBox(target, rect, penPixel, rop2, [&](int x, int y) {
            return insideOf(rx, ry, x, y) && !insideOf(rx - pw, ry - pw, x, y);
        });
}

void BlendCoverage(RenderTarget& target, int x, int y, const uint8_t* coverage, int width,
                   int height, int pitch, uint32_t pixel) {
    const RECT box{x, y, x + width, y + height};
    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(box, c);
        if (RectIsEmpty(r))
            continue;
        for (int yy = r.top; yy < r.bottom; ++yy) {
            const uint8_t* cov = coverage + static_cast<ptrdiff_t>(yy - y) * pitch - x;
            uint32_t* row = target.surface->Row(yy);
            // A monochrome surface has no shades in between, so coverage of at least half writes
            // the pixel and less leaves it alone.
            if (target.mono) {
                for (int xx = r.left; xx < r.right; ++xx)
                    if (cov[xx] >= 128)
                        row[xx] = pixel;
            } else {
                for (int xx = r.left; xx < r.right; ++xx)
                    row[xx] = Blend(row[xx], pixel, cov[xx]);
            }
        }
    }
}

void DrawIconImage(RenderTarget& target, int x, int y, const IconObject& icon) {
    const RECT box{x, y, x + icon.width, y + icon.height};
    for (const RECT& c : target.clip) {
        const RECT r = IntersectRects(box, c);
        if (RectIsEmpty(r))
            continue;
        for (int yy = r.top; yy < r.bottom; ++yy) {
            uint32_t* row = target.surface->Row(yy);
            const size_t base = static_cast<size_t>(yy - y) * icon.width;
            for (int xx = r.left; xx < r.right; ++xx) {
                const size_t i = base + (xx - x);
                // Inverting XORs with the icon's colour, so white flips every bit of the
                // background. Other pixels blend, and alpha 0 keeps the background. The reduction
                // to monochrome comes last, on the combined result.
                uint32_t v = icon.invert[i] ? (row[xx] ^ icon.color[i]) & kRgb
                                            : Blend(row[xx], icon.color[i], icon.alpha[i]);
                row[xx] = target.mono ? MonoOf(v) : v;
            }
        }
    }
}

} // namespace platform::gdi::raster
