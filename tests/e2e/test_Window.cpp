// A program's top-level window on a real X server: found by its class and title, drawn as the
// program draws it, and given the user's pointer and keys with the right positions and codes.
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/core/WinConst.h"
#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

class WindowTest : public E2ETest {
protected:
    // Starts the driver with its test window and waits until it is on the screen.
    void ShowWindow() {
        m_driver = &StartDriver();
        std::string reply = Ask(*m_driver, "window", "WINDOW");
        ASSERT_EQ(reply, "WINDOW 100 80 320 240") << m_driver->Output();
        m_xid = m_x.WaitForClass("E2EWindow", 5000);
        ASSERT_NE(m_xid, 0u);
        ASSERT_TRUE(WaitUntil([&] { return m_x.Viewable(m_xid); }, 5000));
    }
    bool ShowsAt(int x, int y, uint32_t rgb) {
        return WaitUntil([&] { return m_x.TakeScreenshot().At(x, y) == rgb; }, 5000);
    }

    // A window never shown, then hidden after being minimised, is shown minimised each time:
    // other programs see it minimised (WM_STATE Iconic), and it stays so.
    void ShowMinimisedFromHidden();

    ChildProcess* m_driver = nullptr;
    unsigned long m_xid = 0;
};

TEST_F(WindowTest, AppearsWithItsTitleAndClassAndDrawsControlsAndText) {
    ShowWindow();
    EXPECT_EQ(m_x.Title(m_xid), "E2E Window");
    EXPECT_EQ(m_x.ClassName(m_xid), "E2EWindow");
    auto g = m_x.Geometry(m_xid);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, 100);
    EXPECT_EQ(g->y, 80);
    EXPECT_EQ(g->width, 320);
    EXPECT_EQ(g->height, 240);
    EXPECT_EQ(m_x.WindowPid(m_xid), m_driver->Pid());

    std::string painted = m_driver->WaitForLine("PAINTED", 5000).value_or("");
    int tx = 0, ty = 0, tw = 0, th = 0;
    ASSERT_EQ(sscanf(painted.c_str(), "PAINTED text %d %d %d %d", &tx, &ty, &tw, &th), 4)
        << painted;
    // Background, the red box (20,20)-(120,60), the button control at (180,20) 100 x 30.
    struct Probe {
        int x, y;
        uint32_t rgb;
    };
    const Probe probes[] = {
        {5, 5, 0xFFFFFF},    {300, 220, 0xFFFFFF}, {20, 20, 0xC80000},  {119, 59, 0xC80000},
        {19, 19, 0xFFFFFF},  {120, 60, 0xFFFFFF},  {183, 23, 0xC0C0C0}, {180, 35, 0xFFFFFF},
        {279, 35, 0x808080}, {230, 20, 0xFFFFFF},  {230, 49, 0x808080}, {178, 35, 0xFFFFFF},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ShowsAt(100 + p.x, 80 + p.y, p.rgb))
            << "at (" << p.x << ", " << p.y << ") expected " << std::hex << p.rgb << " got "
            << m_x.TakeScreenshot().At(100 + p.x, 80 + p.y);
    // The text: dark pixels inside its measured box, none right of it.
    ASSERT_GT(tw, 20);
    ASSERT_GT(th, 5);
    Screenshot shot = m_x.TakeScreenshot();
    int inside = 0, beyond = 0;
    for (int y = ty; y < ty + th; ++y) {
        for (int x = tx; x < tx + tw; ++x)
            inside += shot.At(100 + x, 80 + y) != 0xFFFFFF;
        for (int x = tx + tw + 2; x < tx + tw + 30; ++x)
            beyond += shot.At(100 + x, 80 + y) != 0xFFFFFF;
    }
    EXPECT_GT(inside, tw * th / 20);
    EXPECT_EQ(beyond, 0);
}

TEST_F(WindowTest, GetsPointerMovesAndButtonReleasesAtClientPositions) {
    ShowWindow();
    m_x.MovePointer(100 + 50, 80 + 60);
    EXPECT_TRUE(m_driver->WaitForLine("MOUSEMOVE 50 60", 5000)) << m_driver->Output();
    m_x.Click(1);
    EXPECT_TRUE(m_driver->WaitForLine("LBUTTONUP 50 60", 5000)) << m_driver->Output();
    m_x.MovePointer(100 + 7, 80 + 200);
    EXPECT_TRUE(m_driver->WaitForLine("MOUSEMOVE 7 200", 5000));
    m_x.Click(3);
    EXPECT_TRUE(m_driver->WaitForLine("RBUTTONUP 7 200", 5000));
}

