// The desktop's screen-saver conventions, as the screen saver program sees them.
//
// On a Linux desktop other programs talk to "the screen saver": a video player holds it off
// while a film plays, a desktop tool asks for it at once, a remote-control program reports
// activity on the user's behalf, and panels ask whether it runs. The platform speaks the
// desktop's protocols for this (the org.freedesktop.ScreenSaver service on the session bus,
// the X server's own screen saver: XScreenSaverSuspend, `xset s activate`, `xset s off` as
// xdg-screensaver uses it) and hands the program two facts: whether the idle time-out is held
// off, and requests, posted to the one window that registered as the desktop's saver.
//
// How the saver program uses it (its idle watch):
//   - It calls RegisterDesktopSaver(window) once its watching window exists. The platform then
//     offers the session-bus service (when the name is free; without a session bus nothing
//     happens and nothing is printed) and watches the X server's screen saver.
//   - When an idle check finds the time-out reached, it asks IsIdleTimeoutInhibited() before
//     starting the saver. While TRUE, the idle time-out does not start the saver, exactly as
//     the inactive corner holds it off; the hot key and the active corner still start it, and a
//     running saver is not ended by it. The platform does not restart the idle count when the hold
//     ends; the program restarts its own count then, so that the saver starts a whole time-out
//     after the release rather than the moment a long film ends.
//   - It handles DesktopSaverMessage() with wParam a DesktopSaverRequest:
//       Activate      start the saver at once, as the hot key does (held-off or not);
//       Deactivate    end a running saver as a dismissal does (nothing when none runs);
//       UserActivity  another program reported activity, or (in a Wayland session) the
//                     compositor reported input that went to another program's window: the
//                     idle count has already been restarted; a running saver ends as it would
//                     on real input, that is, only once its grace period after activation has
//                     passed.
//   - It calls SetSaverActive(TRUE) when the full-screen saver has started and
//     SetSaverActive(FALSE) when it has ended, so other programs can ask whether it runs
//     and for how long, and are told when that changes.
//   - It calls SetIdleTimeoutSeconds(seconds) with its time-out whenever it reads it. While a
//     window is registered, the display's own screen saver and power saving then wait for it:
//     on X11 the server's time-out and DPMS time-outs that would come first are moved to count
//     from the program's time-out, and the user's values are given back when the window
//     unregisters or, after a crash, when the next program on the display starts.
//   - It calls UnregisterDesktopSaver(window) before destroying its window (destroying the
//     window unregisters it too).
#pragma once

#include "platform/core/WinTypes.h"

namespace platform {

// What a request asks of the saver (the wParam of DesktopSaverMessage()).
enum class DesktopSaverRequest : WPARAM {
    Activate = 1,
    Deactivate = 2,
    UserActivity = 3,
};

// The registered message ("VelkDesktopSaverRequest") posted to the registered window:
// wParam a DesktopSaverRequest, lParam 0.
UINT DesktopSaverMessage();

// Makes `hwnd` (a window of this process) the desktop's screen saver: requests go to it from
// now on, replacing an earlier window. FALSE when `hwnd` is not a window of this process.
BOOL RegisterDesktopSaver(HWND hwnd);
// Stops being the desktop's screen saver: the session-bus service goes (with every hold other
// programs had through it) and the display is no longer watched. Nothing when `hwnd` is not the
// registered window.
void UnregisterDesktopSaver(HWND hwnd);
// The registered window, or null.
HWND DesktopSaverWindow();

// Whether another program holds the idle time-out off now: through the session-bus service
// (Inhibit until UnInhibit or until that program leaves the bus), or through the display's own
// screen saver (a client that suspended it, until it resumes it or disconnects; its time-out
// set to 0 while watched, as `xset s off` and a plain-X xdg-screensaver suspend do, until it is
// set again). FALSE while no window is registered. On X11 this asks the server one round trip
// per X client (about 3 ms with 30 clients): ask when the time-out is reached, not per frame.
BOOL IsIdleTimeoutInhibited();

// The program's idle time-out in seconds (0: it has none). The display's own screen saver and
// power saving do not begin before it while a window is registered; see above.
void SetIdleTimeoutSeconds(DWORD seconds);

// Restarts the display's idle count as real input would: the activity monitor reports 0 idle
// seconds afterwards (on X11 this resets the server's idle counter, which ends the server's own
// screen saver too).
void NoteUserActivity();

// The saver program reports that its full-screen saver started (TRUE) or ended (FALSE) now.
// Other programs are told of each change; reporting the state it already has does nothing.
void SetSaverActive(BOOL active);
BOOL IsSaverActive();
// Whole seconds the saver has been running; 0 when it does not run.
DWORD SaverActiveSeconds();

} // namespace platform
