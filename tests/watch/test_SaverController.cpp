// The saver controller on the headless desktop with the simulated activity monitor and the
// virtual clock: the time-out rules, suspension, activation and its refusals, the grace period
// and the 5-pixel rule, the previous foreground window, the mouse corners and the sleep hot key.
#include "platform/core/DesktopSaver.h"

#include "tests/watch/WatchTestSupport.h"
#include <string>

#include "platform/core/Platform.h"
#include "platform/core/WindowSystem.h"
#include "saver/MonitorLayoutEffect.h"
#include "saver/SaverEffect.h"

namespace {

using watchtest::WatchTest;
using watchtest::WriteSetting;

constexpr DWORD kCtrlAltF12 = (1u << 16) | (1u << 18) | (1u << 28) | VK_F12;
constexpr const char* kAtomName = "VELK Screen Saver Sleep Hotkey";

// Scripted input, handled at once.
void Move(int x, int y) {
    headless::MovePointer(x, y);
    headless::PumpUntilIdle();
}
void Release(UINT vk) {
    headless::KeyUp(vk);
    headless::PumpUntilIdle();
}
void Click(int button) {
    headless::ButtonUp(button);
    headless::PumpUntilIdle();
}

class SaverControllerTest : public WatchTest {
protected:
    // A controller whose saver starts after 5 idle seconds.
    SaverController& StartWithShortTimeout() {
        WriteSetting("Timeout", "0");
        return StartController();
    }
    // Lets the idle time-out start the saver; returns the tick it started at.
    DWORD ActivateByTimeout(SaverController& c) {
        for (int i = 0; i < 10 && !c.IsActive(); ++i)
            headless::AdvanceClock(1000);
        EXPECT_TRUE(c.IsActive());
        return c.GetActivationTick();
    }
    // Advances the clock to `ms` after `start`.
    static void AdvanceTo(DWORD start, DWORD ms) {
        const DWORD now = GetTickCount();
        ASSERT_LE(now - start, ms);
        headless::AdvanceClock(ms - (now - start));
    }
    static HWND SaverWindow(const SaverController& c) {
        return c.GetSaver() ? c.GetSaver()->GetSafeHwnd() : nullptr;
    }
};

// ---- The time-out ------------------------------------------------------------------------------

TEST_F(SaverControllerTest, TheStoredTimeoutBecomesSeconds) {
    struct Case {
        const char* stored; // null: no key
        LONG seconds;
    };
    const Case cases[] = {
        {nullptr, 1800},
        {"", 5},
        {"0", 5},
        {"2", 120},
        {"-1", 1800},
        {"-5", 1800}, // only a hand-edited file holds it: taken as missing
        {"-2147483647", 1800},
        {"40000000", 2147483647}, // 2.4e9 seconds do not fit: held at the largest value
        {"2147483647", 2147483647},
        {"35791394", 35791394 * 60},
    };
    SaverController& c = StartController();
    for (const Case& t : cases) {
        WriteSetting("Timeout", t.stored);
        c.LoadSettings();
        EXPECT_EQ(c.GetTimeoutSeconds(), t.seconds) << (t.stored ? t.stored : "(missing)");
        // The display's own saver is told to wait for it.
        EXPECT_EQ(headless::DisplaySaverHeldBehind(), static_cast<unsigned>(t.seconds))
            << (t.stored ? t.stored : "(missing)");
    }
}

TEST_F(SaverControllerTest, TheIdleCheckStartsTheSaverWhenTheIdleTimeReachesTheTimeout) {
    struct Case {
        const char* stored;
        DWORD seconds;
    };
    const Case cases[] = {{"0", 5}, {"2", 120}, {nullptr, 1800}};
    for (const Case& t : cases) {
        WriteSetting("Timeout", t.stored);
        SaverController& c = StartController();
        const DWORD start = GetTickCount();
        AdvanceTo(start, t.seconds * 1000 - 1);
        EXPECT_FALSE(c.IsActive()) << t.seconds;
        // Exactly the time-out is enough.
        AdvanceTo(start, t.seconds * 1000);
        EXPECT_TRUE(c.IsActive()) << t.seconds;
        EndController();
    }
}

TEST_F(SaverControllerTest, TheIdleCheckStartsADeadMonitorAgainAtMostEveryTenSeconds) {
    const DWORD start = GetTickCount(); // the monitor is started now
    SaverController& c = StartWithShortTimeout();
    auto starts = [] { return headless::ProgramStartCount("VELKKW16"); };
    ASSERT_EQ(starts(), 1);
    AdvanceTo(start, 3000);
    DestroyWindow(c.GetLink().GetMonitor()); // the monitor program died
    // Ten seconds after the first start, the next idle check starts it again; meanwhile the
    // time-out cannot fire.
    AdvanceTo(start, 9999);
    EXPECT_EQ(starts(), 1);
    EXPECT_FALSE(c.IsActive());
    AdvanceTo(start, 10000);
    EXPECT_EQ(starts(), 2);
    EXPECT_NE(c.GetLink().GetMonitor(), nullptr);
    // Dying again a second later: the next start comes ten seconds after the last.
    AdvanceTo(start, 11000);
    DestroyWindow(c.GetLink().GetMonitor());
    AdvanceTo(start, 19999);
    EXPECT_EQ(starts(), 2);
    AdvanceTo(start, 20000);
    EXPECT_EQ(starts(), 3);
    // The new monitor counts from its start: the saver comes after the time-out from there.
    AdvanceTo(start, 24999);
    EXPECT_FALSE(c.IsActive());
    AdvanceTo(start, 25000);
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(starts(), 3);
}

TEST_F(SaverControllerTest, AnActivationCoversTheScreenHidesThePointerAndStopsTheIdleCheck) {
    SaverController& c = StartWithShortTimeout();
    EXPECT_FALSE(c.StepIdle(0));
    ActivateByTimeout(c);
    HWND saver = SaverWindow(c);
    ASSERT_TRUE(IsWindow(saver));
    RECT r{};
    GetWindowRect(saver, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    EXPECT_TRUE(IsWindowVisible(saver));
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_TRUE(c.GetSaver()->IsInputForwarding());
    EXPECT_EQ(c.GetSaver()->GetInputSink(), &c);
    EXPECT_EQ(c.GetLastPointerPos(), 0u);
    // A still effect asks for no more idle time; see below for an animated one.
    EXPECT_FALSE(c.StepIdle(0));
    // With the idle check stopped, the idle count grows without another activation.
    headless::AdvanceClock(60000);
    EXPECT_EQ(SaverWindow(c), saver);
}

// ---- Suspension
// ----------------------------------------------------------------------------------

TEST_F(SaverControllerTest, ASuspendedWatchNeverStartsAndResumingCountsFromZero) {
    SaverController& c = StartWithShortTimeout();
    c.SetSuspended(TRUE);
    EXPECT_TRUE(c.IsSuspended());
    headless::AdvanceClock(3600 * 1000);
    EXPECT_FALSE(c.IsActive());
    c.Activate();
    EXPECT_FALSE(c.IsActive());
    c.SetSuspended(FALSE);
    const DWORD resumed = GetTickCount();
    AdvanceTo(resumed, 4999);
    EXPECT_FALSE(c.IsActive());
    AdvanceTo(resumed, 5000);
    EXPECT_TRUE(c.IsActive());
}

// ---- Dismissal ---------------------------------------------------------------------------------

TEST_F(SaverControllerTest, InputInTheFirstTwoSecondsIsDropped) {
    struct Case {
        DWORD at;
        void (*input)();
        bool dismissed;
    };
    const Case cases[] = {
        {1500, [] { Release(VK_F12); }, false},
        {2500, [] { Release(VK_F12); }, true},
        {1999, [] { Click(0); }, false},
        {2000, [] { Click(0); }, true},
        {2000, [] { Click(1); }, true},
        {2000, [] { Click(2); }, true},
        {2000, [] { SendMessageA(GetActiveWindow(), WM_SYSKEYUP, VK_MENU, 0); }, true},
    };
    for (const Case& t : cases) {
        SaverController& c = StartWithShortTimeout();
        const DWORD start = ActivateByTimeout(c);
        AdvanceTo(start, t.at);
        t.input();
        headless::PumpUntilIdle();
        EXPECT_EQ(!c.IsActive(), t.dismissed) << "input at " << t.at;
        EndController();
    }
}

TEST_F(SaverControllerTest, OnlyAMoveOfFivePixelsFromTheLastSeenMoveDismisses) {
    struct Case {
        int dx, dy;
        bool dismissed;
    };
    const Case cases[] = {
        {4, 4, false}, {-4, -4, false}, {4, 0, false}, {5, 0, true},
        {0, 5, true},  {-5, 0, true},   {0, -5, true}, {-5, 3, true},
    };
    for (const Case& t : cases) {
        SaverController& c = StartWithShortTimeout();
        Move(300, 200);
        const DWORD start = ActivateByTimeout(c);
        AdvanceTo(start, 3000);
        // The first move after activation only sets the reference point, whatever its size.
        Move(100, 100);
        ASSERT_TRUE(c.IsActive());
        EXPECT_EQ(c.GetLastPointerPos(), static_cast<DWORD>(MAKELONG(100, 100)));
        Move(100 + t.dx, 100 + t.dy);
        EXPECT_EQ(!c.IsActive(), t.dismissed) << t.dx << ", " << t.dy;
        EndController();
    }
}

TEST_F(SaverControllerTest, ASlowDriftNeverDismissesAndADroppedMoveStillSetsTheReference) {
    SaverController& c = StartWithShortTimeout();
    const DWORD start = ActivateByTimeout(c);
    AdvanceTo(start, 1000);
    Move(200, 200); // dropped, but the reference point
    AdvanceTo(start, 3000);
    for (int i = 1; i <= 20; ++i)
        Move(200 + 4 * i, 200 + 4 * i);
    EXPECT_TRUE(c.IsActive());
    Move(280 + 5, 280);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(SaverControllerTest, ADismissalRestoresThePointerRestartsTheWatchAndResetsTheCount) {
    SaverController& c = StartWithShortTimeout();
    const DWORD start = ActivateByTimeout(c);
    HWND saver = SaverWindow(c);
    const size_t windows = headless::LiveWindowCount();
    AdvanceTo(start, 2500);
    Release('A');
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetSaver(), nullptr);
    EXPECT_FALSE(IsWindow(saver));
    EXPECT_EQ(headless::LiveWindowCount(), windows - 1);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    // The idle check runs again a second later, counting from the dismissal.
    const DWORD dismissed = GetTickCount();
    AdvanceTo(dismissed, 4999);
    EXPECT_FALSE(c.IsActive());
    AdvanceTo(dismissed, 5000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, DismissWithoutASaverDoesNothing) {
    SaverController& c = StartController();
    c.Dismiss();
    c.OnKeyUp(VK_SPACE, 1, 0);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetSaver(), nullptr);
}

// ---- Refusals ---------------------------------------------------------------------------------

TEST_F(SaverControllerTest, AWindowOfClassCBTHoldsOffEveryActivation) {
    WriteSetting("ActiveCorner", "2");
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    SaverController& c = StartWithShortTimeout();
    headless::CreateForeignWindow({"CBT", "Training", false, true, false, nullptr, nullptr});
    headless::AdvanceClock(10000);
    EXPECT_FALSE(c.IsActive());
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::AdvanceClock(100);
    EXPECT_FALSE(c.IsActive());
    Move(637, 2);
    headless::AdvanceClock(1000);
    EXPECT_FALSE(c.IsActive());
}

// A "static" class whose windows cannot be made: the effect factory fails.
LRESULT CALLBACK RefusingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        return FALSE;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
void BreakStaticClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RefusingProc;
    wc.lpszClassName = "static";
    platform::RegisterSystemClass(wc);
}

TEST_F(SaverControllerTest, AFailingFactoryChangesNothingAndTheIdleCheckTriesAgain) {
    SaverController& c = StartWithShortTimeout();
    const size_t windows = headless::LiveWindowCount();
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetCursor(arrow);
    BreakStaticClass();
    headless::AdvanceClock(7000);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetSaver(), nullptr);
    EXPECT_EQ(headless::LiveWindowCount(), windows);
    EXPECT_EQ(GetCursor(), arrow); // the pointer was never hidden
    platform::RegisterSystemClasses();
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, ASleepCommandWhileTheSaverRunsChangesNothing) {
    SaverController& c = StartWithShortTimeout();
    const DWORD start = ActivateByTimeout(c);
    HWND saver = SaverWindow(c);
    SendMessageA(c.GetSafeHwnd(), WM_COMMAND, SaverController::kSleepCommandId, 0);
    headless::AdvanceClock(100);
    EXPECT_EQ(SaverWindow(c), saver);
    EXPECT_EQ(c.GetActivationTick(), start);
}

