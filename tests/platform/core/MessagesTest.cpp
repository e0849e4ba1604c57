// Messages, timers, painting, input routing and hot keys on the virtual clock.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DrawTarget.h"
#include "platform/core/PaintServices.h"
#include "platform/core/Platform.h"
#include "tests/platform/core/FakeDisplay.h"

namespace {

// Drives the simulated desktop with a window procedure that records what reaches it, then compares
// the record with the expected order, target and tick. The fixture resets the desktop and creates
// one hidden window whose procedure appends an entry to a shared list; the tests post, press or
// set timers, then let the clock or the pump dispatch. The tick in an entry is when the message
// was handled, not when it was queued. Tests clear the list after setting up windows, so that
// paints caused by showing them don't count. A few tests take messages by hand, where the return
// value or the position matters.
struct Event {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    DWORD tick;
    bool operator==(const Event& o) const {
        return hwnd == o.hwnd && msg == o.msg && wParam == o.wParam && tick == o.tick;
    }
};
std::vector<Event> g_events;
int g_depth = 0;
int g_maxDepth = 0;
// Cleared by a test that wants WM_PAINT to leave the update region as it was, so that the paint
// comes again.
bool g_validateOnPaint = true;
// Id of the timer the procedure kills when it fires. Zero kills none, since the tests give their
// window timers the ids 1 and 2.
UINT_PTR g_killOnFire = 0;

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_USER:
    case WM_USER + 1:
    case WM_KEYUP:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_HOTKEY:
        // Stamped with the clock at handling time, and answered here without the default
        // procedure, so no default action adds further messages to the record.
        g_events.push_back({h, m, w, GetTickCount()});
        return 0;
    case WM_USER + 2: // re-entrant: sends itself a message while handling one
        ++g_depth;
        // The peak is taken before the nested send, so each level has counted itself by the time
        // the next one starts.
        g_maxDepth = std::max(g_maxDepth, g_depth);
        if (w > 0)
            SendMessageA(h, WM_USER + 2, w - 1, 0);
        --g_depth;
        // The answer depends on this level's own wParam, so a sender that got a nested call's
        // result back would see a different number.
        return static_cast<LRESULT>(w) + 100;
    case WM_TIMER:
        g_events.push_back({h, m, w, GetTickCount()});
        // The firing is recorded before the timer is killed, so the one that triggers the kill
        // still counts.
        if (w == g_killOnFire)
            KillTimer(h, w);
        return 0;
    case WM_PAINT:
        g_events.push_back({h, m, 0, GetTickCount()});
        if (g_validateOnPaint)
            ValidateRect(h, nullptr);
        return 0;
    // Non-zero claims the background is erased. It is not recorded, so the expected lists hold no
    // erase entries.
    case WM_ERASEBKGND:
        return 1;
    }
    return DefWindowProcA(h, m, w, l);
}

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument is the starting tick. The absolute ticks expected below count from
        // 1000: a 300 ms timer set at once first fires at 1300.
        headless::ResetDesktop(640, 480, 1000);
        g_events.clear();
        g_validateOnPaint = true;
        g_killOnFire = 0;
        WNDCLASSA wc{};
        // Double-click messages go only to classes with this style; without it the second press
        // would arrive as another WM_LBUTTONDOWN.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "Recorder";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // Created without WS_VISIBLE, so tests that need paint or pointer input must show it
        // first. As a popup at 0,0 it has client coordinates equal to screen coordinates.
        m_window = CreateWindowExA(0, "Recorder", "r", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    // Reduces the record to message codes for tests that care about the order but not about ticks
    // or parameters.
    std::vector<UINT> Messages() const {
        std::vector<UINT> out;
        for (auto& e : g_events)
            out.push_back(e.msg);
        return out;
    }
    HWND m_window = nullptr;
};

