// A 32-bit pixel surface: each pixel is 0x00RRGGBB (blue in the low byte, the byte order of a
// 32-bit DIB and of a TrueColor X image on a little-endian machine), rows top-down, `stride`
// pixels apart. Backends own the surfaces of the screen and of top-level windows; the GDI layer
// owns bitmap surfaces.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

struct Surface {
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
    uint32_t* pixels = nullptr;

    uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A surface that owns its pixels.
class OwnedSurface {
public:
    OwnedSurface() = default;
    OwnedSurface(int width, int height, uint32_t fill = 0) { Resize(width, height, fill); }

    void Resize(int width, int height, uint32_t fill = 0) {
        m_pixels.assign(static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0),
                        fill);
        m_surface.width = width > 0 ? width : 0;
        m_surface.height = height > 0 ? height : 0;
        m_surface.stride = m_surface.width;
        m_surface.pixels = m_pixels.empty() ? nullptr : m_pixels.data();
    }
    Surface& Get() { return m_surface; }
    const Surface& Get() const { return m_surface; }

private:
    std::vector<uint32_t> m_pixels;
    Surface m_surface;
};

// COLORREF (0x00BBGGRR) <-> surface pixel (0x00RRGGBB).
inline uint32_t PixelFromColorRef(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorRefFromPixel(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

} // namespace platform
