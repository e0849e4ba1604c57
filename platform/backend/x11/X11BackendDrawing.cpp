// Drawing and images: the surfaces the core draws our windows into, the damage pushed to the
// server at each sync, and images read back from the screen (the screen surface, and what a
// window that paints no background shows until it draws).
#include "platform/backend/x11/X11Backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

#include "platform/core/WindowSystem.h"

namespace x11 {

namespace {

using platform::WindowRecord;
using platform::WindowSystem;

// Copies an image of the server (of the default visual) into 0x00RRGGBB pixels.
void CopyImage(XImage* image, uint32_t* to, int stride) {
    bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                  image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                  image->blue_mask == 0xFF;
    for (int y = 0; y < image->height; ++y) {
        uint32_t* row = to + static_cast<ptrdiff_t>(y) * stride;
        if (direct) {
            const auto* from =
                reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x)
                row[x] = from[x] & 0xFFFFFF;
        } else {
            for (int x = 0; x < image->width; ++x)
                row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
}

} // namespace

// ---- Surfaces ---------------------------------------------------------------------------------

platform::Surface* X11Backend::ScreenSurface() {
    // What the screen shows now, taken when asked.
    int w = m_screenSize.cx, h = m_screenSize.cy;
    m_screenCapture.Resize(w, h);
    XImage* image = XGetImage(m_display, m_root, 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image) {
        platform::Surface& s = m_screenCapture.Get();
        CopyImage(image, s.pixels, s.stride);
        XDestroyImage(image);
    }
    return &m_screenCapture.Get();
}

bool X11Backend::TopLevelSurface(HWND topLevel, platform::Surface** surface, POINT* origin) {
    TopLevel* tl = Find(topLevel);
    WindowRecord* w = WindowSystem::Get().Find(topLevel);
    if (!tl || !w)
        return false;
    if (!(w->style & WS_MINIMIZE))
        tl->pixels->Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    *surface = &tl->pixels->Surface();
    *origin = POINT{0, 0};
    return true;
}

bool X11Backend::TopLevelObscured(HWND hwnd) {
    TopLevel* tl = Find(hwnd);
    return tl && tl->obscured;
}

void X11Backend::Flush(HWND topLevel, const RECT& rect) {
    TopLevel* tl = Find(topLevel);
    if (!tl || platform::RectIsEmpty(rect))
        return;
    for (const RECT& d : tl->damage)
        if (rect.left >= d.left && rect.top >= d.top && rect.right <= d.right &&
            rect.bottom <= d.bottom)
            return;
    tl->damage.push_back(rect);
    // Many small pieces (text, say) are cheaper pushed as their bounds.
    if (tl->damage.size() > 32) {
        RECT b = tl->damage.front();
        for (const RECT& d : tl->damage) {
            b.left = std::min(b.left, d.left);
            b.top = std::min(b.top, d.top);
            b.right = std::max(b.right, d.right);
            b.bottom = std::max(b.bottom, d.bottom);
        }
        tl->damage.assign(1, b);
    }
}

void X11Backend::PushDamage(TopLevel& tl) {
    if (tl.damage.empty())
        return;
    if (tl.viewable)
        tl.pixels->Push(tl.damage);
    tl.damage.clear();
}

void X11Backend::CaptureScreenInto(TopLevel& tl) {
    // A window that paints no background shows what was under it.
    RECT r = tl.requested;
    platform::Surface& s = tl.pixels->Surface();
    int left = std::max<int>(0, r.left), top = std::max<int>(0, r.top);
    int right = std::min<int>(m_screenSize.cx, r.left + s.width);
    int bottom = std::min<int>(m_screenSize.cy, r.top + s.height);
    if (right <= left || bottom <= top)
        return;
    // A window all on the screen (a full-screen saver's is 8 MB) is filled by the server in
    // place when it shares memory with us.
    if (left == r.left && top == r.top && right - left == s.width && bottom - top == s.height &&
        tl.pixels->CaptureFrom(m_root, left, top))
        return;
    XImage* image = XGetImage(m_display, m_root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return;
    CopyImage(image, s.Row(top - r.top) + (left - r.left), s.stride);
    XDestroyImage(image);
}

} // namespace x11
