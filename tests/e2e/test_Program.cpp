// The real program on a real X server: orvane with a fresh settings folder, its real activity
// monitor, driven by XTest input as a user would.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/e2e/support/WatchHostTest.h"

namespace e2e {
namespace {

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

TEST_F(ProgramTest, StartsWithRandomSelectedAndAPreviewAndAClickStoresAnotherEntry) {
    ChildProcess& orvane = StartOrvane();
    EXPECT_EQ(m_x.Title(m_main), kMainClass);
    // The preview comes half a second after start-up; making it stores the selected entry.
    ASSERT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Random"; }, 10000))
        << orvane.Output();
    auto g = m_x.Geometry(m_main);
    ASSERT_TRUE(g);
    // The empty placeholder shows the dialog's grey; a running preview (Random: any effect)
    // paints over it.
    auto previewShown = [&](const Screenshot& shot) {
        return (shot.At(g->x + g->width * 3 / 4, g->y + g->height - 40) & 0xFFFFFF) != 0xC0C0C0;
    };
    auto listWhite = [&](const Screenshot& shot) {
        int white = 0; // more than half of a block: the list's background, between texts
        for (int y = g->y + 100; y < g->y + 120; ++y)
            for (int x = g->x + 150; x < g->x + 170; ++x)
                white += (shot.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return white > 200;
    };
    // What the program drew reaches the server shortly after.
    EXPECT_TRUE(WaitUntil(
        [&] {
            Screenshot shot = m_x.TakeScreenshot();
            return previewShown(shot) && listWhite(shot);
        },
        5000));

    // A click in the list, then Home: the first entry is chosen and stored.
    m_x.MovePointer(g->x + 60, g->y + g->height / 2);
    m_x.Click(1);
    Sleep(200);
    m_x.Tap("Home");
    EXPECT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Blank Screen"; }, 5000))
        << orvane.Output();
}

TEST_F(ProgramTest, ATimeoutOfZeroStartsTheSaverAboutFiveSecondsAfterTheLastInputAndAMoveEndsIt) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartOrvane();
    m_x.MovePointer(700, 500);
    const auto lastInput = Clock::now();
    unsigned long saver = WaitForSaver(15000);
    const int after = Since(lastInput);
    ASSERT_NE(saver, 0u) << orvane.Output();
    EXPECT_GE(after, 4000);
    EXPECT_LE(after, 8000);
    EXPECT_EQ(m_x.Stacking().back(), saver);
    Sleep(2300);
    EXPECT_TRUE(DismissByMoving()) << orvane.Output();
    EXPECT_TRUE(m_x.Viewable(m_main));
    EXPECT_TRUE(orvane.Running());
}

TEST_F(ProgramTest, TheSleepHotKeyAndTheActiveCornerStartTheSaver) {
    WriteSettings(
        {{"SleepHotkey", "268763259"}, {"ActiveCorner", "2"}, {"ScreenSaver", "Blank Screen"}});
    m_x.MakeKeyPlain("F12");
    ChildProcess& orvane = StartOrvane();
    Sleep(500);
    m_x.Key("Control_L", true);
    m_x.Key("Alt_L", true);
    m_x.Tap("F12");
    m_x.Key("Alt_L", false);
    m_x.Key("Control_L", false);
    ASSERT_NE(WaitForSaver(5000), 0u) << orvane.Output();
    Sleep(2300);
    ASSERT_TRUE(DismissByMoving()) << orvane.Output();

    // The top-right corner, 5 x 5 pixels.
    m_x.MovePointer(1021, 2);
    ASSERT_NE(WaitForSaver(4000), 0u) << orvane.Output();
}

TEST_F(ProgramTest, AKilledActivityMonitorIsStartedAgainAndTheTimeoutStillStartsTheSaver) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartOrvane();
    const unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000);
    ASSERT_NE(monitor, 0u) << orvane.Output();
    const pid_t killed = m_x.WindowPid(monitor);
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    const auto death = Clock::now();

    // A new monitor of another process shows up: the program's next idle checks start one, at
    // most ten seconds after it started the first.
    pid_t revived = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (unsigned long w : m_x.FindByClass("VELKKW16")) {
                const pid_t pid = m_x.WindowPid(w);
                if (pid > 0 && pid != killed)
                    revived = pid;
            }
            return revived != 0;
        },
        13000))
        << orvane.Output();
    EndAtTearDown(revived);
    EXPECT_LE(Since(death), 11500);

    // The time-out of zero (five seconds) works again with the new monitor.
    m_x.MovePointer(700, 500);
    ASSERT_NE(WaitForSaver(15000), 0u) << orvane.Output();
    EXPECT_TRUE(orvane.Running());
}

TEST_F(ProgramTest, ASecondCopyBringsTheFirstToTheFrontAndEnds) {
    StartOrvane();
    ChildProcess& second = StartProgram(BinDir() + "/orvane");
    std::optional<int> status = second.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << second.Output();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(m_x.FindByClass(kMainClass).size(), 1u);
    EXPECT_TRUE(m_x.Viewable(m_main));
}

TEST_F(ProgramTest, FxKillAppsFromAnotherProgramEndsIt) {
    ChildProcess& orvane = StartOrvane();
    ChildProcess& driver = StartDriver();
    ASSERT_EQ(Ask(driver, std::string("findtitle ") + kMainClass, "FOUND"), "FOUND 1");
    EXPECT_EQ(Ask(driver, "send FX_KILL_APPS", "SENT").rfind("SENT 0", 0), 0u);
    std::optional<int> status = orvane.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << orvane.Output();
    EXPECT_EQ(*status, 0);
}

// Waits for the platform to turn SIGTERM into the end of a session (WM_ENDSESSION, then a
// normal exit); today the signal's default action ends the process with status 143.
TEST_F(ProgramTest, DISABLED_SigtermEndsItCleanly) {
    ChildProcess& orvane = StartOrvane();
    auto g = m_x.Geometry(m_main);
    ASSERT_TRUE(g);
    ASSERT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Random"; }, 10000));
    ::kill(orvane.Pid(), SIGTERM);
    std::optional<int> status = orvane.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << orvane.Output();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(Setting("ScreenSaver"), "Random");
    EXPECT_TRUE(m_x.FindByClass(kMainClass).empty());
}

} // namespace
} // namespace e2e
