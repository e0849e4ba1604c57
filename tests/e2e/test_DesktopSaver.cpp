// The desktop's screen-saver conventions on a real X server with a private session bus, driven
// by the real clients: a program registered as the desktop's saver is held off while a player
// holds it on the bus, until the cookie is released (by anyone) or the player leaves; while an
// X client suspends the server's saver, until it resumes or goes; while xdg-screensaver holds
// it for a window, until resume or until the window is destroyed; while `xset s off` holds the
// server's time-out at 0. SetActive, `xset s activate` and `xdg-screensaver activate` ask for
// the saver at once; SimulateUserActivity, `xset s reset` and the program's NoteUserActivity
// restart the idle count; GetActive, GetActiveTime and ActiveChanged follow what the program
// reports. Without a session bus the program runs on, silently, with the X rules. The server's
// own saver waits behind the program's time-out while it watches, and gets the user's values
// back when the program ends, also when it was killed.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/support/DesktopClients.h"
#include "tests/e2e/support/E2ETest.h"
#include "tests/e2e/support/PrivateSessionBus.h"

namespace e2e {
namespace {

constexpr const char* kService = DesktopClients::kService;

class DesktopSaverTest : public E2ETest {
protected:
    void SetUp() override {
        E2ETest::SetUp();
        ASSERT_TRUE(m_bus.Start()) << m_bus.Error();
        // xdg-screensaver keeps its state in /tmp under the user's name and the display.
        m_user = "orvane-e2e-" + std::to_string(getpid());
    }
    void TearDown() override {
        E2ETest::TearDown();
        m_bus.Stop();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored))
            if (entry.path().filename().string().rfind("xdg-screensaver-" + m_user, 0) == 0)
                std::filesystem::remove(entry.path(), ignored);
    }

    std::map<std::string, std::string> Environment(bool withBus = true) const {
        auto env = ProgramEnvironment();
        if (withBus)
            env["DBUS_SESSION_BUS_ADDRESS"] = m_bus.Address();
        env["USER"] = m_user;
        return env;
    }

    // The program under test, once it owns the service's name (when it has a bus).
    ChildProcess& StartSaver(bool withBus = true) {
        auto p = std::make_unique<ChildProcess>();
        EXPECT_TRUE(p->Start(std::string(E2E_PROGRAM_DIR) + "/e2e_desktop_saver", {},
                             Environment(withBus)));
        m_programs.push_back(std::move(p));
        ChildProcess& saver = *m_programs.back();
        EXPECT_TRUE(saver.WaitForLine("HELLO x11", 10000)) << saver.Output();
        if (withBus) {
            EXPECT_TRUE(WaitUntil([&] { return NameOwned(); }, 5000))
                << "the service did not take its name";
        }
        return saver;
    }
    ChildProcess& StartHelper(const std::string& name) {
        auto p = std::make_unique<ChildProcess>();
        EXPECT_TRUE(p->Start(std::string(E2E_PROGRAM_DIR) + "/" + name, {}, Environment()));
        m_programs.push_back(std::move(p));
        return *m_programs.back();
    }

    std::optional<std::string> Run(const std::string& program, const std::vector<std::string>& args,
                                   bool withBus = true) {
        return DesktopClients(Environment(withBus)).Run(program, args);
    }
    std::optional<std::string> Gdbus(const std::string& method,
                                     const std::vector<std::string>& args = {}) {
        return DesktopClients(Environment()).Gdbus(method, args);
    }
    bool NameOwned() { return DesktopClients(Environment()).NameOwned(); }

    bool Inhibited(ChildProcess& saver) {
        return Ask(saver, "inhibited", "INHIBITED") == "INHIBITED 1";
    }
    bool HeldOff(ChildProcess& saver) {
        return WaitUntil([&] { return Inhibited(saver); }, 5000);
    }
    bool Released(ChildProcess& saver) {
        return WaitUntil([&] { return !Inhibited(saver); }, 5000);
    }
    int Idle(ChildProcess& saver) {
        int idle = -1;
        sscanf(Ask(saver, "idle", "IDLE").c_str(), "IDLE %d", &idle);
        return idle;
    }
    bool Requested(ChildProcess& saver, const std::string& what) {
        return saver.WaitForLine("REQUEST " + what, 5000).has_value();
    }

