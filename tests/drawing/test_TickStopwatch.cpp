/*
 * Checks elapsed-time arithmetic against the headless clock, which ResetDesktop sets and
 * AdvanceClock moves, so tests expect exact values. The clock is set before the watch restarts,
 * because the start tick may be read from it.
 */
#include <gtest/gtest.h>

#include "drawing/TickStopwatch.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"

namespace {

TEST(TickStopwatchTest, RestartWithoutTickTakesTheCurrentTick) {
    headless::ResetDesktop(640, 480, 5000);
    TickStopwatch watch;
    watch.Restart();
    EXPECT_EQ(watch.StartTick(), 5000u);
    headless::AdvanceClock(1234);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1234u);
}

TEST(TickStopwatchTest, RestartWithATickStartsThere) {
    headless::ResetDesktop(640, 480, 20000);
    TickStopwatch watch;
    watch.Restart(9999);
    EXPECT_EQ(watch.StartTick(), 9999u);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 10001u);
}

TEST(TickStopwatchTest, SecondsAndMinutesAreWholeAndTruncated) {
    struct Case {
        DWORD ms;
        DWORD seconds;
        DWORD minutes;
    };
    // Values sit on both sides of a boundary: 959999 ms is 959 s and 15 min, one millisecond more
    // is 960 s and 16 min.
    const Case cases[] = {{0, 0, 0},      {999, 0, 0},       {1000, 1, 0},     {59999, 59, 0},
                          {60000, 60, 1}, {959999, 959, 15}, {960000, 960, 16}};
    for (const Case& c : cases) {
        headless::ResetDesktop(640, 480, 1000);
        TickStopwatch watch;
        watch.Restart();
        headless::AdvanceClock(c.ms);
        EXPECT_EQ(watch.ElapsedSeconds(), c.seconds) << c.ms;
        EXPECT_EQ(watch.ElapsedMinutes(), c.minutes) << c.ms;
    }
}

TEST(TickStopwatchTest, KeepsCountingAcrossTheTickWrap) {
    // Starts 301 ticks before the wrap: after 200 it has not wrapped, after 700 the tick reads
    // 399, yet the elapsed time must be 700.
    headless::ResetDesktop(640, 480, 0xFFFFFFFFu - 300);
    TickStopwatch watch;
    watch.Restart();
    headless::AdvanceClock(200);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 200u);
    headless::AdvanceClock(500); // the counter wraps past 0 here
    EXPECT_LT(GetTickCount(), 1000u);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 700u);
    EXPECT_EQ(watch.ElapsedSeconds(), 0u);
}

} // namespace
