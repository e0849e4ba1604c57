/*
 * Runs command-line clients as child processes and reads the answers from their printed text.
 * Gdbus and NameOwned go through Run, which waits for the exit and records a test failure on
 * trouble. The monitor functions instead share a ChildProcess the caller owns: WatchActiveChanged
 * must start it before NextActiveChanged can read from it, and they report trouble only by their
 * result.
 */
#include "tests/e2e/support/DesktopClients.h"

#include <gtest/gtest.h>

#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

std::optional<std::string> DesktopClients::Run(const std::string& program,
                                               const std::vector<std::string>& args) const {
    std::string path = FindOnPath(program);
    if (path.empty()) {
        ADD_FAILURE() << program << " is not installed (scripts/install-deps installs it)";
        return std::nullopt;
    }
    ChildProcess client;
    bool capture = program != "xdg-screensaver";
    if (!client.Start(path, args, m_env, capture)) {
        ADD_FAILURE() << "cannot start " << path;
        return std::nullopt;
    }
    auto status = client.WaitExit(15000);
    // A time-out gives nullopt, which differs from 0 too, so it counts as a failure; the
    // destructor of `client` then stops the program.
    if (status != std::optional<int>(0)) {
        ADD_FAILURE() << program << " failed: " << client.Output();
        return std::nullopt;
    }
    return capture ? client.Output() : std::string();
}

std::optional<std::string> DesktopClients::Gdbus(const std::string& method,
                                                 const std::vector<std::string>& args) const {
    // The method is given by its short name: "GetActive" becomes
    // "org.freedesktop.ScreenSaver.GetActive".
    std::vector<std::string> all{
        "call",          "--session", "--dest",   kService,
        "--object-path", kPath,       "--method", std::string(kService) + "." + method};
    all.insert(all.end(), args.begin(), args.end());
    return Run("gdbus", all);
}

bool DesktopClients::NameOwned() const {
    auto out = Run("gdbus", {"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                             "/org/freedesktop/DBus", "--method",
                             "org.freedesktop.DBus.NameHasOwner", kService});
    return out && out->find("true") != std::string::npos;
}

bool DesktopClients::WatchActiveChanged(ChildProcess& monitor) const {
    if (!monitor.Start(FindOnPath("dbus-monitor"),
                       {"--session", "type='signal',interface='" + std::string(kService) +
                                         "',member='ActiveChanged'"},
                       m_env))
        return false;
    // The monitor is told that its own name went once it watches the bus.
    return WaitForSignal(monitor, "member=NameLost");
}

bool DesktopClients::WaitForSignal(ChildProcess& monitor, const std::string& what) {
    for (;;) {
        auto line = monitor.WaitForLine("signal ", 5000);
        if (!line)
            return false;
        if (line->find(what) != std::string::npos)
            return true;
    }
}

std::optional<bool> DesktopClients::NextActiveChanged(ChildProcess& monitor) {
    // The semicolon ends the path in the header line, so a signal from a longer path that begins
    // with kPath does not match.
    if (!WaitForSignal(monitor, "path=" + std::string(kPath) + ";"))
        return std::nullopt;
    // The argument follows its header, so this read must come straight after the match, while the
    // monitor's cursor stands there.
    auto value = monitor.WaitForLine("   boolean ", 5000);
    if (!value)
        return std::nullopt;
    return value->find("true") != std::string::npos;
}

} // namespace e2e
