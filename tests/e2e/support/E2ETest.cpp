#include "tests/e2e/support/E2ETest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace e2e {

std::string E2ETest::BinDir() {
    return E2E_BIN_DIR;
}
std::string E2ETest::DriverPath() {
    return E2E_DRIVER_PATH;
}
std::string E2ETest::AppPath() {
    return E2E_APP_PATH;
}
std::string E2ETest::WatchHostPath() {
    return E2E_WATCH_HOST_PATH;
}

bool E2ETest::StartDisplay(std::string* error) {
    if (!m_xvfb.Start(1024, 768, XvfbArguments())) {
        *error = m_xvfb.Error();
        return false;
    }
    m_display = m_xvfb.Display();
    return true;
}

void E2ETest::SetUp() {
    std::string error;
    ASSERT_TRUE(StartDisplay(&error)) << error;
    ASSERT_TRUE(m_x.Open(m_display)) << "cannot connect to " << m_display;
    char dir[] = "/tmp/orvane-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_configDir = dir;
}

void E2ETest::TearDown() {
    for (auto& p : m_programs)
        p->Stop(2000);
    for (pid_t pid : m_others) {
        if (!ProcessAlive(pid))
            continue;
        kill(pid, SIGTERM);
        if (!WaitUntil([&] { return !ProcessAlive(pid); }, 2000))
            kill(pid, SIGKILL);
    }
    m_programs.clear();
    m_x.Close();
    m_xvfb.Stop();
    if (!m_configDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_configDir, ignored);
    }
}

std::map<std::string, std::string> E2ETest::ProgramEnvironment() const {
    std::map<std::string, std::string> env;
    // What the programs may take from the test's own environment: locale, home, and the
    // sanitizers' settings.
    for (const char* name :
         {"HOME", "LANG", "LC_ALL", "TZ", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = getenv(name))
            env[name] = v;
    env["DISPLAY"] = m_display;
    env["XDG_CONFIG_HOME"] = m_configDir;
    env["PATH"] = BinDir() + ":/usr/local/bin:/usr/bin:/bin";
    return env;
}

ChildProcess& E2ETest::StartProgram(const std::string& path, const std::vector<std::string>& args,
                                    ChildProcess::Errors errors) {
    auto p = std::make_unique<ChildProcess>();
    EXPECT_TRUE(p->Start(path, args, ProgramEnvironment(), true, errors))
        << "cannot start " << path;
    m_programs.push_back(std::move(p));
    return *m_programs.back();
}

ChildProcess& E2ETest::StartDriver() {
    ChildProcess& driver = StartProgram(DriverPath());
    EXPECT_TRUE(driver.WaitForLine("HELLO x11", 10000)) << driver.Output();
    return driver;
}

void E2ETest::StartWindowManager(WindowManager wm) {
    const bool i3 = wm == WindowManager::I3;
    const char* name = i3 ? "i3" : "openbox";
    std::string path = FindOnPath(name);
    ASSERT_FALSE(path.empty()) << name << " is not installed (scripts/install-deps)";
    if (i3) {
        // A minimal configuration: no bar, a font that is installed, its socket in the test's
        // folder, and Alt+Tab to the next window (as other desktops have it). Every window is
        // tiled, those of a fixed size too (i3 would float them, and it cycles only through
        // tiled ones).
        std::string config = m_configDir + "/i3.config";
        std::ofstream file(config);
        file << "# i3 config file (v4)\n"
             << "font pango:DejaVu Sans 8\n"
             << "ipc-socket " << m_configDir << "/i3.sock\n"
             << "focus_follows_mouse no\n"
             << "focus_on_window_activation focus\n"
             << "for_window [class=\".*\"] floating disable\n"
             << "bindsym Mod1+Tab focus next\n";
        file.close();
        StartProgram(path, {"-c", config}, ChildProcess::Errors::Capture);
    } else {
        // Its chatter stays out of the test's output.
        StartProgram(path, {"--sm-disable"}, ChildProcess::Errors::Capture);
    }
    ASSERT_TRUE(WaitUntil([&] { return m_x.WindowManagerRunning(); }, 10000))
        << name << " did not start";
    // It announces itself before it manages windows: a window of the harness shows when it
    // does. A window shown too early may be left alone; another one is tried then.
    bool managing = WaitUntil(
        [&] {
            unsigned long probe = m_x.CreateColourWindow(0, 0, 10, 10, 0);
            bool managed = WaitUntil([&] { return m_x.WmState(probe) == 1; }, 1000);
            m_x.Destroy(probe);
            return managed;
        },
        10000);
    ASSERT_TRUE(managing) << name << " does not manage windows";
}

void E2ETest::EndAtTearDown(pid_t pid) {
    if (pid > 0)
        m_others.push_back(pid);
}

std::string E2ETest::Ask(ChildProcess& driver, const std::string& command, const std::string& reply,
                         int timeoutMs) {
    if (!driver.WriteLine(command))
        return {};
    return driver.WaitForLine(reply, timeoutMs).value_or(std::string());
}

} // namespace e2e
