// Makes the drawing layer part of the window system's default processing.
#pragma once

namespace platform::gdi {

// Installs the default painting and background erasing of windows (platform/core/PaintServices.h):
// a paint begun and ended, and the class background brush filled; and the count of live objects.
// Runs by itself when the program starts (every program that links the drawing layer asks the
// linker for it); safe to call again.
void InstallPaintServices();

} // namespace platform::gdi
