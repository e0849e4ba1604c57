// What a private compositor session under test needs around it, whichever compositor it is:
// the tools it runs, a folder of its own (a home and an XDG_RUNTIME_DIR that only its user can
// enter) given to the unprivileged user nobody when the test runs as root (compositors refuse
// to run as root), commands run as that user, and its Xwayland ready for the test's clients.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace e2e {

// The folders of one session: `base` holds `home` and `runtimeDir`; empty until made.
struct CompositorFolders {
    std::string base;
    std::string home;
    std::string runtimeDir;

    // Makes them below /tmp with the given name prefix (e.g. "orvane-sway") and gives them to
    // the session user. False on failure, with the reason in `error`.
    bool Make(const std::string& prefix, std::string* error);
    // Removes them, with everything the session left in them.
    void Remove();
};

// Empty when every tool is on PATH, else the reason one is missing.
std::string MissingTool(std::initializer_list<const char*> tools);

// The command as the session user would run it: through setpriv as nobody when the test runs
// as root (dying with the test), unchanged otherwise.
std::vector<std::string> AsSessionUser(const std::vector<std::string>& command);

// The name of the test's own user, whom the session's Xwayland is opened to (xhost).
std::string TestUserName();

// Waits (at most `timeoutMs`) until the X display accepts a connection from the test.
bool WaitForXDisplay(const std::string& display, int timeoutMs);

} // namespace e2e
