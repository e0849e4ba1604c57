// A system-wide hot key on a real X server: delivered to the process that registered it when
// pressed (also with Num Lock and Caps Lock on), and refused to a second process.
#include <gtest/gtest.h>

#include "tests/e2e/support/E2ETest.h"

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
    EXPECT_EQ(Ask(second, "hotkey", "HOTKEY "), "HOTKEY REFUSED") << second.Output();
    // The first still has it.
    PressCtrlAltK();
    EXPECT_TRUE(first.WaitForLine(delivered, 5000));
    EXPECT_FALSE(second.WaitForLine("HOTKEY 7", 300));
}

} // namespace
} // namespace e2e
