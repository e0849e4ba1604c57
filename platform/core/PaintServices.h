// Drawing of the window system's default processing that belongs to the layers above the core.
// The drawing layer installs default painting, background erasing and its object count (when the
// program starts) and icon pictures; the control library installs the non-client frame (caption,
// borders, menu bar), the plain static control, control colours and menu keys (until then the frame
// is not drawn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

// One picture of an icon: rows top down, pixels 0xAARRGGBB (alpha not premultiplied).
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

struct PaintServices {
    // WM_PAINT default: begin and end a paint, which validates the update region and erases it
    // when asked to; false when no paint could begin.
    bool (*paintDefault)(HWND hwnd) = nullptr;
    // WM_ERASEBKGND default: fill a rectangle of a device context with a brush.
    void (*fillRect)(HDC dc, const RECT& rect, HBRUSH brush) = nullptr;
    // WM_NCPAINT default: draw the frame, caption and menu bar.
    void (*paintNonClient)(HWND hwnd) = nullptr;
    // WM_CTLCOLOR... default: the brush and colours for a control.
    LRESULT (*controlColor)(HDC dc, UINT msg) = nullptr;
    // WM_NCHITTEST default for top-level frames drawn by us (menu bar, caption buttons).
    LRESULT (*hitTestNonClient)(HWND hwnd, POINT screen) = nullptr;
    // A click in the non-client area (menus, caption buttons, system menu).
    bool (*nonClientButtonDown)(HWND hwnd, int hit, POINT screen) = nullptr;
    // WM_PAINT of the plain "static" control: its text, frame or image.
    void (*paintStatic)(HWND hwnd) = nullptr;
    // Keyboard access to the menu bar (F10, Alt, Alt+letter); returns whether handled.
    bool (*menuKey)(HWND hwnd, UINT vk, UINT charCode) = nullptr;
    // The GDI objects and device contexts alive, stock and shared objects excluded (leak tests).
    size_t (*liveObjectCount)() = nullptr;
    // Every picture an icon holds (one per size), for the display's window icons. The drawing
    // layer installs it when it makes its first icon.
    std::vector<IconPicture> (*iconPictures)(HICON icon) = nullptr;
};

PaintServices& Paint();

// The pictures a top-level window's icon has for the display, smallest first, one per size: its
// small icon (WM_SETICON ICON_SMALL, else the class's hIconSm) at its sizes and its big icon
// (WM_SETICON ICON_BIG, else the class's hIcon) at the others. Empty without an icon or before
// the control library is installed.
std::vector<IconPicture> WindowIconPictures(HWND hwnd);

} // namespace platform
