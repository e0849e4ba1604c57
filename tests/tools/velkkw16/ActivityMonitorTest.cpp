// The activity monitor's logic on the headless desktop, run as the simulated program that
// ShellExecuteA("VELKKW16.EXE") starts: found, started, idle seconds on the virtual clock,
// resets, one monitor at a time, and its end after the last client.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "tools/velkkw16/ActivityMonitor.h"

namespace {

// Each test begins on a fresh desktop with the monitor program registered but not running. The
// tests talk to the monitor by registered messages alone: RegisterWindowMessage gives the same
// number for the same string, so both sides agree on it without sharing a constant.
class ActivityMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first, since it also drops registered programs.
        headless::ResetDesktop();
        ActivityMonitor::RegisterSimulatedProgram();
        m_initiate = RegisterWindowMessageA("VELKKW16_INITIATE");
        m_query = RegisterWindowMessageA("VELKKW16_QUERYACTIVITY");
        m_reset = RegisterWindowMessageA("VELKKW16_RESET");
        m_terminate = RegisterWindowMessageA("VELKKW16_TERMINATE");
    }
    // Starts the monitor the way a client does when it finds none.
    HWND Start() {
        auto r = reinterpret_cast<ULONG_PTR>(
            ShellExecuteA(nullptr, nullptr, "VELKKW16.EXE", nullptr, nullptr, SW_SHOWNOACTIVATE));
        // ShellExecute reports success with a value above 32; lower ones are error codes.
        EXPECT_GT(r, 32u);
        // Lets the started program work off its messages before its window is looked for. The
        // result is null if no window came up, so callers that depend on it assert first.
        headless::PumpUntilIdle();
        return FindWindowA("VELKKW16", "VELKKW16");
    }
    LRESULT Query(HWND monitor) { return SendMessageA(monitor, m_query, 0, 0); }

    UINT m_initiate = 0, m_query = 0, m_reset = 0, m_terminate = 0;
};

TEST_F(ActivityMonitorTest, StartedThroughShellExecuteAsAHiddenWindowOfAnotherProcess) {
    ASSERT_EQ(FindWindowA("VELKKW16", "VELKKW16"), nullptr);
    HWND monitor = Start();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16.EXE"), 1);
    EXPECT_FALSE(IsWindowVisible(monitor));
    DWORD pid = 0;
    GetWindowThreadProcessId(monitor, &pid);
    // The simulated program runs inside the test process, yet its window must report a process id
    // of its own, as a real monitor's would.
    EXPECT_NE(pid, static_cast<DWORD>(getpid()));
    char title[32];
    GetWindowTextA(monitor, title, sizeof title);
    EXPECT_STREQ(title, "VELKKW16");
}

TEST_F(ActivityMonitorTest, CountsWholeIdleSecondsFromTheLaterOfInputAndReset) {
    HWND monitor = Start();
    ASSERT_NE(monitor, nullptr);
    SendMessageA(monitor, m_initiate, 0, 0);
    struct Step {
        enum Kind { Wait, Input, Reset } kind;
        DWORD ms;
        LRESULT expected;
    };
    // Waits add up until input or a reset sets the count back, and parts of a second are dropped:
    // 999 + 1 ms gives 1, and 2500 more makes 3500 ms, so 3. After the reset, 1500 + 60000 = 61500
    // ms gives 61.
    const Step steps[] = {
        {Step::Wait, 0, 0},    {Step::Wait, 999, 0},    {Step::Wait, 1, 1},  {Step::Wait, 2500, 3},
        {Step::Input, 0, 0},   {Step::Wait, 1999, 1},   {Step::Wait, 1, 2},  {Step::Reset, 0, 0},
        {Step::Wait, 1500, 1}, {Step::Wait, 60000, 61}, {Step::Input, 0, 0}, {Step::Wait, 400, 0},
    };
    // The loop variable must be a reference into the array, because the failure message works out
    // the step number from its address.
    for (const Step& s : steps) {
        if (s.kind == Step::Wait)
            headless::AdvanceClock(s.ms);
        else if (s.kind == Step::Input)
            headless::MovePointer(10, 10);
        else
            EXPECT_EQ(SendMessageA(monitor, m_reset, 0, 0), 0);
        EXPECT_EQ(Query(monitor), s.expected) << "after step " << (&s - steps);
    }
}