TEST_F(MessagesTest, RetrievalOrderIsPostedThenInputThenPaintThenTimer) {
    ShowWindow(m_window, SW_SHOW);
    SetTimer(m_window, 1, 10, nullptr);
    // Dispatches what showing the window caused without letting time pass, so the timer still has
    // its full 10 ms to run when the record is cleared.
    headless::AdvanceClock(0);
    g_events.clear();
    // Everything becomes due at once.
    InvalidateRect(m_window, nullptr, TRUE);
    headless::KeyDown('A');
    PostMessageA(m_window, WM_USER, 1, 0);
    PostMessageA(m_window, WM_USER, 2, 0);
    // The timer set at tick 1000 is due at 1010, so this step makes it due along with the rest.
    // The calls above were made in the order paint, key, posts, which differs from the order
    // expected.
    headless::AdvanceClock(10);
    EXPECT_EQ(Messages(),
              (std::vector<UINT>{WM_USER, WM_USER, WM_KEYDOWN, WM_CHAR, WM_PAINT, WM_TIMER}));
    // Posted messages keep their order among themselves; the parameters 1 and 2 tell them apart.
    EXPECT_EQ(g_events[0].wParam, 1u);
    EXPECT_EQ(g_events[1].wParam, 2u);
}

TEST_F(MessagesTest, SendIsSynchronousAndReentrant) {
    // The handler sends itself 4, 3, 2, 1 and 0 in turn, so six calls are open at the deepest
    // point. The outermost had wParam 5 and answers 5 + 100 = 105 once the others have returned.
    EXPECT_EQ(SendMessageA(m_window, WM_USER + 2, 5, 0), 105);
    EXPECT_EQ(g_maxDepth, 6);
    // Back at zero when the send returns: the nested calls ran to their end inside it and none was
    // left for later.
    EXPECT_EQ(g_depth, 0);
}

TEST_F(MessagesTest, QuitComesAfterPostedMessages) {
    PostMessageA(m_window, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // GetMessageA returns zero for WM_QUIT but still fills in the message, whose wParam is the
    // exit code given to PostQuitMessage.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, TimersFireByTheClockInDeadlineOrder) {
    SetTimer(m_window, 1, 1000, nullptr);
    SetTimer(m_window, 2, 300, nullptr);
    // Timer 2 is due at 1300, 1600 and 1900, and its next turn at 2200 lies past the end; timer 1
    // is due at 2000. The recorded ticks show that the clock stops at each deadline instead of
    // jumping to 2000 and firing them there.
    headless::AdvanceClock(1000);
    ASSERT_EQ(g_events.size(), 4u);
    EXPECT_EQ(g_events[0], (Event{m_window, WM_TIMER, 2, 1300}));
    EXPECT_EQ(g_events[1], (Event{m_window, WM_TIMER, 2, 1600}));
    EXPECT_EQ(g_events[2], (Event{m_window, WM_TIMER, 2, 1900}));
    EXPECT_EQ(g_events[3], (Event{m_window, WM_TIMER, 1, 2000}));
}

TEST_F(MessagesTest, SettingATimerAgainRestartsIt) {
    SetTimer(m_window, 1, 1000, nullptr);
    headless::AdvanceClock(900);
    // Set again at tick 1900, the timer is now due at 2900. Had the old deadline survived, it
    // would have fired at 2000, within the next 900 ms.
    SetTimer(m_window, 1, 1000, nullptr);
    headless::AdvanceClock(900);
    EXPECT_TRUE(g_events.empty());
    headless::AdvanceClock(100);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].tick, 2900u);
}

TEST_F(MessagesTest, PeriodZeroFiresAtTheMinimumInterval) {
    SetTimer(m_window, 2, 0, nullptr);
    // The minimum is 10 ms: nothing after 9, one firing after one more.
    headless::AdvanceClock(9);
    EXPECT_TRUE(g_events.empty());
    headless::AdvanceClock(1);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].wParam, 2u);
}

