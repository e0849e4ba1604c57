/*
 * Starts an Xvfb process and learns its display number through a pipe. Start finds the program,
 * passes it the pipe's write end, reads the number under a deadline and then proves the display
 * usable with a short connection. A failure leaves its reason in m_error, and once the process
 * runs, a failure also stops it.
 */
#include "tests/e2e/support/XvfbServer.h"

#include <X11/Xlib.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

std::string FindOnPath(const std::string& name) {
    const char* path = getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t pos = 0;
    // An empty PATH entry means the current directory. The comparison includes the end of the
    // string so that a trailing colon counts as one: "/bin:" tries /bin and then ".".
    while (pos <= dirs.size()) {
        size_t colon = dirs.find(':', pos);
        std::string dir =
            dirs.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string::npos)
            break;
        pos = colon + 1;
    }
    return {};
}

bool XvfbServer::Start(int width, int height, const std::vector<std::string>& extraArgs) {
    std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        m_error = "Xvfb is not installed (scripts/install-deps installs it)";
        return false;
    }
    // The server writes its display number to our pipe once it is ready.
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "no pipe";
        return false;
    }
    // Only our read end is closed on exec; Xvfb must inherit the write end, whose number is in its
    // arguments.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args{"-displayfd",
                                  std::to_string(fds[1]),
                                  "-screen",
                                  "0",
                                  std::to_string(width) + "x" + std::to_string(height) + "x24",
                                  "-noreset",
                                  "-nolisten",
                                  "tcp"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::map<std::string, std::string> env;
    if (const char* path = getenv("PATH"))
        env["PATH"] = path;
    bool started = m_process.Start(xvfb, args, env, false);
    // With our copy of the write end closed, a server that dies early gives end of file at once
    // instead of using up the 15 seconds.
    close(fds[1]);
    if (!started) {
        close(fds[0]);
        m_error = "cannot start Xvfb";
        return false;
    }
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The newline marks the number as complete: "12" alone could be cut short, while "12\n"
    // becomes ":12".
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty() || number.back() != '\n') {
        m_error = "Xvfb did not report a display within 15 s";
        Stop();
        return false;
    }
    number.pop_back();
    m_display = ":" + number;
    ::Display* probe = XOpenDisplay(m_display.c_str());
    if (!probe) {
        m_error = "cannot connect to Xvfb on " + m_display;
        Stop();
        return false;
    }
    XCloseDisplay(probe);
    return true;
}

void XvfbServer::Stop() {
    m_process.Stop(3000);
}

} // namespace e2e
