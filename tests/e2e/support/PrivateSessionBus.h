// A private session bus for one test: its own dbus-daemon on an address of its own, so tests
// running side by side never meet and never touch the session bus of the machine running them.
// Ended by process id when the object goes.
#pragma once

#include <string>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus() { Stop(); }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Starts the daemon and waits (at most 10 s) for its address. False on failure, with the
    // reason in Error().
    bool Start();
    void Stop();

    // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
    const std::string& Address() const { return m_address; }
    const std::string& Error() const { return m_error; }

private:
    ChildProcess m_process;
    std::string m_address;
    std::string m_error;
};

} // namespace e2e