// Idle passes asked for at the frame-rate cap keep a 4 ms schedule when they wake up late, as
// long as they are less than a cap late; a later pass, or one that came early for a message,
// counts from when it began.
TEST_F(MessagesTest, IdlePassesKeepTheFrameScheduleWhenTheyWakeLate) {
    const DWORD start = GetTickCount();
    struct Case {
        DWORD wokeAt;  // after the start
        DWORD nextDue; // after the start
    };
    // The rows form one sequence, each starting from the due time the row before left. Due at 8
    // and woken at 9, a pass counts as begun at 8 and the next is due at 12; due at 16 and woken
    // at 21, it is 5 ms late, so the next is 21 + 4 = 25. Reordering or removing a row changes
    // what the later ones should expect.
    const Case cases[] = {
        {0, 4},   // the first pass counts from when it began
        {4, 8},   // on time
        {9, 12},  // 1 ms late: still due 4 ms after the tick it was asked for
        {15, 16}, // 3 ms late
        {21, 25}, // 5 ms late: counted afresh
        {23, 27}, // early, woken for a message: counted from now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "woke at +" << c.wokeAt);
        // The wake times count from the start, so only the part not yet elapsed is added: going
        // from +4 to +9 advances 5 ms.
        headless::AdvanceClock(start + c.wokeAt - GetTickCount());
        platform::BeginIdlePass();
        // Asks for the next pass at once; the due time read back below is later because the
        // frame-rate cap pushes it out.
        platform::RequestIdleAt(GetTickCount());
        DWORD next = 0;
        ASSERT_TRUE(platform::IdleRequested(&next));
        EXPECT_EQ(next - start, c.nextDue);
    }
}

TEST_F(MessagesTest, KillingInsideTheHandlerStopsTheTimer) {
    g_killOnFire = 2;
    SetTimer(m_window, 2, 0, nullptr);
    // At the 10 ms minimum this leaves room for 100 firings, so a count of one shows the kill took
    // effect from inside the handler.
    headless::AdvanceClock(1000);
    EXPECT_EQ(g_events.size(), 1u);
    // The timer no longer exists, so killing it a second time reports failure.
    EXPECT_FALSE(KillTimer(m_window, 2));
}

TEST_F(MessagesTest, TheLiveTimerCountFollowsSettingKillingAndDestroying) {
    // Counts are compared with this baseline, so timers that exist before the test do not matter.
    const size_t before = headless::LiveTimerCount();
    SetTimer(m_window, 1, 100, nullptr);
    SetTimer(m_window, 1, 200, nullptr); // the same timer again
    SetTimer(m_window, 2, 100, nullptr);
    // Without a window the id passed in is not used; the returned id is the one to kill the timer
    // with.
    const UINT_PTR thread = SetTimer(nullptr, 0, 100, nullptr);
    EXPECT_EQ(headless::LiveTimerCount(), before + 3);
    EXPECT_TRUE(KillTimer(nullptr, thread));
    EXPECT_EQ(headless::LiveTimerCount(), before + 2);
    // Takes the two timers that belong to the window with it; the windowless one was already
    // killed by hand.
    DestroyWindow(m_window);
    EXPECT_EQ(headless::LiveTimerCount(), before);
}

TEST_F(MessagesTest, TimersOfADestroyedWindowAreGone) {
    SetTimer(m_window, 1, 100, nullptr);
    // Left in the queue on purpose: the message must vanish with its window just as the timer
    // does.
    PostMessageA(m_window, WM_USER, 0, 0);
    DestroyWindow(m_window);
    headless::AdvanceClock(1000);
    EXPECT_TRUE(g_events.empty());
    // A handle of a destroyed window is refused with id 0, so no timer is left behind without a
    // target.
    EXPECT_EQ(SetTimer(m_window, 1, 100, nullptr), 0u);
}

