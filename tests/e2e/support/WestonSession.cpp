/*
 * Runs a headless weston and learns its X display from the log, since weston picks the number
 * itself. Running xhost as the session user is both the first X client, which makes Xwayland
 * start, and the step that lets the test's user in. Only after that can the final connection check
 * succeed.
 */
#include "tests/e2e/support/WestonSession.h"

#include <filesystem>
#include <map>
#include <unistd.h>

#include "tests/e2e/support/CompositorUser.h"
#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

bool WestonSession::Start(int width, int height) {
    m_error = MissingTool({"weston", "Xwayland", "xhost"});
    if (!m_error.empty() || !m_folders.Make("orvane-weston", &m_error))
        return false;
    std::map<std::string, std::string> env{{"HOME", m_folders.home},
                                           {"XDG_RUNTIME_DIR", m_folders.runtimeDir},
                                           {"PATH", "/usr/local/bin:/usr/bin:/bin"}};
    std::vector<std::string> command =
        AsSessionUser({FindOnPath("weston"), "--backend=headless-backend.so", "--xwayland",
                       "--socket=orvane-weston", "--width=" + std::to_string(width),
                       "--height=" + std::to_string(height), "--idle-time=0"});
    // weston logs to standard error, so it has to be captured for the log search below.
    if (!m_weston.Start(command[0], std::vector<std::string>(command.begin() + 1, command.end()),
                        env, true, ChildProcess::Errors::Capture)) {
        m_error = "cannot start weston";
        return false;
    }
    // weston logs the display its Xwayland will serve; Xwayland starts at the first client.
    const std::string listening = "xserver listening on display ";
    std::string log;
    WaitUntil(
        [&] {
            log = m_weston.Output();
            return log.find(listening) != std::string::npos || !m_weston.Running();
        },
        20000);
    size_t at = log.find(listening);
    if (at == std::string::npos) {
        m_error = "weston did not start with Xwayland within 20 s:\n" + log;
        return false;
    }
    at += listening.size();
    // The display name ends at the first space or newline: "display :1" followed by a newline
    // gives ":1".
    m_display = log.substr(at, log.find_first_of(" \n", at) - at);
    env["DISPLAY"] = m_display;
    // The same name as in --socket above and in WaylandSocket(); the three must change together.
    env["WAYLAND_DISPLAY"] = "orvane-weston";
    command = AsSessionUser({FindOnPath("xhost"), "+si:localuser:" + TestUserName()});
    ChildProcess xhost;
    xhost.Start(command[0], std::vector<std::string>(command.begin() + 1, command.end()), env);
    // The time allowed covers the start of Xwayland too, which this client sets off.
    std::optional<int> status = xhost.WaitExit(15000);
    if (!status || *status != 0) {
        m_error = "xhost could not open Xwayland " + m_display + ": " + xhost.Output();
        return false;
    }
    if (!WaitForXDisplay(m_display, 10000)) {
        m_error = "Xwayland " + m_display + " does not accept connections";
        return false;
    }
    return true;
}

// weston ends first because its home and runtime directory lie in the folders removed next.
void WestonSession::Stop() {
    m_weston.Stop(3000);
    m_folders.Remove();
}

} // namespace e2e
