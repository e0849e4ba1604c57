// What the window system tells the GDI layer about where a window's pixels go.
//
// On the headless backend every top-level window draws into the one screen surface (so what a
// window covered is still there when another window appears, as on a real screen without a
// compositor); on X11 each top-level window has its own surface. Either way a window DC draws
// into `surface` at `origin`, clipped to `visible`: the part of the window (or its client area)
// that is not covered by its children, by siblings above it, or by other top-level windows above
// it, and that lies within its parents.
#pragma once

#include "platform/core/Region.h"
#include "platform/core/Surface.h"
#include "platform/core/WinTypes.h"

namespace platform {

struct DrawTarget {
    Surface* surface = nullptr;
    POINT origin{0, 0}; // surface coordinates of the area's (0, 0)
    Region visible;     // in surface coordinates
    HWND topLevel = nullptr;
};

// The draw target of a window's client area (client = true) or whole window rectangle. A null
// window gives the screen. Returns false for a window that is not a window.
bool GetWindowDrawTarget(HWND hwnd, bool client, DrawTarget* target);

// Tells the backend that pixels of `target` changed inside `rect` (surface coordinates), so the
// X11 backend pushes them to the server. The headless backend needs nothing.
void NotifyDrawn(const DrawTarget& target, const RECT& rect);

// Takes the update region of a window for BeginPaint: returns it in client coordinates (empty
// if nothing was invalid), empties it, and reports whether the background was to be erased.
Region TakeUpdateRegion(HWND hwnd, bool* erase);

// The whole screen as one surface (headless: the framebuffer; X11: a capture of the root window
// taken when asked). Used for the screen DC and screenshots.
Surface* ScreenSurface();

} // namespace platform
