// The link to the activity monitor: it finds a running monitor or starts the program and waits
// for its window, talks to it only while it is a window, and waits without spinning and
// without losing WM_QUIT.
#include <algorithm>

#include "tests/watch/WatchTestSupport.h"

#include "watch/ActivityMonitorLink.h"

namespace {

using watchtest::WatchTest;

class ActivityMonitorLinkTest : public WatchTest {
protected:
    static HWND Monitor() { return FindWindowA("VELKKW16", "VELKKW16"); }
    static void StartMonitor() {
        ShellExecuteA(nullptr, nullptr, "VELKKW16.EXE", nullptr, nullptr, SW_SHOWNOACTIVATE);
    }
};

TEST_F(ActivityMonitorLinkTest, FindsARunningMonitorWithoutStartingAnother) {
    StartMonitor();
    HWND monitor = Monitor();
    ASSERT_NE(monitor, nullptr);
    const DWORD before = GetTickCount();
    ActivityMonitorLink link;
    link.Initiate();
    EXPECT_EQ(link.GetMonitor(), monitor);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);
    EXPECT_EQ(GetTickCount(), before); // nothing to wait for
    link.Terminate();
}

TEST_F(ActivityMonitorLinkTest, StartsTheProgramWhenNoneRunsAndCountsFromTheInitiate) {
    ActivityMonitorLink link;
    link.Initiate();
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);
    ASSERT_NE(link.GetMonitor(), nullptr);
    EXPECT_EQ(link.GetMonitor(), Monitor());
    EXPECT_EQ(link.QueryActivity(), 0);
    headless::AdvanceClock(3000);
    EXPECT_EQ(link.QueryActivity(), 3);
    link.Reset();
    EXPECT_EQ(link.QueryActivity(), 0);
    headless::AdvanceClock(1000);
    EXPECT_EQ(link.QueryActivity(), 1);
    // The last client's end ends the simulated monitor's window.
    link.Terminate();
    EXPECT_EQ(link.GetMonitor(), nullptr);
    headless::PumpUntilIdle();
    EXPECT_EQ(Monitor(), nullptr);
}

TEST_F(ActivityMonitorLinkTest, AProgramThatCannotBeStartedLeavesTheLinkWithoutAMonitor) {
    headless::ResetDesktop(640, 480); // no simulated monitor program on this desktop
    const DWORD before = GetTickCount();
    ActivityMonitorLink link;
    link.Initiate();
    EXPECT_EQ(link.GetMonitor(), nullptr);
    EXPECT_EQ(GetTickCount(), before);
    headless::AdvanceClock(60000);
    EXPECT_EQ(link.QueryActivity(), 0);
    link.Reset();
    link.Terminate();
    EXPECT_EQ(link.GetMonitor(), nullptr);
}

TEST_F(ActivityMonitorLinkTest, AStartedProgramWithoutAWindowIsLookedForSixTimesOneSecondApart) {
    headless::RegisterProgram("VELKKW16", [](const std::vector<std::string>&) {});
    const DWORD before = GetTickCount();
    ActivityMonitorLink link;
    link.Initiate();
    EXPECT_EQ(link.GetMonitor(), nullptr);
    EXPECT_EQ(GetTickCount() - before, 6000u);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);
    EXPECT_EQ(link.QueryActivity(), 0);
}

TEST_F(ActivityMonitorLinkTest, AMonitorWhoseWindowShowsUpLateIsFoundAtTheNextLook) {
    // The program makes its window 2.5 s after it was started.
    headless::RegisterProgram("VELKKW16", [](const std::vector<std::string>&) {
        SetTimer(nullptr, 0, 2500, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            ActivityMonitor::Create(ActivityMonitor::OnLastTerminate::DestroyWindowOnly);
        });
    });
    const DWORD before = GetTickCount();
    ActivityMonitorLink link;
    link.Initiate();
    EXPECT_NE(link.GetMonitor(), nullptr);
    // Looked at 0, 1, 2 and 3 seconds; found at the fourth look, then one more second.
    EXPECT_EQ(GetTickCount() - before, 4000u);
    link.Terminate();
}

