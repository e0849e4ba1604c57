// Where a backend delivers the user's input. The core turns each event into the messages the
// window system sends (routing to the window under the pointer, the capture or the focus,
// WM_SETCURSOR, double clicks, key state) and counts it as user activity.
#pragma once

#include "platform/core/WinTypes.h"

namespace platform::input {

void PointerMoved(int screenX, int screenY);
void ButtonChanged(int button, bool down); // 0 left, 1 right, 2 middle
void KeyChanged(UINT virtKey, bool down, bool repeat = false);
void CharTyped(BYTE ch);
// A grabbed system-wide key combination was pressed.
void HotKeyPressed(UINT modifiers, UINT virtKey);
// The window manager asked a top-level window to close.
void CloseRequested(HWND topLevel);
// Part of a top-level window needs repainting (in window coordinates).
void Exposed(HWND topLevel, const RECT& rect);
// The window manager moved or resized a top-level window (screen coordinates).
void Configured(HWND topLevel, const RECT& windowRect);
// The window manager minimised or restored a top-level window.
void IconicChanged(HWND topLevel, bool iconic);
// The window manager gave a top-level window the input focus (or took it away).
void FocusChanged(HWND topLevel, bool focused);
// The display is gone: end the message loop cleanly.
void DisplayLost();

} // namespace platform::input
