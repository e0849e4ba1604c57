#include "tests/e2e/support/WestonSession.h"

#include <X11/Xlib.h>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

namespace {

// The unprivileged user a session started as root runs as.
constexpr uid_t kSessionUser = 65534;

bool Chown(const std::string& path) {
    return geteuid() != 0 || chown(path.c_str(), kSessionUser, kSessionUser) == 0;
}

std::string UserName() {
    const passwd* user = getpwuid(geteuid());
    return user ? user->pw_name : "root";
}

} // namespace

bool WestonSession::Start(int width, int height) {
    for (const char* tool : {"weston", "Xwayland", "xhost"})
        if (FindOnPath(tool).empty()) {
            m_error = std::string(tool) + " is not installed (scripts/install-deps installs it)";
            return false;
        }
    char base[] = "/tmp/orvane-weston-XXXXXX";
    if (!mkdtemp(base)) {
        m_error = "no temporary folder";
        return false;
    }
    m_home = std::string(base) + "/home";
    m_runtimeDir = std::string(base) + "/run";
    std::filesystem::create_directory(m_home);
    std::filesystem::create_directory(m_runtimeDir);
    chmod(base, 0755);
    chmod(m_runtimeDir.c_str(), 0700);
    if (!Chown(m_home) || !Chown(m_runtimeDir)) {
        m_error = "cannot give the session's folders to its user";
        return false;
    }
    std::map<std::string, std::string> env{{"HOME", m_home},
                                           {"XDG_RUNTIME_DIR", m_runtimeDir},
                                           {"PATH", "/usr/local/bin:/usr/bin:/bin"}};
    std::vector<std::string> command =
        AsSessionUser({FindOnPath("weston"), "--backend=headless-backend.so", "--xwayland",
                       "--socket=orvane-weston", "--width=" + std::to_string(width),
                       "--height=" + std::to_string(height), "--idle-time=0"});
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
    m_display = log.substr(at, log.find_first_of(" \n", at) - at);
    env["DISPLAY"] = m_display;
    env["WAYLAND_DISPLAY"] = "orvane-weston";
    command = AsSessionUser({FindOnPath("xhost"), "+si:localuser:" + UserName()});
    ChildProcess xhost;
    xhost.Start(command[0], std::vector<std::string>(command.begin() + 1, command.end()), env);
    std::optional<int> status = xhost.WaitExit(15000);
    if (!status || *status != 0) {
        m_error = "xhost could not open Xwayland " + m_display + ": " + xhost.Output();
        return false;
    }
    if (!WaitUntil(
            [&] {
                ::Display* d = XOpenDisplay(m_display.c_str());
                if (d)
                    XCloseDisplay(d);
                return d != nullptr;
            },
            10000)) {
        m_error = "Xwayland " + m_display + " does not accept connections";
        return false;
    }
    return true;
}

void WestonSession::Stop() {
    m_weston.Stop(3000);
    if (!m_home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(m_home).parent_path(), ignored);
        m_home.clear();
    }
}

std::vector<std::string>
WestonSession::AsSessionUser(const std::vector<std::string>& command) const {
    if (geteuid() != 0)
        return command;
    const std::string id = std::to_string(kSessionUser);
    std::vector<std::string> full{FindOnPath("setpriv"), "--reuid=" + id, "--regid=" + id,
                                  "--clear-groups", "--pdeathsig=KILL"};
    full.insert(full.end(), command.begin(), command.end());
    return full;
}

} // namespace e2e