    // The server's screen-saver time-out, as `xset q` shows it; -1 when unreadable.
    int ServerTimeout() {
        std::string q = Run("xset", {"q"}).value_or("");
        int timeout = -1;
        size_t at = q.find("timeout:");
        if (at != std::string::npos)
            sscanf(q.c_str() + at, "timeout: %d", &timeout);
        return timeout;
    }

    PrivateSessionBus m_bus;
    std::string m_user;
};

TEST_F(DesktopSaverTest, ABusHoldLastsUntilItsCookieIsReleasedOrItsClientLeaves) {
    ChildProcess& saver = StartSaver();
    EXPECT_FALSE(Inhibited(saver));

    ChildProcess& player = StartHelper("e2e_bus_player");
    ASSERT_TRUE(player.WaitForLine("CONNECTED", 5000));
    std::string cookie = Ask(player, "inhibit", "COOKIE");
    ASSERT_NE(cookie, "") << player.Output();
    EXPECT_TRUE(HeldOff(saver));
    // Released by another program with the cookie, as xdg-screensaver's resume does.
    ASSERT_TRUE(Gdbus("UnInhibit", {cookie.substr(7)}));
    EXPECT_TRUE(Released(saver));

    // Held again, and released by the player leaving the bus without a word.
    ASSERT_NE(Ask(player, "inhibit", "COOKIE"), "");
    EXPECT_TRUE(HeldOff(saver));
    player.Stop(0);
    EXPECT_TRUE(Released(saver));

    // A script's hold lasts as long as the script: dbus-send leaves at once.
    auto out = Run("dbus-send",
                   {"--session", "--print-reply", "--dest=" + std::string(kService), "/ScreenSaver",
                    std::string(kService) + ".Inhibit", "string:script", "string:just a moment"});
    ASSERT_TRUE(out);
    EXPECT_NE(out->find("uint32"), std::string::npos) << *out;
    EXPECT_TRUE(Released(saver));
}

TEST_F(DesktopSaverTest, BusRequestsReachTheSaver) {
    ChildProcess& saver = StartSaver();
    auto accepted = Gdbus("SetActive", {"true"});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(*accepted, "(true,)\n");
    EXPECT_TRUE(Requested(saver, "activate"));
    ASSERT_TRUE(
        Run("dbus-send", {"--session", "--print-reply", "--dest=" + std::string(kService),
                          "/ScreenSaver", std::string(kService) + ".SetActive", "boolean:false"}));
    EXPECT_TRUE(Requested(saver, "deactivate"));

    // Simulated activity restarts the display's idle count, as input would.
    ASSERT_TRUE(WaitUntil([&] { return Idle(saver) >= 2; }, 5000));
    ASSERT_TRUE(Gdbus("SimulateUserActivity"));
    EXPECT_TRUE(Requested(saver, "activity"));
    EXPECT_EQ(Idle(saver), 0);
}

TEST_F(DesktopSaverTest, GetActiveGetActiveTimeAndActiveChangedFollowTheSaver) {
    ChildProcess& saver = StartSaver();
    EXPECT_EQ(Gdbus("GetActive").value_or(""), "(false,)\n");
    ChildProcess monitor;
    ASSERT_TRUE(DesktopClients(Environment()).WatchActiveChanged(monitor)) << monitor.Output();

    EXPECT_EQ(Ask(saver, "active 1", "ACTIVE"), "ACTIVE 1");
    EXPECT_EQ(DesktopClients::NextActiveChanged(monitor), std::optional<bool>(true))
        << monitor.Output();
    EXPECT_EQ(Gdbus("GetActive").value_or(""), "(true,)\n");
    ASSERT_TRUE(
        WaitUntil([&] { return Gdbus("GetActiveTime").value_or("") != "(uint32 0,)\n"; }, 5000));

    EXPECT_EQ(Ask(saver, "active 0", "ACTIVE"), "ACTIVE 0");
    EXPECT_EQ(DesktopClients::NextActiveChanged(monitor), std::optional<bool>(false))
        << monitor.Output();
    EXPECT_EQ(Gdbus("GetActive").value_or(""), "(false,)\n");
    EXPECT_EQ(Gdbus("GetActiveTime").value_or(""), "(uint32 0,)\n");
    monitor.Stop(0);
}

