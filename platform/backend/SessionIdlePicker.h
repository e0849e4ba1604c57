// Picks the idle source of a Wayland session for a real display: the compositor's protocols
// first (platform/backend/wayland), else GNOME Shell's idle monitor on the session bus
// (platform/session). Either library may be missing from a program; then it is not tried.
#pragma once

#include <memory>

#include "platform/core/SessionIdleSource.h"

namespace platform {

// The first source that answers; null when none does.
std::unique_ptr<SessionIdleSource> OpenSessionIdleSource();

} // namespace platform