TEST_F(ActivityMonitorLinkTest, AMonitorThatWentAwayIsNoLongerAsked) {
    ActivityMonitorLink link;
    link.Initiate();
    HWND monitor = link.GetMonitor();
    ASSERT_NE(monitor, nullptr);
    headless::AdvanceClock(5000);
    ASSERT_EQ(link.QueryActivity(), 5);
    DestroyWindow(monitor);
    EXPECT_EQ(link.QueryActivity(), 0);
    link.Reset();
    link.Terminate();
    EXPECT_EQ(link.GetMonitor(), nullptr);
}

TEST_F(ActivityMonitorLinkTest, AMonitorThatDiedIsStartedAgainAtMostOnceEveryTenSeconds) {
    ActivityMonitorLink link;
    link.Initiate();
    ASSERT_NE(link.GetMonitor(), nullptr);
    EXPECT_TRUE(link.KeepAlive()); // still there: nothing to do
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);

    headless::AdvanceClock(10000);
    DestroyWindow(link.GetMonitor());
    EXPECT_TRUE(link.KeepAlive());
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 2);
    ASSERT_NE(link.GetMonitor(), nullptr);
    EXPECT_EQ(link.GetMonitor(), Monitor());
    // The new monitor was told a client came and counts from then.
    headless::AdvanceClock(2000);
    EXPECT_EQ(link.QueryActivity(), 2);

    // Dying again at once: no start before ten seconds after the last one.
    DestroyWindow(link.GetMonitor());
    EXPECT_FALSE(link.KeepAlive());
    headless::AdvanceClock(7999);
    EXPECT_FALSE(link.KeepAlive());
    EXPECT_EQ(link.QueryActivity(), 0);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 2);
    headless::AdvanceClock(1);
    EXPECT_TRUE(link.KeepAlive());
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 3);
    EXPECT_EQ(link.GetStartCount(), 3);
    link.Terminate();
}

TEST_F(ActivityMonitorLinkTest, AHungMonitorCostsEachMessageAtMostTheShortLimitAndIsReplaced) {
    // A monitor of another program that has stopped answering, holding the display's monitor.
    HWND hung = headless::CreateForeignWindow({"VELKKW16", "VELKKW16"});
    headless::SetForeignWindowHung(hung, true);
    headless::HoldNameElsewhere("VELKKW16 activity monitor", true);
    ActivityMonitorLink link;
    DWORD before = GetTickCount();
    link.Initiate();
    EXPECT_EQ(link.GetMonitor(), hung);
    EXPECT_LE(GetTickCount() - before, ActivityMonitorLink::kAnswerTimeoutMs);
    // Every unanswered message costs no more than the limit; after the last miss allowed the
    // monitor counts as gone.
    for (int i = 1; i < ActivityMonitorLink::kMissesBeforeHung; ++i) {
        before = GetTickCount();
        EXPECT_EQ(link.QueryActivity(), 0);
        EXPECT_LE(GetTickCount() - before, ActivityMonitorLink::kAnswerTimeoutMs);
    }
    EXPECT_EQ(link.GetMonitor(), nullptr);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 0);

    // The replacement is started told to take over, and the hung one is never taken up again.
    EXPECT_TRUE(link.KeepAlive());
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);
    const std::vector<std::string> args = headless::LastProgramStart().args;
    EXPECT_NE(std::find(args.begin(), args.end(), ActivityMonitorLink::kReplaceArgument),
              args.end());
    HWND replacement = link.GetMonitor();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, hung);
    headless::AdvanceClock(3000);
    EXPECT_EQ(link.QueryActivity(), 3);

    // The replacement hangs as well: replaced no sooner than ten seconds after the last start.
    headless::SetForeignWindowHung(replacement, true);
    for (int i = 0; i < ActivityMonitorLink::kMissesBeforeHung; ++i)
        EXPECT_EQ(link.QueryActivity(), 0);
    EXPECT_EQ(link.GetMonitor(), nullptr);
    EXPECT_FALSE(link.KeepAlive());
    headless::AdvanceClock(ActivityMonitorLink::kRestartIntervalMs);
    EXPECT_TRUE(link.KeepAlive());
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 2);
    EXPECT_NE(link.GetMonitor(), replacement);
    EXPECT_NE(link.GetMonitor(), hung);
    // The two replacements are simulated programs of this process: ended here, they take
    // their state with them.
    headless::SetForeignWindowHung(replacement, false);
    DestroyWindow(link.GetMonitor());
    DestroyWindow(replacement);
}

