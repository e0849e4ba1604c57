// The X server's own screen saver, watched on behalf of the desktop's screen saver program.
//
// Other programs use the server's screen saver to talk to whatever saver the desktop runs:
// `xset s activate` (and a plain-X `xdg-screensaver activate`) forces it on, which asks for our
// saver at once; a video player or browser suspends it (XScreenSaverSuspend) while it plays,
// and a plain-X `xdg-screensaver suspend` turns its time-out off (`xset s off`) until it
// resumes; both hold our idle time-out off. `xset s reset` restarts the server's idle counter,
// which is our idle source already.
//
// The server tells nobody about a suspension, so it is found by asking the X-Resource
// extension whether any client holds one; the time-out is read when asked. Forced activations
// arrive as ScreenSaverNotify events. Nothing here polls: the facts are read when the program
// asks for them.
//
// While it watches, the server's own saver and power saving are held back behind the
// program's time-out (X11ServerSaverHold); a player's `xset s off` still shows, as the hold
// raises the server's time-out and never sets it to 0.
#pragma once

#include "platform/backend/x11/X11Connection.h"
#include "platform/backend/x11/X11ServerSaverHold.h"

union _XEvent;

namespace x11 {

class X11SaverWatch {
public:
    // `owner` is a window of this client that marks the hold on the server's settings.
    X11SaverWatch(_XDisplay* display, XId root, XId owner);

    // Starts or stops listening for the server's screen-saver events (and notes its time-out);
    // holds the server's saver back while watching, and gives it back when stopped.
    void Watch(bool watch);
    // The program's idle time-out in seconds (0: none): the server's saver and power saving do
    // not begin before it while watched.
    void HoldBehind(int seconds);
    // Takes a screen-saver event: a forced activation is posted as an activation request.
    // False for any other event.
    bool HandleEvent(_XEvent& event);
    // Whether another client holds the server's screen saver off now: a suspension, or its
    // time-out turned to 0 after it was seen set while watched.
    bool Suspended();
    // Restarts the server's idle counter as input would (ending its own screen saver too).
    void ResetIdle();

private:
    int ServerTimeout();
    bool SuspendedByAClient();

    _XDisplay* m_display;
    XId m_root;
    bool m_hasSaverExtension = false;
    int m_saverEventBase = 0;
    bool m_hasResourceExtension = false;
    XId m_suspensionType = 0;
    bool m_watching = false;
    bool m_timeoutSeenSet = false;
    int m_holdSeconds = 0;
    X11ServerSaverHold m_hold;
};

} // namespace x11
