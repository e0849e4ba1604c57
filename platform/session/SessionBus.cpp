/*
 * Opens a client connection to the session bus and turns sd-bus's time-out, descriptor and events
 * into values a poll loop can use, with ProcessBus draining what has arrived.
 */
#include "platform/session/SessionBus.h"

#include <systemd/sd-bus.h>

namespace session {

sd_bus* OpenSessionBus(const char* address) {
    sd_bus* bus = nullptr;
    int r;
    if (address) {
        r = sd_bus_new(&bus);
        if (r >= 0)
            r = sd_bus_set_address(bus, address);
        if (r >= 0)
            r = sd_bus_set_bus_client(bus, 1);
        if (r >= 0)
            r = sd_bus_start(bus);
    } else {
        r = sd_bus_open_user(&bus);
    }
    if (r < 0) {
        // The bus may be half set up here, or still null, which sd_bus_unref accepts.
        sd_bus_unref(bus);
        return nullptr;
    }
    return bus;
}

std::optional<uint64_t> BusDeadlineMs(sd_bus* bus) {
    uint64_t usec = 0;
    // UINT64_MAX means no deadline and must be caught before the rounding, which would overflow.
    if (!bus || sd_bus_get_timeout(bus, &usec) < 0 || usec == UINT64_MAX)
        return std::nullopt;
    // Rounded up, so the wait never ends just before the deadline and spins.
    return (usec + 999) / 1000;
}

int BusFd(sd_bus* bus) {
    return bus ? sd_bus_get_fd(bus) : -1;
}

short BusEvents(sd_bus* bus) {
    int events = bus ? sd_bus_get_events(bus) : 0;
    return static_cast<short>(events > 0 ? events : 0);
}

bool ProcessBus(sd_bus* bus) {
    int r = 0;
    while (bus && (r = sd_bus_process(bus, nullptr)) > 0) {
    }
    return r >= 0;
}

} // namespace session
