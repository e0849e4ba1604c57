// GDI object calls: stock objects, selection, deletion, object information, bitmaps, brushes,
// pens, palettes, regions, and the DC attributes.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

using platform::Region;
using platform::gdi::BitmapObject;
using platform::gdi::BrushObject;
using platform::gdi::DeviceContext;
using platform::gdi::FindDc;
using platform::gdi::GdiObject;
using platform::gdi::ObjectKind;
using platform::gdi::ObjectTable;
using platform::gdi::PaletteObject;
using platform::gdi::PenObject;
using platform::gdi::RegionObject;

namespace {

// Puts a new object into a DC slot and returns the old handle. The new one is held before the old
// one is released, so reselecting the same object never lets its count touch zero in between.
template <class Handle> Handle Swap(Handle& slot, HGDIOBJ object, HDC owner) {
    Handle previous = slot;
    DeviceContext::Hold(object, owner);
    slot = static_cast<Handle>(object);
    DeviceContext::Release(previous);
    return previous;
}

// Classifies a region by its rectangle list: none, exactly one, or more.
int RegionType(const Region& r) {
    if (r.IsEmpty())
        return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Orders the corners, so (10, 10, 0, 0) describes the same area as (0, 0, 10, 10).
RECT Normalised(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    return platform::gdi::StockObject(index);
}

// Finds the DC slot from the object's kind and returns what was there before. A null result means
// nothing changed. Palettes are refused here and go through SelectPalette.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = FindDc(hdc);
    GdiObject* o = ObjectTable::Get().Find(object);
    if (!dc || !o)
        return nullptr;
    auto& s = dc->state;
    switch (o->kind) {
    case ObjectKind::Bitmap: {
        // Only memory DCs take a bitmap, and a bitmap may be in just one of them. Permanent
        // bitmaps are exempt, because the shared default bitmap sits in many DCs at once.
        if (dc->type != DeviceContext::Type::Memory)
            return nullptr;
        auto* bitmap = static_cast<BitmapObject*>(o);
        if (!bitmap->permanent && bitmap->owner && bitmap->owner != hdc)
            return nullptr;
        return Swap(s.bitmap, object, hdc);
    }
    case ObjectKind::Brush:
        return Swap(s.brush, object, hdc);
    case ObjectKind::Pen:
        return Swap(s.pen, object, hdc);
    case ObjectKind::Font:
        return Swap(s.font, object, hdc);
    case ObjectKind::Region: {
        // A region sets the clip and is not held, so its selection count does not rise. The result
        // is therefore not a previous object but the region type from GetClipBox, carried in a
        // handle.
        s.clip = static_cast<RegionObject*>(o)->region;
        RECT unused;
        const int type = GetClipBox(hdc, &unused);
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
    }
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        return dc->state.bitmap;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_PAL:
        return dc->state.palette;
    default:
        return nullptr;
    }
}

// Device contexts and icons are refused here. Permanent objects report success but stay, so
// callers may delete stock handles without harm to others.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = ObjectTable::Get().Find(object);
    if (!o || o->kind == ObjectKind::Dc || o->kind == ObjectKind::Icon)
        return FALSE;
    if (o->permanent)
        return TRUE;
    // A DC state still refers to the object; removing it now would leave that state with a dead
    // handle.
    if (o->selections > 0)
        return FALSE;
    // Remove returns the owning pointer, and dropping it here destroys the object.
    ObjectTable::Get().Remove(object);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    GdiObject* o = ObjectTable::Get().Find(object);
    if (!o)
        return 0;
    switch (o->kind) {
    case ObjectKind::Dc:
        // Every DC that is not a memory DC reports OBJ_DC.
        return static_cast<DeviceContext*>(o)->type == DeviceContext::Type::Memory ? OBJ_MEMDC
                                                                                   : OBJ_DC;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Palette:
        return OBJ_PAL;
    case ObjectKind::Region:
        return OBJ_REGION;
    default:
        return 0;
    }
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject* o = ObjectTable::Get().Find(object);
    if (!o || size < 0)
        return 0;
    // Shared copy rule: a null buffer asks for the size needed, a buffer that is too small fails
    // with 0, and only with `partial` set is the data cut to fit.
    auto copy = [&](const void* data, int bytes, bool partial) -> int {
        if (!buffer)
            return bytes;
        if (size < bytes && !partial)
            return 0;
        const int n = std::min(size, bytes);
        std::memcpy(buffer, data, static_cast<size_t>(n));
        return n;
    };
    switch (o->kind) {
    case ObjectKind::Bitmap: {
        auto* b = static_cast<BitmapObject*>(o);
        const auto& surface = b->surface.Get();
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = surface.width;
        bm.bmHeight = surface.height;
        // Describes the rows GetBitmapBits would write, not the surface, which keeps 32 bits per
        // pixel even for mono. Mono rows are padded to 16 bits: a width of 17 gives (32 / 16) * 2
        // = 4 bytes.
        bm.bmWidthBytes = b->mono ? ((surface.width + 15) / 16) * 2 : surface.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->mono ? 1 : 32;
        bm.bmBits = nullptr;
        return copy(&bm, sizeof bm, false);
    }
    case ObjectKind::Font:
        // Fonts alone allow a partial copy, so a caller may ask for just the leading fields of the
        // LOGFONTA.
        return copy(&static_cast<platform::gdi::FontObject*>(o)->logFont, sizeof(LOGFONTA), true);
    case ObjectKind::Pen: {
        auto* p = static_cast<PenObject*>(o);
        LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
        return copy(&lp, sizeof lp, false);
    }
    case ObjectKind::Brush: {
        auto* b = static_cast<BrushObject*>(o);
        // The colour is reported only for solid brushes, and the hatch field is zero for all
        // styles.
        LOGBRUSH lb{b->style, b->style == BS_SOLID ? b->color : 0, 0};
        return copy(&lb, sizeof lb, false);
    }
    case ObjectKind::Palette: {
        // A palette reports only its entry count, as a WORD; the entries come from
        // GetPaletteEntries.
        const WORD count = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
        return copy(&count, sizeof count, false);
    }
    default:
        return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    // A zero side gives the shared 1 x 1 mono bitmap, not a new object, so the result need not
    // match the DC's depth.
    if (width == 0 || height == 0)
        return platform::gdi::DefaultBitmap();
    auto bitmap = platform::gdi::MakeBitmap(width, height, dc->IsMono());
    if (!bitmap)
        return nullptr;
    return static_cast<HBITMAP>(ObjectTable::Get().Add(std::move(bitmap)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1)
        return nullptr;
    // The source formats the loop below can unpack. 24 and 32 bits both end up as a 32-bit
    // surface; 1 bit makes a mono bitmap.
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    if (width == 0 || height == 0)
        return platform::gdi::DefaultBitmap();
    auto bitmap = platform::gdi::MakeBitmap(width, height, bitsPerPixel == 1);
    if (!bitmap)
        return nullptr;
    // Without source bits the bitmap stays zeroed, that is black.
    if (bits) {
        // Rows of the documented layout: padded to 16 bits.
        const size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
        const auto* src = static_cast<const uint8_t*>(bits);
        auto& surface = bitmap->surface.Get();
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + stride * y;
            uint32_t* out = surface.Row(y);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 is read from byte 1 with mask
                // 0x20. The colour formats store blue, green, red in that order, and the fourth
                // byte of 32-bit data is dropped.
                if (bitsPerPixel == 1)
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
                else if (bitsPerPixel == 24)
                    out[x] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) |
                             row[3 * x];
                else
                    out[x] = (uint32_t{row[4 * x + 2]} << 16) | (uint32_t{row[4 * x + 1]} << 8) |
                             row[4 * x];
            }
        }
    }
    return static_cast<HBITMAP>(ObjectTable::Get().Add(std::move(bitmap)));
}

