// The monitors the screen is shown on, for the platform's own use and the product's placement.
//
// The backend reports the monitors as the display has them (X11: the RandR 1.5 monitors, else
// the Xinerama screens, else the whole screen; headless: what a test or ORVANE_MONITORS sets).
// The core takes that list in one normal form, the layout: every monitor clipped to the screen,
// empty ones and ones lying wholly inside another (a mirrored, smaller display) dropped, the
// primary first; a display that reports none has one monitor, the whole screen. The Windows
// calls of WinUser.h (MonitorFromPoint, GetMonitorInfoA, EnumDisplayMonitors ...) read it.
//
// When the backend finds the layout changed it tells the core (platform::input::
// DisplayChanged); every top-level window of the program is then posted WM_DISPLAYCHANGE
// (wParam: bits per pixel, lParam: the screen's width and height), and monitor handles of the
// old layout stop naming monitors.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

// The layout now: never empty, the primary monitor first, screen coordinates.
std::vector<RECT> MonitorLayout();
// The bounding box of the layout (SM_XVIRTUALSCREEN ... SM_CYVIRTUALSCREEN).
RECT VirtualScreenRect();
// Whether the layout is one monitor showing the whole screen.
bool IsSingleWholeScreen();

// The layout made of what a display reports, on a screen of size `screen` (see above).
std::vector<RECT> NormalMonitorLayout(const std::vector<RECT>& reported, SIZE screen);

// Reads a monitor list written as X geometries, "WxH+X+Y" separated by commas ("800x600+0+0,
// 800x600+800+0"); the first is the primary. nullopt for anything else, for an empty list and
// for a monitor without area.
std::optional<std::vector<RECT>> ParseMonitorList(const std::string& text);

// The monitor on which to centre a window of `owner`: the one holding the owner's largest part,
// or, without an owner (or with one that is no window), the one under the pointer.
RECT MonitorRectForOwner(HWND owner);
// Where a window of size `size` lies centred over `over` (the window's top-left corner), kept
// inside `area` where it fits, at the area's top-left corner where it does not.
POINT CentredOver(const RECT& over, const RECT& area, SIZE size);
// The same, centred on the area itself.
inline POINT CentredOn(const RECT& area, SIZE size) {
    return CentredOver(area, area, size);
}

} // namespace platform