TEST_F(ActivityMonitorLinkTest, AMonitorStartedElsewhereMeanwhileIsTakenUpWithoutAStart) {
    StartMonitor();
    ActivityMonitorLink link;
    link.Initiate();
    ASSERT_NE(link.GetMonitor(), nullptr);
    DestroyWindow(link.GetMonitor());
    StartMonitor(); // another client brought it back first
    EXPECT_TRUE(link.KeepAlive());
    EXPECT_EQ(link.GetMonitor(), Monitor());
    EXPECT_EQ(link.GetStartCount(), 0);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 2);
    link.Terminate();
}

TEST_F(ActivityMonitorLinkTest, ARestartedMonitorWhoseWindowComesLateIsTakenUpByALaterCall) {
    // The first start makes the window at once, every later one 2.5 s after the start.
    static int starts = 0;
    starts = 0;
    headless::RegisterProgram("VELKKW16", [](const std::vector<std::string>&) {
        if (starts++ == 0) {
            ActivityMonitor::Create(ActivityMonitor::OnLastTerminate::DestroyWindowOnly);
            return;
        }
        SetTimer(nullptr, 0, 2500, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            ActivityMonitor::Create(ActivityMonitor::OnLastTerminate::DestroyWindowOnly);
        });
    });
    ActivityMonitorLink link;
    link.Initiate();
    ASSERT_NE(link.GetMonitor(), nullptr);
    headless::AdvanceClock(10000);
    DestroyWindow(link.GetMonitor());
    const DWORD before = GetTickCount();
    EXPECT_FALSE(link.KeepAlive()); // started, but no window yet; nothing waited for
    EXPECT_EQ(GetTickCount(), before);
    EXPECT_EQ(starts, 2);
    headless::AdvanceClock(2000);
    EXPECT_FALSE(link.KeepAlive());
    headless::AdvanceClock(1000);
    EXPECT_TRUE(link.KeepAlive());
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(link.GetMonitor(), Monitor());
    link.Terminate();
}

TEST_F(ActivityMonitorLinkTest, KeepAliveStartsNothingWithoutAMonitorReachedOnceOrAfterTerminate) {
    {
        headless::ResetDesktop(640, 480); // no monitor program: the first start fails
        ActivityMonitorLink link;
        link.Initiate();
        headless::AdvanceClock(60000);
        EXPECT_FALSE(link.KeepAlive());
        EXPECT_EQ(link.GetStartCount(), 0);
    }
    ActivityMonitor::RegisterSimulatedProgram();
    ActivityMonitorLink link;
    EXPECT_FALSE(link.KeepAlive()); // never initiated
    link.Initiate();
    link.Terminate();
    headless::PumpUntilIdle();
    headless::AdvanceClock(60000);
    EXPECT_FALSE(link.KeepAlive());
    EXPECT_EQ(link.GetMonitor(), nullptr);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);
}

TEST_F(ActivityMonitorLinkTest, PumpingDispatchesWhatComesAndWaitsOutTheRestWithoutSpinning) {
    static int fired = 0;
    fired = 0;
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { ++fired; });
    const DWORD before = GetTickCount();
    const size_t waits = headless::WaitCount();
    ActivityMonitorLink::PumpMessagesFor(1000);
    EXPECT_EQ(GetTickCount() - before, 1000u);
    EXPECT_EQ(fired, 3);
    // One wait per timer expiry and one for the rest: the clock is moved, never polled.
    EXPECT_LE(headless::WaitCount() - waits, 4u);
}

TEST_F(ActivityMonitorLinkTest, PumpingLeavesWMQuitForTheMessageLoop) {
    PostQuitMessage(7);
    const DWORD before = GetTickCount();
    ActivityMonitorLink::PumpMessagesFor(1000);
    EXPECT_EQ(GetTickCount(), before);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ActivityMonitorLinkTest, WMQuitDuringTheSearchForAStartedMonitorIsKept) {
    headless::RegisterProgram("VELKKW16",
                              [](const std::vector<std::string>&) { PostQuitMessage(3); });
    ActivityMonitorLink link;
    link.Initiate();
    EXPECT_EQ(link.GetMonitor(), nullptr);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
