/*
 * Holds the drawing state of memory, window and page device contexts and works out where drawing
 * lands. Resolve turns a context into a RenderTarget: a surface, an origin and clip rectangles in
 * surface coordinates; Notify then reports the drawn part of a window. ToDevice and ToLogical
 * convert points with the origins and extents in the state, whose scale SetMapMode chooses. Hold
 * and Release count the selections of graphics objects and must be called in pairs.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/DisplayDensity.h"
#include "platform/gdi/PageDevice.h"

namespace platform::gdi {
namespace {

// a * b / c rounded to nearest (halves away from zero), in 64 bits.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    // A zero extent thus maps every length to 0 instead of dividing by zero.
    if (c == 0)
        return 0;
    const int64_t n = a * b;
    // Works on magnitudes and puts the sign back afterwards, so both directions round alike: 5 * 1
    // / 2 gives (10 + 2) / 4 = 3, and -5 * 1 / 2 gives -3.
    const int64_t q = (std::llabs(n) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
    return ((n < 0) != (c < 0)) ? -q : q;
}

} // namespace

// Limits the 64-bit value before narrowing it, so an extreme coordinate stops at the limit instead
// of wrapping round to the other side.
int Clamp(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

// Takes surface coordinates, like the clip list. Right and bottom edges are exclusive, and with an
// empty list no pixel is visible.
bool RenderTarget::Visible(int x, int y) const {
    for (const RECT& r : clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

DeviceContext::DeviceContext() : GdiObject(ObjectKind::Dc) {}

DeviceContext::~DeviceContext() = default;

DeviceContext* FindDc(const void* handle) {
    return ObjectTable::Get().Find<DeviceContext>(handle, ObjectKind::Dc);
}

static void InitDefaults(DcState& state) {
    state.brush = static_cast<HBRUSH>(StockObject(WHITE_BRUSH));
    state.pen = static_cast<HPEN>(StockObject(BLACK_PEN));
    state.font = static_cast<HFONT>(StockObject(SYSTEM_FONT));
    state.palette = static_cast<HPALETTE>(StockObject(DEFAULT_PALETTE));
}

std::unique_ptr<DeviceContext> DeviceContext::CreateMemory() {
    auto dc = std::make_unique<DeviceContext>();
    dc->type = Type::Memory;
    InitDefaults(dc->state);
    // Resolve fails for a memory context without a bitmap, so one is present from the start.
    // Window and page contexts get their surface elsewhere and need none.
    dc->state.bitmap = DefaultBitmap();
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateWindow(HWND hwnd, bool client) {
    auto dc = std::make_unique<DeviceContext>();
    dc->type = Type::Window;
    dc->hwnd = hwnd;
    dc->client = client;
    InitDefaults(dc->state);
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreatePage(std::unique_ptr<PageDevice> page) {
    auto dc = std::make_unique<DeviceContext>();
    dc->type = Type::Page;
    dc->page = std::move(page);
    InitDefaults(dc->state);
    return dc;
}

// A handle that is not in the table is ignored. Permanent bitmaps get no owner, since they can be
// selected into several contexts at once.
void DeviceContext::Hold(HGDIOBJ handle, HDC owner) {
    GdiObject* object = ObjectTable::Get().Find(handle);
    if (!object)
        return;
    ++object->selections;
    if (object->kind == ObjectKind::Bitmap && !object->permanent)
        static_cast<BitmapObject*>(object)->owner = owner;
}

void DeviceContext::Release(HGDIOBJ handle) {
    GdiObject* object = ObjectTable::Get().Find(handle);
    // The test on the count keeps an unmatched release from driving it below zero.
    if (!object || object->selections <= 0)
        return;
    // The owner is cleared only with the last selection: a bitmap held by two states keeps its
    // owner until the second one is released.
    if (--object->selections == 0 && object->kind == ObjectKind::Bitmap)
        static_cast<BitmapObject*>(object)->owner = nullptr;
}

// Counts each object the state names; a null handle, such as the bitmap of a window context, is
// skipped. ReleaseState must list the same handles, or counts would drift.
void DeviceContext::HoldState(const DcState& s, HDC owner) {
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(s.bitmap), static_cast<HGDIOBJ>(s.brush),
                      static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.font),
                      static_cast<HGDIOBJ>(s.palette)})
        if (h)
            Hold(h, owner);
}

void DeviceContext::ReleaseState(const DcState& s) {
    for (HGDIOBJ h : {static_cast<HGDIOBJ>(s.bitmap), static_cast<HGDIOBJ>(s.brush),
                      static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.font),
                      static_cast<HGDIOBJ>(s.palette)})
        if (h)
            Release(h);
}

bool DeviceContext::IsMono() const {
    if (type != Type::Memory)
        return false;
    BitmapObject* bitmap = FindBitmap(state.bitmap);
    return bitmap && bitmap->mono;
}

// FALSE means there is no surface to draw on. TRUE can still come with an empty clip list, when
// all is hidden or clipped away, and the bounds are then empty too.
bool DeviceContext::Resolve(RenderTarget* target) const {
    // The target may be reused from an earlier call, so old rectangles are dropped before any
    // early return.
    target->clip.clear();
    target->bounds = RECT{0, 0, 0, 0};
    target->window = false;
    if (type == Type::Memory || type == Type::Page) {
        if (type == Type::Page) {
            target->surface = &page->surface.Get();
            target->mono = false;
        } else {
            BitmapObject* bitmap = FindBitmap(state.bitmap);
            if (!bitmap)
                return false;
            target->surface = &bitmap->surface.Get();
            target->mono = bitmap->mono;
        }
        // For memory and page contexts device coordinates are surface coordinates, so the clip
        // region needs no shift.
        target->origin = POINT{0, 0};
        const RECT all{0, 0, target->surface->width, target->surface->height};
        if (!state.clip) {
            if (!RectIsEmpty(all))
                target->clip.push_back(all);
        } else {
            // Works on a copy, because the context's own clip must survive for the next call,
            // perhaps on a bitmap of another size.
            Region region(*state.clip);
            region.Intersect(all);
            target->clip = region.Rects();
        }
    } else {
        if (!GetWindowDrawTarget(hwnd, client, &target->draw) || !target->draw.surface)
            return false;
        target->window = true;
        target->surface = target->draw.surface;
        target->origin = target->draw.origin;
        target->mono = false;
        Region region = target->draw.visible;
        if (paintClip) {
            Region paint = *paintClip;
            // The visible region is in surface coordinates, while the paint and user clips count
            // from the window's origin. With the origin at (100, 50), a clip from (0, 0) to (10,
            // 10) becomes (100, 50) to (110, 60).
            paint.Offset(target->origin.x, target->origin.y);
            region.Intersect(paint);
        }
        if (state.clip) {
            Region user = *state.clip;
            user.Offset(target->origin.x, target->origin.y);
            region.Intersect(user);
        }
        // The final cut keeps every clip rectangle inside the surface, even if the window reaches
        // beyond it.
        region.Intersect(RECT{0, 0, target->surface->width, target->surface->height});
        target->clip = region.Rects();
    }
    if (!target->clip.empty()) {
        // Starts from the first rectangle, not from zeros, which would stretch the box to the
        // surface's corner.
        RECT b = target->clip.front();
        for (const RECT& r : target->clip) {
            b.left = std::min(b.left, r.left);
            b.top = std::min(b.top, r.top);
            b.right = std::max(b.right, r.right);
            b.bottom = std::max(b.bottom, r.bottom);
        }
        target->bounds = b;
    }
    return true;
}

void DeviceContext::Notify(const RenderTarget& target, const RECT& rect) {
    if (!target.window)
        return;
    // The bounds are the box around all clip rectangles, so the reported area can include clipped
    // pixels between them but nothing outside the box.
    RECT r = IntersectRects(rect, target.bounds);
    if (!RectIsEmpty(r))
        NotifyDrawn(target.draw, r);
}

POINT DeviceContext::ToDevice(int x, int y) const {
    const DcState& s = state;
    // MM_TEXT only shifts. The sum is done in 64 bits, so large origins cannot overflow before
    // Clamp.
    if (s.mapMode == MM_TEXT)
        return POINT{Clamp(int64_t{x} - s.windowOrg.x + s.viewportOrg.x),
                     Clamp(int64_t{y} - s.windowOrg.y + s.viewportOrg.y)};
    // Moves to the window origin, scales, then adds the viewport origin. In MM_LOENGLISH at 96 dpi
    // with zero origins, (50, 100) becomes (48, -96): the negative y extent makes logical y grow
    // upwards.
    return POINT{
        Clamp(int64_t{MulDivRound(int64_t{x} - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx)} +
              s.viewportOrg.x),
        Clamp(int64_t{MulDivRound(int64_t{y} - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy)} +
              s.viewportOrg.y)};
}

// The inverse of ToDevice, with extents and origins swapped. Rounding can lose detail: in
// MM_HIMETRIC at 96 dpi, 1 maps to pixel 0 and comes back as 0.
POINT DeviceContext::ToLogical(int x, int y) const {
    const DcState& s = state;
    if (s.mapMode == MM_TEXT)
        return POINT{Clamp(int64_t{x} - s.viewportOrg.x + s.windowOrg.x),
                     Clamp(int64_t{y} - s.viewportOrg.y + s.windowOrg.y)};
    return POINT{
        Clamp(int64_t{MulDivRound(int64_t{x} - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx)} +
              s.windowOrg.x),
        Clamp(int64_t{MulDivRound(int64_t{y} - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy)} +
              s.windowOrg.y)};
}

RECT DeviceContext::ToDeviceRect(const RECT& r) const {
    POINT a = ToDevice(r.left, r.top);
    POINT b = ToDevice(r.right, r.bottom);
    // Sorted because a negative extent swaps the edges, as in the fixed modes, and an unsorted
    // rectangle would count as empty.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Keeps the corners in the order given, so a mirrored mapping still shows in the result, unlike
// ToDeviceRect.
RECT DeviceContext::ToDeviceCorners(const RECT& r) const {
    const POINT a = ToDevice(r.left, r.top);
    const POINT b = ToDevice(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

RECT DeviceContext::ToLogicalRect(const RECT& r) const {
    POINT a = ToLogical(r.left, r.top);
    POINT b = ToLogical(r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DeviceContext::ScaleXToDevice(int length) const {
    if (state.mapMode == MM_TEXT)
        return std::abs(length);
    // A length ignores the origins and loses its sign: 200 in MM_LOMETRIC at 96 dpi is 200 * 96 /
    // 254, rounded to 76 pixels.
    return Clamp(std::llabs(MulDivRound(length, state.viewportExt.cx, state.windowExt.cx)));
}

void DeviceContext::SetMapMode(int mode) {
    // Fixed modes: the device's pixels per inch (a page's resolution, else the display's
    // logical density), y growing upwards.
    int unitsPerInch = 0;
    switch (mode) {
    case MM_TEXT:
        break;
    case MM_LOMETRIC:
        unitsPerInch = 254;
        break;
    case MM_HIMETRIC:
        unitsPerInch = 2540;
        break;
    case MM_LOENGLISH:
        unitsPerInch = 100;
        break;
    case MM_HIENGLISH:
        unitsPerInch = 1000;
        break;
    case MM_TWIPS:
        unitsPerInch = 1440;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        // The extents stay: switching from a fixed mode keeps its scale, as documented.
        state.mapMode = mode;
        return;
    default:
        // An unknown mode leaves both the mode and the extents as they were.
        return;
    }
    state.mapMode = mode;
    if (mode == MM_TEXT) {
        state.windowExt = SIZE{1, 1};
        state.viewportExt = SIZE{1, 1};
    } else {
        // One inch in logical units is set against one inch in pixels. In MM_TWIPS at 96 dpi the
        // ratio is 96 / 1440, so 720 units make 48 pixels.
        state.windowExt = SIZE{unitsPerInch, unitsPerInch};
        const int dpiX = page ? page->dpiX : platform::LogicalDpi();
        const int dpiY = page ? page->dpiY : platform::LogicalDpi();
        state.viewportExt = SIZE{dpiX, -dpiY};
    }
}

uint32_t DeviceContext::PixelOf(COLORREF color) const {
    // A high byte of 1 marks a palette index in the low 16 bits, as PALETTEINDEX builds it. An
    // index past the end, or a missing palette, gives 0, which is black.
    if ((color >> 24) == 0x01) {
        PaletteObject* palette = FindPalette(state.palette);
        const size_t index = color & 0xFFFF;
        if (palette && index < palette->entries.size()) {
            const PALETTEENTRY& e = palette->entries[index];
            // Pixels hold red in the high byte, the reverse of a COLORREF: an entry of 255, 128, 0
            // gives 0xFF8000.
            return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
        }
        return 0;
    }
    // Other marks in the high byte, such as that of PALETTERGB, are dropped and the colour is
    // taken literally.
    return PixelFromColorRef(color & 0x00FFFFFF);
}

} // namespace platform::gdi
