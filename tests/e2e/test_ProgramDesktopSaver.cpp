// The real program among the desktop's screen-saver clients, on a real X server with a private
// session bus and a time-out of 0 (five idle seconds): a video player holding the saver off on
// the bus, a browser suspending the X server's saver, `xset s off`, xdg-screensaver holding it
// for a window; each hold keeps the time-out from starting the saver until it ends, and the
// saver then starts a whole time-out later. SetActive, `xset s activate` and
// `xdg-screensaver activate` start it at once, and the bus reports it running;
// SimulateUserActivity and `xset s reset` count as input; the sleep hot key and the active corner
// still start it while it is held off.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/support/DesktopClients.h"
#include "tests/e2e/support/PrivateSessionBus.h"
#include "tests/e2e/support/ProgramTest.h"

namespace e2e {
namespace {

// Ctrl+Alt+F12, as the program stores it.
constexpr const char* kSleepHotkey = "268763259";

class ProgramDesktopSaverTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_bus.Start()) << m_bus.Error();
        // xdg-screensaver keeps its state in /tmp under the user's name and the display.
        m_user = "orvane-e2e-" + std::to_string(getpid());
    }
    void TearDown() override {
        ProgramTest::TearDown();
        m_bus.Stop();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored))
            if (entry.path().filename().string().rfind("xdg-screensaver-" + m_user, 0) == 0)
                std::filesystem::remove(entry.path(), ignored);
    }

    // The program, its monitor and every client share the private bus.
    std::map<std::string, std::string> ProgramEnvironment() const override {
        auto env = ProgramTest::ProgramEnvironment();
        env["DBUS_SESSION_BUS_ADDRESS"] = m_bus.Address();
        env["USER"] = m_user;
        return env;
    }
    DesktopClients Clients() const { return DesktopClients(ProgramEnvironment()); }

    // orvane with these settings (and the blank screen as its saver), once it owns the
    // service's name.
    ChildProcess& StartWatching(std::map<std::string, std::string> settings) {
        settings["ScreenSaver"] = "Blank Screen";
        WriteSettings(settings);
        ChildProcess& orvane = StartOrvane();
        EXPECT_TRUE(WaitUntil([&] { return Clients().NameOwned(); }, 10000))
            << "the program did not take the service's name: " << orvane.Output();
        return orvane;
    }
    ChildProcess& StartHelper(const std::string& name) {
        return StartProgram(std::string(E2E_PROGRAM_DIR) + "/" + name);
    }

    // Input now: the pointer moves away from every corner.
    Clock::time_point Input() {
        m_x.MovePointer(500 + (++m_inputs % 2) * 20, 400);
        return Clock::now();
    }
    // Whether no saver shows until `ms` after `start`.
    bool NoSaverUntil(Clock::time_point start, int ms) {
        return !WaitUntil([&] { return Saver() != 0; }, std::max(0, ms - Since(start)));
    }
    // Milliseconds from `start` until the saver shows (waiting at most 15 s), or -1.
    int SaverAfter(Clock::time_point start) { return WaitForSaver(15000) ? Since(start) : -1; }
    std::string Active() { return Clients().Gdbus("GetActive").value_or(""); }

    PrivateSessionBus m_bus;
    std::string m_user;
    int m_inputs = 0;
};

// ---- Holds -------------------------------------------------------------------------------------

enum class Holder { BusPlayer, XSuspender, XsetOff, XdgScreensaver };
enum class Release { UnInhibit, ClientLeaves, Resume, XsetOn, WindowDestroyed };

