// Drawing of the window system's default processing that belongs to the control library: the
// non-client frame (caption, borders, menu bar), the plain static control, control colours and
// menu keys. The control library installs these; until then the frame is not drawn. (Default
// painting and background erasing use the GDI directly.)
#pragma once

#include "platform/core/WinTypes.h"

namespace platform {

struct PaintServices {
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
};

PaintServices& Paint();

} // namespace platform
