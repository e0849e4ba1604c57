// IsClientVisible: whether any part of a window's client area can be seen on the screen.
//
// Effects and display controls skip all drawing when it is false, so a covered, hidden or
// minimised window costs nothing.
#pragma once

#include "platform/core/WinTypes.h"

// False when `hwnd` is not a window or its device context cannot be had; otherwise whether
// some part of its client rectangle is visible on that context.
bool IsClientVisible(HWND hwnd);
