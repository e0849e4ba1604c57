// Watching under a real window manager (openbox): the full-screen saver covers everything,
// a dock (as a panel would be) included, and its dismissal gives the activation back to the
// other program's window that had it, while the host's own window stays shown.
#include <gtest/gtest.h>

#include "tests/e2e/support/WatchHostTest.h"

namespace e2e {
namespace {

class WatchOpenboxTest : public WatchHostTest {
protected:
    void StartWindowManager() {
        const std::string openbox = FindOnPath("openbox");
        ASSERT_FALSE(openbox.empty()) << "openbox is not installed (scripts/install-deps)";
        StartProgram(openbox, {"--sm-disable"});
        ASSERT_TRUE(WaitUntil([&] { return m_x.WindowManagerRunning(); }, 15000));
    }
};

TEST_F(WatchOpenboxTest, TheSaverCoversTheDockAndTheActiveWindowIsActiveAgainAfterwards) {
    StartWindowManager();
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
    ASSERT_TRUE(DismissByMoving(host)) << host.Output();
    EXPECT_TRUE(WaitUntil([&] { return m_x.ActiveWindow() == other; }, 3000));
    Sleep(500);
    EXPECT_EQ(m_x.ActiveWindow(), other);
    EXPECT_TRUE(m_x.Viewable(m_frame));
    EXPECT_EQ(m_x.WmState(m_frame), 1); // normal, not minimised
}

} // namespace
} // namespace e2e
