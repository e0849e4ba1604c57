// The fixture of every end-to-end test: a private Xvfb, a private settings folder
// (XDG_CONFIG_HOME), the test's own X connection, and the programs the test starts. Everything
// started is ended by process id when the test ends, within a bounded time.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

// The window managers the tests run under: a stacking one and a tiling one.
enum class WindowManager { Openbox, I3 };

class E2ETest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Extra arguments for Xvfb (none by default).
    virtual std::vector<std::string> XvfbArguments() const { return {}; }
    // Starts the test's X server and sets m_display; false with the reason in `error`. Xvfb by
    // default; a fixture may start another (Xwayland of a Wayland session).
    virtual bool StartDisplay(std::string* error);

    // The environment programs run with: the private display and settings folder, a PATH that
    // starts with the build's program folder, and nothing that forces the headless backend.
    // A fixture may add to it (a session bus, say).
    virtual std::map<std::string, std::string> ProgramEnvironment() const;
    // Starts the test program (tests/e2e/programs/e2e_driver), which takes commands on its
    // standard input and reports on its standard output.
    ChildProcess& StartDriver();
    ChildProcess& StartProgram(const std::string& path, const std::vector<std::string>& args = {},
                               ChildProcess::Errors errors = ChildProcess::Errors::Inherit);
    // Starts a window manager on the test's display and waits until it manages windows; a
    // test fails when it is not installed.
    void StartWindowManager(WindowManager wm = WindowManager::Openbox);
    // A process the test did not start itself (started by a program under test) that must not
    // outlive the test.
    void EndAtTearDown(pid_t pid);
    // Sends a command to a driver and returns the first reply line starting with `reply`;
    // empty on time-out.
    std::string Ask(ChildProcess& driver, const std::string& command, const std::string& reply,
                    int timeoutMs = 5000);

    static std::string BinDir();
    static std::string DriverPath();
    // tests/e2e/programs/e2e_app: a program of the application framework.
    static std::string AppPath();
    // tests/e2e/programs/watch_host: a saver controller in a plain frame window.
    static std::string WatchHostPath();

    XvfbServer m_xvfb;
    std::string m_display; // the display the programs use (":N")
    XSession m_x;
    std::string m_configDir;
    std::vector<std::unique_ptr<ChildProcess>> m_programs;
    std::vector<pid_t> m_others;
};

} // namespace e2e
