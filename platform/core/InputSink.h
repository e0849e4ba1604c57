// Where a backend delivers the user's input. The core turns each event into the messages the
// window system sends (routing to the window under the pointer, the capture or the focus,
// WM_SETCURSOR, double clicks, key state) and counts it as user activity.
#pragma once

#include <vector>

#include "platform/core/WinTypes.h"

namespace platform::input {

void PointerMoved(int screenX, int screenY);
void ButtonChanged(int button, bool down); // 0 left, 1 right, 2 middle
void KeyChanged(UINT virtKey, bool down, bool repeat = false);
void CharTyped(BYTE ch);
// The keyboard's real state, read when our window gets the focus back: the keys in the list
// are down, every other key is up. A key released while another client held the keyboard (a
// window manager's Alt+Tab, say) sent us no release; this ends it. Not user activity.
void KeysHeld(const std::vector<UINT>& virtKeys);
// A grabbed system-wide key combination was pressed.
void HotKeyPressed(UINT modifiers, UINT virtKey);
// The window manager asked a top-level window to close (its close button). A disabled window
// (the owner of a modal dialog) ignores it, as it ignores all of the user's input.
void CloseRequested(HWND topLevel);
// Part of a top-level window needs repainting (in window coordinates).
void Exposed(HWND topLevel, const RECT& rect);
// The window manager moved or resized a top-level window (screen coordinates).
void Configured(HWND topLevel, const RECT& windowRect);
// The window manager minimised or restored a top-level window.
void IconicChanged(HWND topLevel, bool iconic);
// The window manager gave a top-level window the input focus (or took it away).
void FocusChanged(HWND topLevel, bool focused);
// The screen's size or its monitors changed (see platform/core/Monitors.h): every top-level
// window is posted WM_DISPLAYCHANGE.
void DisplayChanged();
// The display is gone: end the message loop cleanly.
void DisplayLost();

} // namespace platform::input