TEST_F(WindowTest, GetsKeyReleasesWithVirtualKeyCodesAndTheMessagePosition) {
    ShowWindow();
    m_x.MovePointer(100 + 40, 80 + 30);
    ASSERT_TRUE(m_driver->WaitForLine("MOUSEMOVE 40 30", 5000));
    struct KeyCase {
        const char* keysym;
        unsigned vk;
    };
    const KeyCase keys[] = {
        {"a", 'A'},
        {"z", 'Z'},
        {"0", '0'},
        {"7", '7'},
        {"F1", VK_F1},
        {"F5", VK_F5},
        {"F12", VK_F12},
        {"Left", VK_LEFT},
        {"Up", VK_UP},
        {"Right", VK_RIGHT},
        {"Down", VK_DOWN},
        {"Home", VK_HOME},
        {"End", VK_END},
        {"Prior", VK_PRIOR},
        {"Next", VK_NEXT},
        {"Insert", VK_INSERT},
        {"Delete", VK_DELETE},
        {"Return", VK_RETURN},
        {"Escape", VK_ESCAPE},
        {"space", VK_SPACE},
        {"BackSpace", VK_BACK},
        {"Tab", VK_TAB},
        {"Shift_L", VK_SHIFT},
        {"Control_R", VK_CONTROL},
        {"Alt_L", VK_MENU},
        {"minus", 0xBD},
        {"slash", 0xBF},
    };
    for (const KeyCase& k : keys) {
        if (!m_x.KeycodeOf(k.keysym))
            continue; // not on this server's keyboard
        m_x.Tap(k.keysym);
        std::string expected = "KEYUP " + std::to_string(k.vk) + " pos 140 110";
        EXPECT_TRUE(m_driver->WaitForLine(expected, 5000))
            << k.keysym << ": expected \"" << expected << "\"\n"
            << m_driver->Output();
    }
}

void WindowTest::ShowMinimisedFromHidden() {
    m_driver = &StartDriver();
    ASSERT_EQ(Ask(*m_driver, "minwindow", "MINWINDOW"), "MINWINDOW READY");
    unsigned long xid = m_x.WaitForClass("E2EMin", 5000);
    ASSERT_NE(xid, 0u);
    auto staysIconic = [&] {
        if (!WaitUntil([&] { return m_x.WmState(xid) == 3; }, 5000))
            return false;
        // And stays so: the program does not take its own showing for a restore.
        WaitUntil([] { return false; }, 300);
        return m_x.WmState(xid) == 3 && !m_x.Viewable(xid);
    };
    // Never shown before.
    EXPECT_EQ(Ask(*m_driver, "showmin", "SHOWMIN"), "SHOWMIN iconic=1 visible=1");
    EXPECT_TRUE(staysIconic());
    // Hidden while minimised (its icon hidden), then shown minimised again.
    EXPECT_EQ(Ask(*m_driver, "hidemin", "HIDEMIN"), "HIDEMIN visible=0");
    EXPECT_TRUE(WaitUntil([&] { return m_x.WmState(xid) == 0; }, 5000));
    EXPECT_EQ(Ask(*m_driver, "showmin", "SHOWMIN"), "SHOWMIN iconic=1 visible=1");
    EXPECT_TRUE(staysIconic());
}

TEST_F(WindowTest, AWindowShownMinimisedFromHiddenReadsAsMinimised) {
    // No window manager here: WM_STATE is the only word other programs have of it.
    ShowMinimisedFromHidden();
}

class WindowUnderAWindowManagerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        StartWindowManager();
    }
};

TEST_F(WindowUnderAWindowManagerTest, AWindowShownMinimisedFromHiddenReadsAsMinimised) {
    ShowMinimisedFromHidden();
}

TEST_F(WindowTest, EndsCleanlyWhenTheDisplayGoesAway) {
    ShowWindow();
    m_x.Close();
    m_xvfb.Stop();
    // Ended by the program itself (its exit status), not by a signal or a hang.
    EXPECT_EQ(m_driver->WaitExit(5000), std::optional<int>(1)) << m_driver->Output();
}

} // namespace
} // namespace e2e
