// Speed of one animated step of each effect against the physical bound of the machine: a plain
// memcpy of the bytes the step must at least move. A moving effect (Bounce, Eraser, the sliders)
// copies its canvas once per step, so it is set against a memcpy of the canvas; a revealing
// effect (the blinds, the reflections, the centre expansion) builds a frame off screen and
// copies it, so it is set against a memcpy of a whole frame.
//
// Every effect runs full screen on the headless backend with the built-in picture and Speed 0
// (a frame on every step). The 5-second rests of the cycling effects are skipped with the
// timing paused, so only drawing steps are measured. Bytes processed are the compared bytes
// (canvas or frame), so the rates of a step and of its memcpy line up in the output.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/ScratchBitmapPool.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "saver/BlindsEffects.h"
#include "saver/BounceEffect.h"
#include "saver/CenterExpandingEffect.h"
#include "saver/EraserEffect.h"
#include "saver/ReflectionEffects.h"
#include "saver/SaverEffect.h"
#include "saver/SliderEffects.h"

namespace {

// The built-in picture is 314 x 233; the moving effects add their margin on every side.
constexpr int kPictureWidth = 314;
constexpr int kPictureHeight = 233;

template <class Effect> Effect* StartFullScreen(int width, int height) {
    headless::ResetDesktop(width, height);
    auto* effect = new Effect();
    HWND hwnd = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    effect->AttachFullScreen(hwnd);
    headless::PumpUntilIdle();
    effect->Step(0); // builds the canvas
    return effect;
}

void End(SaverEffect* effect) {
    effect->DestroyWindow();
    delete effect;
    ScratchBitmapPool::Instance().DeleteFreeBitmaps();
}

void SetBytes(benchmark::State& state, int64_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytesPerIteration);
}

// ---- The bounds --------------------------------------------------------------------------------

void Memcpy(benchmark::State& state, int width, int height) {
    std::vector<uint32_t> source(static_cast<size_t>(width) * height, 0x123456);
    std::vector<uint32_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(state, static_cast<int64_t>(width) * height * 4);
}

void BM_Memcpy_Frame(benchmark::State& state) {
    Memcpy(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_Memcpy_Canvas(benchmark::State& state) {
    const int margin = static_cast<int>(state.range(0));
    Memcpy(state, kPictureWidth + 2 * margin, kPictureHeight + 2 * margin);
}

// ---- The effects -------------------------------------------------------------------------------

// Moving effects: one canvas copy per step.
template <class Effect> void MovingStep(benchmark::State& state, int margin) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Effect* effect = StartFullScreen<Effect>(width, height);
    LONG count = 0;
    for (auto _ : state)
        effect->Step(count++);
    SetBytes(state,
             static_cast<int64_t>(kPictureWidth + 2 * margin) * (kPictureHeight + 2 * margin) * 4);
    End(effect);
}

void BM_Bounce_Step(benchmark::State& state) {
    MovingStep<BounceEffect>(state, 1);
}
void BM_Eraser_Step(benchmark::State& state) {
    MovingStep<EraserEffect>(state, 2);
}
void BM_SliderLeftToRight_Step(benchmark::State& state) {
    MovingStep<SliderLeftToRightEffect>(state, 2);
}
void BM_SliderRightToLeft_Step(benchmark::State& state) {
    MovingStep<SliderRightToLeftEffect>(state, 2);
}

// Revealing effects: a frame built off screen and copied per step; rests skipped untimed.
template <class Effect> void RevealStep(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Effect* effect = StartFullScreen<Effect>(width, height);
    LONG count = 0;
    for (auto _ : state) {
        effect->Step(count++);
        if (effect->IsHolding()) {
            state.PauseTiming();
            headless::AdvanceClock(5000);
            state.ResumeTiming();
        }
    }
    SetBytes(state, static_cast<int64_t>(width) * height * 4);
    End(effect);
}

void BM_HorizontalBlinds_Step(benchmark::State& state) {
    RevealStep<HorizontalBlindsEffect>(state);
}
void BM_VerticalBlinds_Step(benchmark::State& state) {
    RevealStep<VerticalBlindsEffect>(state);
}
void BM_HorizontalReflection_Step(benchmark::State& state) {
    RevealStep<HorizontalReflectionEffect>(state);
}
void BM_VerticalReflection_Step(benchmark::State& state) {
    RevealStep<VerticalReflectionEffect>(state);
}
void BM_CenterExpanding_Step(benchmark::State& state) {
    RevealStep<CenterExpandingEffect>(state);
}

// Building the canvas (the only place the picture is scaled), for the record.
void BM_BuildCanvas_Preview(benchmark::State& state) {
    headless::ResetDesktop(1920, 1080);
    HWND panel = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    auto* effect = new BounceEffect();
    effect->CreateEx(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 640, 360, panel,
                     reinterpret_cast<HMENU>(404));
    headless::PumpUntilIdle();
    HDC dc = GetDC(effect->GetSafeHwnd());
    for (auto _ : state)
        benchmark::DoNotOptimize(effect->BuildCanvas(dc, 1));
    ReleaseDC(effect->GetSafeHwnd(), dc);
    End(effect);
}

#define SCREENS ->Args({640, 480})->Args({1920, 1080})

BENCHMARK(BM_Memcpy_Canvas)->Arg(1)->Arg(2);
BENCHMARK(BM_Bounce_Step) SCREENS;
BENCHMARK(BM_Eraser_Step) SCREENS;
BENCHMARK(BM_SliderLeftToRight_Step) SCREENS;
BENCHMARK(BM_SliderRightToLeft_Step) SCREENS;
BENCHMARK(BM_Memcpy_Frame) SCREENS;
BENCHMARK(BM_HorizontalBlinds_Step) SCREENS;
BENCHMARK(BM_VerticalBlinds_Step) SCREENS;
BENCHMARK(BM_HorizontalReflection_Step) SCREENS;
BENCHMARK(BM_VerticalReflection_Step) SCREENS;
BENCHMARK(BM_CenterExpanding_Step) SCREENS;
BENCHMARK(BM_BuildCanvas_Preview);

} // namespace

int main(int argc, char** argv) {
    setenv("ORVANE_BACKEND", "headless", 1);
    // A private settings folder: Speed 0 and the built-in picture, whatever the user has set.
    std::string folder = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (mkdtemp(folder.data()))
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
