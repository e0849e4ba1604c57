// A private Wayland session of weston (headless, the pixman renderer) with Xwayland: a compositor
// that offers neither ext-idle-notify-v1 nor org_kde_kwin_idle. As with SwaySession, it runs
// in a folder of its own (home and XDG_RUNTIME_DIR), as the unprivileged user nobody when the
// test runs as root, with Xwayland opened to the test's user by xhost. Ended by process id,
// within a bounded time, when the object goes.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/CompositorUser.h"

namespace e2e {

class WestonSession {
public:
    WestonSession() = default;
    ~WestonSession() { Stop(); }
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // Starts weston with one output of this size and waits (at most 20 s) until its Xwayland
    // accepts the test's connections. False on failure, with the reason in Error().
    bool Start(int width = 1024, int height = 768);
    void Stop();

    const std::string& Display() const { return m_display; }
    std::string WaylandSocket() const { return m_folders.runtimeDir + "/orvane-weston"; }
    const std::string& Error() const { return m_error; }

private:
    ChildProcess m_weston;
    CompositorFolders m_folders;
    std::string m_display;
    std::string m_error;
};

} // namespace e2e
