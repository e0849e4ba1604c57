/*
 * Runs dbus-daemon as a child process and takes the bus address from the first output line that
 * starts with "unix:". A failed start leaves its reason in m_error, and a daemon that gives no
 * address in time is stopped at once.
 */
#include "tests/e2e/support/PrivateSessionBus.h"

#include <cstdlib>
#include <map>

#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

bool PrivateSessionBus::Start() {
    std::string daemon = FindOnPath("dbus-daemon");
    if (daemon.empty()) {
        m_error = "dbus-daemon is not installed (scripts/install-deps installs it)";
        return false;
    }
    std::map<std::string, std::string> env;
    if (const char* path = getenv("PATH"))
        env["PATH"] = path;
    // --nofork keeps the daemon the very process that m_process started, so stopping that child
    // ends the bus.
    if (!m_process.Start(
            daemon, {"--session", "--nofork", "--nopidfile", "--syslog-only", "--print-address=1"},
            env)) {
        m_error = "cannot start " + daemon;
        return false;
    }
    auto line = m_process.WaitForLine("unix:", 10000);
    if (!line) {
        m_error = "dbus-daemon gave no address: " + m_process.Output();
        m_process.Stop();
        return false;
    }
    m_address = *line;
    return true;
}

void PrivateSessionBus::Stop() {
    m_process.Stop(2000);
}

} // namespace e2e
