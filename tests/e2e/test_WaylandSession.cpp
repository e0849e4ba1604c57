// The real program in a real Wayland session (sway headless with Xwayland), as a user of a
// Wayland desktop meets it: typing into a native Wayland program (foot) keeps the saver off;
// idleness starts it within the time-out and its grace; a key typed into the other program
// afterwards ends it and gives the focus back; a program holding idleness off (a Wayland idle
// inhibitor, as players hold it) keeps it off until it ends; without an idle source the
// time-out never starts it while requests still do; and on two outputs with a panel (a sway bar)
// the saver covers both and the panel, topmost or not, also when the second output came after
// the program started. Every wait is bounded.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/DesktopClients.h"
#include "tests/e2e/support/PrivateSessionBus.h"
#include "tests/e2e/support/ProgramTest.h"
#include "tests/e2e/support/SwaySession.h"

namespace e2e {

namespace {

// Timeout=0: five seconds.
constexpr int kTimeoutMs = 5000;
// How late the saver may come: the time-out, the once-a-second check and the compositor's
// one-second idle step.
constexpr int kLatenessMs = 3000;
constexpr int kGraceMs = 2000;

} // namespace

class WaylandSessionTest : public ProgramTest {
protected:
    bool StartDisplay(std::string* error) override {
        if (!m_sway.Start(1024, 768, m_swayConfig)) {
            *error = m_sway.Error();
            return false;
        }
        m_display = m_sway.Display();
        return true;
    }
    void TearDown() override {
        ProgramTest::TearDown();
        m_sway.Stop();
    }
    std::map<std::string, std::string> ProgramEnvironment() const override {
        std::map<std::string, std::string> env = ProgramTest::ProgramEnvironment();
        env["XDG_SESSION_TYPE"] = "wayland";
        if (m_reachCompositor)
            env["WAYLAND_DISPLAY"] = m_sway.WaylandSocket();
        if (!m_busAddress.empty())
            env["DBUS_SESSION_BUS_ADDRESS"] = m_busAddress;
        return env;
    }

    // foot, focused, taking what is typed.
    void StartTerminal() {
        ChildProcess& foot = m_sway.StartClient({"foot", "sh", "-c", "cat > /dev/null"});
        ASSERT_TRUE(WaitUntil([&] { return m_sway.FocusedApp() == "foot"; }, 10000))
            << foot.Output();
    }
    // Asked again while it has not taken: a window of ours mapped just after the request (the
    // main window of a program still starting) takes the focus as a new window does.
    void FocusTerminal() {
        auto asked = std::chrono::steady_clock::time_point{};
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (m_sway.FocusedApp() == "foot")
                    return true;
                if (std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(500)) {
                    m_sway.Swaymsg({"[app_id=foot]", "focus"});
                    asked = std::chrono::steady_clock::now();
                }
                return false;
            },
            10000));
    }
    // orvane with the blank screen after five seconds, the terminal focused again.
    ChildProcess& StartProgramOverTerminal() {
        WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
        ChildProcess& orvane = StartOrvane();
        // sway focuses the main window when it maps it; only then is the focus given back for
        // good (a slow start could otherwise take it again after the terminal had it).
        WaitUntil([&] { return m_sway.FocusedApp() == "VELK Orvane Screen Saver"; }, 10000);
        FocusTerminal();
        return orvane;
    }
    // Types one key into the focused program; the time it went.
    Clock::time_point TypeKey() {
        EXPECT_TRUE(m_sway.Type("x"));
        return Clock::now();
    }

    SwaySession m_sway;
    std::string m_swayConfig;
    bool m_reachCompositor = true;
    std::string m_busAddress;
};

TEST_F(WaylandSessionTest, TypingIntoANativeProgramKeepsTheSaverOff) {
    StartTerminal();
    ChildProcess& orvane = StartProgramOverTerminal();
    const auto start = Clock::now();
    while (Since(start) < 3 * kTimeoutMs) {
        TypeKey();
        Sleep(1000);
        ASSERT_EQ(Saver(), 0u) << "after " << Since(start) << " ms of typing\n" << orvane.Output();
    }
    EXPECT_EQ(m_sway.FocusedApp(), "foot");
}

TEST_F(WaylandSessionTest, IdlenessStartsTheSaverAndAKeyTypedElsewhereEndsIt) {
    StartTerminal();
    ChildProcess& orvane = StartProgramOverTerminal();
    const auto lastKey = TypeKey();
    const unsigned long saver = WaitForSaver(kTimeoutMs + kLatenessMs + 1000);
    ASSERT_NE(saver, 0u) << orvane.Output();
    EXPECT_GE(Since(lastKey), kTimeoutMs - 1000);
    EXPECT_LE(Since(lastKey), kTimeoutMs + kLatenessMs);
    // The key goes to the terminal, never to an X window; the compositor's word ends the saver
    // all the same, once its grace period is over, and the terminal keeps the focus.
    Sleep(kGraceMs + 500);
    ASSERT_NE(Saver(), 0u);
    FocusTerminal();
    ASSERT_NE(Saver(), 0u) << "a change of focus is no input";
    TypeKey();
    EXPECT_TRUE(WaitUntil([&] { return Saver() == 0; }, 2000)) << orvane.Output();
    EXPECT_TRUE(WaitUntil([&] { return m_sway.FocusedApp() == "foot"; }, 3000));
    // The count starts again from the dismissal.
    Sleep(kTimeoutMs - 2000);
    EXPECT_EQ(Saver(), 0u);
}

