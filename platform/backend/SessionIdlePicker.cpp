#include "platform/backend/SessionIdlePicker.h"

namespace wayland {
// Defined by platform/backend/wayland when it is linked in.
std::unique_ptr<platform::SessionIdleSource> OpenWaylandIdleSource() __attribute__((weak));
} // namespace wayland

namespace session {
// Defined by platform/session when it is linked in.
std::unique_ptr<platform::SessionIdleSource> OpenMutterIdleMonitor() __attribute__((weak));
} // namespace session

namespace platform {

std::unique_ptr<SessionIdleSource> OpenSessionIdleSource() {
    if (wayland::OpenWaylandIdleSource)
        if (auto source = wayland::OpenWaylandIdleSource())
            return source;
    if (session::OpenMutterIdleMonitor)
        if (auto source = session::OpenMutterIdleMonitor())
            return source;
    return nullptr;
}

} // namespace platform
