// The density an X desktop asks its programs to draw at: the Xft.dpi resource, which GNOME,
// KDE and Xfce set for their scaling, and users in ~/.Xresources (loaded with xrdb).
#pragma once

struct _XDisplay;

namespace x11 {

// Xft.dpi of the resource database the root window's RESOURCE_MANAGER property held when the
// connection was opened, read with platform::ParseDpiSetting (rounded; an unusable value is
// ignored). 96 when there is none.
int ReadDesktopDpi(_XDisplay* display);

} // namespace x11
