// bench_app: the saver as a user sees it. For each of the sixteen effects, a full-screen saver
// at Speed 0 runs for 5 seconds on a private Xvfb of 1920 x 1080 in a program of its own, and
// the bench measures, from outside that program:
//
//   - the frames per second the X server really received from it: every request that draws on
//     the saver window is counted on the server (DAMAGE extension, raw rectangles), so a frame
//     that was drawn but never pushed, or pushed but not yet processed, does not count. The
//     5-second rests of the cycling effects are left out of the rate (`fps`); `frames` is the
//     whole count over the 5 seconds;
//   - the CPU per frame of the saver's process and of the X server (their CPU time over the
//     same 5 seconds, divided by the frames received), and the area each frame damaged (the
//     bounding box of the request: with several rectangles in one request the server copies
//     only those, so that is an upper bound of what it copied);
//   - and, in the same run, the bounds they are held to: the pacing cap (250 frames a second,
//     one every 4 ms) and a memcpy of the bytes a frame really changes. Those bytes come from
//     running the same effect on the headless backend and comparing the screen before and
//     after each step. `vs_bound` is the CPU per frame over (4 x that memcpy + 5 us).
//
// Static effects draw once when shown and never again; for them `cpu_ms_per_s` is what the
// running saver costs per second while nothing changes.
//
// The program that shows the saver is started by StartSaverProgram alone; everything else
// watches it from outside, so another program (the screen saver's main program) can take its
// place there.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "caltime/CalTimeRef.h"
#include "mlib/MString.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DrawTarget.h"
#include "platform/core/Platform.h"
#include "saver/EffectFactory.h"
#include "saver/SaverEffect.h"
#include "saver/ScratchBitmapPool.h"
#include "setup/SaverSettings.h"
#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr double kMeasureSeconds = 5.0;
constexpr double kPacingCapFps = 1000.0 / platform::kIdleFrameCapMs;
// What a frame may cost beyond moving its bytes: "a fixed few microseconds".
constexpr double kFixedMicros = 5.0;
// A gap between two frames this long is one of the effects' rests, not a slow frame.
constexpr unsigned long kRestGapMs = 500;
// Time for a new saver to show its first frame, and to settle after it, before the
// measurement starts.
constexpr int kFirstFrameWaitMs = 3000;
constexpr int kSettleMs = 500;

std::string g_configDir;
std::string g_display;
pid_t g_serverPid = -1;
e2e::XSession* g_session = nullptr;

using Clock = std::chrono::steady_clock;

// ---- Processes ---------------------------------------------------------------------------------

// CPU seconds a process (all its threads) has used so far, from the scheduler's nanosecond
// account (/proc/<pid>/task/*/schedstat); /proc/<pid>/stat counts in 10 ms ticks, too coarse
// for an effect that draws 15 frames between its rests. nullopt when the process is gone.
std::optional<double> CpuSeconds(pid_t pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::filesystem::directory_iterator it(tasks, error);
    if (error)
        return std::nullopt;
    double seconds = 0;
    for (const auto& task : it) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns)
            seconds += static_cast<double>(ns) * 1e-9;
    }
    return seconds;
}

// The saver program: shows the full-screen saver named `effect` at Speed 0 on the bench's
// display until it is stopped. This is the one place that knows which program that is.
std::unique_ptr<e2e::ChildProcess> StartSaverProgram(const std::string& effect) {
    SaverSettings::ScreenSaver().Write(MString(effect.c_str()));
    SaverSettings::Speed().Write(0);
    auto program = std::make_unique<e2e::ChildProcess>();
    std::map<std::string, std::string> env{
        {"DISPLAY", g_display}, {"XDG_CONFIG_HOME", g_configDir}, {"HOME", g_configDir}};
    if (const char* path = getenv("PATH"))
        env["PATH"] = path;
    if (!program->Start(BENCH_SAVER_PROGRAM, {}, env, false))
        return nullptr;
    return program;
}

