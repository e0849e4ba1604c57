// The compositor's idle protocols against a real compositor (sway headless, which offers
// org_kde_kwin_idle): the source opens only where a compositor with an idle protocol answers,
// counts the idle time from the compositor's word and restarts it at the user's input, tells
// each return while watched (and none once no longer watched), and goes unknown when the
// compositor goes away.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "platform/backend/wayland/WaylandIdleSource.h"
#include "platform/core/WaitSource.h"
#include "tests/e2e/support/SwaySession.h"
#include "tests/e2e/support/XSession.h"

namespace {

using wayland::WaylandIdleSource;

// Lets the message loop's wait sources work for `ms`, or until `done`.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pollfd none{};
        platform::PollWithWaitSources(&none, 0, 10);
    }
    return true;
}

class WaylandIdleSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sway.Start(640, 480)) << m_sway.Error(); }
    e2e::SwaySession m_sway;
};

TEST_F(WaylandIdleSourceTest, OpensOnlyWhereACompositorAnswers) {
    EXPECT_EQ(WaylandIdleSource::Open("/nonexistent/wayland-0"), nullptr);
    auto source = WaylandIdleSource::Open(m_sway.WaylandSocket().c_str());
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(source->Name(), "org_kde_kwin_idle");
}

TEST_F(WaylandIdleSourceTest, CountsFromTheUsersLastInput) {
    auto source = WaylandIdleSource::Open(m_sway.WaylandSocket().c_str());
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(m_sway.Type("a"));
    EXPECT_LT(source->IdleMs().value_or(99999), 1000u);
    // The compositor says "idle" a second after the input; from then on the count runs.
    PumpUntil([] { return false; }, 2500);
    auto idle = source->IdleMs();
    ASSERT_TRUE(idle);
    EXPECT_GE(*idle, 2000u);
    EXPECT_LT(*idle, 4000u);
    ASSERT_TRUE(m_sway.Type("b"));
    EXPECT_TRUE(PumpUntil([&] { return source->IdleMs().value_or(99999) < 1000; }, 2000));
    m_sway.Stop();
    EXPECT_TRUE(PumpUntil([&] { return !source->IdleMs(); }, 5000));
}

TEST_F(WaylandIdleSourceTest, TellsEachReturnWhileWatched) {
    auto source = WaylandIdleSource::Open(m_sway.WaylandSocket().c_str());
    ASSERT_NE(source, nullptr);
    int returns = 0;
    source->WatchActivity([&] { ++returns; });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PumpUntil([] { return false; }, 600); // a pause
        ASSERT_TRUE(m_sway.Type("c"));
        EXPECT_TRUE(PumpUntil([&] { return returns == round; }, 2000));
    }
    source->WatchActivity(nullptr);
    PumpUntil([] { return false; }, 600);
    ASSERT_TRUE(m_sway.Type("d"));
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(returns, 2);
}

} // namespace
