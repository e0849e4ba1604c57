// A topmost full-screen popup on a real X server: it covers the whole root, hides the pointer,
// takes the keyboard while another window has the focus, and gives the screen back when it is
// destroyed. One that paints nothing shows what the screen showed before it appeared. One made
// topmost only after it was shown comes above everything then.
#include <gtest/gtest.h>

#include "platform/core/WinConst.h"
#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

class FullScreenPopupTest : public E2ETest {
protected:
    // Another program's window that has the keyboard focus and the pointer.
    void PrepareDesktop() {
        m_other = m_x.CreateColourWindow(200, 150, 300, 200, 0x00AA00);
        m_x.Focus(m_other);
        m_x.MovePointer(300, 250);
        ASSERT_FALSE(m_x.CursorIsBlank());
        m_before = m_x.TakeScreenshot();
    }
    unsigned long ShowPopup(ChildProcess& driver, const char* command, const char* className) {
        EXPECT_EQ(Ask(driver, command, "POPUP SHOWN"), "POPUP SHOWN 1024 768") << driver.Output();
        unsigned long popup = m_x.WaitForClass(className, 5000);
        EXPECT_NE(popup, 0u);
        EXPECT_TRUE(WaitUntil([&] { return m_x.Viewable(popup); }, 5000));
        return popup;
    }

    unsigned long m_other = 0;
    Screenshot m_before;
};

TEST_F(FullScreenPopupTest, CoversTheRootHidesThePointerTakesKeysAndGivesTheScreenBack) {
    PrepareDesktop();
    ChildProcess& driver = StartDriver();
    unsigned long popup = ShowPopup(driver, "popup", "E2EPopup");
    ASSERT_NE(popup, 0u);

    auto g = m_x.Geometry(popup);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->x, 0);
    EXPECT_EQ(g->y, 0);
    EXPECT_EQ(g->width, 1024);
    EXPECT_EQ(g->height, 768);
    EXPECT_TRUE(m_x.IsOverrideRedirect(popup));
    EXPECT_EQ(m_x.Stacking().back(), popup);
    // Every pixel of the screen is the popup's.
    EXPECT_TRUE(WaitUntil(
        [&] {
            Screenshot s = m_x.TakeScreenshot();
            for (uint32_t p : s.pixels)
                if (p != 0x000080)
                    return false;
            return true;
        },
        5000));
    EXPECT_TRUE(WaitUntil([&] { return m_x.CursorIsBlank(); }, 5000));

    // The other window keeps the focus; the popup gets the keys through its grab.
    EXPECT_EQ(m_x.FocusWindow(), m_other);
    m_x.Tap("a");
    EXPECT_TRUE(driver.WaitForLine("POPUP KEYUP 65", 5000)) << driver.Output();
    m_x.Tap("F3");
    EXPECT_TRUE(driver.WaitForLine("POPUP KEYUP " + std::to_string(VK_F3), 5000));

    m_x.Tap("Escape");
    ASSERT_TRUE(driver.WaitForLine("POPUP DESTROYED", 5000)) << driver.Output();
    EXPECT_TRUE(WaitUntil([&] { return m_x.FindByClass("E2EPopup").empty(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return m_x.TakeScreenshot() == m_before; }, 5000));
    EXPECT_FALSE(m_x.CursorIsBlank());
    // The keyboard is free again: the focus window gets keys, the program none.
    m_x.Tap("b");
    EXPECT_FALSE(driver.WaitForLine("POPUP KEYUP", 300));
}

TEST_F(FullScreenPopupTest, OneMadeTopmostAfterItWasShownComesAboveEverything) {
    PrepareDesktop();
    ChildProcess& driver = StartDriver();
    unsigned long popup = ShowPopup(driver, "popup plain", "E2EPopup");
    ASSERT_NE(popup, 0u);
    // Not topmost: an ordinary full-screen window.
    EXPECT_FALSE(m_x.IsOverrideRedirect(popup));
    // A window of another program comes up over it.
    unsigned long other = m_x.CreateColourWindow(100, 100, 200, 100, 0xAA0000);
    EXPECT_EQ(m_x.Stacking().back(), other);

    ASSERT_EQ(Ask(driver, "topmost", "POPUP TOPMOST"), "POPUP TOPMOST") << driver.Output();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return m_x.Viewable(popup) && m_x.IsOverrideRedirect(popup) &&
                   m_x.Stacking().back() == popup;
        },
        5000));
    EXPECT_TRUE(WaitUntil(
        [&] {
            Screenshot s = m_x.TakeScreenshot();
            for (uint32_t p : s.pixels)
                if (p != 0x000080)
                    return false;
            return true;
        },
        5000));
    // It takes the keyboard again once it is shown again (which the screen may show a moment
    // before the program has heard of it).
    bool destroyed = false;
    for (int i = 0; i < 10 && !destroyed; ++i) {
        m_x.Tap("Escape");
        destroyed = driver.WaitForLine("POPUP DESTROYED", 500).has_value();
    }
    EXPECT_TRUE(destroyed) << driver.Output();
}

TEST_F(FullScreenPopupTest, ShowsWhatTheScreenShowedWhenItPaintsNoBackground) {
    PrepareDesktop();
    ChildProcess& driver = StartDriver();
    unsigned long popup = ShowPopup(driver, "popup nobg", "E2EPopupBare");
    ASSERT_NE(popup, 0u);
    ASSERT_TRUE(driver.WaitForLine("POPUP PAINTED", 5000));
    EXPECT_EQ(m_x.Stacking().back(), popup);
    // Its pixels have been pushed (it was exposed and painted): they are the screen as it was.
    EXPECT_TRUE(WaitUntil([&] { return m_x.TakeScreenshot() == m_before; }, 5000));
    m_x.Tap("Escape");
    EXPECT_TRUE(driver.WaitForLine("POPUP DESTROYED", 5000));
}

} // namespace
} // namespace e2e