TEST_F(DesktopSaverTest, AClientSuspendingTheServersSaverHoldsItOffUntilItResumesOrGoes) {
    ChildProcess& saver = StartSaver();
    ChildProcess& player = StartHelper("e2e_saver_suspender");
    ASSERT_TRUE(player.WaitForLine("SUSPENDED", 5000));
    EXPECT_TRUE(HeldOff(saver));
    ASSERT_EQ(Ask(player, "resume", "RESUMED"), "RESUMED");
    EXPECT_TRUE(Released(saver));
    ASSERT_EQ(Ask(player, "suspend", "SUSPENDED"), "SUSPENDED");
    EXPECT_TRUE(HeldOff(saver));
    player.Stop(0);
    EXPECT_TRUE(Released(saver));
}

TEST_F(DesktopSaverTest, XsetActivatesResetsAndTurnsTheServersSaverOff) {
    ChildProcess& saver = StartSaver();
    ASSERT_TRUE(Run("xset", {"s", "activate"}));
    EXPECT_TRUE(Requested(saver, "activate"));

    // Players that reset the server's saver (mpv) restart the idle count.
    ASSERT_TRUE(WaitUntil([&] { return Idle(saver) >= 2; }, 5000));
    ASSERT_TRUE(Run("xset", {"s", "reset"}));
    EXPECT_EQ(Idle(saver), 0);
    // And so does the program's own NoteUserActivity.
    ASSERT_TRUE(WaitUntil([&] { return Idle(saver) >= 2; }, 5000));
    EXPECT_EQ(Ask(saver, "activity", "DONE"), "DONE");
    EXPECT_EQ(Idle(saver), 0);

    // Turning the server's time-out off holds ours off until it is set again.
    ASSERT_TRUE(Run("xset", {"s", "off"}));
    EXPECT_TRUE(HeldOff(saver));
    ASSERT_TRUE(Run("xset", {"s", "600"}));
    EXPECT_TRUE(Released(saver));
}

TEST_F(DesktopSaverTest, XdgScreensaverHoldsItOffForAWindowAndActivatesIt) {
    ChildProcess& saver = StartSaver();
    char window[32];
    snprintf(window, sizeof window, "0x%lx", m_x.CreateColourWindow(10, 10, 100, 80, 0x336699));

    ASSERT_TRUE(Run("xdg-screensaver", {"suspend", window}));
    EXPECT_TRUE(HeldOff(saver));
    ASSERT_TRUE(Run("xdg-screensaver", {"resume", window}));
    EXPECT_TRUE(Released(saver));

    // Held until the window goes.
    ASSERT_TRUE(Run("xdg-screensaver", {"suspend", window}));
    EXPECT_TRUE(HeldOff(saver));
    m_x.DestroyWindow(std::stoul(window, nullptr, 16));
    EXPECT_TRUE(Released(saver));

    ASSERT_TRUE(Run("xdg-screensaver", {"activate"}));
    EXPECT_TRUE(Requested(saver, "activate"));
}

TEST_F(DesktopSaverTest, WithoutASessionBusTheXRulesStillHold) {
    ChildProcess& saver = StartSaver(false);
    EXPECT_FALSE(Inhibited(saver));
    ASSERT_TRUE(Run("xset", {"s", "activate"}, false));
    EXPECT_TRUE(Requested(saver, "activate"));
    ChildProcess& player = StartHelper("e2e_saver_suspender");
    ASSERT_TRUE(player.WaitForLine("SUSPENDED", 5000));
    EXPECT_TRUE(HeldOff(saver));
    EXPECT_FALSE(NameOwned());
}