// ---- The previous foreground window ------------------------------------------------------------

TEST_F(SaverControllerTest, AWindowThatWasNotMinimisedComesToTheFrontWithItsPopupFocused) {
    SaverController& c = StartWithShortTimeout();
    HWND other =
        headless::CreateForeignWindow({"Editor", "Other", false, true, false, nullptr, nullptr});
    SetActiveWindow(other);
    HWND popup = CreateWindowExA(0, "static", "Find", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60,
                                 120, 80, other, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    SetActiveWindow(other);
    ASSERT_EQ(GetForegroundWindow(), other);
    const DWORD start = ActivateByTimeout(c);
    EXPECT_EQ(c.GetPrevForeground(), other);
    EXPECT_FALSE(c.IsPrevIconic());
    AdvanceTo(start, 2000);
    Release('A');
    ASSERT_FALSE(c.IsActive());
    // The window came to the front, and its popup has the focus (and so the activation).
    EXPECT_FALSE(IsIconic(other));
    EXPECT_EQ(GetFocus(), popup);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_TRUE(IsWindowVisible(Frame()->GetSafeHwnd()));
}

struct MinimisedCase {
    const char* name;
    bool dosModule;         // a "winoldap" module exists and owns the window's class
    bool classModuleKnown;  // false: the class module reads null, as on a real display
    const char* restoreDos; // RestoreDosApps; null: missing
    bool restored;
};

void PrintTo(const MinimisedCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviousMinimisedWindow : public SaverControllerTest,
                                public ::testing::WithParamInterface<MinimisedCase> {};

TEST_P(PreviousMinimisedWindow, IsRestoredOnlyWhenItIsADosWindowAndRestoreDosAppsSaysSo) {
    const MinimisedCase& t = GetParam();
    if (t.restoreDos)
        WriteSetting("RestoreDosApps", t.restoreDos);
    SaverController& c = StartWithShortTimeout();
    HMODULE dos = t.dosModule ? headless::SimulateModule("winoldap") : nullptr;
    headless::ForeignWindow window{"tty", "Session", true, true, true, nullptr, dos};
    window.moduleKnown = t.classModuleKnown;
    HWND other = headless::CreateForeignWindow(window);
    ASSERT_TRUE(IsIconic(other));
    ASSERT_EQ(GetForegroundWindow(), other);
    const DWORD start = ActivateByTimeout(c);
    EXPECT_EQ(c.GetPrevForeground(), other);
    EXPECT_EQ(c.IsPrevIconic(), !t.restored);
    AdvanceTo(start, 2000);
    Click(0);
    ASSERT_FALSE(c.IsActive());
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(IsIconic(other) == FALSE, t.restored);
}

INSTANTIATE_TEST_SUITE_P(
    , PreviousMinimisedWindow,
    ::testing::Values(MinimisedCase{"OrdinaryWindow", false, true, nullptr, false},
                      // No DOS module and no class module: both null, yet no DOS window.
                      MinimisedCase{"WindowOfAnUnknownModule", false, false, nullptr, false},
                      MinimisedCase{"WindowOfAnUnknownModuleRestoreYes", false, false, "Yes",
                                    false},
                      MinimisedCase{"DosWindow", true, true, nullptr, true},
                      MinimisedCase{"DosWindowRestoreYes", true, true, "Yes", true},
                      MinimisedCase{"DosWindowRestoreNo", true, true, "No", false}),
    [](const ::testing::TestParamInfo<MinimisedCase>& info) { return info.param.name; });

TEST_F(SaverControllerTest, APreviousWindowClosedMeanwhileIsLeftAlone) {
    SaverController& c = StartWithShortTimeout();
    HWND other =
        headless::CreateForeignWindow({"Editor", "Other", false, true, true, nullptr, nullptr});
    const DWORD start = ActivateByTimeout(c);
    ASSERT_EQ(c.GetPrevForeground(), other);
    DestroyWindow(other);
    AdvanceTo(start, 2000);
    Release('A');
    EXPECT_FALSE(c.IsActive());
}

TEST_F(SaverControllerTest, LoadSettingsForgetsThePreviousForegroundWindow) {
    SaverController& c = StartWithShortTimeout();
    ActivateByTimeout(c);
    ASSERT_NE(c.GetPrevForeground(), nullptr);
    c.LoadSettings();
    EXPECT_EQ(c.GetPrevForeground(), nullptr);
    EXPECT_FALSE(c.IsPrevIconic());
    EXPECT_EQ(c.GetActivationTick(), 0u);
    // The saver itself keeps running.
    EXPECT_TRUE(c.IsActive());
}

// ---- Corners -----------------------------------------------------------------------------------

TEST_F(SaverControllerTest, TheCornerZonesAreFivePixelSquaresOfTheScreen) {
    struct Case {
        int corner;
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {1, 0, 0, true},     {1, 4, 4, true},     {1, 5, 0, false},      {1, 0, 5, false},
        {2, 635, 0, true},   {2, 639, 4, true},   {2, 634, 2, false},    {2, 637, 5, false},
        {3, 635, 475, true}, {3, 639, 479, true}, {3, 634, 479, false},  {3, 639, 474, false},
        {4, 0, 475, true},   {4, 4, 479, true},   {4, 5, 479, false},    {4, 0, 474, false},
        {0, 0, 0, false},    {5, 0, 0, false},    {-1, 639, 479, false},
    };
    SaverController& c = StartController();
    for (const Case& t : cases) {
        Move(t.x, t.y);
        headless::PumpUntilIdle();
        // The position of the message being handled: one taken now.
        PostMessageA(c.GetSafeHwnd(), WM_NULL, 0, 0);
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(c.IsPointerInCorner(t.corner) != FALSE, t.inside)
            << "corner " << t.corner << " at " << t.x << ", " << t.y;
    }
}

TEST_F(SaverControllerTest, ThePointerRestingInTheActiveCornerStartsTheSaverWithinASecond) {
    WriteSetting("ActiveCorner", "2");
    SaverController& c = StartController();
    Move(634, 2);
    headless::AdvanceClock(3000);
    EXPECT_FALSE(c.IsActive());
    Move(637, 2);
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, TheActiveCornerStartsAgainOnlyAfterTheNextDismissal) {
    WriteSetting("ActiveCorner", "2");
    SaverController& c = StartController();
    Move(637, 2);
    headless::AdvanceClock(1000);
    ASSERT_TRUE(c.IsActive());
    const DWORD start = c.GetActivationTick();
    AdvanceTo(start, 2500);
    Release('A');
    ASSERT_FALSE(c.IsActive());
    // Still resting there a second after the dismissal: it starts again.
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, ARefusedCornerActivationLeavesTheCornerInertUntilADismissal) {
    WriteSetting("ActiveCorner", "2");
    SaverController& c = StartWithShortTimeout();
    c.SetSuspended(TRUE); // the Setup dialog is open
    Move(637, 2);
    headless::AdvanceClock(1000);
    EXPECT_FALSE(c.IsActive());
    c.SetSuspended(FALSE);
    // The pointer rests in the corner; the corner stays inert, the time-out still works.
    headless::AdvanceClock(4000);
    EXPECT_FALSE(c.IsActive());
    headless::AdvanceClock(1000);
    ASSERT_TRUE(c.IsActive());
    const DWORD start = c.GetActivationTick();
    AdvanceTo(start, 2500);
    Release('A');
    ASSERT_FALSE(c.IsActive());
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, TheInactiveCornerHoldsOffTheTimeoutButNotTheHotKey) {
    WriteSetting("InactiveCorner", "1");
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    SaverController& c = StartWithShortTimeout();
    Move(0, 0);
    headless::AdvanceClock(3600 * 1000);
    EXPECT_FALSE(c.IsActive());
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::AdvanceClock(100);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, ADesktopHoldKeepsTheTimeoutOffAndDesktopRequestsStartAndEnd) {
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    SaverController& c = StartWithShortTimeout();
    const int hold = headless::HoldIdleTimeout(); // a video player plays
    headless::AdvanceClock(3600 * 1000);
    EXPECT_FALSE(c.IsActive());
    EXPECT_FALSE(platform::IsSaverActive());
    // The hot key still starts it; activity reported by another program ends it after the
    // grace period only, as input does.
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::AdvanceClock(100);
    ASSERT_TRUE(c.IsActive());
    EXPECT_TRUE(platform::IsSaverActive());
    headless::SimulateUserActivity();
    headless::AdvanceClock(100);
    EXPECT_TRUE(c.IsActive());
    headless::AdvanceClock(2000);
    headless::SimulateUserActivity();
    headless::AdvanceClock(100);
    EXPECT_FALSE(c.IsActive());
    EXPECT_FALSE(platform::IsSaverActive());

    // Released, the time-out starts it again; the desktop ends it at once when it asks.
    ASSERT_TRUE(headless::ReleaseIdleTimeout(hold));
    headless::AdvanceClock(3600 * 1000);
    ASSERT_TRUE(c.IsActive());
    headless::RequestSaverDeactivation();
    headless::AdvanceClock(10);
    EXPECT_FALSE(c.IsActive());
    // And starts it at once, held off or not.
    headless::HoldIdleTimeout();
    headless::RequestSaverActivation();
    headless::AdvanceClock(10);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, WhenADesktopHoldEndsTheSaverStartsAWholeTimeoutAfterTheRelease) {
    SaverController& c = StartWithShortTimeout();
    int hold = headless::HoldIdleTimeout(); // a film plays for an hour without input
    headless::AdvanceClock(3600 * 1000);
    ASSERT_FALSE(c.IsActive());
    ASSERT_TRUE(headless::ReleaseIdleTimeout(hold));
    DWORD released = GetTickCount();
    AdvanceTo(released, 4999);
    EXPECT_FALSE(c.IsActive());
    AdvanceTo(released, 6000);
    EXPECT_TRUE(c.IsActive());

    // A hold that ends before the time-out is reached delays nothing.
    headless::AdvanceClock(2500);
    Release('A');
    ASSERT_FALSE(c.IsActive());
    const DWORD input = GetTickCount();
    hold = headless::HoldIdleTimeout();
    AdvanceTo(input, 3000);
    ASSERT_TRUE(headless::ReleaseIdleTimeout(hold));
    AdvanceTo(input, 6000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, TheSameCornerForBothStartsThroughTheActiveCorner) {
    WriteSetting("ActiveCorner", "3");
    WriteSetting("InactiveCorner", "3");
    SaverController& c = StartWithShortTimeout();
    Move(639, 479);
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, TheZonesStayWhereTheScreenEndedWhenTheControllerWasMade) {
    WriteSetting("ActiveCorner", "3");
    SaverController& c = StartController();
    headless::SetScreenSize(800, 600);
    Move(797, 597);
    headless::AdvanceClock(2000);
    EXPECT_FALSE(c.IsActive());
    Move(637, 477);
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, ACornerOnNoMonitorIsTheNearestMonitorsCorner) {
    // A 1600 x 600 screen: 800 x 600 on the left, 800 x 480 on the right. The right corners of
    // the bottom edge lie below the right monitor, where the pointer never goes.
    headless::SetScreenSize(1600, 600);
    headless::SetMonitors({{0, 0, 800, 600}, {800, 0, 1600, 480}});
    struct Case {
        int corner;
        RECT zone;
    };
    const Case cases[] = {
        {1, {0, 0, 5, 5}},
        {2, {1595, 0, 1600, 5}},
        {3, {1595, 475, 1600, 480}},
        {4, {0, 595, 5, 600}},
    };
    const RECT screen{0, 0, 1600, 600};
    for (const Case& t : cases) {
        const RECT zone = SaverController::CornerZone(screen, t.corner);
        EXPECT_EQ(zone.left, t.zone.left) << "corner " << t.corner;
        EXPECT_EQ(zone.top, t.zone.top) << "corner " << t.corner;
        EXPECT_EQ(zone.right, t.zone.right) << "corner " << t.corner;
        EXPECT_EQ(zone.bottom, t.zone.bottom) << "corner " << t.corner;
    }
}

TEST_F(SaverControllerTest, TheBottomRightCornerBelowAShortMonitorIsReachedOnIt) {
    headless::SetScreenSize(1600, 600);
    headless::SetMonitors({{0, 0, 800, 600}, {800, 0, 1600, 480}});
    WriteSetting("ActiveCorner", "3");
    SaverController& c = StartController();
    Move(1597, 477);
    headless::AdvanceClock(1000);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, ARunningSaverIsLaidOutAgainWhenTheMonitorsChange) {
    WriteSetting("ScreenSaver", "Centered");
    SaverController& c = StartWithShortTimeout();
    ActivateByTimeout(c);
    ASSERT_EQ(dynamic_cast<MonitorLayoutEffect*>(c.GetSaver()), nullptr);
    const DWORD activated = c.GetActivationTick();

    // A second monitor comes: the saver is made again, one effect per monitor, of the same type.
    headless::SetScreenSize(1280, 480);
    headless::SetMonitors({{0, 0, 640, 480}, {640, 0, 1280, 480}});
    headless::AdvanceClock(20);
    auto* layout = dynamic_cast<MonitorLayoutEffect*>(c.GetSaver());
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(layout->GetNameId(), 1034u);
    ASSERT_EQ(layout->GetMonitorEffects().size(), 2u);
    RECT r{};
    GetWindowRect(SaverWindow(c), &r);
    EXPECT_EQ(r.right, 1280);
    EXPECT_TRUE(layout->IsInputForwarding());
    EXPECT_EQ(layout->GetInputSink(), &c);
    EXPECT_EQ(c.GetActivationTick(), activated);
    EXPECT_EQ(GetCursor(), nullptr);

    // It goes again: one monitor showing the whole screen gets the plain effect.
    headless::SetScreenSize(640, 480);
    headless::SetMonitors({});
    headless::AdvanceClock(20);
    ASSERT_NE(c.GetSaver(), nullptr);
    EXPECT_EQ(dynamic_cast<MonitorLayoutEffect*>(c.GetSaver()), nullptr);
    EXPECT_EQ(c.GetSaver()->GetNameId(), 1034u);
    GetWindowRect(SaverWindow(c), &r);
    EXPECT_EQ(r.right, 640);

    // Laid out on two monitors again, input on a monitor's window still dismisses it after the
    // grace period: the saver ends inside that window's own message.
    headless::SetScreenSize(1280, 480);
    headless::SetMonitors({{0, 0, 640, 480}, {640, 0, 1280, 480}});
    headless::AdvanceClock(20);
    ASSERT_NE(dynamic_cast<MonitorLayoutEffect*>(c.GetSaver()), nullptr);
    AdvanceTo(activated, 2000);
    Move(900, 100);
    Move(950, 150);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetSaver(), nullptr);
}

// ---- The sleep hot key --------------------------------------------------------------------------

TEST_F(SaverControllerTest, CtrlAltF12IsRegisteredAsKey123WithModifiers3UnderTheHeldAtom) {
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    SaverController& c = StartController();
    HotKeyManager& m = HotKeyManager::Instance();
    ASSERT_EQ(m.GetCount(), 1u);
    const HotKeyRegistration* r = m.GetRegistration(0);
    EXPECT_EQ(r->m_key, 123u);
    EXPECT_EQ(r->m_modifiers, 3u);
    EXPECT_EQ(r->m_target, c.GetSafeHwnd());
    EXPECT_EQ(r->m_message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(r->m_wParam, 112u);
    EXPECT_EQ(r->m_lParam, 0);
    EXPECT_STREQ(r->m_atomName.GetString(), kAtomName);
    EXPECT_EQ(GlobalFindAtomA(kAtomName), r->m_atom);
    const auto& keys = platform::WindowSystem::Get().hotKeys;
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].id, r->m_atom);
    EXPECT_EQ(keys[0].modifiers, 3u);
    EXPECT_EQ(keys[0].virtKey, 123u);

    // A press starts the saver through the one-shot timer, not inside the press.
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::PumpUntilIdle();
    EXPECT_FALSE(c.IsActive());
    headless::AdvanceClock(100);
    EXPECT_TRUE(c.IsActive());
    // The release of the hot key itself does not end it.
    Release(VK_F12);
    EXPECT_TRUE(c.IsActive());
}

TEST_F(SaverControllerTest, AStoredHotKeyThatCanNeverBePressedIsReportedOncePerValue) {
    headless::MarkHotKeyUnreachable(MOD_CONTROL | MOD_ALT, VK_F12);
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    SaverController& c = StartController();
    EXPECT_TRUE(c.TakeHotKeyNotice());
    EXPECT_FALSE(c.TakeHotKeyNotice());
    // Not registered: a press would never come.
    EXPECT_FALSE(RegisterHotKey(nullptr, 99, MOD_CONTROL | MOD_ALT, VK_F12));
    // Reloading the same value says nothing more; a reachable value, then the unreachable one
    // again, is news.
    c.LoadSettings();
    EXPECT_FALSE(c.TakeHotKeyNotice());
    WriteSetting("SleepHotkey", "268763258"); // Ctrl+Alt+F11
    c.LoadSettings();
    EXPECT_FALSE(c.TakeHotKeyNotice());
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    c.LoadSettings();
    EXPECT_TRUE(c.TakeHotKeyNotice());
}

TEST_F(SaverControllerTest, NoStoredHotKeyRegistersNothing) {
    StartController();
    EXPECT_EQ(HotKeyManager::Instance().GetCount(), 0u);
    EXPECT_EQ(HotKeyManager::Instance().GetWindow(), nullptr);
    EXPECT_TRUE(platform::WindowSystem::Get().hotKeys.empty());
}

TEST_F(SaverControllerTest, ASecondHolderOfTheAtomNameGetsNoHotKey) {
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    headless::HoldNameElsewhere(kAtomName, true);
    SaverController& c = StartController();
    EXPECT_EQ(HotKeyManager::Instance().GetCount(), 0u);
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::AdvanceClock(100);
    EXPECT_FALSE(c.IsActive());
    headless::HoldNameElsewhere(kAtomName, false);
}

TEST_F(SaverControllerTest, EveryLoadSettingsReplacesTheHotKeyWithoutLeavingTheOldOne) {
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    SaverController& c = StartController();
    for (int i = 0; i < 3; ++i)
        c.LoadSettings();
    EXPECT_EQ(HotKeyManager::Instance().GetCount(), 1u);
    ASSERT_EQ(platform::WindowSystem::Get().hotKeys.size(), 1u);

    // Ctrl+Shift+F11 now.
    WriteSetting("SleepHotkey", std::to_string((1u << 16) | (1u << 17) | VK_F11).c_str());
    c.LoadSettings();
    const auto& keys = platform::WindowSystem::Get().hotKeys;
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].modifiers, static_cast<UINT>(MOD_CONTROL | MOD_SHIFT));
    EXPECT_EQ(keys[0].virtKey, static_cast<UINT>(VK_F11));
    // The old combination is free: anyone may have it now, and pressing it starts nothing.
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::AdvanceClock(100);
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(RegisterHotKey(Frame()->GetSafeHwnd(), 1, MOD_CONTROL | MOD_ALT, VK_F12));
    UnregisterHotKey(Frame()->GetSafeHwnd(), 1);
    headless::PressHotKey(MOD_CONTROL | MOD_SHIFT, VK_F11);
    headless::AdvanceClock(100);
    EXPECT_TRUE(c.IsActive());

    // Cleared: nothing is left.
    WriteSetting("SleepHotkey", "0");
    c.LoadSettings();
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(HotKeyManager::Instance().GetWindow(), nullptr);
}

