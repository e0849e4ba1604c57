// The fixture of the watching tests: settings written the way the program keeps them, the
// watch host program (a real saver controller in a plain frame window, which starts the real
// velkkw16), and the full-screen saver window as the X server shows it.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/support/E2ETest.h"

namespace e2e {

class WatchHostTest : public E2ETest {
protected:
    using Clock = std::chrono::steady_clock;

    // Writes the settings file with these keys of the program's section.
    void WriteSettings(const std::map<std::string, std::string>& keys) {
        std::filesystem::create_directories(m_configDir + "/velk");
        std::ofstream file(m_configDir + "/velk/REVURU.INI");
        file << "[VELK Orvane Screen Saver]\n";
        for (const auto& [key, value] : keys)
            file << key << "=" << value << "\n";
    }

    // Starts the host and waits until it watches, with its monitor program running.
    ChildProcess& StartHost() {
        ChildProcess& host = StartProgram(WatchHostPath());
        m_ready = host.WaitForLine("HOST READY", 20000).value_or("");
        EXPECT_EQ(m_ready.rfind("HOST READY monitor=1 ", 0), 0u) << host.Output();
        unsigned long monitor = m_x.WaitForClass("VELKKW16", 5000);
        EXPECT_NE(monitor, 0u);
        if (monitor)
            EndAtTearDown(m_x.WindowPid(monitor));
        m_frame = m_x.WaitForClass("WatchHost", 5000);
        EXPECT_NE(m_frame, 0u);
        EXPECT_TRUE(WaitUntil([&] { return m_x.Viewable(m_frame); }, 5000));
        return host;
    }

    // The shown full-screen saver window, or 0.
    unsigned long Saver() {
        for (unsigned long w : m_x.FindByClass("static")) {
            auto g = m_x.Geometry(w);
            if (m_x.Viewable(w) && g && g->width == 1024 && g->height == 768)
                return w;
        }
        return 0;
    }
    unsigned long WaitForSaver(int timeoutMs) {
        unsigned long saver = 0;
        WaitUntil([&] { return (saver = Saver()) != 0; }, timeoutMs);
        return saver;
    }

    // Moves the pointer by more than the dismissal threshold until the saver has gone (the
    // first move only sets the reference point).
    bool DismissByMoving(ChildProcess& host) {
        for (int i = 0; i < 6; ++i) {
            m_x.MovePointer(300 + 40 * (i % 2), 300 + 30 * (i % 2));
            if (host.WaitForLine("SAVER ENDED", 500))
                return WaitUntil([&] { return Saver() == 0; }, 5000);
        }
        return false;
    }

    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    static int Since(Clock::time_point start) {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    unsigned long m_frame = 0;
    std::string m_ready; // the host's ready line
};

} // namespace e2e