TEST_F(WaylandSessionTest, AnIdleInhibitorHoldsTheSaverOffUntilItEnds) {
    StartTerminal();
    ChildProcess& orvane = StartProgramOverTerminal();
    ChildProcess& player = m_sway.StartClient({E2E_PROGRAM_DIR "/wayland_idle_inhibitor"});
    ASSERT_TRUE(player.WaitForLine("INHIBITING", 10000)) << player.Output();
    Sleep(3 * kTimeoutMs);
    EXPECT_EQ(Saver(), 0u) << orvane.Output();
    player.Stop();
    const auto ended = Clock::now();
    ASSERT_NE(WaitForSaver(kTimeoutMs + kLatenessMs + 1000), 0u) << orvane.Output();
    EXPECT_GE(Since(ended), kTimeoutMs - 1000) << "a whole time-out after the player ended";
}

TEST_F(WaylandSessionTest, WithoutAnIdleSourceOnlyRequestsStartTheSaver) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.Start()) << bus.Error();
    m_busAddress = bus.Address();
    // A Wayland session whose compositor the program cannot ask: nothing tells it the idle
    // time, and Xwayland's partial view must not stand in.
    m_reachCompositor = false;
    StartTerminal();
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartProgram(BinDir() + "/orvane", {}, ChildProcess::Errors::Capture);
    m_main = m_x.WaitForClass(kMainClass, 20000);
    ASSERT_NE(m_main, 0u) << orvane.Output();
    if (unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000))
        EndAtTearDown(m_x.WindowPid(monitor));
    EXPECT_TRUE(orvane.WaitForLine("orvane: this Wayland desktop reports no idle time", 5000))
        << orvane.Output();
    Sleep(3 * kTimeoutMs);
    EXPECT_EQ(Saver(), 0u);
    DesktopClients clients(ProgramEnvironment());
    ASSERT_TRUE(WaitUntil([&] { return clients.NameOwned(); }, 5000));
    EXPECT_EQ(clients.Gdbus("SetActive", {"true"}).value_or(""), "(true,)\n");
    EXPECT_NE(WaitForSaver(5000), 0u) << orvane.Output();
}

// Two outputs side by side, 2048 x 768 together, with a panel (a sway bar, green) at the top of
// each.
class WaylandTwoOutputsTest : public WaylandSessionTest {
protected:
    static constexpr uint32_t kRed = 0xFF0000, kPanelGreen = 0x00FF00;

    WaylandTwoOutputsTest() {
        m_swayConfig = "bar {\n position top\n colors {\n background #00ff00\n }\n}\n";
    }
    // Adds the second output, right of the first, and waits until Xwayland's screen spans both.
    void AddOutputOnTheRight() {
        ASSERT_TRUE(m_sway.Swaymsg({"create_output"}));
        ASSERT_TRUE(m_sway.Swaymsg({"output", "HEADLESS-2", "position", "1024", "0"}));
        ASSERT_TRUE(WaitUntil(
            [&] {
                auto root = m_x.Geometry(m_x.Root());
                return root && root->width == 2048 && root->height == 768;
            },
            5000));
    }
    // A viewable saver window over the whole layout.
    unsigned long WideSaver() {
        for (unsigned long w : m_x.FindByClass("static")) {
            auto g = m_x.Geometry(w);
            if (m_x.Viewable(w) && g && g->x == 0 && g->y == 0 && g->width == 2048 &&
                g->height == 768)
                return w;
        }
        return 0;
    }
    // Points on both outputs: their corners and middles, and the panels.
    static std::vector<std::pair<int, int>> Points() {
        return {{0, 0},      {512, 384}, {1023, 767}, {1024, 0},   {1536, 384},
                {2047, 767}, {600, 5},   {1600, 5},   {1023, 384}, {1024, 384}};
    }
    // The red blank screen after five seconds, OnTop as given, over a terminal on the first
    // output; the second output added after the program started; the saver must cover it all.
    void ExpectTheSaverCoversBothOutputs(const std::string& onTop) {
        StartTerminal();
        WriteSettings({{"Timeout", "0"},
                       {"ScreenSaver", "Blank Screen"},
                       {"Color", "255"},
                       {"OnTop", onTop}});
        ChildProcess& orvane = StartOrvane();
        FocusTerminal();
        AddOutputOnTheRight();
        // The panel is there on both outputs before the saver comes.
        std::optional<Screenshot> before = m_sway.Grab();
        ASSERT_TRUE(before);
        ASSERT_EQ(before->width, 2048);
        EXPECT_EQ(before->At(600, 5), kPanelGreen);
        EXPECT_EQ(before->At(1600, 5), kPanelGreen);
        ASSERT_TRUE(WaitUntil([&] { return WideSaver() != 0; }, kTimeoutMs + kLatenessMs + 2000))
            << orvane.Output();
        // The compositor may show the saver's frame a part at a time: every point must come.
        std::optional<Screenshot> shot;
        EXPECT_TRUE(WaitUntil(
            [&] {
                shot = m_sway.Grab();
                if (!shot || shot->width != 2048 || shot->height != 768)
                    return false;
                for (auto [x, y] : Points())
                    if (shot->At(x, y) != kRed)
                        return false;
                return true;
            },
            5000));
        ASSERT_TRUE(shot && shot->width == 2048 && shot->height == 768);
        for (auto [x, y] : Points())
            EXPECT_EQ(shot->At(x, y), kRed) << "at " << x << "," << y << " with OnTop=" << onTop;
    }
};

TEST_F(WaylandTwoOutputsTest, TheTopmostSaverCoversBothOutputsAndThePanels) {
    ExpectTheSaverCoversBothOutputs("Yes");
}

TEST_F(WaylandTwoOutputsTest, TheSaverNotOnTopCoversBothOutputsAndThePanels) {
    ExpectTheSaverCoversBothOutputs("No");
}

} // namespace e2e
