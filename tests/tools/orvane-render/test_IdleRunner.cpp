// The message loop on the virtual clock: when the idle passes run, that splitting the time into
// several runs (one per capture) changes nothing, and that messages restart the passes.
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
        EXPECT_EQ(runner.PassCount(), static_cast<long>(c.ticks.size()));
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

std::vector<DWORD>* g_timerTicks = nullptr;
DWORD g_timerStart = 0;

void CALLBACK NoteTimer(HWND, UINT, UINT_PTR, DWORD) {
    g_timerTicks->push_back(GetTickCount() - g_timerStart);
}

TEST_F(IdleRunnerTest, TimersFireOnTheWayAndRestartThePasses) {
    struct Case {
        DWORD interval; // of the passes' requests
        LONG lastPass;  // passes before one wants no more
        std::vector<DWORD> ticks;
        std::vector<LONG> counts;
    };
    const Case cases[] = {
        // Every timer message brings a pass at once, counting from 0 again.
        {50, 1000, {0, 30, 60, 90}, {0, 0, 0, 0}},
        // A pass that wanted no more waits for the next message.
        {1, 1, {0, 30, 60, 90}, {0, 0, 0, 0}},
        {1, 2, {0, 4, 30, 34, 60, 64, 90, 94}, {0, 1, 0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        headless::ResetDesktop();
        std::vector<DWORD> timerTicks;
        g_timerTicks = &timerTicks;
        g_timerStart = GetTickCount();
        const UINT_PTR id = SetTimer(nullptr, 0, 30, NoteTimer);
        ASSERT_NE(id, 0u);
        Recorder recorder;
        recorder.interval = c.interval;
        recorder.lastPass = c.lastPass;
        IdleRunner runner([&recorder](LONG count) { return recorder(count); });
        runner.RunFor(100);
        KillTimer(nullptr, id);
        EXPECT_EQ(timerTicks, (std::vector<DWORD>{30, 60, 90}));
        EXPECT_EQ(recorder.ticks, c.ticks) << "interval " << c.interval;
        EXPECT_EQ(recorder.counts, c.counts) << "interval " << c.interval;
        EXPECT_EQ(GetTickCount() - g_timerStart, 100u);
    }
}

TEST_F(IdleRunnerTest, PaintsDoNotRestartThePasses) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "IdleRunnerTestWindow";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    headless::PumpUntilIdle();
    Recorder recorder;
    recorder.lastPass = 1;
    IdleRunner runner([&](LONG count) {
        InvalidateRect(window, nullptr, TRUE);
        return recorder(count);
    });
    runner.RunFor(50);
    EXPECT_EQ(recorder.ticks, (std::vector<DWORD>{0}));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)); // painted all the same
    DestroyWindow(window);
}

TEST_F(IdleRunnerTest, AQuitMessageEndsTheLoopAndStaysQueued) {
    Recorder recorder;
    recorder.interval = 10;
    IdleRunner runner([&recorder](LONG count) {
        if (count == 2)
            PostQuitMessage(3);
        return recorder(count);
    });
    runner.RunFor(100);
    EXPECT_TRUE(runner.Quit());
    EXPECT_EQ(recorder.ticks, (std::vector<DWORD>{0, 10, 20}));
    EXPECT_EQ(GetTickCount() - recorder.start, 20u);
    runner.RunFor(100);
    EXPECT_EQ(recorder.ticks.size(), 3u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