struct HoldCase {
    const char* name;
    Holder holder;
    Release release;
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramHoldTest : public ProgramDesktopSaverTest,
                        public ::testing::WithParamInterface<HoldCase> {
protected:
    // Takes the hold; false when the holder did not get it.
    bool Take(Holder holder) {
        switch (holder) {
        case Holder::BusPlayer: {
            m_player = &StartHelper("e2e_bus_player");
            if (!m_player->WaitForLine("CONNECTED", 5000))
                return false;
            m_cookie = Ask(*m_player, "inhibit", "COOKIE");
            return m_cookie.rfind("COOKIE ", 0) == 0;
        }
        case Holder::XSuspender:
            m_player = &StartHelper("e2e_saver_suspender");
            return m_player->WaitForLine("SUSPENDED", 5000).has_value();
        case Holder::XsetOff: // the server's own time-out off
            return Clients().Run("xset", {"s", "off"}).has_value();
        case Holder::XdgScreensaver:
            m_window = m_x.CreateColourWindow(10, 10, 100, 80, 0x336699);
            return Clients().Run("xdg-screensaver", {"suspend", WindowId()}).has_value();
        }
        return false;
    }
    // Ends the hold the given way; false when that failed.
    bool End(Holder holder, Release release) {
        switch (release) {
        case Release::UnInhibit: // by another program, as a script that kept the cookie would
            return Clients()
                .Run("dbus-send",
                     {"--session", "--print-reply",
                      "--dest=" + std::string(DesktopClients::kService), "/ScreenSaver",
                      std::string(DesktopClients::kService) + ".UnInhibit",
                      "uint32:" + m_cookie.substr(7)})
                .has_value();
        case Release::ClientLeaves: // without a word, as a player that crashes
            m_player->Stop(0);
            return true;
        case Release::Resume:
            if (holder == Holder::XSuspender)
                return Ask(*m_player, "resume", "RESUMED") == "RESUMED";
            return Clients().Run("xdg-screensaver", {"resume", WindowId()}).has_value();
        case Release::XsetOn:
            return Clients().Run("xset", {"s", "on"}).has_value();
        case Release::WindowDestroyed:
            m_x.DestroyWindow(m_window);
            return true;
        }
        return false;
    }
    std::string WindowId() const {
        char id[32];
        snprintf(id, sizeof id, "0x%lx", m_window);
        return id;
    }

    ChildProcess* m_player = nullptr;
    std::string m_cookie;
    unsigned long m_window = 0;
};

TEST_P(ProgramHoldTest, HoldsTheTimeoutOffAndTheSaverStartsAWholeTimeoutAfterTheRelease) {
    const HoldCase& hold = GetParam();
    ChildProcess& orvane = StartWatching({{"Timeout", "0"}});
    const auto lastInput = Input();
    ASSERT_TRUE(Take(hold.holder));
    // Unheld, it would start five to six seconds after the input.
    EXPECT_TRUE(NoSaverUntil(lastInput, 8000)) << orvane.Output();
    ASSERT_TRUE(End(hold.holder, hold.release));
    const auto released = Clock::now();
    const int after = SaverAfter(released);
    ASSERT_GE(after, 0) << "the saver did not start after the release: " << orvane.Output();
    EXPECT_GE(after, 4000);
    EXPECT_LE(after, 8500);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, ProgramHoldTest,
    ::testing::Values(
        HoldCase{"InhibitUntilUnInhibit", Holder::BusPlayer, Release::UnInhibit},
        HoldCase{"InhibitUntilThePlayerLeaves", Holder::BusPlayer, Release::ClientLeaves},
        HoldCase{"SuspendUntilResume", Holder::XSuspender, Release::Resume},
        HoldCase{"SuspendUntilTheClientGoes", Holder::XSuspender, Release::ClientLeaves},
        HoldCase{"XsetOffUntilXsetOn", Holder::XsetOff, Release::XsetOn},
        HoldCase{"XdgSuspendUntilResume", Holder::XdgScreensaver, Release::Resume},
        HoldCase{"XdgSuspendUntilTheWindowGoes", Holder::XdgScreensaver, Release::WindowDestroyed}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return info.param.name; });

// ---- Requests ----------------------------------------------------------------------------------

struct StartCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramStartRequestTest : public ProgramDesktopSaverTest,
                                public ::testing::WithParamInterface<StartCase> {};

TEST_P(ProgramStartRequestTest, StartsTheSaverAtOnceAndTheBusFollowsIt) {
    const StartCase& request = GetParam();
    ChildProcess& orvane = StartWatching({{"Timeout", "10"}});
    ChildProcess monitor;
    ASSERT_TRUE(Clients().WatchActiveChanged(monitor)) << monitor.Output();
    EXPECT_EQ(Active(), "(false,)\n");

    const auto asked = Clock::now();
    ASSERT_TRUE(Clients().Run(request.program, request.args));
    const int after = SaverAfter(asked);
    ASSERT_GE(after, 0) << orvane.Output();
    EXPECT_LE(after, 3000);
    EXPECT_EQ(DesktopClients::NextActiveChanged(monitor), std::optional<bool>(true))
        << monitor.Output();
    EXPECT_EQ(Active(), "(true,)\n");
    EXPECT_TRUE(WaitUntil(
        [&] { return Clients().Gdbus("GetActiveTime").value_or("") != "(uint32 0,)\n"; }, 5000));

    // The desktop ends it at once, without the grace period input waits for.
    ASSERT_TRUE(Clients().Gdbus("SetActive", {"false"}));
    EXPECT_TRUE(WaitUntil([&] { return Saver() == 0; }, 2000));
    EXPECT_EQ(DesktopClients::NextActiveChanged(monitor), std::optional<bool>(false))
        << monitor.Output();
    EXPECT_EQ(Active(), "(false,)\n");
    EXPECT_TRUE(orvane.Running());
    monitor.Stop(0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ProgramStartRequestTest,
    ::testing::Values(StartCase{"SetActive",
                                "gdbus",
                                {"call", "--session", "--dest", DesktopClients::kService,
                                 "--object-path", DesktopClients::kPath, "--method",
                                 "org.freedesktop.ScreenSaver.SetActive", "true"}},
                      StartCase{"XsetActivate", "xset", {"s", "activate"}},
                      StartCase{"XdgScreensaverActivate", "xdg-screensaver", {"activate"}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// ---- Activity ----------------------------------------------------------------------------------

struct ActivityCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
};
void PrintTo(const ActivityCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramActivityTest : public ProgramDesktopSaverTest,
                            public ::testing::WithParamInterface<ActivityCase> {};

TEST_P(ProgramActivityTest, RestartsTheIdleCount) {
    const ActivityCase& activity = GetParam();
    ChildProcess& orvane = StartWatching({{"Timeout", "0"}});
    const auto lastInput = Input();
    ASSERT_TRUE(NoSaverUntil(lastInput, 3000)) << orvane.Output();
    ASSERT_TRUE(Clients().Run(activity.program, activity.args));
    const auto reported = Clock::now();
    // Counted from the input, the saver would start two or three seconds from now.
    const int after = SaverAfter(reported);
    ASSERT_GE(after, 0) << orvane.Output();
    EXPECT_GE(after, 4000);
    EXPECT_LE(after, 8000);
}

INSTANTIATE_TEST_SUITE_P(
    Activity, ProgramActivityTest,
    ::testing::Values(ActivityCase{"SimulateUserActivity",
                                   "gdbus",
                                   {"call", "--session", "--dest", DesktopClients::kService,
                                    "--object-path", DesktopClients::kPath, "--method",
                                    "org.freedesktop.ScreenSaver.SimulateUserActivity"}},
                      ActivityCase{"XsetReset", "xset", {"s", "reset"}}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return info.param.name; });

// ---- Held off, started anyway
// --------------------------------------------------------------------

TEST_F(ProgramDesktopSaverTest,
       TheHotKeyAndTheActiveCornerStartItWhileHeldAndSimulatedActivityEndsIt) {
    m_x.MakeKeyPlain("F12");
    ChildProcess& orvane =
        StartWatching({{"Timeout", "0"}, {"SleepHotkey", kSleepHotkey}, {"ActiveCorner", "2"}});
    ChildProcess& player = StartHelper("e2e_bus_player");
    ASSERT_TRUE(player.WaitForLine("CONNECTED", 5000));
    ASSERT_NE(Ask(player, "inhibit", "COOKIE"), "") << player.Output();
    const auto lastInput = Input();
    ASSERT_TRUE(NoSaverUntil(lastInput, 7000)) << orvane.Output();

    m_x.Key("Control_L", true);
    m_x.Key("Alt_L", true);
    m_x.Tap("F12");
    m_x.Key("Alt_L", false);
    m_x.Key("Control_L", false);
    ASSERT_NE(WaitForSaver(3000), 0u) << orvane.Output();
    const auto started = Clock::now();
    EXPECT_EQ(Active(), "(true,)\n");
    // Reported activity ends it only after the grace period, as input does.
    ASSERT_TRUE(Clients().Gdbus("SimulateUserActivity"));
    EXPECT_FALSE(WaitUntil([&] { return Saver() == 0; }, 500));
    Sleep(std::max(0, 2300 - Since(started)));
    ASSERT_TRUE(Clients().Gdbus("SimulateUserActivity"));
    EXPECT_TRUE(WaitUntil([&] { return Saver() == 0; }, 2000)) << orvane.Output();
    EXPECT_EQ(Active(), "(false,)\n");

    // The top-right corner, 5 x 5 pixels.
    m_x.MovePointer(1021, 2);
    EXPECT_NE(WaitForSaver(4000), 0u) << orvane.Output();
}

} // namespace
} // namespace e2e
