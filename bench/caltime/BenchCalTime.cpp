// Speed of the date library's hot paths: the date and time displays format "%lD" and "%T %p"
// once a minute or a day, and the calendar effects step months back and forth.
//
// Runs on the headless backend with a private, empty settings folder, so the [Intl] defaults
// apply, and holds the library's program-wide reference as the program does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "caltime/CalTime.h"
#include "caltime/CalTimeRef.h"
#include "platform/backend/headless/Headless.h"

namespace {

// 5 March 1996 09:07:03, a Tuesday, eight hours west of Greenwich.
const CalTime kSample(3, 7, 9, 5, 3, 1996, 8, 0);

void FormatWith(benchmark::State& state, const char* format) {
    char buffer[256];
    for (auto _ : state) {
        int length = kSample.Format(buffer, 255, format);
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetLabel(buffer);
}

void BM_FormatLongDate(benchmark::State& state) {
    FormatWith(state, "%lD");
}
BENCHMARK(BM_FormatLongDate);

void BM_FormatTimeAmPm(benchmark::State& state) {
    FormatWith(state, "%T %p");
}
BENCHMARK(BM_FormatTimeAmPm);

// One month forward from 31 January 1996 (clamped to 29 February), and one month back from
// 31 March 1996, as the three-month calendar steps.
void BM_MonthStep(benchmark::State& state) {
    const bool forward = state.range(0) > 0;
    const CalTime start(0, 0, 0, 31, forward ? 1 : 3, 1996, 8, 0);
    RelTime month;
    month.FromUnits(TU_MONTH, 1);
    for (auto _ : state) {
        CalTime moved = start;
        if (forward) {
            moved.Add(month);
        } else {
            moved.Subtract(month);
        }
        benchmark::DoNotOptimize(moved);
    }
}
BENCHMARK(BM_MonthStep)->Arg(1)->Arg(-1);

} // namespace

int main(int argc, char** argv) {
    setenv("ORVANE_BACKEND", "headless", 1);
    setenv("LC_ALL", "C", 1);
    char settings[] = "/tmp/bench-caltime-XXXXXX";
    bool haveSettings = mkdtemp(settings) != nullptr;
    if (haveSettings) {
        setenv("XDG_CONFIG_HOME", settings, 1);
    }
    headless::ResetDesktop();
    int result = 0;
    {
        CalTimeRef program(CalTimeRef::KeepTable::No);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            result = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    if (haveSettings) {
        std::error_code ignored;
        std::filesystem::remove_all(settings, ignored);
    }
    return result;
}