TEST_F(MessagesTest, PaintComesOnlyForAnInvalidRegionAndUntilValidated) {
    ShowWindow(m_window, SW_SHOW);
    headless::PumpUntilIdle();
    // Showing the window makes it invalid, and the handler validates it, so there is one paint and
    // not a stream of them.
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_PAINT}));
    g_events.clear();
    headless::PumpUntilIdle();
    EXPECT_TRUE(g_events.empty()) << "a valid window gets no paint";
    RECT part{10, 10, 20, 20};
    InvalidateRect(m_window, &part, FALSE);
    RECT update;
    // Passing FALSE only reads the update region's bounds, with no erase, so the pending paint is
    // unchanged.
    EXPECT_TRUE(GetUpdateRect(m_window, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 20);
    // Validating before the pump runs withdraws the paint that the invalid part would have caused.
    ValidateRect(m_window, nullptr);
    headless::PumpUntilIdle();
    EXPECT_TRUE(g_events.empty());
    // A handler that never validates keeps getting WM_PAINT, as the platform does; posted
    // messages still get through first.
    g_validateOnPaint = false;
    InvalidateRect(m_window, nullptr, FALSE);
    PostMessageA(m_window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    for (int i = 0; i < 3; ++i) {
        // PM_REMOVE does not take WM_PAINT away: it is produced as long as the region is invalid,
        // and dispatching leaves it so here.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageA(&msg);
    }
    // A hidden window is not painted.
    ShowWindow(m_window, SW_HIDE);
    // The region was never validated, so hiding is what stops the paint. The filter keeps other
    // messages caused by hiding from being returned instead.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(MessagesTest, WithoutTheDrawingLayersPaintingTheDefaultPaintStillValidates) {
    // The default paint and erase come from the drawing layer; without them a window's paint
    // is still taken (validated) and its background reported as not erased.
    platform::PaintServices saved = platform::Paint();
    platform::Paint().paintDefault = nullptr;
    platform::Paint().fillRect = nullptr;
    WNDCLASSA wc{};
    // Uses the default procedure directly, so the paint and erase answers below are its own and
    // not the recorder's.
    wc.lpfnWndProc = DefWindowProcA;
    // A class without a brush would also report its background as not erased. With one set, the 0
    // expected below comes from the missing fill service.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "PlainDefault";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND w = CreateWindowExA(0, "PlainDefault", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 40, nullptr,
                             nullptr, nullptr, nullptr);
    headless::PumpUntilIdle();
    RECT update;
    // An empty update region after the pump shows the default paint validated the window though it
    // had nothing to draw with.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    HDC dc = GetDC(w);
    EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    ReleaseDC(w, dc);
    // The services are shared by the whole process, so the saved table is put back for the tests
    // that follow.
    platform::Paint() = saved;
    DestroyWindow(w);
}

TEST_F(MessagesTest, PointerInputGoesToTheWindowUnderThePointerWithItsPosition) {
    ShowWindow(m_window, SW_SHOW);
    HWND child = CreateWindowExA(0, "Recorder", "c", WS_CHILD | WS_VISIBLE, 100, 50, 50, 40,
                                 m_window, nullptr, nullptr, nullptr);
    headless::PumpUntilIdle();
    g_events.clear();
    // The child covers 100 to 150 across and 50 to 90 down on the screen, so 120,60 falls inside
    // it and the parent gets nothing.
    headless::MovePointer(120, 60);
    headless::PumpUntilIdle();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].hwnd, child);
    // The position is in screen coordinates, x in the low word and y in the high word, whichever
    // window received the message.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(120, 60)));
    g_events.clear();
    headless::MovePointer(30, 20);
    headless::ButtonDown(0);
    headless::ButtonUp(0);
    // The second press comes at the same place and the same tick as the first, so it counts as a
    // double click. The release after it is an ordinary WM_LBUTTONUP.
    headless::ButtonDown(0);
    headless::ButtonUp(0);
    headless::PumpUntilIdle();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                             WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    for (auto& e : g_events)
        EXPECT_EQ(e.hwnd, m_window);
    // Capture keeps the input even outside the window.
    g_events.clear();
    SetCapture(child);
    // This point lies outside both windows, so only the capture can bring the move to the child.
    headless::MovePointer(600, 400);
    headless::PumpUntilIdle();
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].hwnd, child);
    ReleaseCapture();
}