// The saver's window: a viewable top-level window of the program covering the screen.
unsigned long WaitForSaverWindow(pid_t pid, int timeoutMs) {
    unsigned long found = 0;
    e2e::WaitUntil(
        [&] {
            for (unsigned long w : g_session->FindByClass("static")) {
                auto geometry = g_session->Geometry(w);
                if (g_session->WindowPid(w) == pid && g_session->Viewable(w) && geometry &&
                    geometry->width == kScreenWidth && geometry->height == kScreenHeight) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// ---- Frames the server received
// ------------------------------------------------------------------

// Counts the drawing requests the X server carries out on one window. Each request is reported
// as the rectangles it damaged, the last of them without the "more" flag; the program under
// test sends one request per frame.
class FrameCounter {
public:
    explicit FrameCounter(unsigned long window) {
        Display* display = g_session->Display();
        int error = 0;
        if (!XDamageQueryExtension(display, &m_eventBase, &error))
            return;
        m_damage = XDamageCreate(display, window, XDamageReportRawRectangles);
        XSync(display, False);
    }
    ~FrameCounter() {
        if (m_damage)
            XDamageDestroy(g_session->Display(), m_damage);
        XSync(g_session->Display(), False);
        Discard();
    }
    bool Ok() const { return m_damage != 0; }

    // Forgets what was received so far.
    void Reset() {
        XSync(g_session->Display(), False);
        Discard();
        m_frames = 0;
        m_pixels = 0;
        m_times.clear();
    }
    // Takes in what the server has sent (`sync`: after it has carried out everything asked
    // before).
    void Collect(bool sync) {
        Display* display = g_session->Display();
        if (sync)
            XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != m_eventBase + XDamageNotify)
                continue;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            m_pixels += static_cast<uint64_t>(notify.area.width) * notify.area.height;
            if (!notify.more) {
                ++m_frames;
                m_times.push_back(notify.timestamp);
            }
        }
    }

    uint64_t Frames() const { return m_frames; }
    uint64_t Pixels() const { return m_pixels; }
    // Frames per second while the effect moves: the gaps between frames, rests left out.
    double MovingRate() const {
        double gaps = 0, span = 0;
        for (size_t i = 1; i < m_times.size(); ++i) {
            const unsigned long gap = m_times[i] - m_times[i - 1];
            if (gap < kRestGapMs) {
                gaps += 1;
                span += static_cast<double>(gap);
            }
        }
        return span > 0 ? gaps * 1000.0 / span : 0.0;
    }

private:
    void Discard() {
        Display* display = g_session->Display();
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }

    int m_eventBase = 0;
    Damage m_damage = 0;
    uint64_t m_frames = 0;
    uint64_t m_pixels = 0;
    std::vector<unsigned long> m_times;
};

// ---- The bound
// -----------------------------------------------------------------------------------

// The bytes a frame of `effect` changes on the screen, on average over its first frames: the
// same effect, full screen on the headless backend, each step's screen compared with the one
// before. Steps that change nothing (the rests) are skipped by moving the virtual clock on.
// Zero for a static effect.
double ChangedBytesPerFrame(const std::string& effect) {
    constexpr int kFrames = 400;
    constexpr int kSteps = 4000;
    headless::ResetDesktop(kScreenWidth, kScreenHeight);
    SaverSettings::ScreenSaver().Write(MString(effect.c_str()));
    SaverSettings::Speed().Write(0);
    SaverEffect* saver = EffectFactory(nullptr, RECT{0, 0, kScreenWidth, kScreenHeight}, WS_POPUP);
    if (!saver)
        return 0;
    headless::PumpUntilIdle();
    const platform::Surface& screen = *platform::ScreenSurface();
    const size_t rowBytes = static_cast<size_t>(screen.width) * 4;
    std::vector<uint32_t> before(static_cast<size_t>(screen.width) * screen.height);
    auto keep = [&] {
        for (int y = 0; y < screen.height; ++y)
            std::memcpy(&before[static_cast<size_t>(y) * screen.width], screen.Row(y), rowBytes);
    };
    keep();
    uint64_t changed = 0;
    int frames = 0;
    for (int step = 0; step < kSteps && frames < kFrames; ++step) {
        if (!saver->Step(step))
            break; // a static effect
        headless::PumpUntilIdle();
        uint64_t pixels = 0;
        for (int y = 0; y < screen.height; ++y) {
            const uint32_t* now = screen.Row(y);
            const uint32_t* was = &before[static_cast<size_t>(y) * screen.width];
            if (std::memcmp(now, was, rowBytes) == 0)
                continue;
            for (int x = 0; x < screen.width; ++x)
                pixels += now[x] != was[x];
        }
        if (pixels == 0) {
            headless::AdvanceClock(100);
            continue;
        }
        changed += pixels;
        ++frames;
        keep();
    }
    saver->DestroyWindow();
    delete saver;
    ScratchBitmapPool::Instance().DeleteFreeBitmaps();
    return frames ? static_cast<double>(changed) * 4 / frames : 0.0;
}

// Microseconds to memcpy `bytes` between two buffers (median of many copies).
double MemcpyMicros(size_t bytes) {
    if (bytes == 0)
        return 0;
    std::vector<char> from(bytes, 0x5A), to(bytes, 0);
    std::vector<double> times;
    for (int i = 0; i < 201; ++i) {
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// ---- One effect
// ----------------------------------------------------------------------------------

void BM_Saver(benchmark::State& state, const std::string& effect) {
    const double changedBytes = ChangedBytesPerFrame(effect);
    const double memcpyMicros = MemcpyMicros(static_cast<size_t>(changedBytes));
    for (auto _ : state) {
        auto program = StartSaverProgram(effect);
        if (!program) {
            state.SkipWithError("cannot start the saver program");
            return;
        }
        const unsigned long window = WaitForSaverWindow(program->Pid(), 15000);
        if (!window) {
            state.SkipWithError("the saver window did not appear");
            return;
        }
        FrameCounter counter(window);
        if (!counter.Ok()) {
            state.SkipWithError("the X server has no DAMAGE extension");
            return;
        }
        // The measurement starts once the saver shows its first frame (a static one may have
        // shown it already) and has settled.
        for (auto until = Clock::now() + std::chrono::milliseconds(kFirstFrameWaitMs);
             counter.Frames() == 0 && Clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20)), counter.Collect(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        counter.Reset();
        const auto ours0 = CpuSeconds(program->Pid());
        const auto server0 = CpuSeconds(g_serverPid);
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(kMeasureSeconds);
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            counter.Collect(false);
        }
        counter.Collect(true);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto ours1 = CpuSeconds(program->Pid());
        const auto server1 = CpuSeconds(g_serverPid);
        program->Stop();
        if (!ours0 || !ours1 || !server0 || !server1) {
            state.SkipWithError("the saver program or the X server ended");
            return;
        }
        state.SetIterationTime(seconds);

        const double ours = *ours1 - *ours0, server = *server1 - *server0;
        const double frames = static_cast<double>(counter.Frames());
        auto& c = state.counters;
        c["frames"] = frames;
        c["fps_cap"] = kPacingCapFps;
        if (frames >= 2 && changedBytes > 0) {
            const double bound = 4 * memcpyMicros + kFixedMicros;
            const double perFrame = (ours + server) * 1e6 / frames;
            c["fps"] = counter.MovingRate();
            c["cpu_us_per_frame"] = perFrame;
            c["ours_us_per_frame"] = ours * 1e6 / frames;
            c["xvfb_us_per_frame"] = server * 1e6 / frames;
            c["damage_box_KB_per_frame"] = static_cast<double>(counter.Pixels()) * 4 / 1024 / frames;
            c["changed_KB_per_frame"] = changedBytes / 1024;
            c["memcpy_changed_us"] = memcpyMicros;
            c["bound_us"] = bound;
            c["vs_bound"] = perFrame / bound;
        } else {
            c["cpu_ms_per_s"] = (ours + server) * 1e3 / seconds;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // This process draws only on the headless backend (to count changed bytes); the saver
    // program draws on the X server.
    setenv("ORVANE_BACKEND", "headless", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_app: cannot make a settings folder\n");
        return 1;
    }
    g_configDir = pattern;
    setenv("XDG_CONFIG_HOME", g_configDir.c_str(), 1);
    int status = 0;
    {
        headless::ResetDesktop();
        SaverSettings::Initialize();
        CalTimeRef library(CalTimeRef::KeepTable::No);

        e2e::XvfbServer server;
        e2e::XSession session;
        if (!server.Start(kScreenWidth, kScreenHeight)) {
            std::fprintf(stderr, "bench_app: %s\n", server.Error().c_str());
            status = 1;
        } else if (!session.Open(server.Display())) {
            std::fprintf(stderr, "bench_app: cannot open %s\n", server.Display().c_str());
            status = 1;
        } else {
            g_display = server.Display();
            g_serverPid = server.Pid();
            g_session = &session;
            for (UINT id = kFirstSaverNameId; id <= kLastSaverNameId; ++id) {
                const std::string name = MString(id).GetString();
                benchmark::RegisterBenchmark(("BM_Saver/" + name).c_str(), BM_Saver, name)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
            }
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            g_session = nullptr;
            session.Close();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_configDir, ignored);
    return status;
}
