// The desktop's own clients of the screen saver, run to their end the way a player, a panel or
// a script runs them: gdbus, dbus-send, xset, xdg-screensaver; and dbus-monitor's report of
// ActiveChanged. Each runs with exactly the environment given (the test's display and private
// session bus). A client that is missing or fails adds a test failure.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

class DesktopClients {
public:
    static constexpr const char* kService = "org.freedesktop.ScreenSaver";
    static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";

    explicit DesktopClients(std::map<std::string, std::string> env) : m_env(std::move(env)) {}

    // Runs `program` (found on PATH) to its end; its standard output, or nullopt when it failed.
    // xdg-screensaver's output is not read: it leaves a watcher behind that keeps it open.
    std::optional<std::string> Run(const std::string& program,
                                   const std::vector<std::string>& args) const;
    // Calls a method of the screen-saver service with gdbus; its reply as gdbus prints it
    // ("(true,)\n").
    std::optional<std::string> Gdbus(const std::string& method,
                                     const std::vector<std::string>& args = {}) const;
    // Whether someone owns the service's name on the bus.
    bool NameOwned() const;

    // Starts dbus-monitor for the service's ActiveChanged into `monitor` and waits until it
    // watches. False when it does not.
    bool WatchActiveChanged(ChildProcess& monitor) const;
    // Waits (5 s at most) for a message dbus-monitor reports whose header line holds `what`.
    static bool WaitForSignal(ChildProcess& monitor, const std::string& what);
    // The value of the next ActiveChanged of the service's main object, as dbus-monitor
    // prints it (a header line, then the argument); nullopt when none came within 5 s.
    static std::optional<bool> NextActiveChanged(ChildProcess& monitor);

private:
    std::map<std::string, std::string> m_env;
};

} // namespace e2e