TEST_F(MessagesTest, TimerMessagesCarryWhereThePointerIsNow) {
    ShowWindow(m_window, SW_SHOW);
    SetTimer(m_window, 1, 100, nullptr);
    headless::MovePointer(30, 20);
    headless::AdvanceClock(100);
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 20)));

    // On a display the pointer may be over another program's window or the desktop, where no
    // input of ours tells where it is: the display is asked.
    coretest::FakeDisplay& display = coretest::FakeDisplay::Install();
    HWND window = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    // Leaves the last known input position at 30,20, so that the 637,2 read below must have come
    // from the display.
    headless::MovePointer(30, 20);
    headless::PumpUntilIdle();
    display.pointer = POINT{637, 2};
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 637);
    EXPECT_EQ(p.y, 2);
    SetTimer(window, 1, 100, nullptr);
    headless::AdvanceClock(100);
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(637, 2)));
    // Other messages keep the position they were queued with.
    headless::MovePointer(40, 50);
    headless::PumpUntilIdle();
    PostMessageA(window, WM_NULL, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // The message was posted after the move to 40,50 and is read back with that position.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(40, 50)));
    headless::ResetDesktop();
}

TEST_F(MessagesTest, KeysGoToTheFocus) {
    ShowWindow(m_window, SW_SHOW);
    HWND child = CreateWindowExA(0, "Recorder", "c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_window,
                                 nullptr, nullptr, nullptr);
    SetFocus(child);
    headless::PumpUntilIdle();
    g_events.clear();
    // A function key makes no WM_CHAR, so a press and a release give just two entries.
    headless::KeyDown(VK_F12);
    headless::KeyUp(VK_F12);
    headless::PumpUntilIdle();
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].hwnd, child);
    EXPECT_EQ(g_events[1].msg, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(g_events[1].wParam, static_cast<WPARAM>(VK_F12));
    // The high bit means held down; it is clear because the release has been taken from the queue.
    EXPECT_EQ(GetKeyState(VK_F12) & 0x8000, 0);
}

TEST_F(MessagesTest, KeysPressedInTheSameMillisecondEachKeepTheirCharacter) {
    ShowWindow(m_window, SW_SHOW);
    SetFocus(m_window);
    headless::PumpUntilIdle();
    g_events.clear();
    // Punctuation made by the same key code, and one character twice, all at one tick.
    headless::Type("';,,");
    // The four characters must come back complete and in order. Pairing a key with its character
    // by key code or tick alone would confuse them, since both can be equal here.
    headless::PumpUntilIdle();
    std::string typed;
    for (const Event& e : g_events)
        if (e.msg == WM_CHAR)
            typed += static_cast<char>(e.wParam);
    EXPECT_EQ(typed, "';,,");
}

TEST_F(MessagesTest, BeepsAreCounted) {
    EXPECT_EQ(headless::BeepCount(), 0);
    MessageBeep(MB_OK);
    MessageBeep(0xFFFFFFFF);
    EXPECT_EQ(headless::BeepCount(), 2);
    headless::ResetDesktop();
    EXPECT_EQ(headless::BeepCount(), 0);
}

TEST_F(MessagesTest, HotKeysAreDeliveredAndACombinationTakenIsRefused) {
    EXPECT_TRUE(RegisterHotKey(m_window, 0xC001, MOD_CONTROL | MOD_ALT, VK_F12));
    // What clashes is the pair of modifiers and key, not the id: a different id does not help.
    EXPECT_FALSE(RegisterHotKey(m_window, 0xC002, MOD_CONTROL | MOD_ALT, VK_F12))
        << "same combination";
    headless::ReserveHotKeyElsewhere(MOD_SHIFT, VK_F1);
    EXPECT_FALSE(RegisterHotKey(m_window, 0xC003, MOD_SHIFT, VK_F1)) << "another program has it";
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::PumpUntilIdle();
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_HOTKEY}));
    // The hot key message carries the id it was registered with, which is how a window tells
    // several apart.
    EXPECT_EQ(g_events[0].wParam, 0xC001u);
    EXPECT_TRUE(UnregisterHotKey(m_window, 0xC001));
    g_events.clear();
    headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
    headless::PumpUntilIdle();
    // With the registration gone the press may arrive as ordinary keys, so only WM_HOTKEY is ruled
    // out, not an empty record.
    for (auto& e : g_events)
        EXPECT_NE(e.msg, static_cast<UINT>(WM_HOTKEY));
    // A destroyed window's hot keys are released.
    EXPECT_TRUE(RegisterHotKey(m_window, 1, MOD_ALT, 'Z'));
    DestroyWindow(m_window);
    HWND other = CreateWindowExA(0, "Recorder", "o", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    // Same id and same combination as the destroyed window had; this would be refused if its
    // registration were still held.
    EXPECT_TRUE(RegisterHotKey(other, 1, MOD_ALT, 'Z'));
}

