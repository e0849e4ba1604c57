// The platform's side of the desktop's screen-saver conventions (see DesktopSaver.h for the
// program's side): what the services and backends that speak to other programs call, and the
// interface of the session-bus service the core starts for a registered saver.
//
// platform/session provides the service; the core finds it through a weak reference (like the
// X11 backend), so a program that does not link platform/session simply has none. The service
// exists only while a window is registered and the backend has a user session (the headless
// one has none unless a test gives it one, so tests never touch the session bus of the machine
// that runs them).
#pragma once

#include <memory>

#include "platform/core/DesktopSaver.h"

namespace platform {

class SaverService {
public:
    virtual ~SaverService() = default;
    // Whether a client of the service holds the idle time-out off now.
    virtual bool Inhibited() const = 0;
    // The saver started or ended (SetSaverActive changed the state).
    virtual void ActiveChanged(bool active) = 0;
};

// Posts `request` to the registered window; false when none is registered.
bool PostDesktopSaverRequest(DesktopSaverRequest request);

// Another program reported activity on the user's behalf: restarts the idle count and tells
// the registered window (DesktopSaverRequest::UserActivity).
void SimulateUserActivity();

// The window system calls this as a window goes: a registered saver window unregisters.
void DesktopSaverWindowDestroyed(HWND hwnd);

} // namespace platform

namespace session {
// Opens the session-bus service; null without a session bus. Defined by platform/session.
std::unique_ptr<platform::SaverService> CreateScreenSaverService() __attribute__((weak));
} // namespace session