// ---- Creation and destruction -------------------------------------------------------------------

TEST_F(SaverControllerTest, TheControllerIsAScreenSizedChildThatPaintsNothingAndStartsTheMonitor) {
    SaverController& c = StartController();
    HWND hwnd = c.GetSafeHwnd();
    EXPECT_EQ(GetParent(hwnd), Frame()->GetSafeHwnd());
    EXPECT_EQ(GetDlgCtrlID(hwnd), 0);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(headless::ProgramStartCount("VELKKW16"), 1);
    EXPECT_NE(c.GetLink().GetMonitor(), nullptr);
    EXPECT_EQ(c.GetTimeoutSeconds(), 1800);
    // Erasing reports success without drawing; painting validates.
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    ReleaseDC(hwnd, dc);
    InvalidateRect(hwnd, nullptr, TRUE);
    headless::PumpUntilIdle();
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(SaverControllerTest, DestroyingTheControllerEndsTheSaverTheMonitorAndTheHotKey) {
    WriteSetting("SleepHotkey", std::to_string(kCtrlAltF12).c_str());
    const size_t windows = headless::LiveWindowCount();
    Frame();
    const size_t withFrame = headless::LiveWindowCount();
    SaverController& c = StartWithShortTimeout();
    HWND monitor = c.GetLink().GetMonitor();
    ActivateByTimeout(c);
    HWND saver = SaverWindow(c);
    EndController();
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(saver));
    EXPECT_FALSE(IsWindow(monitor)); // its last client has gone
    EXPECT_EQ(HotKeyManager::Instance().GetCount(), 0u);
    EXPECT_EQ(HotKeyManager::Instance().GetWindow(), nullptr);
    EXPECT_TRUE(platform::WindowSystem::Get().hotKeys.empty());
    EXPECT_EQ(GlobalFindAtomA(kAtomName), 0);
    EXPECT_EQ(headless::LiveWindowCount(), withFrame);
    EXPECT_GT(withFrame, windows);
}

} // namespace