TEST_F(MessagesTest, RegisteredMessagesAndAtoms) {
    UINT a = RegisterWindowMessageA("VELKKW16_QUERYACTIVITY");
    EXPECT_GE(a, 0xC000u);
    // Names are compared without regard to case, so two programs that spell it differently still
    // share one message number.
    EXPECT_EQ(RegisterWindowMessageA("velkkw16_queryactivity"), a);
    EXPECT_NE(RegisterWindowMessageA("VELKKW16_RESET"), a);
    ATOM atom = GlobalAddAtomA("VELK Screen Saver Sleep Hotkey");
    EXPECT_GE(atom, 0xC000);
    EXPECT_EQ(GlobalFindAtomA("velk screen saver sleep hotkey"), atom);
    // Zero means success here. The name was added once, so one deletion removes it and the next
    // lookup finds nothing.
    EXPECT_EQ(GlobalDeleteAtom(atom), 0);
    EXPECT_EQ(GlobalFindAtomA("VELK Screen Saver Sleep Hotkey"), 0);
    headless::HoldNameElsewhere("Held Elsewhere", true);
    EXPECT_NE(GlobalFindAtomA("Held Elsewhere"), 0);
}

TEST_F(MessagesTest, AHungProgramCostsTheSenderOnlyTheTimeOut) {
    HWND peer = headless::CreateForeignWindow({"Peer", "peer"});
    headless::SetForeignWindowHung(peer, true);
    DWORD before = GetTickCount();
    // The sender gets 0 and carries on. The wait is spent on the virtual clock, and the test only
    // bounds it: more than nothing and at most 2000 ms.
    EXPECT_EQ(SendMessageA(peer, WM_USER, 0, 0), 0);
    DWORD spent = GetTickCount() - before;
    EXPECT_GT(spent, 0u);
    EXPECT_LE(spent, 2000u);
}

TEST_F(MessagesTest, SendMessageTimeoutWaitsAtMostItsLimitAndSaysWhetherItWasAnswered) {
    HWND answering = headless::CreateForeignWindow({"Peer", "answering"});
    HWND hung = headless::CreateForeignWindow({"Peer", "hung"});
    headless::SetForeignWindowHung(hung, true);
    HWND gone = headless::CreateForeignWindow({"Peer", "gone"});
    DestroyWindow(gone);
    struct Case {
        HWND hwnd;
        UINT flags;
        LRESULT returned;
        DWORD error;
        // An upper bound, not an exact figure. Zero means the call must return without waiting at
        // all.
        DWORD waitedMs;
    };
    // The limit passed is 100 ms. A hung window uses it up to that bound unless SMTO_ABORTIFHUNG
    // is given, which gives up at once with the same error. A destroyed window fails with its own
    // error, so a caller can tell it from one that does not answer.
    const Case cases[] = {
        {m_window, SMTO_NORMAL, 1, 0, 0},
        {answering, SMTO_ABORTIFHUNG, 1, 0, 0},
        {hung, SMTO_NORMAL, 0, ERROR_TIMEOUT, 100},
        {hung, SMTO_BLOCK, 0, ERROR_TIMEOUT, 100},
        {hung, SMTO_ABORTIFHUNG, 0, ERROR_TIMEOUT, 0},
        {gone, SMTO_NORMAL, 0, ERROR_INVALID_WINDOW_HANDLE, 0},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        // A value no case expects: reading 0 after a failure shows that the call cleared the
        // result and did not merely leave it alone.
        DWORD_PTR result = 77;
        const DWORD before = GetTickCount();
        EXPECT_EQ(SendMessageTimeoutA(c.hwnd, WM_NULL, 0, 0, c.flags, 100, &result), c.returned)
            << "flags " << c.flags;
        const DWORD waited = GetTickCount() - before;
        EXPECT_LE(waited, c.waitedMs) << "flags " << c.flags;
        if (c.waitedMs) {
            EXPECT_GT(waited, 0u) << "flags " << c.flags;
        }
        if (!c.returned) {
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(result, 0u);
        }
    }
}

