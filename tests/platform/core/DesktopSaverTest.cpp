// The desktop saver's two facts on the simulated desktop: other programs' holds keep the idle
// time-out off until the last is released; their requests reach the registered window, and
// only it; simulated activity restarts the idle count; the saver's running time is counted on
// the tick clock; a destroyed window is no longer the saver.
#include <gtest/gtest.h>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DesktopSaver.h"
#include "platform/core/Platform.h"

namespace {

using platform::DesktopSaverRequest;

// RecordingProc appends to this, pairing the window that got a request with the request's code. It
// is a global because a window procedure has no way to the fixture, and it outlives each test, so
// SetUp empties it.
std::vector<std::pair<HWND, WPARAM>> g_requests;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message number comes from a call and is no compile-time constant, so it is compared here
    // and could not be a case label. Only this message is recorded; creation and destruction
    // messages go to the default procedure and never disturb the counts.
    if (msg == platform::DesktopSaverMessage()) {
        g_requests.emplace_back(hwnd, wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class DesktopSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop();
        g_requests.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DesktopSaverTestWatch";
        RegisterClassA(&wc);
    }
    HWND MakeWindow() {
        // The style lacks WS_VISIBLE, so the window is never shown: a saver's window can register
        // and receive requests while hidden.
        return CreateWindowExA(0, "DesktopSaverTestWatch", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    static WPARAM Ask(DesktopSaverRequest r) { return static_cast<WPARAM>(r); }
};

TEST_F(DesktopSaverTest, OnlyAWindowOfThisProcessRegisters) {
    EXPECT_FALSE(platform::RegisterDesktopSaver(nullptr));
    // A real, non-null handle, so the refusal below must come from the window belonging to another
    // program and not from the null check above.
    HWND other = headless::CreateForeignWindow({"OtherSaver", "Other", false, false, false});
    EXPECT_FALSE(platform::RegisterDesktopSaver(other));
    EXPECT_EQ(platform::DesktopSaverWindow(), nullptr);
    HWND w = MakeWindow();
    EXPECT_TRUE(platform::RegisterDesktopSaver(w));
    EXPECT_EQ(platform::DesktopSaverWindow(), w);
}

// The hold is taken before any window registers. It has no effect yet but is remembered:
// registering alone turns the answer to true, and unregistering turns it back to false with the
// hold still in place.
TEST_F(DesktopSaverTest, NothingIsHeldOffOrAskedWhileNoWindowIsRegistered) {
    HWND w = MakeWindow();
    int hold = headless::HoldIdleTimeout();
    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());
    headless::RequestSaverActivation();
    // Requests are posted, so without running the loop the list would be empty even if one had
    // been sent.
    headless::PumpUntilIdle();
    EXPECT_TRUE(g_requests.empty());
    platform::RegisterDesktopSaver(w);
    EXPECT_TRUE(platform::IsIdleTimeoutInhibited());
    platform::UnregisterDesktopSaver(w);
    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());
    headless::ReleaseIdleTimeout(hold);
}

// Each hold has its own non-zero id. With two holds, releasing the first leaves the time-out off;
// releasing it again fails and must not use up the second, which is why the last release still
// succeeds.
TEST_F(DesktopSaverTest, HoldsKeepTheTimeoutOffUntilTheLastIsReleased) {
    platform::RegisterDesktopSaver(MakeWindow());
    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());
    int film = headless::HoldIdleTimeout();
    int browser = headless::HoldIdleTimeout();
    EXPECT_NE(film, 0);
    EXPECT_NE(film, browser);
    EXPECT_TRUE(platform::IsIdleTimeoutInhibited());
    EXPECT_TRUE(headless::ReleaseIdleTimeout(film));
    EXPECT_TRUE(platform::IsIdleTimeoutInhibited());
    EXPECT_FALSE(headless::ReleaseIdleTimeout(film));
    EXPECT_TRUE(headless::ReleaseIdleTimeout(browser));
    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());
}

