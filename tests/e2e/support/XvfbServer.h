// A private X server for one test: Xvfb on a display number it picks itself (-displayfd), so
// tests running side by side never meet, started with -noreset (the server keeps its state
// when the last client leaves) and -nolisten tcp. Ended by process id when the object goes.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }

    // Starts the server with a screen of the given size (24-bit colour) and waits until it
    // accepts connections (at most 15 s). `extraArgs` go to Xvfb as they are (for example
    // {"-extension", "MIT-SCREEN-SAVER"} to run without that extension). False on failure,
    // with the reason in Error().
    bool Start(int width = 1024, int height = 768, const std::vector<std::string>& extraArgs = {});
    void Stop();

    // ":N"
    const std::string& Display() const { return m_display; }
    pid_t Pid() const { return m_process.Pid(); }
    const std::string& Error() const { return m_error; }

private:
    ChildProcess m_process;
    std::string m_display;
    std::string m_error;
};

// The path of an executable on PATH (empty when there is none).
std::string FindOnPath(const std::string& name);

} // namespace e2e