TEST_F(MessagesTest, FindWindowExGoesThroughEveryTopLevelWindowOfAClassInTurn) {
    HWND first = headless::CreateForeignWindow({"Twin", "twin"});
    HWND second = headless::CreateForeignWindow({"Twin", "twin"});
    // The search order of the twins is not fixed here; the checks accept either one first, as long
    // as the next search yields the other.
    HWND found = FindWindowExA(nullptr, nullptr, "Twin", "twin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(FindWindowA("Twin", "twin"), found);
    HWND next = FindWindowExA(nullptr, found, "Twin", "twin");
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, found);
    EXPECT_TRUE((found == first && next == second) || (found == second && next == first));
    // Searching on from the last match ends with null, which is what stops a caller's loop.
    EXPECT_EQ(FindWindowExA(nullptr, next, "Twin", "twin"), nullptr);
    EXPECT_EQ(FindWindowExA(m_window, nullptr, "Twin", "twin"), nullptr) << "top level only";
}

TEST_F(MessagesTest, KeysAreAimedWhenTakenAndTheKeyStateFollowsWhatWasTaken) {
    ShowWindow(m_window, SW_SHOW);
    HWND a = CreateWindowExA(0, "Recorder", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_window,
                             nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "Recorder", "b", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, m_window,
                             nullptr, nullptr, nullptr);
    SetFocus(a);
    headless::PumpUntilIdle();
    g_events.clear();
    // Typed while the focus is still on `a`, but the focus moves before the keys are taken
    // (a click handled first, say): they belong to the new focus.
    headless::KeyDown(VK_SHIFT);
    headless::KeyDown('X');
    // The asynchronous state follows the key at once, while GetKeyState waits until the key
    // message has been taken from the queue.
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0x8000);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "not taken yet";
    // Focus is read when a key is taken, so moving it now redirects presses that are already
    // queued.
    SetFocus(b);
    headless::PumpUntilIdle();
    // Shift's press, X's press and its character, all to b and none to a.
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR}));
    for (auto& e : g_events)
        EXPECT_EQ(e.hwnd, b);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0x8000);
    // A capital letter shows that the character was made with the Shift state in force when X was
    // taken; without Shift it would be a small x.
    EXPECT_EQ(g_events[2].wParam, static_cast<WPARAM>('X')) << "Shift was down for this key";
    headless::KeyUp('X');
    headless::KeyUp(VK_SHIFT);
    headless::PumpUntilIdle();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(MessagesTest, HidingAWindowRepaintsEverythingItAndItsChildrenCovered) {
    WNDCLASSA red{};
    red.lpfnWndProc = DefWindowProcA;
    red.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
    red.lpszClassName = "Red";
    RegisterClassA(&red);
    HWND top = CreateWindowExA(0, "Red", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
    CreateWindowExA(0, "Red", "", WS_CHILD | WS_VISIBLE, 50, 50, 60, 40, top, nullptr, nullptr,
                    nullptr);
    headless::PumpUntilIdle();
    platform::Surface* screen = platform::ScreenSurface();
    const uint32_t redPixel = platform::PixelFromColorRef(RGB(255, 0, 0));
    // The child starts at 150,150 on the screen and is 60 by 40, so 170,170 is inside it. Rows are
    // picked by y first, then x.
    ASSERT_EQ(screen->Row(170)[170], redPixel) << "the child is drawn";
    ShowWindow(top, SW_HIDE);
    headless::PumpUntilIdle();
    const uint32_t desktop = platform::PixelFromColorRef(GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(screen->Row(170)[170], desktop) << "where the child was";
    // The point 110,110 is inside the window but left of and above the child, so it checks the
    // parent's own area separately.
    EXPECT_EQ(screen->Row(110)[110], desktop) << "where the window itself was";
    DeleteObject(red.hbrBackground);
}

} // namespace
