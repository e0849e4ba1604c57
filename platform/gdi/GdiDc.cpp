// Device context calls: window, paint, screen and memory DCs, saved states, mapping, clipping.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "platform/core/DisplayDensity.h"
#include "platform/core/DrawTarget.h"
#include "platform/core/WinUser.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PageDevice.h"

using platform::Region;
using platform::gdi::DeviceContext;
using platform::gdi::FindDc;
using platform::gdi::ObjectTable;
using platform::gdi::RenderTarget;

namespace {

// The raw pointer is taken before the move, because the table owns the DC afterwards. The state
// can be held only once the handle exists, since HoldState takes it.
HDC AddDc(std::unique_ptr<DeviceContext> dc) {
    DeviceContext* raw = dc.get();
    HDC handle = static_cast<HDC>(ObjectTable::Get().Add(std::move(dc)));
    if (!handle)
        return nullptr;
    raw->self = handle;
    DeviceContext::HoldState(raw->state, handle);
    return handle;
}

// The current state and each saved copy hold their selected objects separately, so each is
// released once. This must come before Remove, after which dc may no longer be used.
void DestroyDc(HDC hdc, DeviceContext* dc) {
    DeviceContext::ReleaseState(dc->state);
    for (const auto& s : dc->saved)
        DeviceContext::ReleaseState(s);
    dc->saved.clear();
    ObjectTable::Get().Remove(hdc);
}

HDC WindowDc(HWND hwnd, bool client) {
    // The screen always has a DC. Its pixels are fetched only when a drawing call uses them:
    // on X11 that is a capture of the whole root window, far too dear for the many screen DCs
    // taken only to make compatible bitmaps and contexts.
    platform::DrawTarget target;
    // The target is not kept; the call only tests that the window can be drawn to. A null hwnd
    // means the screen and skips the test.
    if (hwnd && !platform::GetWindowDrawTarget(hwnd, client, &target))
        return nullptr;
    return AddDc(DeviceContext::CreateWindow(hwnd, client));
}

// The region type of what a DC can draw into now, and its bounds in logical units.
int ClipType(DeviceContext* dc, RECT* logicalBounds) {
    RenderTarget target;
    if (!dc->Resolve(&target))
        return ERROR;
    if (target.clip.empty()) {
        if (logicalBounds)
            *logicalBounds = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    if (logicalBounds) {
        // The target's bounds are in surface coordinates. Taking off the origin gives device
        // coordinates, which the mapping can turn into logical ones: a left edge of 130 with
        // origin 100 becomes device 30.
        RECT device = target.bounds;
        device.left -= target.origin.x;
        device.right -= target.origin.x;
        device.top -= target.origin.y;
        device.bottom -= target.origin.y;
        *logicalBounds = dc->ToLogicalRect(device);
    }
    // The clip is a list of rectangles, so a single one is a simple region and more make it
    // complex.
    return target.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Keeps logical units square in MM_ISOTROPIC by shrinking the larger viewport scale.
void AdjustIsotropic(DeviceContext* dc) {
    // The window extents are divisors below, so a zero one ends the adjustment here.
    auto& s = dc->state;
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy)
        return;
    // Each scale is device pixels per logical unit. Signs are dropped so that an axis running the
    // other way compares by size alone.
    const double sx = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    // The result keeps the old extent's sign, and with it the axis direction, and is at least 1 in
    // size, so rounding cannot make a viewport extent zero.
    auto scaled = [](int sign, int extent, double scale) {
        const int v = std::max(1, static_cast<int>(std::lround(std::abs(extent) * scale)));
        return sign < 0 ? -v : v;
    };
    // With a window of 100 by 100 and a viewport of 200 by 100 the scales are 2 and 1, so the
    // viewport width becomes 100 * 1 = 100. Equal scales change nothing.
    if (sx > sy)
        s.viewportExt.cx = scaled(s.viewportExt.cx, s.windowExt.cx, sy);
    else if (sy > sx)
        s.viewportExt.cy = scaled(s.viewportExt.cy, s.windowExt.cy, sx);
}

// Large enough to stand for "no limit", yet small enough that the full width from -kHuge to kHuge,
// 2^29, still fits an int.
constexpr int kHuge = 1 << 28;

} // namespace

HDC GetDC(HWND hwnd) {
    return WindowDc(hwnd, true);
}

HDC GetWindowDC(HWND hwnd) {
    return WindowDc(hwnd, false);
}

// Only window and screen DCs end here. One with a paintClip came from BeginPaint and is left for
// EndPaint; memory and page DCs are refused as well.
int ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || dc->type != DeviceContext::Type::Window || dc->paintClip)
        return 0;
    DestroyDc(hdc, dc);
    return 1;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint)
        return nullptr;
    platform::DrawTarget target;
    if (!platform::GetWindowDrawTarget(hwnd, true, &target))
        return nullptr;
    bool erase = false;
    // The update region is asked for only once the window is known to have a target, so the
    // failures above leave it pending.
    Region update = platform::TakeUpdateRegion(hwnd, &erase);
    auto dc = DeviceContext::CreateWindow(hwnd, true);
    // Besides limiting the drawing, paintClip marks the DC as a paint DC: ReleaseDC refuses it and
    // EndPaint looks for it.
    dc->paintClip = update;
    HDC hdc = AddDc(std::move(dc));
    if (!hdc)
        return nullptr;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = hdc;
    paint->rcPaint = update.IsEmpty() ? RECT{0, 0, 0, 0} : update.Bounds();
    paint->fErase = FALSE;
    if (erase) {
        // The window procedure runs inside this call and can already draw through the new DC. A
        // nonzero answer means it erased the background; zero leaves fErase TRUE, so the caller
        // must do it.
        const LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        paint->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

// Only a DC made by BeginPaint is destroyed. For other or unknown handles the call does nothing
// and still returns TRUE; only a null paint fails.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    DeviceContext* dc = FindDc(paint->hdc);
    if (dc && dc->type == DeviceContext::Type::Window && dc->paintClip)
        DestroyDc(paint->hdc, dc);
    return TRUE;
}

