// The window class VELKSCREENSAVERDLX: a copy of the system "static" class (not global,
// byte-aligned) whose windows each get a plain SaverEffect of their own: an animated effect
// that shows only its background colour, attached on the window's first message and deleted
// after the window is destroyed. The program registers it at start-up and removes it at exit;
// nothing in the program itself creates such windows.
#pragma once

constexpr const char* kSaverWindowClassName = "VELKSCREENSAVERDLX";

// Registers the class for the program. True when it is registered with this window procedure
// (also when it already was); false when the system "static" class cannot be found or the
// registration fails.
bool RegisterSaverWindowClass();
// Removes the class if this program registered it. True when there was nothing to remove.
bool UnregisterSaverWindowClass();
