// The message loop's idle pacing on the real clock.
//
// BM_IdleLoop_NoRequest: OnIdle always answers TRUE and asks for nothing, as the program does
// while it watches with nothing animating. The loop should sleep between passes (one every
// 100 ms): cpu_fraction is the processor time used over the wall time, against the bound of one
// whole core (1.0).
// BM_IdleLoop_Every4ms: OnIdle asks for the next pass as soon as allowed, as a Speed 0 effect
// does. passes_per_second should be near the cap of 250; ratio_to_cap is that over 250.
#include <benchmark/benchmark.h>
#include <ctime>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"
#include "platform/fw/CWinApp.h"

namespace {

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class LoopApp : public CWinApp {
public:
    LoopApp(bool request, DWORD runMs) : m_request(request) {
        SetTimer(nullptr, 0, runMs, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    }
    BOOL OnIdle(LONG) override {
        ++passes;
        if (m_request)
            platform::RequestIdleAt(GetTickCount());
        return TRUE;
    }
    long passes = 0;

private:
    bool m_request;
};

void RunLoop(benchmark::State& state, bool request) {
    constexpr DWORD kRunMs = 2000;
    double cpu = 0, wall = 0;
    long passes = 0;
    for (auto _ : state) {
        headless::ResetDesktop();
        headless::UseRealClock(true);
        LoopApp app(request, kRunMs);
        double c0 = CpuSeconds(), w0 = WallSeconds();
        app.Run();
        cpu += CpuSeconds() - c0;
        wall += WallSeconds() - w0;
        passes += app.passes;
        state.SetIterationTime(WallSeconds() - w0);
    }
    state.counters["cpu_fraction"] = cpu / wall;
    state.counters["passes_per_second"] = static_cast<double>(passes) / wall;
    state.counters["ratio_to_cap"] =
        static_cast<double>(passes) / wall / (1000.0 / platform::kIdleFrameCapMs);
}

void BM_IdleLoop_NoRequest(benchmark::State& state) { RunLoop(state, false); }
void BM_IdleLoop_Every4ms(benchmark::State& state) { RunLoop(state, true); }

BENCHMARK(BM_IdleLoop_NoRequest)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleLoop_Every4ms)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