TEST_F(DesktopSaverTest, RequestsArePostedToTheRegisteredWindow) {
    HWND w = MakeWindow();
    platform::RegisterDesktopSaver(w);
    // Each request is a plain function without arguments, so one loop can drive all three and
    // compare the code that arrives in wParam.
    struct Case {
        void (*request)();
        DesktopSaverRequest expected;
    };
    const Case cases[] = {
        {headless::RequestSaverActivation, DesktopSaverRequest::Activate},
        {headless::RequestSaverDeactivation, DesktopSaverRequest::Deactivate},
        {headless::SimulateUserActivity, DesktopSaverRequest::UserActivity},
    };
    for (const Case& c : cases) {
        g_requests.clear();
        c.request();
        // Posted, not sent: nothing arrives before the loop takes it.
        EXPECT_TRUE(g_requests.empty());
        headless::PumpUntilIdle();
        // An assertion that stops the test, because the lines below index the first element.
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].first, w);
        EXPECT_EQ(g_requests[0].second, Ask(c.expected));
    }
    // Numbers from 0xC000 up are the range Windows gives to messages registered by name, so this
    // one cannot collide with WM_USER or WM_APP messages of the window.
    EXPECT_GE(platform::DesktopSaverMessage(), 0xC000u);
}

TEST_F(DesktopSaverTest, ALaterWindowTakesTheRequests) {
    HWND first = MakeWindow();
    HWND second = MakeWindow();
    platform::RegisterDesktopSaver(first);
    // The second registration replaces the first without an unregister in between. The single
    // recorded request further down shows that the first window gets no copy.
    platform::RegisterDesktopSaver(second);
    platform::UnregisterDesktopSaver(first); // not the registered one: nothing changes
    EXPECT_EQ(platform::DesktopSaverWindow(), second);
    headless::RequestSaverActivation();
    headless::PumpUntilIdle();
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].first, second);
}

TEST_F(DesktopSaverTest, DestroyingTheWindowUnregistersIt) {
    HWND w = MakeWindow();
    platform::RegisterDesktopSaver(w);
    int hold = headless::HoldIdleTimeout();
    // Nobody calls UnregisterDesktopSaver here; destroying the window has to do it. The hold is
    // still in place, so the time-out counts as not inhibited purely because no saver is left.
    DestroyWindow(w);
    EXPECT_EQ(platform::DesktopSaverWindow(), nullptr);
    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());
    headless::RequestSaverActivation();
    headless::PumpUntilIdle();
    EXPECT_TRUE(g_requests.empty());
    headless::ReleaseIdleTimeout(hold);
}

TEST_F(DesktopSaverTest, ActivityRestartsTheIdleCount) {
    platform::RegisterDesktopSaver(MakeWindow());
    // The clock is advanced in milliseconds and the idle count read in whole seconds: 12000 gives
    // 12.
    headless::AdvanceClock(12000);
    EXPECT_EQ(headless::IdleSeconds(), 12u);
    platform::NoteUserActivity();
    EXPECT_EQ(headless::IdleSeconds(), 0u);
    headless::AdvanceClock(7000);
    // The count stands at 7 seconds before this call, so the zero after it is a real restart. The
    // loop is not run, so the restart happens in the call itself and does not wait for the posted
    // request.
    headless::SimulateUserActivity();
    EXPECT_EQ(headless::IdleSeconds(), 0u);
    EXPECT_EQ(platform::UserIdleSeconds(), 0u);
}

TEST_F(DesktopSaverTest, TheSaversRunningTimeCountsFromItsStart) {
    platform::RegisterDesktopSaver(MakeWindow());
    EXPECT_FALSE(platform::IsSaverActive());
    EXPECT_EQ(platform::SaverActiveSeconds(), 0u);
    platform::SetSaverActive(TRUE);
    headless::AdvanceClock(3500);
    EXPECT_TRUE(platform::IsSaverActive());
    // Part seconds are dropped: 3500 ms counts as 3.
    EXPECT_EQ(platform::SaverActiveSeconds(), 3u);
    // Reporting the state it has already does not restart the count.
    platform::SetSaverActive(TRUE);
    headless::AdvanceClock(1000);
    // 3500 + 1000 = 4500 ms, read as 4. Had the repeated report restarted the count, this would be
    // 1.
    EXPECT_EQ(platform::SaverActiveSeconds(), 4u);
    platform::SetSaverActive(FALSE);
    EXPECT_FALSE(platform::IsSaverActive());
    EXPECT_EQ(platform::SaverActiveSeconds(), 0u);
}

} // namespace