// The given DC is only checked for being valid; nothing of it passes to the new memory DC. Null is
// accepted.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDc(hdc))
        return nullptr;
    return AddDc(DeviceContext::CreateMemory());
}

// The driver name, compared without regard to case, picks the device: "DISPLAY" gives a screen DC
// and "PNG" a page DC set up from mode. Other names give null.
HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR port, const DEVMODEA* mode) {
    if (!driver)
        return nullptr;
    if (strcasecmp(driver, "DISPLAY") == 0)
        return WindowDc(nullptr, true);
    if (strcasecmp(driver, "PNG") != 0)
        return nullptr;
    std::unique_ptr<platform::gdi::PageDevice> page = platform::gdi::PageDevice::Make(mode);
    if (!page)
        return nullptr;
    page->port = port ? port : "";
    return AddDc(DeviceContext::CreatePage(std::move(page)));
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    DestroyDc(hdc, dc);
    return TRUE;
}

HWND WindowFromDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc && dc->type == DeviceContext::Type::Window ? dc->hwnd : nullptr;
}

// The result is the new depth of the stack, so the first save returns 1, and RestoreDC accepts
// that number. 0 means failure.
int SaveDC(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    // The state now exists twice, so its selected objects are held a second time; each copy is
    // released on its own later.
    DeviceContext::HoldState(dc->state, hdc);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || saved == 0)
        return FALSE;
    const int count = static_cast<int>(dc->saved.size());
    // A positive number is a level from SaveDC, a negative one counts back from the newest. With
    // three saved states -1 gives 3 and -3 gives 1, while -4 gives 0 and is refused.
    const int level = saved < 0 ? count + 1 + saved : saved;
    if (level < 1 || level > count)
        return FALSE;
    // States saved after the wanted one are dropped for good: restoring level 1 of 3 discards
    // levels 3 and 2.
    while (static_cast<int>(dc->saved.size()) > level) {
        DeviceContext::ReleaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    // The saved copy's selections pass to the current state.
    DeviceContext::ReleaseState(dc->state);
    // The old state has to be released before this line overwrites it. HoldState is not called,
    // because the hold SaveDC took moves along with the copy.
    dc->state = std::move(dc->saved.back());
    dc->saved.pop_back();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return 0;
    if (dc->page)
        return dc->page->Caps(index);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The screen's size in millimetres follows from the logical density, as on the platform
    // this layer is shaped after.
    const int dpi = platform::LogicalDpi();
    switch (index) {
    case DRIVERVERSION:
        return 0x400;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // An inch is 25.4 mm, written as 254 / 10 to stay in integers: 1920 pixels at 96 dpi give
        // 487680 / 960 = 508 mm.
        return cx * 254 / (10 * dpi);
    case VERTSIZE:
        return cy * 254 / (10 * dpi);
    case HORZRES:
        return cx;
    case VERTRES:
        return cy;
    case BITSPIXEL:
        return dc->IsMono() ? 1 : 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        // -1 is the Windows answer for a device with too many colours to count; a mono DC has two.
        return dc->IsMono() ? 2 : -1;
    case NUMFONTS:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the two aspects above: the square root of 36² + 36² is about 50.9.
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

int GetMapMode(HDC hdc) {
    DeviceContext* dc = FindDc(hdc);
    return dc ? dc->state.mapMode : 0;
}

int SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDc(hdc);
    // The mapping modes are consecutive numbers, so a range check covers them. 0 is not a mode and
    // can serve as the failure result.
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = dc->state.mapMode;
    dc->SetMapMode(mode);
    return previous;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.windowOrg;
    // Origins are taken in every mapping mode, unlike extents, which the fixed modes ignore.
    dc->state.windowOrg = POINT{x, y};
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->state.windowOrg;
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewportOrg;
    dc->state.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !origin)
        return FALSE;
    *origin = dc->state.viewportOrg;
    return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // The old extent is handed out before the checks below, so previous is filled even when the
    // new one is ignored or refused.
    if (previous)
        *previous = dc->state.windowExt;
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC)
        return TRUE; // ignored in the fixed modes
    if (x == 0 || y == 0)
        return FALSE;
    dc->state.windowExt = SIZE{x, y};
    // In MM_ISOTROPIC this changes the viewport extent, never the window extent just set. It
    // starts from the current viewport, which an earlier call may already have shrunk, so the
    // window extent should be set first.
    AdjustIsotropic(dc);
    return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE extent) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !extent)
        return FALSE;
    *extent = dc->state.windowExt;
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.viewportExt;
    // The fixed modes keep their own extents; the request is ignored and still counts as success.
    if (dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC)
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    dc->state.viewportExt = SIZE{x, y};
    // The extent read back later can be smaller than the one asked for: in MM_ISOTROPIC with a 100
    // by 100 window, 300 by 200 becomes 200 by 200.
    AdjustIsotropic(dc);
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE extent) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !extent)
        return FALSE;
    *extent = dc->state.viewportExt;
    return TRUE;
}