TEST_F(ActivityMonitorTest, InitiateStartsTheCountForTheClient) {
    HWND monitor = Start();
    // Five idle seconds pass before the client comes; a count that ran on from the monitor's start
    // would answer 5.
    headless::AdvanceClock(5000);
    SendMessageA(monitor, m_initiate, 0, 0);
    EXPECT_EQ(Query(monitor), 0);
}

TEST_F(ActivityMonitorTest, EndsAfterTheLastClientHasTerminated) {
    HWND monitor = Start();
    // Clients are counted, not identified: two initiates need two terminates, so the first
    // terminate must leave the window alive.
    SendMessageA(monitor, m_initiate, 0, 0);
    SendMessageA(monitor, m_initiate, 0, 0);
    SendMessageA(monitor, m_terminate, 0, 0);
    headless::PumpUntilIdle();
    EXPECT_TRUE(IsWindow(monitor));
    SendMessageA(monitor, m_terminate, 0, 0);
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(monitor));
    EXPECT_EQ(FindWindowA("VELKKW16", "VELKKW16"), nullptr);
    // Started again when a client needs it.
    EXPECT_NE(Start(), nullptr);
    // The count covers both starts, and the name without .EXE stands for the same program.
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 2);
}

TEST_F(ActivityMonitorTest, AClientThatComesBeforeTheEndKeepsTheMonitor) {
    HWND monitor = Start();
    SendMessageA(monitor, m_initiate, 0, 0);
    SendMessageA(monitor, m_terminate, 0, 0);
    // A new client finds the window before the monitor has ended.
    SendMessageA(monitor, m_initiate, 0, 0);
    // The end is settled while messages are pumped and not within the terminate itself. By now the
    // new client has been counted, so the monitor must stay.
    headless::PumpUntilIdle();
    EXPECT_TRUE(IsWindow(monitor));
    headless::AdvanceClock(2000);
    EXPECT_EQ(Query(monitor), 2);
    SendMessageA(monitor, m_terminate, 0, 0);
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(monitor));
}

TEST_F(ActivityMonitorTest, ASecondCopyFindsTheFirstAndEnds) {
    HWND first = Start();
    ASSERT_NE(first, nullptr);
    // Comparing the number of live windows also catches a window the second copy might leave under
    // another class name, which FindWindow would miss.
    size_t windows = headless::LiveWindowCount();
    ShellExecuteA(nullptr, nullptr, "VELKKW16.EXE", nullptr, nullptr, SW_SHOWNOACTIVATE);
    headless::PumpUntilIdle();
    EXPECT_EQ(headless::LiveWindowCount(), windows);
    EXPECT_EQ(FindWindowA("VELKKW16", "VELKKW16"), first);
}

TEST_F(ActivityMonitorTest, ACopyToldToReplaceAHungOneStartsAndTheReplacedOneGivesWay) {
    HWND first = Start();
    ASSERT_NE(first, nullptr);
    ShellExecuteA(nullptr, nullptr, "VELKKW16.EXE", "--replace", nullptr, SW_SHOWNOACTIVATE);
    headless::PumpUntilIdle();
    HWND second = FindWindowExA(nullptr, nullptr, "VELKKW16", "VELKKW16");
    // The search may return either of the two windows. If it is the first copy, searching on
    // behind it finds the other one.
    if (second == first)
        second = FindWindowExA(nullptr, first, "VELKKW16", "VELKKW16");
    ASSERT_NE(second, nullptr) << "the replacing copy runs beside the first";
    EXPECT_EQ(Query(second), 0);

    // When the first runs again it finds the display's monitor taken and ends within a second.
    headless::HoldNameElsewhere("VELKKW16 activity monitor", true);
    // The name is now held as if by another process. Moving the clock by one check interval makes
    // the first copy look again, and the pumping then lets it end.
    headless::AdvanceClock(ActivityMonitor::kGiveWayCheckMs);
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(ActivityMonitorTest, LeavesNoWindowBehind) {
    // Taken before the start, so the monitor's own window and whatever else it creates must be
    // gone for the counts to match.
    size_t before = headless::LiveWindowCount();
    HWND monitor = Start();
    SendMessageA(monitor, m_initiate, 0, 0);
    SendMessageA(monitor, m_terminate, 0, 0);
    headless::PumpUntilIdle();
    EXPECT_EQ(headless::LiveWindowCount(), before);
}

} // namespace
