// A system-wide hot key on a real X server: delivered to the process that registered it when
// pressed (also with Num Lock and Caps Lock on), and refused to a second process.
#include <gtest/gtest.h>

#include <X11/Xproto.h>

#include "tests/e2e/support/E2ETest.h"
#include "tests/e2e/support/RequestRecorder.h"

namespace e2e {
namespace {

class HotKeyTest : public E2ETest {
protected:
    void PressCtrlAltK() {
        m_x.Key("Control_L", true);
        m_x.Key("Alt_L", true);
        m_x.Tap("k");
        m_x.Key("Alt_L", false);
        m_x.Key("Control_L", false);
    }
};

TEST_F(HotKeyTest, DeliveredWhenPressedWithAnyLockStateAndRefusedToASecondProcess) {
    ChildProcess& first = StartDriver();
    ASSERT_EQ(Ask(first, "hotkey", "HOTKEY "), "HOTKEY REGISTERED") << first.Output();
    // id 7, MOD_CONTROL | MOD_ALT, 'K'
    const std::string delivered = "HOTKEY 7 3 75";

    PressCtrlAltK();
    EXPECT_TRUE(first.WaitForLine(delivered, 5000)) << first.Output();

    m_x.Tap("Num_Lock");
    ASSERT_TRUE(WaitUntil([&] { return m_x.NumLockOn(); }, 2000));
    PressCtrlAltK();
    EXPECT_TRUE(first.WaitForLine(delivered, 5000)) << "with Num Lock on\n" << first.Output();

    m_x.Tap("Caps_Lock");
    PressCtrlAltK();
    EXPECT_TRUE(first.WaitForLine(delivered, 5000)) << "with Num Lock and Caps Lock on";
    m_x.Tap("Caps_Lock");
    m_x.Tap("Num_Lock");

    ChildProcess& second = StartDriver();
    EXPECT_EQ(Ask(second, "hotkey", "HOTKEY "), "HOTKEY REFUSED 1409") << second.Output();
    // The first still has it.
    PressCtrlAltK();
    EXPECT_TRUE(first.WaitForLine(delivered, 5000));
    EXPECT_FALSE(second.WaitForLine("HOTKEY 7", 300));
}

// A change of the keyboard map (a layout switched, xmodmap, a keyboard plugged in) leaves a hot
// key whose key stayed where it was grabbed throughout: letting go of it for a moment would hand
// a press to the focused window, or the combination to another program. A hot key whose key
// moved follows it to its new key code.
TEST_F(HotKeyTest, KeptThroughKeyboardMapChangesAndFollowsItsKey) {
    ChildProcess& driver = StartDriver();
    ASSERT_EQ(Ask(driver, "hotkey", "HOTKEY "), "HOTKEY REGISTERED") << driver.Output();
    RequestRecorder ungrabs;
    ASSERT_TRUE(ungrabs.Start(m_display, X_UngrabKey)) << "the server has no RECORD";

    m_x.MakeKeyPlain("F5");
    // The driver has read the map change before it answers (a combination it already holds).
    EXPECT_EQ(Ask(driver, "hotkey 3 75 8", "HOTKEY "), "HOTKEY REFUSED 1409");
    EXPECT_EQ(Ask(driver, "hotkey 3 75 8", "HOTKEY "), "HOTKEY REFUSED 1409");
    EXPECT_EQ(ungrabs.Count(), 0) << "the hot key was let go while its key stayed";
    PressCtrlAltK();
    EXPECT_TRUE(driver.WaitForLine("HOTKEY 7 3 75", 5000)) << driver.Output();

    const unsigned moved = m_x.MoveKey("k");
    ASSERT_NE(moved, 0u) << "no free key code";
    EXPECT_EQ(Ask(driver, "hotkey 3 75 8", "HOTKEY "), "HOTKEY REFUSED 1409");
    EXPECT_EQ(Ask(driver, "hotkey 3 75 8", "HOTKEY "), "HOTKEY REFUSED 1409");
    EXPECT_GT(ungrabs.Count(), 0) << "the old key code is still grabbed";
    m_x.Key("Control_L", true);
    m_x.Key("Alt_L", true);
    m_x.KeyByCode(moved, true);
    m_x.KeyByCode(moved, false);
    m_x.Key("Alt_L", false);
    m_x.Key("Control_L", false);
    EXPECT_TRUE(driver.WaitForLine("HOTKEY 7 3 75", 5000)) << driver.Output();
}

// Xvfb's keymap, like a console X server's, binds Ctrl+Alt+F1 to F12 to console switches
// (XF86Switch_VT_n at the Ctrl+Alt level): the server acts on those presses and no client sees
// them, so registering one fails instead of grabbing a key that never fires. The same keys with
// other modifiers, and keys the keyboard has, are taken; F24 has no key at all.
TEST_F(HotKeyTest, CombinationsTheServerKeepsOrTheKeyboardLacksAreRefused) {
    ChildProcess& driver = StartDriver();
    struct Case {
        const char* combination;
        unsigned modifiers; // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4
        unsigned virtKey;
        const char* reply;
    };
    const Case cases[] = {
        {"Ctrl+Alt+F12", 3, 0x7B, "HOTKEY REFUSED 50"},
        {"Ctrl+Alt+F1", 3, 0x70, "HOTKEY REFUSED 50"},
        {"Ctrl+Alt+F11", 3, 0x7A, "HOTKEY REFUSED 50"},
        {"Ctrl+Alt+Shift+F12", 7, 0x7B, "HOTKEY REGISTERED"},
        {"Ctrl+F12", 2, 0x7B, "HOTKEY REGISTERED"},
        {"Alt+F11", 1, 0x7A, "HOTKEY REGISTERED"},
        {"Ctrl+Alt+K", 3, 'K', "HOTKEY REGISTERED"},
        {"Ctrl+Alt+F24", 3, 0x87, "HOTKEY REFUSED 50"},
    };
    int id = 20;
    for (const Case& c : cases) {
        const std::string command = "hotkey " + std::to_string(c.modifiers) + " " +
                                    std::to_string(c.virtKey) + " " + std::to_string(id++);
        EXPECT_EQ(Ask(driver, command, "HOTKEY "), c.reply) << c.combination;
    }
    // A taken combination is delivered.
    PressCtrlAltK();
    EXPECT_TRUE(driver.WaitForLine("HOTKEY 26 3 75", 5000)) << driver.Output();
}

} // namespace
} // namespace e2e
