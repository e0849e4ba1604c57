// The session's idle source on the simulated desktop, with a scripted source standing for the
// compositor: outside a Wayland session the display's count answers; inside one the session
// source does, and without one (or once it is lost) the idle time is 0 and the problem is told;
// while the registered saver runs, the user's return that the compositor reports reaches the
// saver as user activity, unless this program received the same input itself.
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DesktopSaver.h"
#include "platform/core/Platform.h"
#include "platform/core/SessionIdle.h"

namespace {

using platform::DesktopSaverRequest;

// Stands for the compositor: the test sets the idle time and reports returns.
class ScriptedSource : public platform::SessionIdleSource {
public:
    const char* Name() const override { return "scripted"; }
    std::optional<uint64_t> IdleMs() override { return idleMs; }
    void WatchActivity(std::function<void()> onActive) override { watcher = std::move(onActive); }
    void UserReturns() {
        if (watcher)
            watcher();
    }

    std::optional<uint64_t> idleMs = 0;
    std::function<void()> watcher;
};

std::vector<WPARAM> g_requests;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == platform::DesktopSaverMessage()) {
        g_requests.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class SessionIdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop();
        g_requests.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SessionIdleTestWatch";
        RegisterClassA(&wc);
    }
    void TearDown() override { platform::ResetSessionIdle(); }

    ScriptedSource* UseSource() {
        auto source = std::make_unique<ScriptedSource>();
        ScriptedSource* raw = source.get();
        platform::SetSessionIdle(true, std::move(source));
        return raw;
    }
    HWND RegisterSaver() {
        HWND w = CreateWindowExA(0, "SessionIdleTestWatch", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        platform::RegisterDesktopSaver(w);
        return w;
    }
    static size_t UserActivityCount() {
        size_t n = 0;
        for (WPARAM r : g_requests)
            n += r == static_cast<WPARAM>(DesktopSaverRequest::UserActivity);
        return n;
    }
};

TEST_F(SessionIdleTest, TheDisplaysCountAnswersOutsideAWaylandSession) {
    headless::AdvanceClock(7000);
    EXPECT_EQ(platform::UserIdleSeconds(), 7u);
    EXPECT_EQ(platform::SessionIdle(), nullptr);
    EXPECT_EQ(platform::IdleTimeProblem(), "");
}

TEST_F(SessionIdleTest, InAWaylandSessionOnlyTheSessionSourceCounts) {
    struct Case {
        const char* what;
        bool withSource;
        std::optional<uint64_t> idleMs;
        DWORD seconds;
        bool problem;
    } cases[] = {
        {"idle 7.9 s", true, 7900, 7, false},
        {"active", true, 0, 0, false},
        {"source lost", true, std::nullopt, 0, true},
        {"no source offered", false, std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withSource)
            UseSource()->idleMs = c.idleMs;
        else
            platform::SetSessionIdle(true, nullptr);
        // The display's own count (the input this program saw) never stands in.
        headless::AdvanceClock(60000);
        EXPECT_EQ(platform::UserIdleSeconds(), c.seconds);
        EXPECT_EQ(!platform::IdleTimeProblem().empty(), c.problem);
    }
}

TEST_F(SessionIdleTest, TheUsersReturnReachesTheRunningSaverAsActivity) {
    ScriptedSource* source = UseSource();
    RegisterSaver();
    EXPECT_FALSE(source->watcher) << "watched only while the saver runs";
    platform::SetSaverActive(TRUE);
    ASSERT_TRUE(source->watcher);
    source->UserReturns();
    headless::AdvanceClock(platform::kActivityConfirmMs - 1);
    EXPECT_EQ(UserActivityCount(), 0u) << "told only once the program's own input is known";
    headless::AdvanceClock(1);
    EXPECT_EQ(UserActivityCount(), 1u);
    // Each return counts again.
    headless::AdvanceClock(5000);
    source->UserReturns();
    headless::AdvanceClock(platform::kActivityConfirmMs);
    EXPECT_EQ(UserActivityCount(), 2u);
    platform::SetSaverActive(FALSE);
    EXPECT_FALSE(source->watcher);
}

TEST_F(SessionIdleTest, InputThisProgramReceivedItselfIsLeftToItsWindow) {
    ScriptedSource* source = UseSource();
    RegisterSaver();
    platform::SetSaverActive(TRUE);
    headless::AdvanceClock(3000);
    // A pointer move over the saver window: the display delivered it, and the compositor
    // reports the same input a moment before or after.
    headless::MovePointer(100, 100);
    source->UserReturns();
    headless::AdvanceClock(platform::kActivityConfirmMs);
    headless::AdvanceClock(1000);
    source->UserReturns();
    headless::MovePointer(101, 100);
    headless::AdvanceClock(platform::kActivityConfirmMs);
    EXPECT_EQ(UserActivityCount(), 0u);
    // Input elsewhere, long after the program's own.
    headless::AdvanceClock(1000);
    source->UserReturns();
    headless::AdvanceClock(platform::kActivityConfirmMs);
    EXPECT_EQ(UserActivityCount(), 1u);
}

TEST_F(SessionIdleTest, AReturnAfterTheSaverEndedIsNotPassedOn) {
    ScriptedSource* source = UseSource();
    HWND w = RegisterSaver();
    platform::SetSaverActive(TRUE);
    source->UserReturns();
    platform::SetSaverActive(FALSE);
    headless::AdvanceClock(1000);
    EXPECT_EQ(UserActivityCount(), 0u);
    platform::SetSaverActive(TRUE);
    platform::UnregisterDesktopSaver(w);
    EXPECT_FALSE(source->watcher) << "an unregistered saver is not watched for";
}

} // namespace
