// Window placement helpers of the in-house library: centring a window, and sizing a frame
// window around the dialog that fills its client area.
#pragma once

#include "platform/Win.h"

// Centres `window` over its parent's client area when `overParent` is true and the window has a
// visible parent (for a popup, its owner): left = pl + pw / 2 - ww / 2, top likewise, where
// (pl, pt, pw, ph) is the parent's client area on the screen and (ww, wh) the window's size.
// The result is then pushed inside the screen (a negative side becomes 0, a window that would
// pass the right or bottom edge ends at it). Otherwise the window is centred on the screen.
// With several monitors "the screen" is the monitor holding the parent or owner (the one under
// the pointer for a window without either), so a window is never centred across two monitors.
// The window is moved only when the resulting left and top are both 0 or more, so a window
// larger than the screen stays where it is. It is never resized, activated or restacked. The
// position is reckoned on the screen; a child window is moved to the same place in its
// parent's coordinates.
void CentreWindow(HWND window, bool overParent);

// Makes `frame` exactly as large as needed to show `child` (a dialog in the frame's client
// area) without the child's border: the child moves to minus its own left and top non-client
// widths, and the frame's client area becomes the child's client size. The frame's non-client
// widths are measured again and the resize repeated once, because a menu bar may wrap to a
// different height at the new width. Neither window is activated or restacked.
void FitWindowToChild(HWND frame, HWND child);
