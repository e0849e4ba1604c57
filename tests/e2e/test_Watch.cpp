// Watching on a real X server: the watch host (a real saver controller in a plain frame
// window) with the real velkkw16, driven by XTest input. The idle time-out, the dismissal that
// gives the foreground back to another program's window, the sleep hot key with Num Lock on,
// and the two mouse corners, with the pointer over windows that are not ours.
#include <gtest/gtest.h>

#include "tests/e2e/support/WatchHostTest.h"

namespace e2e {
namespace {

using WatchTest = WatchHostTest;

TEST_F(WatchTest, ATimeoutOfZeroStartsTheSaverFiveSecondsAfterTheLastInputAndAMoveEndsIt) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    unsigned long other = m_x.CreateColourWindow(200, 150, 300, 200, 0x00AA00);
    ChildProcess& host = StartHost();
    // The user works in another program's window.
    m_x.Focus(other);
    ASSERT_TRUE(WaitUntil([&] { return m_x.FocusWindow() == other; }, 2000));
    m_x.MovePointer(400, 300);
    const auto lastInput = Clock::now();

    unsigned long saver = WaitForSaver(12000);
    const int after = Since(lastInput);
    ASSERT_NE(saver, 0u) << host.Output();
    EXPECT_GE(after, 4500);
    EXPECT_LE(after, 7500);
    ASSERT_TRUE(host.WaitForLine("SAVER STARTED", 2000));
    EXPECT_TRUE(m_x.IsOverrideRedirect(saver)); // OnTop is Yes by default
    EXPECT_EQ(m_x.Stacking().back(), saver);
    EXPECT_TRUE(WaitUntil([&] { return m_x.CursorIsBlank(); }, 3000));

    // Past the grace period a move ends it, and the other program's window is active again
    // while the host's own window stays where it was.
    Sleep(std::max(0, 2300 - (Since(lastInput) - after)));
    ASSERT_TRUE(DismissByMoving(host)) << host.Output();
    EXPECT_TRUE(WaitUntil([&] { return m_x.FocusWindow() == other; }, 2000));
    Sleep(500);
    EXPECT_EQ(m_x.FocusWindow(), other);
    EXPECT_TRUE(m_x.Viewable(m_frame));
    EXPECT_FALSE(m_x.CursorIsBlank());
}

TEST_F(WatchTest, WithOnTopNoTheSaverIsAnOrdinaryFullScreenWindow) {
    WriteSettings({{"Timeout", "0"}, {"OnTop", "No"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& host = StartHost();
    m_x.MovePointer(400, 300);
    unsigned long saver = WaitForSaver(12000);
    ASSERT_NE(saver, 0u) << host.Output();
    EXPECT_FALSE(m_x.IsOverrideRedirect(saver));
    Sleep(2300);
    EXPECT_TRUE(DismissByMoving(host)) << host.Output();
}

TEST_F(WatchTest, WatchingFollowsNoEventsOfOtherProgramsWindows) {
    // The host looks through every window on the display for the monitor's (and, at each
    // activation, for a training program's); looking must not subscribe to their changes.
    const long kFollowed = (1L << 22) | (1L << 17); // PropertyChangeMask, StructureNotifyMask
    unsigned long other = m_x.CreateColourWindow(200, 150, 300, 200, 0x00AA00);
    ASSERT_EQ(m_x.AllEventMasks(other) & kFollowed, 0);
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& host = StartHost();
    m_x.MovePointer(400, 300);
    ASSERT_NE(WaitForSaver(12000), 0u) << host.Output();
    EXPECT_EQ(m_x.AllEventMasks(other) & kFollowed, 0);
}

TEST_F(WatchTest, CtrlAltF12StartsTheSaverAlsoWithNumLockOn) {
    // Ctrl (bit 16) + Alt (bit 18) + F12 (123), with bit 28 as the Setup dialog stores it.
    WriteSettings({{"Timeout", "60"},
                   {"SleepHotkey", std::to_string((1 << 28) | (1 << 18) | (1 << 16) | 123)}});
    // As on a desktop whose keymap leaves Ctrl+Alt+F12 to the programs (the server's default
    // one switches virtual terminals with it, and no program ever sees it).
    m_x.MakeKeyPlain("F12");
    ChildProcess& host = StartHost();
    EXPECT_EQ(m_ready, "HOST READY monitor=1 hotkeys=1");
    m_x.Tap("Num_Lock");
    ASSERT_TRUE(WaitUntil([&] { return m_x.NumLockOn(); }, 2000));
    m_x.Key("Control_L", true);
    m_x.Key("Alt_L", true);
    m_x.Tap("F12");
    m_x.Key("Alt_L", false);
    m_x.Key("Control_L", false);
    const auto pressed = Clock::now();
    ASSERT_NE(WaitForSaver(3000), 0u) << host.Output();
    // The release of the hot key came within the grace period: the saver stays.
    Sleep(std::max(0, 2500 - Since(pressed)));
    EXPECT_NE(Saver(), 0u);
    m_x.Tap("a");
    EXPECT_TRUE(host.WaitForLine("SAVER ENDED", 3000)) << host.Output();
    m_x.Tap("Num_Lock");
}

TEST_F(WatchTest, ThePointerRestingInTheActiveCornerStartsTheSaverWithinASecond) {
    WriteSettings({{"Timeout", "60"}, {"ActiveCorner", "2"}});
    ChildProcess& host = StartHost();
    // Near the corner, over the root window: nothing.
    m_x.MovePointer(1015, 2);
    EXPECT_FALSE(host.WaitForLine("SAVER STARTED", 2500));
    m_x.MovePointer(1021, 2);
    const auto arrived = Clock::now();
    ASSERT_NE(WaitForSaver(3000), 0u) << host.Output();
    EXPECT_LE(Since(arrived), 2000);
}

TEST_F(WatchTest, ThePointerInTheInactiveCornerHoldsTheTimeoutOff) {
    WriteSettings({{"Timeout", "0"}, {"InactiveCorner", "1"}});
    ChildProcess& host = StartHost();
    m_x.MovePointer(0, 0);
    EXPECT_FALSE(host.WaitForLine("SAVER STARTED", 8000));
    EXPECT_EQ(Saver(), 0u);
    // Out of the corner, the time-out counts again.
    m_x.MovePointer(500, 400);
    EXPECT_NE(WaitForSaver(9000), 0u) << host.Output();
}

} // namespace
} // namespace e2e
