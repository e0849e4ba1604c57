// The message loop's idle processing, paced on the virtual clock.
#include <gtest/gtest.h>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"
#include "platform/fw/CWinApp.h"

namespace {

enum class Pacing { NoRequest, EveryPass, AnswerFalse };

// An application that records the tick of every idle pass and quits after `runMs`.
class PacedApp : public CWinApp {
public:
    PacedApp(Pacing pacing, DWORD runMs) : m_pacing(pacing) {
        SetTimer(nullptr, 0, runMs, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    }
    BOOL OnIdle(LONG count) override {
        passes.push_back(GetTickCount());
        counts.push_back(count);
        switch (m_pacing) {
        case Pacing::NoRequest:
            return TRUE;
        case Pacing::EveryPass:
            platform::RequestIdleAt(GetTickCount()); // as soon as allowed
            return TRUE;
        case Pacing::AnswerFalse:
            return FALSE;
        }
        return FALSE;
    }
    std::vector<DWORD> passes;
    std::vector<LONG> counts;

private:
    Pacing m_pacing;
};

TEST(IdleLoopTest, WithoutARequestPassesComeAtTheFallbackInterval) {
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::NoRequest, 1000);
    app.Run();
    ASSERT_GE(app.passes.size(), 2u);
    for (size_t i = 1; i < app.passes.size(); ++i)
        EXPECT_EQ(app.passes[i] - app.passes[i - 1], platform::kIdleFallbackMs);
    EXPECT_EQ(app.passes.size(), 10u);
    EXPECT_EQ(app.counts[3], 3) << "the count rises while nothing happens";
}

TEST(IdleLoopTest, RequestedPassesAreCappedAtFourMilliseconds) {
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::EveryPass, 1000);
    app.Run();
    for (size_t i = 1; i < app.passes.size(); ++i)
        EXPECT_EQ(app.passes[i] - app.passes[i - 1], platform::kIdleFrameCapMs);
    EXPECT_EQ(app.passes.size(), 250u);
}

TEST(IdleLoopTest, RequestingALaterTickWaitsForIt) {
    headless::ResetDesktop(640, 480, 1000);
    struct Later : PacedApp {
        Later() : PacedApp(Pacing::NoRequest, 1000) {}
        BOOL OnIdle(LONG count) override {
            PacedApp::OnIdle(count);
            platform::RequestIdleAt(GetTickCount() + 250);
            return TRUE;
        }
    } app;
    app.Run();
    EXPECT_EQ(app.passes, (std::vector<DWORD>{1000, 1250, 1500, 1750}));
}

TEST(IdleLoopTest, AnsweringFalseWaitsForTheNextMessage) {
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::AnswerFalse, 1000);
    UINT_PTR t = SetTimer(nullptr, 0, 300, nullptr);
    app.Run();
    KillTimer(nullptr, t);
    // One pass at the start, then one after each timer message.
    EXPECT_EQ(app.passes, (std::vector<DWORD>{1000, 1300, 1600, 1900}));
    for (LONG c : app.counts)
        EXPECT_EQ(c, 0) << "a message starts the count again";
}

} // namespace
