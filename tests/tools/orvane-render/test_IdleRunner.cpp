// The idle passes on the virtual clock: when they run, and that splitting the time into several
// runs (one per capture) changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"
#include "tools/orvane-render/IdleRunner.h"

namespace {

// A pass that notes its tick (from the start) and asks for the next one `interval` ms on, or
// for nothing when `interval` is 0; it wants no more after `lastPass` passes.
struct Recorder {
    DWORD start = GetTickCount();
    DWORD interval = 0;
    LONG lastPass = 1000000;
    std::vector<DWORD> ticks;
    std::vector<LONG> counts;

    bool operator()(LONG count) {
        ticks.push_back(GetTickCount() - start);
        counts.push_back(count);
        if (interval)
            platform::RequestIdleAt(GetTickCount() + interval);
        return count + 1 < lastPass;
    }
};

class IdleRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { headless::ResetDesktop(); }
};

TEST_F(IdleRunnerTest, SplittingTheTimeIntoRunsGivesTheSamePasses) {
    struct Case {
        DWORD interval;
        std::vector<DWORD> runs;
        std::vector<DWORD> ticks;
    };
    const Case cases[] = {
        // At the cap: one pass every 4 ms, the one at each run's end included, never twice.
        {1, {0, 4, 4, 4}, {0, 4, 8, 12}},
        {1, {12}, {0, 4, 8, 12}},
        {1, {6, 6}, {0, 4, 8, 12}},
        {1, {3, 1, 3, 5}, {0, 4, 8, 12}},
        // An interval longer than the cap.
        {10, {0, 10, 10}, {0, 10, 20}},
        {10, {25}, {0, 10, 20}},
        // Without a request: the next pass 100 ms on.
        {0, {0, 150, 50}, {0, 100, 200}},
    };
    for (const Case& c : cases) {
        headless::ResetDesktop();
        Recorder recorder;
        recorder.interval = c.interval;
        IdleRunner runner([&recorder](LONG count) { return recorder(count); });
        DWORD total = 0;
        for (DWORD ms : c.runs) {
            runner.RunFor(ms);
            total += ms;
            EXPECT_EQ(GetTickCount() - recorder.start, total);
        }
        EXPECT_EQ(recorder.ticks, c.ticks) << "interval " << c.interval;
        EXPECT_EQ(runner.PassCount(), static_cast<LONG>(c.ticks.size()));
    }
}

TEST_F(IdleRunnerTest, CountsRiseAndAPassWantingNoMoreIsTheLast) {
    Recorder recorder;
    recorder.interval = 1;
    recorder.lastPass = 3;
    IdleRunner runner([&recorder](LONG count) { return recorder(count); });
    runner.RunFor(100);
    EXPECT_EQ(recorder.counts, (std::vector<LONG>{0, 1, 2}));
    EXPECT_EQ(recorder.ticks, (std::vector<DWORD>{0, 4, 8}));
    EXPECT_FALSE(runner.WantsMore());
    // Time still passes.
    EXPECT_EQ(GetTickCount() - recorder.start, 100u);
    runner.RunFor(50);
    EXPECT_EQ(recorder.ticks.size(), 3u);
    EXPECT_EQ(GetTickCount() - recorder.start, 150u);
}

TEST_F(IdleRunnerTest, TimersFireOnTheWayBetweenPasses) {
    std::vector<DWORD> timerTicks;
    static std::vector<DWORD>* s_ticks = nullptr;
    s_ticks = &timerTicks;
    const DWORD start = GetTickCount();
    static DWORD s_start = 0;
    s_start = start;
    const UINT_PTR id = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
        s_ticks->push_back(GetTickCount() - s_start);
    });
    ASSERT_NE(id, 0u);
    Recorder recorder;
    recorder.interval = 50;
    IdleRunner runner([&recorder](LONG count) { return recorder(count); });
    runner.RunFor(100);
    KillTimer(nullptr, id);
    EXPECT_EQ(recorder.ticks, (std::vector<DWORD>{0, 50, 100}));
    EXPECT_EQ(timerTicks, (std::vector<DWORD>{30, 60, 90}));
}

} // namespace
