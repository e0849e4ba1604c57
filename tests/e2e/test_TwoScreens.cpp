// A display of two screens (`:N.0` and `:N.1`, one server): the saver started on the screen
// DISPLAY names covers the other one too, with a black window over everything, and input on
// the other screen ends it as input on ours does; the cover goes with the saver.
#include <gtest/gtest.h>

#include "tests/e2e/support/WatchHostTest.h"

// Xlib's macros (None, Bool, Status) would clash with the test framework's names: it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace e2e {
namespace {

class TwoScreensTest : public WatchHostTest {
protected:
    std::vector<std::string> XvfbArguments() const override {
        return {"-screen", "1", "640x480x24"};
    }
    void SetUp() override {
        WatchHostTest::SetUp();
        m_display = XOpenDisplay(m_xvfb.Display().c_str());
        ASSERT_NE(m_display, nullptr);
        ASSERT_EQ(ScreenCount(m_display), 2);
    }
    void TearDown() override {
        if (m_display)
            XCloseDisplay(m_display);
        WatchHostTest::TearDown();
    }

    // A viewable override-redirect window covering the whole of screen 1, top of its stack.
    bool SecondScreenCovered() {
        Window root = RootWindow(m_display, 1), parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
            return false;
        bool covered = false;
        if (count > 0) {
            XWindowAttributes a;
            if (XGetWindowAttributes(m_display, children[count - 1], &a))
                covered = a.map_state == IsViewable && a.override_redirect && a.x == 0 &&
                          a.y == 0 && a.width == 640 && a.height == 480;
        }
        if (children)
            XFree(children);
        return covered;
    }
    void MoveOnSecondScreen(int x, int y) {
        XTestFakeMotionEvent(m_display, 1, x, y, CurrentTime);
        XSync(m_display, False);
    }

    Display* m_display = nullptr;
};

TEST_F(TwoScreensTest, TheSaverCoversTheOtherScreenAndInputThereEndsIt) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    EXPECT_FALSE(SecondScreenCovered());
    ChildProcess& host = StartHost();
    ASSERT_NE(WaitForSaver(12000), 0u) << host.Output();
    ASSERT_TRUE(host.WaitForLine("SAVER STARTED", 2000));
    const auto started = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return SecondScreenCovered(); }, 3000));

    // Past the grace period, the pointer moving on the other screen ends the saver.
    Sleep(std::max(0, 2300 - Since(started)));
    bool ended = false;
    for (int i = 0; i < 6 && !ended; ++i) {
        MoveOnSecondScreen(100 + 60 * (i % 2), 100 + 40 * (i % 2));
        ended = host.WaitForLine("SAVER ENDED", 500).has_value();
    }
    EXPECT_TRUE(ended) << host.Output();
    EXPECT_TRUE(WaitUntil([&] { return !SecondScreenCovered(); }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return Saver() == 0; }, 3000));
}

} // namespace
} // namespace e2e
