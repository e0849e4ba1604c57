#include <gtest/gtest.h>

#include "platform/core/TimerQueue.h"

namespace {

using platform::TimerQueue;

HWND Window(int n) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + n));
}

struct CoalesceCase {
    const char* name;
    std::vector<std::pair<UINT, uint64_t>> timers; // period, set at
    uint64_t expected;
};

class TimerQueueCoalesceTest : public ::testing::TestWithParam<CoalesceCase> {};

TEST_P(TimerQueueCoalesceTest, EndsTheWaitAtTheLastDeadlineWithinTheEarliestTimersSlack) {
    TimerQueue queue;
    int n = 0;
    for (const auto& [period, setAt] : GetParam().timers)
        queue.Set(Window(++n), 1, period, nullptr, setAt);
    ASSERT_TRUE(queue.CoalescedDeadline().has_value());
    EXPECT_EQ(*queue.CoalescedDeadline(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerQueueCoalesceTest,
    ::testing::Values(
        CoalesceCase{"Alone", {{1000, 0}}, 1000},
        // One-second timers 140 and 240 ms apart: within a quarter second of the first.
        CoalesceCase{"OneSecondTimersNearby", {{1000, 0}, {1000, 140}, {1000, 240}}, 1240},
        CoalesceCase{"TooFarApart", {{1000, 0}, {1000, 260}}, 1000},
        // The slack is the earliest timer's: a short timer is not held for a long one.
        CoalesceCase{"ShortTimerFirst", {{40, 0}, {1000, 0}}, 40},
        CoalesceCase{"ShortTimerWithinItsQuarter", {{40, 0}, {30, 15}}, 45},
        // Never more than the cap, however long the period.
        CoalesceCase{"LongPeriodCapped", {{60000, 0}, {60000, 250}, {60000, 300}}, 60250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerQueueTest, TimersDeliveredTogetherAreRescheduledTogether) {
    TimerQueue queue;
    queue.Set(Window(1), 1, 1000, nullptr, 0);
    queue.Set(Window(2), 1, 1000, nullptr, 200);
    const uint64_t wake = *queue.CoalescedDeadline();
    EXPECT_EQ(wake, 1200u);
    // Both are due at the wake-up and are taken at the same moment.
    ASSERT_TRUE(queue.TakeDue(wake, nullptr));
    ASSERT_TRUE(queue.TakeDue(wake, nullptr));
    EXPECT_FALSE(queue.TakeDue(wake, nullptr));
    EXPECT_EQ(*queue.NextDeadline(), 2200u);
    EXPECT_EQ(*queue.CoalescedDeadline(), 2200u);
}

TEST(TimerQueueTest, AKilledTimerIsNotWaitedFor) {
    TimerQueue queue;
    queue.Set(Window(1), 1, 1000, nullptr, 0);
    queue.Set(Window(2), 1, 1000, nullptr, 100);
    queue.Kill(Window(2), 1);
    EXPECT_EQ(*queue.CoalescedDeadline(), 1000u);
    queue.Kill(Window(1), 1);
    EXPECT_FALSE(queue.CoalescedDeadline().has_value());
}

} // namespace