TEST_F(DesktopSaverTest, TheServersSaverWaitsBehindOursAndGetsItsValueBackAtTheEnd) {
    ASSERT_EQ(ServerTimeout(), 600);
    ChildProcess& saver = StartSaver();
    // Ours comes first: the server's stays.
    ASSERT_EQ(Ask(saver, "timeout 30", "TIMEOUT"), "TIMEOUT 30");
    EXPECT_EQ(ServerTimeout(), 600);
    // The server's would come first: it counts from ours, so it still blanks, but only after
    // the saver has started.
    ASSERT_EQ(Ask(saver, "timeout 1200", "TIMEOUT"), "TIMEOUT 1200");
    EXPECT_EQ(ServerTimeout(), 1800);

    // A player's `xset s off` still shows as a hold, and is left to the player.
    ASSERT_TRUE(Run("xset", {"s", "off"}));
    EXPECT_TRUE(HeldOff(saver));
    EXPECT_EQ(ServerTimeout(), 0);
    // Set again (to the user's new wish), it is held back again.
    ASSERT_TRUE(Run("xset", {"s", "300"}));
    EXPECT_TRUE(Released(saver));
    EXPECT_EQ(ServerTimeout(), 1500);
    ASSERT_EQ(Ask(saver, "timeout 900", "TIMEOUT"), "TIMEOUT 900");
    EXPECT_EQ(ServerTimeout(), 1200);

    saver.WriteLine("quit");
    ASSERT_TRUE(saver.WaitExit(5000).has_value());
    EXPECT_EQ(ServerTimeout(), 300);

    // A player's `xset s off` that still holds when the program ends is left to the player.
    ChildProcess& again = StartSaver();
    ASSERT_EQ(Ask(again, "timeout 1200", "TIMEOUT"), "TIMEOUT 1200");
    ASSERT_EQ(ServerTimeout(), 1500);
    ASSERT_TRUE(Run("xset", {"s", "off"}));
    EXPECT_TRUE(HeldOff(again));
    again.WriteLine("quit");
    ASSERT_TRUE(again.WaitExit(5000).has_value());
    EXPECT_EQ(ServerTimeout(), 0);
}

TEST_F(DesktopSaverTest, AfterAKillTheNextStartGivesTheServersValueBack) {
    ChildProcess& first = StartSaver(false);
    ASSERT_EQ(Ask(first, "timeout 900", "TIMEOUT"), "TIMEOUT 900");
    ASSERT_EQ(ServerTimeout(), 1500);
    kill(first.Pid(), SIGKILL);
    ASSERT_TRUE(first.WaitExit(5000).has_value());
    EXPECT_EQ(ServerTimeout(), 1500);

    // A second copy while the first holds leaves its hold alone; the next start after the kill
    // gives the user's value back before anything else.
    ChildProcess& second = StartSaver(false);
    EXPECT_EQ(ServerTimeout(), 600);
    ChildProcess& third = StartSaver(false);
    ASSERT_EQ(Ask(second, "timeout 660", "TIMEOUT"), "TIMEOUT 660");
    ASSERT_EQ(ServerTimeout(), 1260);
    ASSERT_EQ(Ask(third, "timeout 900", "TIMEOUT"), "TIMEOUT 900");
    EXPECT_EQ(ServerTimeout(), 1260);
    third.WriteLine("quit");
    ASSERT_TRUE(third.WaitExit(5000).has_value());
    EXPECT_EQ(ServerTimeout(), 1260);
    second.WriteLine("quit");
    ASSERT_TRUE(second.WaitExit(5000).has_value());
    EXPECT_EQ(ServerTimeout(), 600);
}

} // namespace
} // namespace e2e
