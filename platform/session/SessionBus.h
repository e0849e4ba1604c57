// Connecting to the session bus and waiting on it: what every client of the bus in this folder
// does the same way.
#pragma once

#include <cstdint>
#include <optional>

struct sd_bus;

namespace session {

// Opens a connection to the bus at `address` (a D-Bus address), or to the user's session bus
// when null. Null when there is no bus there.
sd_bus* OpenSessionBus(const char* address);

// When the connection must be dispatched even without activity on its descriptor (a call's
// time-out), in CLOCK_MONOTONIC milliseconds; nullopt for never.
std::optional<uint64_t> BusDeadlineMs(sd_bus* bus);
// The connection's descriptor and the poll events it waits for; -1 and 0 without a connection.
int BusFd(sd_bus* bus);
short BusEvents(sd_bus* bus);
// Handles everything the connection has received; false when it broke (the bus went away).
bool ProcessBus(sd_bus* bus);

} // namespace session
