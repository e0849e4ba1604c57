// bench_x11: what a frame costs to show. Pushes a whole 1920 x 1080 frame and a 316 x 235
// region of a window's surface to the X server (MIT-SHM, and XPutImage for comparison), each
// push waited for (XSync), and copies the same bytes with memcpy in the same run. Each push
// benchmark reports `vs_memcpy`: its time per push over the time to memcpy the same bytes.
#include <X11/Xlib.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend/x11/PixelPusher.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

constexpr int kFrameWidth = 1920;
constexpr int kFrameHeight = 1080;
constexpr RECT kFrame{0, 0, kFrameWidth, kFrameHeight};
// The right and bottom edges are exclusive, so this spans x 100 to 415 and y 100 to 334: 316 x 235
// pixels, wholly inside the frame.
constexpr RECT kRegion{100, 100, 100 + 316, 100 + 235};

// Both are set by main before the benchmarks run; registration at static initialisation doesn't
// touch them.
Display* g_display = nullptr;
Window g_window = 0;

// The same bytes as a push of `rect` from a frame-sized surface, copied row by row.
void CopyRows(const std::vector<uint32_t>& from, std::vector<uint32_t>& to, const RECT& r) {
    size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows lie a full frame width apart even for a small region: kRegion starts at 100 * 1920
        // + 100 = pixel 192100 and copies 316 * 4 = 1264 bytes per row.
        size_t offset = static_cast<size_t>(y) * kFrameWidth + r.left;
        memcpy(&to[offset], &from[offset], bytes);
    }
}

// Uses its own buffers and returns the median round in seconds, so a few rounds slowed by other
// work barely move the divisor of `vs_memcpy`.
double MemcpySeconds(const RECT& r) {
    std::vector<uint32_t> from(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0x123456);
    std::vector<uint32_t> to(from.size(), 0);
    CopyRows(from, to, r); // touch the pages first
    const int rounds = 50;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        CopyRows(from, to, r);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 50 rounds this is index 25, the upper of the two middle values.
    return times[times.size() / 2];
}

void BM_Memcpy(benchmark::State& state, RECT r) {
    std::vector<uint32_t> from(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0x123456);
    std::vector<uint32_t> to(from.size(), 0);
    for (auto _ : state) {
        CopyRows(from, to, r);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (r.right - r.left) * (r.bottom - r.top) * 4);
}

void BM_Push(benchmark::State& state, RECT r, bool shm) {
    x11::PixelPusher pusher(g_display, g_window, shm);
    // A pusher that settled on the other transport is skipped, so a row named for one never
    // reports the speed of the other.
    if (!pusher.Resize(kFrameWidth, kFrameHeight) || pusher.UsesShm() != shm) {
        state.SkipWithError(shm ? "MIT-SHM is not available" : "no surface");
        return;
    }
    platform::Surface& s = pusher.Surface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.Row(y)[x] = static_cast<uint32_t>((x * 7) ^ (y * 13));
    // One untimed push of the whole surface, waited for, keeps first-use costs and queued requests
    // out of the first timed push.
    pusher.Push(kFrame);
    XSync(g_display, False);
    double memcpySeconds = MemcpySeconds(r);
    double pushSeconds = 0;
    uint32_t frame = 0;
    for (auto _ : state) {
        // A frame changes between pushes.
        s.Row(r.top)[r.left] = ++frame;
        // Taken after the pixel write, so `pushSeconds` covers the push and its wait alone, while
        // the library's own time per iteration also includes that write.
        auto start = std::chrono::steady_clock::now();
        pusher.Push(r);
        // Xlib only queues requests; without this round trip the server's share of the work would
        // go unmeasured.
        XSync(g_display, False);
        pushSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(state.iterations() * (r.right - r.left) * (r.bottom - r.top) * 4);
    // No iterations would mean a division by zero. For example, 0.5 s over 1000 pushes is 0.0005 s
    // each; against a memcpy of 0.00025 s the ratio is 2.
    if (state.iterations() > 0)
        state.counters["vs_memcpy"] =
            (pushSeconds / static_cast<double>(state.iterations())) / memcpySeconds;
}

BENCHMARK_CAPTURE(BM_Memcpy, full_frame, kFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Memcpy, region_316x235, kRegion)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Push, full_frame_shm, kFrame, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Push, region_316x235_shm, kRegion, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Push, full_frame_putimage, kFrame, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Push, region_316x235_putimage, kRegion, false)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    e2e::XvfbServer server;
    // The screen is as large as the frame, so the window at 0, 0 fits without clipping.
    if (!server.Start(kFrameWidth, kFrameHeight)) {
        fprintf(stderr, "bench_x11: %s\n", server.Error().c_str());
        return 1;
    }
    g_display = XOpenDisplay(server.Display().c_str());
    if (!g_display) {
        fprintf(stderr, "bench_x11: cannot open %s\n", server.Display().c_str());
        return 1;
    }
    XSetWindowAttributes attrs{};
    // Keeps a window manager from intercepting the map request; with no background pixmap, the
    // server doesn't paint the window itself.
    attrs.override_redirect = True;
    attrs.background_pixmap = None;
    g_window = XCreateWindow(g_display, DefaultRootWindow(g_display), 0, 0, kFrameWidth,
                             kFrameHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixmap, &attrs);
    // Selected before mapping: otherwise MapNotify could be missed and the loop below would block
    // forever.
    XSelectInput(g_display, g_window, StructureNotifyMask);
    XMapWindow(g_display, g_window);
    // Drawing to an unmapped window has no effect, so the benchmarks wait until it is mapped.
    for (XEvent e;;) {
        XNextEvent(g_display, &e);
        if (e.type == MapNotify)
            break;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    XDestroyWindow(g_display, g_window);
    XCloseDisplay(g_display);
    return 0;
}
