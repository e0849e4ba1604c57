// Writes a surface to a PNG file (8-bit RGB) with libpng.
#pragma once

#include "platform/core/Surface.h"

namespace platform::gdi {

class PngWriter {
public:
    // Writes `rect` of `surface` (clipped to it); false when nothing can be written.
    static bool Write(const Surface& surface, const RECT& rect, const char* path);
    static bool Write(const Surface& surface, const char* path) {
        return Write(surface, RECT{0, 0, surface.width, surface.height}, path);
    }
};

} // namespace platform::gdi
