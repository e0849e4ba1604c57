// A private Wayland session for one test: sway headless (no GPU, no input devices, the pixman
// renderer) with Xwayland, in a folder of its own that serves as the session user's home and
// XDG_RUNTIME_DIR. sway refuses to run as root, so as root (CI) the session runs as the
// unprivileged user nobody (65534) and the runtime folder belongs to it; the program under test
// still runs as the test's user and reaches the compositor by the socket's path and Xwayland
// by its display (opened to the test's user with xhost). Clients of the session (foot, wtype,
// grim, the test clients) run as the session user. Everything is ended by process id when the
// object goes, within a bounded time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/CompositorUser.h"
#include "tests/e2e/support/XSession.h"

namespace e2e {

class SwaySession {
public:
    SwaySession() = default;
    ~SwaySession() { Stop(); }
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Starts sway with an output of the given size and `extraConfig` lines, and waits (at most
    // 20 s) until Xwayland accepts connections. False on failure (sway or Xwayland missing
    // too), with the reason in Error().
    bool Start(int width = 1024, int height = 768, const std::string& extraConfig = "");
    void Stop();

    // Xwayland's display (":N").
    const std::string& Display() const { return m_display; }
    // The compositor's socket, as a path (for WAYLAND_DISPLAY).
    std::string WaylandSocket() const { return m_folders.runtimeDir + "/" + m_socketName; }
    const std::string& Error() const { return m_error; }

    // Starts a client of the session as its user, with the session's environment (plus
    // `extraEnv`). The session ends it at Stop.
    ChildProcess& StartClient(const std::vector<std::string>& command,
                              const std::map<std::string, std::string>& extraEnv = {});
    // Runs a client of the session to its end (at most `timeoutMs`); its output, or nullopt
    // when it failed or did not end in time.
    std::optional<std::string> Run(const std::vector<std::string>& command, int timeoutMs = 10000);
    // swaymsg with these arguments; its output.
    std::optional<std::string> Swaymsg(const std::vector<std::string>& args);
    // Types `text` with wtype (a virtual keyboard of the compositor).
    bool Type(const std::string& text);
    // The app_id (Wayland) or class (X) of the focused window, from sway's tree; empty if none.
    std::string FocusedApp();
    // What the compositor shows on all its outputs together (grim), in the layout's
    // coordinates; nullopt when grim failed.
    std::optional<Screenshot> Grab();

private:
    std::map<std::string, std::string> Environment() const;

    ChildProcess m_sway;
    std::vector<std::unique_ptr<ChildProcess>> m_clients;
    CompositorFolders m_folders;
    std::string m_socketName;
    std::string m_ipcSocket;
    std::string m_display;
    std::string m_error;
};

} // namespace e2e
