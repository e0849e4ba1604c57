// Where the user's idle time comes from, and what the compositor's word "the user is back"
// does while the saver runs.
//
// Outside a Wayland session (and on the simulated desktop) the backend's own idle source
// answers, as ever. In a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland) on
// a real display, the session's idle source does (SessionIdleSource.h); when the session offers
// none, the idle time is unknown: UserIdleSeconds answers 0, so no idle time-out ever fires,
// and IdleTimeProblem says why. The platform never falls back to Xwayland's partial view.
//
// While the registered desktop saver runs (SetSaverActive), the session source's activity
// reaches it as DesktopSaverRequest::UserActivity, the way a key release ends the saver where
// the display delivers keys: input given to another program's window now ends it too. Input
// that this program received itself at the same moment (a pointer move over the saver window)
// is left to the window that got it, with its own rules.
#pragma once

#include <memory>

#include "platform/core/SessionIdleSource.h"

namespace platform {

// Whether the environment says this is a Wayland session.
bool IsWaylandSession();

// The session's idle source, opened on first use; null outside a Wayland session, on the
// simulated desktop, and where the session offers none (or it was lost).
SessionIdleSource* SessionIdle();

// How a real display's session source is opened (installed by the backend factory); null
// while none can be.
using SessionIdleOpener = std::unique_ptr<SessionIdleSource> (*)();
void SetSessionIdleOpener(SessionIdleOpener opener);

// Replaces the session's idle state (tests): `waylandSession` says whether the session counts
// as a Wayland one, `source` answers in it (may be null: none offered).
void SetSessionIdle(bool waylandSession, std::unique_ptr<SessionIdleSource> source);

// Forgets the session's idle state (a new backend): the next SessionIdle picks again.
void ResetSessionIdle();

// Starts (true) or stops passing the session source's activity to the registered desktop
// saver as UserActivity (DesktopSaver calls it as the saver starts and ends).
void WatchSessionActivity(bool watch);

// How long after the compositor's word the program looks whether it received the same input
// itself, and how far back such input counts.
constexpr unsigned kActivityConfirmMs = 150;
constexpr unsigned kActivityOwnInputMs = 250;

} // namespace platform
