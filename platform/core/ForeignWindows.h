// Records that stand for top-level windows of other programs (on X11: other clients' windows),
// so that FindWindowA, IsWindow, IsIconic, IsWindowVisible, GetWindowTextA, GetClassNameA and
// GetForegroundWindow see them like windows of this process. A proxy has the other window's
// native id and process id; messages, activation and restoring sent to it go to the backend
// (SendForeign, ActivateForeign, RestoreForeign). Proxies are not in this process's z-order:
// nothing here paints them or routes input to them.
//
// Internal to the platform layer: the core asks for proxies, the backend keeps them current.
#pragma once

#include "platform/core/BackendDriver.h"
#include "platform/core/WinTypes.h"

namespace platform {

// The proxy of a window of another program, made or brought up to date from `info`.
HWND ForeignProxy(const ForeignWindowInfo& info);

// Searches the backend's windows of other programs (front first) for one whose class (compared
// case-blind) and title match; a null argument matches anything. Returns its proxy or null.
// With `after`, the first match that comes after that window's proxy.
HWND FindForeignWindow(LPCSTR className, LPCSTR title, HWND after = nullptr);

// The proxy of the foreground window when it belongs to another program, else null.
HWND ForeignForegroundWindow();

// For the backend: whether a proxy stands for `nativeId`, and keeping it current.
bool HasForeignProxy(uint64_t nativeId);
void ForeignWindowChanged(const ForeignWindowInfo& info);
void ForeignWindowGone(uint64_t nativeId);

} // namespace platform
