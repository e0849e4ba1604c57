// The fixture of the tests that drive the real program: orvane with a fresh settings folder and
// its real activity monitor, driven by XTest input as a user would.
#pragma once

#include <fstream>
#include <string>

#include "tests/e2e/support/WatchHostTest.h"

namespace e2e {

// The class and title of the program's main window.
constexpr const char* kMainClass = "VELK Orvane Screen Saver";

// The watching tests' helpers (settings, the saver window, waiting) serve the program too.
class ProgramTest : public WatchHostTest {
protected:
    std::string SettingsPath() const { return m_configDir + "/velk/REVURU.INI"; }

    // The value of a key of the settings file, or "" when it is not there.
    std::string Setting(const std::string& key) const {
        std::ifstream file(SettingsPath());
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        }
        return "";
    }

    // Starts orvane and waits for its main window to be shown.
    ChildProcess& StartOrvane() {
        ChildProcess& p = StartProgram(BinDir() + "/orvane");
        m_main = m_x.WaitForClass(kMainClass, 20000);
        EXPECT_NE(m_main, 0u) << p.Output();
        EXPECT_TRUE(WaitUntil([&] { return m_x.Viewable(m_main); }, 10000)) << p.Output();
        // The activity monitor the program started must not outlive the test.
        if (unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000))
            EndAtTearDown(m_x.WindowPid(monitor));
        return p;
    }

    // Moves the pointer by more than the dismissal threshold until the saver has gone.
    bool DismissByMoving() {
        for (int i = 0; i < 8; ++i) {
            m_x.MovePointer(300 + 40 * (i % 2), 300 + 30 * (i % 2));
            if (WaitUntil([&] { return Saver() == 0; }, 500))
                return true;
        }
        return false;
    }

    unsigned long m_main = 0;
};

} // namespace e2e
