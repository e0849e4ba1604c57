// Speed of the drawing layer's frame operations against the physical bound of the machine: a
// plain memcpy and memset of the same bytes. Every effect builds its frame off screen and copies
// it in one BitBlt; the picture effects stretch a 314 x 233 picture and mirror whole frames.
//
// Each benchmark takes the frame's width and height; bytes processed are the destination
// frame's bytes, so the rates compare directly. The frame operations also report their ratio to
// the bound (`vs_memset` for fills, `vs_memcpy` for copies): each iteration times the operation
// and then the bound on the same bytes, both in the thread's CPU time, and the ratio is that of
// the two medians, so a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/Win.h"

namespace {

// A memory DC holding a 32-bit bitmap, filled with a pattern.
class Frame {
public:
    Frame(int w, int h) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5)
                SetPixel(m_dc, x, y, RGB(x & 255, y & 255, (x + y) & 255));
    }
    ~Frame() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

void SetFrameBytes(benchmark::State& state, int w, int h) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * 4);
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

enum class Bound { Memset, Memcpy };

// Runs `operation` once per iteration (the timed part) and, untimed, the bound on the frame's
// bytes right after it; reports the ratio of the medians as `vs_memset` or `vs_memcpy`.
template <class Operation>
void AgainstBound(benchmark::State& state, int w, int h, Bound bound, Operation operation) {
    std::vector<uint32_t> src(static_cast<size_t>(w) * h, 0x123456), dst(src.size());
    std::vector<double> operationTimes, boundTimes;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        operation();
        const double t1 = ThreadSeconds();
        state.PauseTiming();
        const double t2 = ThreadSeconds();
        if (bound == Bound::Memset)
            std::memset(dst.data(), 0x40, dst.size() * 4);
        else
            std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::ClobberMemory();
        const double t3 = ThreadSeconds();
        operationTimes.push_back(t1 - t0);
        boundTimes.push_back(t3 - t2);
        state.ResumeTiming();
    }
    SetFrameBytes(state, w, h);
    const double boundMedian = Median(boundTimes);
    if (boundMedian > 0)
        state.counters[bound == Bound::Memset ? "vs_memset" : "vs_memcpy"] =
            Median(operationTimes) / boundMedian;
}

void BM_Memcpy_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<uint32_t> src(static_cast<size_t>(w) * h, 0x123456), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * 4);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, w, h);
}

void BM_Memset_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<uint32_t> dst(static_cast<size_t>(w) * h);
    for (auto _ : state) {
        std::memset(dst.data(), 0x40, dst.size() * 4);
        benchmark::ClobberMemory();
    }
    SetFrameBytes(state, w, h);
}

void BM_BitBlt_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame src(w, h), dst(w, h);
    AgainstBound(state, w, h, Bound::Memcpy,
                 [&] { BitBlt(dst.dc(), 0, 0, w, h, src.dc(), 0, 0, SRCCOPY); });
}

void BM_FillRect_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame dst(w, h);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    const RECT all{0, 0, w, h};
    AgainstBound(state, w, h, Bound::Memset, [&] { FillRect(dst.dc(), &all, brush); });
    DeleteObject(brush);
}

// A fill that does not cover whole rows: the rectangle one pixel inside the frame.
void BM_FillRect_Inset(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame dst(w, h);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    const RECT inset{1, 1, w - 1, h - 1};
    AgainstBound(state, w, h, Bound::Memset, [&] { FillRect(dst.dc(), &inset, brush); });
    DeleteObject(brush);
}

void BM_StretchBlt_Picture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame picture(314, 233), dst(w, h);
    for (auto _ : state)
        StretchBlt(dst.dc(), 0, 0, w, h, picture.dc(), 0, 0, 314, 233, SRCCOPY);
    SetFrameBytes(state, w, h);
}

void BM_MirrorBlt_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame src(w, h), dst(w, h);
    AgainstBound(state, w, h, Bound::Memcpy,
                 [&] { StretchBlt(dst.dc(), w, 0, -w, h, src.dc(), 0, 0, w, h, SRCCOPY); });
}

// Top to bottom, as the vertical reflection draws its mirror image.
void BM_FlipBlt_Frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame src(w, h), dst(w, h);
    AgainstBound(state, w, h, Bound::Memcpy,
                 [&] { StretchBlt(dst.dc(), 0, h, w, -h, src.dc(), 0, 0, w, h, SRCCOPY); });
}

// One line of antialiased text, as the message and calendar effects draw it every frame.
void BM_DrawText_Line(benchmark::State& state) {
    Frame dst(640, 480);
    HFONT font = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dst.dc(), font);
    SetBkMode(dst.dc(), TRANSPARENT);
    RECT r{0, 0, 640, 480};
    for (auto _ : state) {
        RECT box = r;
        DrawTextA(dst.dc(), "The quick brown fox jumps over the lazy dog", -1, &box,
                  DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    SelectObject(dst.dc(), old);
    DeleteObject(font);
}

#define FRAME_SIZES Args({640, 480})->Args({1920, 1080})->ArgNames({"width", "height"})
BENCHMARK(BM_Memcpy_Frame)->FRAME_SIZES;
BENCHMARK(BM_Memset_Frame)->FRAME_SIZES;
BENCHMARK(BM_BitBlt_Frame)->FRAME_SIZES;
BENCHMARK(BM_FillRect_Frame)->FRAME_SIZES;
BENCHMARK(BM_FillRect_Inset)->FRAME_SIZES;
BENCHMARK(BM_StretchBlt_Picture)->FRAME_SIZES;
BENCHMARK(BM_MirrorBlt_Frame)->FRAME_SIZES;
BENCHMARK(BM_FlipBlt_Frame)->FRAME_SIZES;
BENCHMARK(BM_DrawText_Line);

} // namespace

BENCHMARK_MAIN();
