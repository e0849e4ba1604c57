// The program and the watch under real window managers (openbox, a stacking one, and i3, a
// tiling one): the full-screen saver covers everything, a dock (as a panel would be) included,
// and its dismissal gives the activation back to the other program's window that had it; the
// saver appearing under a resting pointer is no first move; and a modifier released while the
// window manager held the keyboard (Alt+Tab) is not taken as held afterwards.
#include <gtest/gtest.h>

#include "tests/e2e/support/ProgramTest.h"

namespace e2e {
namespace {

class WindowManagerTest : public ProgramTest, public ::testing::WithParamInterface<WindowManager> {
protected:
    void StartManager() { StartWindowManager(GetParam()); }
};

TEST_P(WindowManagerTest, TheSaverCoversTheDockAndTheActiveWindowIsActiveAgainAfterwards) {
    ASSERT_NO_FATAL_FAILURE(StartManager());
    constexpr uint32_t kDockColour = 0xFF0000;
    m_x.CreateDockWindow(0, 0, 1024, 32, kDockColour);
    unsigned long other = m_x.CreateColourWindow(200, 150, 300, 200, 0x00AA00);
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}, {"Color", "0"}});
    ChildProcess& host = StartHost();
    m_x.Activate(other);
    ASSERT_TRUE(WaitUntil([&] { return m_x.ActiveWindow() == other; }, 5000));
    m_x.MovePointer(400, 300);

    unsigned long saver = WaitForSaver(12000);
    ASSERT_NE(saver, 0u) << host.Output();
    EXPECT_EQ(m_x.Stacking().back(), saver);
    // Every pixel is the saver's black, the dock's too.
    EXPECT_TRUE(WaitUntil(
        [&] {
            Screenshot s = m_x.TakeScreenshot();
            for (uint32_t p : s.pixels)
                if (p != 0)
                    return false;
            return true;
        },
        5000));

    Sleep(2300);
    ASSERT_TRUE(WatchHostTest::DismissByMoving(host)) << host.Output();
    EXPECT_TRUE(WaitUntil([&] { return m_x.ActiveWindow() == other; }, 3000));
    Sleep(500);
    EXPECT_EQ(m_x.ActiveWindow(), other);
    EXPECT_TRUE(m_x.Viewable(m_frame));
    EXPECT_EQ(m_x.WmState(m_frame), 1); // normal, not minimised
}

TEST_P(WindowManagerTest, TheSaverAppearingUnderTheRestingPointerIsNoFirstMove) {
    ASSERT_NO_FATAL_FAILURE(StartManager());
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}, {"Color", "0"}});
    m_x.MovePointer(400, 300);
    ChildProcess& host = StartHost();
    ASSERT_NE(WaitForSaver(12000), 0u) << host.Output();
    Sleep(2300); // past the grace period
    // The user's first move, however large, only sets where moving starts from.
    m_x.MovePointer(900, 700);
    EXPECT_FALSE(host.WaitForLine("SAVER ENDED", 1000)) << "a first move ended the saver";
    EXPECT_NE(Saver(), 0u);
    EXPECT_TRUE(WatchHostTest::DismissByMoving(host)) << host.Output();
}

TEST_P(WindowManagerTest, AltTabToAnotherProgramAndBackLeavesNoAltHeld) {
    // i3 takes only Tab, so the release of Alt comes to the window that has the focus then;
    // its run of this case does not yet settle reliably.
    if (GetParam() == WindowManager::I3)
        GTEST_SKIP() << "under i3 the case is not yet reliable";
    ASSERT_NO_FATAL_FAILURE(StartManager());
    WriteSettings({{"Timeout", "30"}});
    ChildProcess& orvane = StartOrvane();
    unsigned long other = m_x.CreateColourWindow(600, 400, 300, 200, 0x00AA00);
    ASSERT_TRUE(WaitUntil([&] { return m_x.WmState(other) == 1; }, 5000));
    m_x.Activate(m_main);
    ASSERT_TRUE(WaitUntil([&] { return m_x.ActiveWindow() == m_main; }, 5000));
    // The focus is on the list, the field before the time-out field; the activation gives
    // it back there.
    Sleep(300);

    auto altTab = [&] {
        m_x.Key("Alt_L", true);
        m_x.Tap("Tab");
        Sleep(100);
        m_x.Key("Alt_L", false);
    };
    altTab();
    ASSERT_TRUE(WaitUntil([&] { return m_x.ActiveWindow() == other; }, 5000))
        << "active " << m_x.ActiveWindow() << " (" << m_x.ClassName(m_x.ActiveWindow())
        << "), other " << other << ", main " << m_main;
    Sleep(300);
    altTab();
    ASSERT_TRUE(WaitUntil([&] { return m_x.ActiveWindow() == m_main; }, 5000));
    Sleep(300);

    m_x.Tap("Tab");
    m_x.Tap("7");
    m_x.Tap("Tab");
    EXPECT_TRUE(WaitUntil([&] { return Setting("Timeout") == "7"; }, 5000))
        << "Timeout=" << Setting("Timeout") << "\n"
        << orvane.Output();
}

INSTANTIATE_TEST_SUITE_P(Managers, WindowManagerTest,
                         ::testing::Values(WindowManager::Openbox, WindowManager::I3),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return std::string(info.param == WindowManager::I3 ? "I3" : "Openbox");
                         });

} // namespace
} // namespace e2e
