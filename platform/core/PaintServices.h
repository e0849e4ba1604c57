// Drawing that the window system's default processing needs: painting a window's background
// with its class brush, a window's own default paint, and the non-client frame (caption, borders,
// menu bar). The window system itself draws nothing; the GDI and control layers install these
// services when they are linked in. Until then, default painting only validates.
#pragma once

#include "platform/core/WinTypes.h"

namespace platform {

struct PaintServices {
    // WM_PAINT default: begin and end a paint (which validates and erases as needed).
    void (*defaultPaint)(HWND hwnd) = nullptr;
    // WM_ERASEBKGND default: fill the update area with the class background. Returns whether
    // it erased.
    LRESULT (*eraseBackground)(HWND hwnd, HDC dc) = nullptr;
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
