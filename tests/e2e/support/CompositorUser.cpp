/*
 * Prepares folders, commands and waits for a session that may run as another user than the test.
 * The effective user id decides: as root, Make hands the folders to kSessionUser and AsSessionUser
 * wraps commands in setpriv; otherwise both leave the ownership and the command as they are. Make
 * has to come before the folder paths are used, and Remove empties them again.
 */
#include "tests/e2e/support/CompositorUser.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

namespace {

// The unprivileged user a session started as root runs as.
constexpr uid_t kSessionUser = 65534;

// Without root there is nothing to hand over, so this succeeds at once.
bool Chown(const std::string& path) {
    return geteuid() != 0 || chown(path.c_str(), kSessionUser, kSessionUser) == 0;
}

} // namespace

bool CompositorFolders::Make(const std::string& prefix, std::string* error) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        *error = "no temporary folder";
        return false;
    }
    base = pattern;
    home = base + "/home";
    runtimeDir = base + "/run";
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(runtimeDir);
    // The session user must reach its folders; the runtime folder is its alone.
    chmod(base.c_str(), 0755);
    chmod(runtimeDir.c_str(), 0700);
    if (!Chown(home) || !Chown(runtimeDir)) {
        *error = "cannot give the session's folders to its user";
        return false;
    }
    return true;
}

void CompositorFolders::Remove() {
    if (base.empty())
        return;
    // The error code overload keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    base.clear();
    home.clear();
    runtimeDir.clear();
}

std::string MissingTool(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
        if (FindOnPath(tool).empty())
            return std::string(tool) + " is not installed (scripts/install-deps installs it)";
    return {};
}

std::vector<std::string> AsSessionUser(const std::vector<std::string>& command) {
    if (geteuid() != 0)
        return command;
    const std::string id = std::to_string(kSessionUser);
    // The kernel clears a parent-death signal when a process changes its ids, so setpriv is told
    // to set it itself.
    std::vector<std::string> full{FindOnPath("setpriv"), "--reuid=" + id, "--regid=" + id,
                                  "--clear-groups", "--pdeathsig=KILL"};
    full.insert(full.end(), command.begin(), command.end());
    return full;
}

std::string TestUserName() {
    const passwd* user = getpwuid(geteuid());
    return user ? user->pw_name : "root";
}

bool WaitForXDisplay(const std::string& display, int timeoutMs) {
    return WaitUntil(
        [&] {
            ::Display* d = XOpenDisplay(display.c_str());
            if (d)
                XCloseDisplay(d);
            return d != nullptr;
        },
        timeoutMs);
}

} // namespace e2e