// The points are converted in place. A count of 0 succeeds even with null points; a negative count
// fails.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToLogical(points[i].x, points[i].y);
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    // The results are relative to the DC's own origin; the target's place within its surface is
    // not added, as it is when drawing.
    for (int i = 0; i < count; ++i)
        points[i] = dc->ToDevice(points[i].x, points[i].y);
    return TRUE;
}

int GetClipBox(HDC hdc, LPRECT rect) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !rect)
        return ERROR;
    return ClipType(dc, rect);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget target;
    if (!dc || !rect || !dc->Resolve(&target))
        return FALSE;
    // The clip rectangles are in surface coordinates, so the rectangle is mapped to device units
    // and then moved by the target's origin before they are compared.
    RECT r = dc->ToDeviceRect(*rect);
    r.left += target.origin.x;
    r.right += target.origin.x;
    r.top += target.origin.y;
    r.bottom += target.origin.y;
    // One overlap with one clip rectangle is enough: TRUE means that some part is visible, not the
    // whole rectangle.
    for (const RECT& c : target.clip)
        if (!platform::RectIsEmpty(platform::IntersectRects(r, c)))
            return TRUE;
    return FALSE;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDc(hdc);
    RenderTarget target;
    if (!dc || !dc->Resolve(&target))
        return FALSE;
    const POINT p = dc->ToDevice(x, y);
    return target.Visible(p.x + target.origin.x, p.y + target.origin.y) ? TRUE : FALSE;
}

// The region is taken as device coordinates, without the conversion IntersectClipRect applies. A
// null region removes the clip, and an unknown handle leaves the present one in place.
int SelectClipRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!region) {
        dc->state.clip.reset();
    } else {
        auto* object = platform::gdi::FindRegion(region);
        if (!object)
            return ERROR;
        dc->state.clip = object->region;
    }
    return ClipType(dc, nullptr);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    // The rectangle is converted once, with the mapping of this moment, so a later change of mode
    // or origin does not move the clip.
    const RECT r = dc->ToDeviceRect(RECT{left, top, right, bottom});
    // No clip means no limit, so the intersection is the rectangle itself.
    if (!dc->state.clip)
        dc->state.clip = Region(r);
    else
        dc->state.clip->Intersect(r);
    return ClipType(dc, nullptr);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    const RECT r = dc->ToDeviceRect(RECT{left, top, right, bottom});
    // A rectangle can be cut only out of an existing region, so an unlimited clip first becomes
    // one huge rectangle.
    if (!dc->state.clip)
        dc->state.clip = Region(RECT{-kHuge, -kHuge, kHuge, kHuge});
    dc->state.clip->Subtract(r);
    // The type returned describes the whole drawable area, not just the selected clip, so
    // excluding a window's entire area gives NULLREGION although the clip region is not empty.
    return ClipType(dc, nullptr);
}