// Writes whole rows only and returns the bytes written, stopping before a row that would pass
// `bytes`. A mono bitmap 20 wide has 4-byte rows, so a 10-byte buffer gets two rows and the result
// is 8.
LONG GetBitmapBits(HBITMAP handle, LONG bytes, LPVOID bits) {
    BitmapObject* b = platform::gdi::FindBitmap(handle);
    if (!b || bytes < 0 || !bits)
        return 0;
    const auto& s = b->surface.Get();
    auto* out = static_cast<uint8_t*>(bits);
    LONG written = 0;
    if (b->mono) {
        const LONG stride = ((s.width + 15) / 16) * 2;
        for (int y = 0; y < s.height && written + stride <= bytes; ++y) {
            // Cleared first because the loop only sets bits; this also zeroes the padding at the
            // row's end.
            std::memset(out + written, 0, static_cast<size_t>(stride));
            for (int x = 0; x < s.width; ++x)
                if (s.Row(y)[x])
                    out[written + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
            written += stride;
        }
        return written;
    }
    const LONG stride = s.width * 4;
    for (int y = 0; y < s.height && written + stride <= bytes; ++y) {
        std::memcpy(out + written, s.Row(y), static_cast<size_t>(stride));
        written += stride;
    }
    return written;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_SOLID;
    brush->color = color;
    return static_cast<HBRUSH>(ObjectTable::Get().Add(std::move(brush)));
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
    BitmapObject* b = platform::gdi::FindBitmap(handle);
    if (!b)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_PATTERN;
    const auto& s = b->surface.Get();
    // The brush gets its own copy of the pixels, so the bitmap can be changed or deleted
    // afterwards. The mono flag goes along because a mono tile is coloured from the DC when drawn.
    brush->pattern.Resize(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(brush->pattern.Get().Row(y), s.Row(y), sizeof(uint32_t) * s.width);
    brush->patternMono = b->mono;
    return static_cast<HBRUSH>(ObjectTable::Get().Add(std::move(brush)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
    case BS_HATCHED: // hatches are drawn solid
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        auto brush = std::make_unique<BrushObject>();
        brush->style = BS_NULL;
        return static_cast<HBRUSH>(ObjectTable::Get().Add(std::move(brush)));
    }
    case BS_PATTERN:
        // For this style `lbHatch` carries a bitmap handle; one that finds no bitmap makes the
        // call fail.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // The range check relies on the pen styles being consecutive from PS_SOLID to PS_INSIDEFRAME.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // A negative width becomes 0, which draws as one pixel.
    pen->width = std::max(0, width);
    pen->color = color;
    return static_cast<HPEN>(ObjectTable::Get().Add(std::move(pen)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp)
        return nullptr;
    // Only the x part of the width counts; y is ignored.
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // The count is checked before the entries are read. The caller must supply as many entries as
    // it announces, since all of them are copied.
    if (!lp || lp->palNumEntries == 0 || lp->palNumEntries > 1024)
        return nullptr;
    auto palette = std::make_unique<PaletteObject>();
    palette->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return static_cast<HPALETTE>(ObjectTable::Get().Add(std::move(palette)));
}

// The unnamed last argument has no effect. The handle must name a palette; anything else returns
// null and leaves the current one selected.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !platform::gdi::FindPalette(palette))
        return nullptr;
    return Swap(dc->state.palette, palette, hdc);
}

UINT RealizePalette(HDC hdc) {
    // No entries are ever remapped, so the count of changed entries is 0 for a valid DC.
    return FindDc(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    PaletteObject* p = platform::gdi::FindPalette(handle);
    if (!p)
        return 0;
    const UINT size = static_cast<UINT>(p->entries.size());
    // A null buffer asks for the number of entries, whatever `start` and `count` say.
    if (!entries)
        return size;
    // This test keeps `size - start` from wrapping below zero. With 20 entries, start 15 and count
    // 10, the copy is cut to 5.
    if (start >= size)
        return 0;
    const UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

// Searches every entry for the smallest squared distance in red, green and blue. In the stock
// palette, (250, 10, 10) is nearest to pure red at index 13, with distance 25 + 100 + 100 = 225.
UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
    PaletteObject* p = platform::gdi::FindPalette(handle);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    long bestDistance = -1;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const auto& e = p->entries[i];
        const long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
                   db = e.peBlue - GetBValue(color);
        const long d = dr * dr + dg * dg + db * db;
        // The starting value -1 makes the first entry win at once; the strict comparison keeps the
        // lowest index when distances tie.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_unique<RegionObject>();
    const RECT r = Normalised(left, top, right, bottom);
    // An empty rectangle is not added, but the call still returns a valid handle to an empty
    // region.
    if (!platform::RectIsEmpty(r))
        region->region.Add(r);
    return static_cast<HRGN>(ObjectTable::Get().Add(std::move(region)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    RegionObject* o = platform::gdi::FindRegion(handle);
    if (!o)
        return FALSE;
    // The old shape goes first, so an empty rectangle leaves the region empty. The handle itself
    // stays the same.
    o->region.Clear();
    const RECT r = Normalised(left, top, right, bottom);
    if (!platform::RectIsEmpty(r))
        o->region.Add(r);
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    RegionObject* d = platform::gdi::FindRegion(dest);
    RegionObject* ra = platform::gdi::FindRegion(a);
    // `b` is not looked up for RGN_COPY, so it may be null in that mode.
    RegionObject* rb = mode == RGN_COPY ? nullptr : platform::gdi::FindRegion(b);
    if (!d || !ra || (mode != RGN_COPY && !rb))
        return ERROR;
    // The work is done on a copy, so `dest` may be the same region as `a` or `b`, and an unknown
    // mode leaves it untouched.
    Region result = ra->region;
    switch (mode) {
    case RGN_AND:
        result.Intersect(rb->region);
        break;
    case RGN_OR:
        result.Add(rb->region);
        break;
    case RGN_DIFF:
        result.Subtract(rb->region);
        break;
    case RGN_XOR: {
        // XOR is built as the union minus the overlap. The overlap has to be computed from the
        // original `a`, because `result` is about to become the union.
        Region both = ra->region;
        both.Intersect(rb->region);
        result.Add(rb->region);
        result.Subtract(both);
        break;
    }
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    d->region = std::move(result);
    return RegionType(d->region);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    RegionObject* o = platform::gdi::FindRegion(handle);
    if (!o)
        return ERROR;
    o->region.Offset(dx, dy);
    return RegionType(o->region);
}

int GetRgnBox(HRGN handle, LPRECT rect) {
    RegionObject* o = platform::gdi::FindRegion(handle);
    if (!o || !rect)
        return ERROR;
    *rect = o->region.IsEmpty() ? RECT{0, 0, 0, 0} : o->region.Bounds();
    return RegionType(o->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    RegionObject* o = platform::gdi::FindRegion(handle);
    return o && o->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
    RegionObject* o = platform::gdi::FindRegion(handle);
    return o && rect && o->region.Intersects(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = platform::gdi::FindRegion(a);
    RegionObject* rb = platform::gdi::FindRegion(b);
    return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

// ---- Attributes ------------------------------------------------------------------------------

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    // Stores the new value and returns the old one in one step, so a caller can restore it later.
    // The other attribute setters below work the same way.
    return std::exchange(dc->state.textColor, color);
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color);
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    // Invalid modes are rejected without touching the state. 0 is neither mode, so it is free to
    // signal failure.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.bkMode : 0;
}

int SetROP2(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    // The binary raster ops are numbered consecutively from R2_BLACK to R2_WHITE, so two
    // comparisons cover them.
    if (!dc || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(dc->state.rop2, mode);
}

int GetROP2(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.rop2 : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = FindDc(hdc);
    // Failure is GDI_ERROR because 0 is a valid alignment, left and top. The flags themselves are
    // stored unchecked.
    if (!dc)
        return GDI_ERROR;
    return std::exchange(dc->state.textAlign, align);
}

UINT GetTextAlign(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.textAlign : GDI_ERROR;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(dc->state.stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.stretchMode : 0;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // The old origin is written out before it is replaced. The new one affects only later fills
    // with a pattern brush, where it shifts the tile.
    if (previous)
        *previous = dc->state.brushOrg;
    dc->state.brushOrg = POINT{x, y};
    return TRUE;
}
