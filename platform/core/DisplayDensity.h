// The display's density: how many pixels the desktop asks programs to give an inch (the logical
// DPI). Point sizes convert through it (GetDeviceCaps LOGPIXELSX/Y), and so, through the dialog
// font, do dialog units; the sizes the platform draws in pixels (scroll bars, check boxes,
// captions, icons) are designed at 96 and scaled by it.
//
// The backend reports the density (Xft.dpi on X, ORVANE_DPI on the simulated desktop); the
// other layers ask here, never the backend. It is read once when the display is opened: a
// program started after the desktop's setting changed uses the new value.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The density when the desktop says nothing, and the design density of every pixel size.
constexpr int kDefaultDpi = 96;
// The densities taken from a desktop setting: three quarters of the default to five times it.
constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 480;

// Reads a density as desktops write it ("96", "144.0", " 120.5 "): rounded to the nearest
// whole number. nullopt when the text is not a number (trailing text too) or the rounded value
// lies outside kMinDpi..kMaxDpi; such a setting is ignored and the default holds.
std::optional<int> ParseDpiSetting(std::string_view text);

// The logical DPI of the current display, kMinDpi..kMaxDpi; kDefaultDpi unless the desktop
// says otherwise.
int LogicalDpi();

// A size designed in pixels at 96 dpi, at the current density, rounded to the nearest pixel
// (halves away from zero). Unchanged at 96.
int ScaleForDpi(int pixelsAt96);

// The character height in pixels of a font of `points` points at the current density (a point
// is 1/72 inch), rounded to the nearest pixel: 11 for 8 points at 96 dpi, 21 at 192.
int PointsToPixels(int points);

} // namespace platform
