// LaunchDateApp: velk.ini [VELK] "DateApp" started as an argument vector, never by a shell; the
// Control Panel default becomes the desktop's date and time settings tool.
#include "controls/LaunchDateApp.h"

#include "controls/DateDisplay.h"
#include "controls/TimeDisplay.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

// Offered programs are entered in the headless backend, whose callback records a start in the
// fixture. Tests then read which names were started and the argument vector of the latest start.
class LaunchDateAppTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Keeps the desktop the tests run on from choosing the tool. It also clears what an
        // earlier test set, as the variable belongs to the process.
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    // A null value deletes the key, so the default applies, while an empty string is stored as a
    // value that starts nothing. The tests depend on this difference.
    static void SetDateApp(const char* value) {
        WritePrivateProfileStringA("VELK", "DateApp", value, "velk.ini");
    }
    // Makes `name` a program that records its arguments.
    void Offer(const char* name) {
        // The callback keeps `this` and the bare `name` pointer, so the name must outlive the
        // registration; the tests pass literals.
        headless::RegisterProgram(name, [this, name](const std::vector<std::string>& args) {
            m_started.push_back(name);
            m_args = args;
        });
    }
    std::vector<std::string> m_started;
    std::vector<std::string> m_args;
};

TEST_F(LaunchDateAppTest, StartsTheValueWithItsArgumentsExactlyAsWritten) {
    Offer("clock");
    // Quotes hold words together and are then dropped, giving four arguments. The program is
    // offered as "clock", so the path's last part is enough to find it.
    SetDateApp("\"/opt/My Apps/clock\" --zone \"Europe/Oslo time\" -v");
    LaunchDateApp();
    ASSERT_EQ(m_started.size(), 1u);
    const std::vector<std::string> expected{"/opt/My Apps/clock", "--zone", "Europe/Oslo time",
                                            "-v"};
    EXPECT_EQ(m_args, expected);
}

TEST_F(LaunchDateAppTest, NothingInTheValueIsReadByAShell) {
    Offer("clock");
    // The text is split at spaces alone: "$(touch x)" becomes the two arguments "$(touch" and
    // "x)".
    SetDateApp("clock $(touch x) ; echo `id` | cat > y");
    LaunchDateApp();
    const std::vector<std::string> expected{"clock", "$(touch", "x)",  ";", "echo",
                                            "`id`",  "|",       "cat", ">", "y"};
    EXPECT_EQ(m_args, expected);
}

TEST_F(LaunchDateAppTest, AnEmptyValueStartsNothing) {
    Offer("gnome-control-center");
    Offer("clock");
    // Both programs are on offer, so an empty list shows that neither the value nor the default
    // was used.
    SetDateApp("");
    LaunchDateApp();
    EXPECT_TRUE(m_started.empty());
}

TEST_F(LaunchDateAppTest, TheControlPanelDefaultStartsTheDesktopsDateAndTimeSettings) {
    Offer("gnome-control-center");
    Offer("kcmshell6");
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    SetDateApp(nullptr); // no key: the default
    LaunchDateApp();
    ASSERT_EQ(m_started, std::vector<std::string>{"kcmshell6"});
    // The vector starts with the program's own name, as argv does.
    EXPECT_EQ(m_args, (std::vector<std::string>{"kcmshell6", "kcm_clock"}));
    // Written out, in any case and with arguments, it means the same.
    m_started.clear();
    // The variable may hold several names split by colons; GNOME counts although it comes second.
    // kcmshell6 is still on offer, so the order of the tools decides.
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
    SetDateApp("control.exe date/time");
    LaunchDateApp();
    EXPECT_EQ(m_started, std::vector<std::string>{"gnome-control-center"});
    EXPECT_EQ(m_args, (std::vector<std::string>{"gnome-control-center", "datetime"}));
}

TEST_F(LaunchDateAppTest, WithoutADesktopToolTheDefaultStartsNothing) {
    // A program that is not one of the known settings tools must not be picked up.
    Offer("clock");
    SetDateApp(nullptr);
    LaunchDateApp();
    EXPECT_TRUE(m_started.empty());
}

TEST_F(LaunchDateAppTest, TheCurrentDesktopsToolsComeFirst) {
    auto tools = DateTimeSettingsTools("X-Cinnamon");
    ASSERT_FALSE(tools.empty());
    EXPECT_EQ(tools.front().program, "cinnamon-settings");
    auto none = DateTimeSettingsTools(nullptr);
    // Equal sizes show that the desktop's name reorders the list and does not filter it.
    ASSERT_EQ(none.size(), tools.size());
    EXPECT_EQ(none.front().program, "gnome-control-center");
}

TEST_F(LaunchDateAppTest, ADoubleClickOnTheDateOrTimeDisplayStartsIt) {
    Offer("clock");
    SetDateApp("clock");
    for (const char* cls : {kDateDisplayClassName, kTimeDisplayClassName}) {
        m_started.clear();
        HWND h = MakeControl(cls, "", 10, 10, 200, 16);
        // Moves the first release well away from the creation, so that it cannot count as the
        // second half of a double-click.
        headless::AdvanceClock(1000);
        RECT r;
        GetWindowRect(h, &r);
        headless::MovePointer(r.left + 20, r.top + 8);
        for (int i = 0; i < 2; ++i) {
            headless::ButtonDown(0);
            headless::ButtonUp(0);
            headless::PumpUntilIdle();
            if (i == 0) {
                EXPECT_TRUE(m_started.empty()) << cls;
            }
            // The second release follows 100 ms after the first, close enough to make a
            // double-click.
            headless::AdvanceClock(100);
        }
        EXPECT_EQ(m_started.size(), 1u) << cls;
        DestroyWindow(h);
    }
}

TEST_F(LaunchDateAppTest, AnEmptyValueDisablesTheDoubleClick) {
    Offer("clock");
    Offer("gnome-control-center");
    SetDateApp("");
    HWND h = MakeControl(kDateDisplayClassName, "", 10, 10, 200, 16);
    headless::AdvanceClock(1000);
    // The clock does not move between the two releases, so they would pair as a double-click; the
    // empty value alone stops the start.
    SendMessageA(h, WM_LBUTTONUP, 0, 0);
    SendMessageA(h, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(m_started.empty());
}

} // namespace
