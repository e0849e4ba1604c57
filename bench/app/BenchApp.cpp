// bench_app: the program as a user runs it, on a private Xvfb of 1920 x 1080 with a private
// session bus, measured from outside the programs (docs/performance.md has the figures).
//
// BM_Saver/<effect>: a full-screen saver at Speed 0 runs for 5 seconds in the real orvane (the
// effect chosen in its settings file, the saver asked for as `xset s activate` does), and the
// bench measures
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
// Static effects draw once when shown and never again; for them `cpu_ms_per_s` is what the
// running saver costs per second while nothing changes. StartSaverProgram alone knows which
// program shows the saver (BENCH_APP_SAVER_HOST=1: saver-host, the saver loop alone).
//
// BENCH_APP_MONITORS=N runs everything on a screen of N monitors of 1920 x 1080 side by side
// (`xrandr --setmonitor`; the Xvfb is N x 1920 wide): the saver then draws on every monitor,
// so BM_Saver also reports `monitors` and `fps_per_monitor`, the rate of the requests that drew
// on a monitor, for the slowest monitor (a request may draw on several).
//
// BM_Watching: wake-ups and CPU per second of orvane and velkkw16 while the main window is
// minimised, against an idle process, quiet and while another client moves windows about.
// BM_Startup: exec to the main window's first paint; the idle time-out and a request to the
// saver's first frame. BM_Memory: resident memory and the X server's resources of orvane
// across 1,000 activations and dismissals.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <signal.h>
#include <string>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "caltime/CalTimeRef.h"
#include "drawing/ScratchBitmapPool.h"
#include "mlib/MString.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DrawTarget.h"
#include "platform/core/Platform.h"
#include "saver/EffectFactory.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"
#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/PrivateSessionBus.h"
#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

constexpr int kMonitorWidth = 1920;
constexpr int kMonitorHeight = 1080;
// The bench's screen: BENCH_APP_MONITORS monitors side by side (1 by default).
int g_monitors = 1;
int g_screenWidth = kMonitorWidth;
int g_screenHeight = kMonitorHeight;

// The monitors of the screen as RandR takes them and as the simulated desktop takes them.
std::vector<RECT> MonitorRects() {
    std::vector<RECT> rects;
    for (int i = 0; g_monitors > 1 && i < g_monitors; ++i)
        rects.push_back(RECT{i * kMonitorWidth, 0, (i + 1) * kMonitorWidth, kMonitorHeight});
    return rects;
}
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
std::string g_busAddress;
sd_bus* g_bus = nullptr;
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

// ---- The real program -----------------------------------------------------------------------

constexpr const char* kMainClass = "VELK Orvane Screen Saver";
constexpr const char* kMonitorClass = "VELKKW16";

std::map<std::string, std::string> ProgramEnvironment() {
    std::map<std::string, std::string> env{
        {"DISPLAY", g_display}, {"XDG_CONFIG_HOME", g_configDir}, {"HOME", g_configDir}};
    if (const char* path = getenv("PATH"))
        env["PATH"] = path;
    if (!g_busAddress.empty())
        env["DBUS_SESSION_BUS_ADDRESS"] = g_busAddress;
    return env;
}

// A viewable top-level window of class `className` belonging to `pid`, or 0.
unsigned long WindowOf(pid_t pid, const std::string& className) {
    for (unsigned long w : g_session->FindByClass(className))
        if (g_session->WindowPid(w) == pid && g_session->Viewable(w))
            return w;
    return 0;
}

// orvane as a user starts it, with its activity monitor: ended together when it goes.
class Orvane {
public:
    ~Orvane() { Stop(); }
    // Starts it and waits (at most 20 s) for its main window to show.
    bool Start() { return Launch() && WaitForMain(); }
    // Starts it without waiting.
    bool Launch() { return m_process.Start(BENCH_ORVANE_PROGRAM, {}, ProgramEnvironment(), false); }
    bool WaitForMain() {
        e2e::WaitUntil([&] { return (m_main = WindowOf(Pid(), kMainClass)) != 0; }, 20000);
        return m_main != 0;
    }
    pid_t Pid() const { return m_process.Pid(); }
    unsigned long MainWindow() const { return m_main; }
    // The activity monitor it started (found by its window), or -1.
    pid_t MonitorPid() {
        if (m_monitor < 0)
            e2e::WaitUntil(
                [&] {
                    for (unsigned long w : g_session->FindByClass(kMonitorClass))
                        if (pid_t pid = g_session->WindowPid(w); pid > 0)
                            m_monitor = pid;
                    return m_monitor > 0;
                },
                10000);
        return m_monitor;
    }
    void Stop() {
        MonitorPid();
        m_process.Stop();
        // The monitor ends when its last client has said goodbye; one that stays is ended here.
        if (m_monitor > 0 && e2e::ProcessAlive(m_monitor)) {
            e2e::WaitUntil([&] { return !e2e::ProcessAlive(m_monitor); }, 2000);
            if (e2e::ProcessAlive(m_monitor))
                kill(m_monitor, SIGKILL);
        }
        m_monitor = -1;
        m_main = 0;
    }

private:
    e2e::ChildProcess m_process;
    unsigned long m_main = 0;
    pid_t m_monitor = -1;
};

// Asks the running saver program for its saver at once, the way `xset s activate` does.
void ActivateSaver() {
    XForceScreenSaver(g_session->Display(), ScreenSaverActive);
    XFlush(g_session->Display());
}

// Ends the running saver the way the desktop does (org.freedesktop.ScreenSaver.SetActive(false)
// on the session bus): no input, so no grace period.
bool DeactivateSaver() {
    if (!g_bus)
        return false;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int r =
        sd_bus_call_method(g_bus, "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                           "org.freedesktop.ScreenSaver", "SetActive", &error, &reply, "b", 0);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return r >= 0;
}

// The program that shows the saver: orvane, with `effect` at Speed 0 chosen in its settings file
// and its saver asked for at once. BENCH_APP_SAVER_HOST=1 runs saver-host instead (the saver
// loop alone, without the main window and the activity watch). This is the one place that knows
// which program that is.
struct SaverProgram {
    std::unique_ptr<Orvane> orvane;
    std::unique_ptr<e2e::ChildProcess> host;
    pid_t Pid() const { return orvane ? orvane->Pid() : host->Pid(); }
    void Stop() {
        if (orvane)
            orvane->Stop();
        if (host)
            host->Stop();
    }
};

std::unique_ptr<SaverProgram> StartSaverProgram(const std::string& effect) {
    SaverSettings::ScreenSaver().Write(MString(effect.c_str()));
    SaverSettings::Speed().Write(0);
    auto program = std::make_unique<SaverProgram>();
    const char* useHost = getenv("BENCH_APP_SAVER_HOST");
    if (useHost && *useHost == '1') {
        program->host = std::make_unique<e2e::ChildProcess>();
        if (!program->host->Start(BENCH_SAVER_PROGRAM, {}, ProgramEnvironment(), false))
            return nullptr;
        return program;
    }
    program->orvane = std::make_unique<Orvane>();
    if (!program->orvane->Start())
        return nullptr;
    ActivateSaver();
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
                    geometry->width == g_screenWidth && geometry->height == g_screenHeight) {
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
        m_monitorTimes.clear();
        m_touched.clear();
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
            const std::vector<RECT> monitors = Monitors();
            for (size_t i = 0; i < monitors.size(); ++i)
                if (notify.area.x < monitors[i].right &&
                    notify.area.x + notify.area.width > monitors[i].left &&
                    notify.area.y < monitors[i].bottom &&
                    notify.area.y + notify.area.height > monitors[i].top)
                    m_touched.insert(i);
            if (!notify.more) {
                ++m_frames;
                m_times.push_back(notify.timestamp);
                for (size_t i : m_touched)
                    m_monitorTimes[i].push_back(notify.timestamp);
                m_touched.clear();
            }
        }
    }

    uint64_t Frames() const { return m_frames; }
    uint64_t Pixels() const { return m_pixels; }
    // Frames per second while the effect moves: the gaps between frames, rests left out.
    double MovingRate() const { return RateOf(m_times); }
    // The same for the frames that drew on each monitor: the slowest monitor's rate.
    double MovingRatePerMonitor() const {
        double slowest = 0;
        const size_t count = Monitors().size();
        for (size_t i = 0; i < count; ++i) {
            const auto it = m_monitorTimes.find(i);
            const double rate = it == m_monitorTimes.end() ? 0.0 : RateOf(it->second);
            slowest = i == 0 ? rate : std::min(slowest, rate);
        }
        return slowest;
    }

private:
    static double RateOf(const std::vector<unsigned long>& times) {
        double gaps = 0, span = 0;
        for (size_t i = 1; i < times.size(); ++i) {
            const unsigned long gap = times[i] - times[i - 1];
            if (gap < kRestGapMs) {
                gaps += 1;
                span += static_cast<double>(gap);
            }
        }
        return span > 0 ? gaps * 1000.0 / span : 0.0;
    }
    // The monitors as screen rectangles (the whole screen for one).
    static std::vector<RECT> Monitors() {
        std::vector<RECT> monitors = MonitorRects();
        if (monitors.empty())
            monitors.push_back(RECT{0, 0, g_screenWidth, g_screenHeight});
        return monitors;
    }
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
    std::map<size_t, std::vector<unsigned long>> m_monitorTimes;
    std::set<size_t> m_touched; // the monitors the request being reported drew on
};

// ---- The monitors
// ---------------------------------------------------------------------------------

// Splits the bench's screen into its monitors with xrandr (nothing to do for one).
bool SetMonitors(const std::string& display) {
    int i = 0;
    for (const RECT& r : MonitorRects()) {
        const std::string geometry = std::to_string(r.right - r.left) + "/508x" +
                                     std::to_string(r.bottom - r.top) + "/286+" +
                                     std::to_string(r.left) + "+" + std::to_string(r.top);
        e2e::ChildProcess xrandr;
        if (!xrandr.Start(
                "/usr/bin/xrandr",
                {"--setmonitor", "bench" + std::to_string(i), geometry, i == 0 ? "screen" : "none"},
                {{"DISPLAY", display}}, false) ||
            xrandr.WaitExit(10000) != 0)
            return false;
        ++i;
    }
    return true;
}

// ---- The bound
// -----------------------------------------------------------------------------------

// The bytes a frame of `effect` changes on the screen, on average over its first frames: the
// same effect, full screen on the headless backend, each step's screen compared with the one
// before. Steps that change nothing (the rests) are skipped by moving the virtual clock on.
// Zero for a static effect.
double ChangedBytesPerFrame(const std::string& effect) {
    constexpr int kFrames = 400;
    constexpr int kSteps = 4000;
    headless::ResetDesktop(g_screenWidth, g_screenHeight);
    headless::SetMonitors(MonitorRects());
    headless::PumpUntilIdle();
    SaverSettings::ScreenSaver().Write(MString(effect.c_str()));
    SaverSettings::Speed().Write(0);
    SaverEffect* saver =
        EffectFactory(nullptr, RECT{0, 0, g_screenWidth, g_screenHeight}, WS_POPUP);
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
        c["monitors"] = g_monitors;
        if (frames >= 2 && changedBytes > 0) {
            const double bound = 4 * memcpyMicros + kFixedMicros;
            const double perFrame = (ours + server) * 1e6 / frames;
            c["fps"] = counter.MovingRate();
            c["fps_per_monitor"] = counter.MovingRatePerMonitor();
            c["cpu_us_per_frame"] = perFrame;
            c["ours_us_per_frame"] = ours * 1e6 / frames;
            c["xvfb_us_per_frame"] = server * 1e6 / frames;
            c["damage_box_KB_per_frame"] =
                static_cast<double>(counter.Pixels()) * 4 / 1024 / frames;
            c["changed_KB_per_frame"] = changedBytes / 1024;
            c["memcpy_changed_us"] = memcpyMicros;
            c["bound_us"] = bound;
            c["vs_bound"] = perFrame / bound;
        } else {
            c["cpu_ms_per_s"] = (ours + server) * 1e3 / seconds;
        }
    }
}

// ---- The program while it watches ----------------------------------------------------------

// What the scheduler has counted for a process (all its threads): voluntary context switches
// (each a sleep the process woke from) and CPU seconds.
struct ProcessCount {
    double wakeups = 0;
    double cpuSeconds = 0;
};

std::optional<ProcessCount> CountOf(pid_t pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::filesystem::directory_iterator it(tasks, error);
    if (error)
        return std::nullopt;
    ProcessCount count;
    for (const auto& task : it) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                count.wakeups += std::stod(line.substr(line.find(':') + 1));
        std::ifstream sched(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (sched >> ns)
            count.cpuSeconds += static_cast<double>(ns) * 1e-9;
    }
    return count;
}

// Starts a window manager on the bench's display once (minimising needs one).
bool EnsureWindowManager() {
    static std::unique_ptr<e2e::ChildProcess> s_manager;
    if (s_manager)
        return true;
    s_manager = std::make_unique<e2e::ChildProcess>();
    if (!s_manager->Start("/usr/bin/openbox", {"--sm-disable"}, ProgramEnvironment(), false,
                          e2e::ChildProcess::Errors::Capture))
        return false;
    return e2e::WaitUntil([] { return g_session->WindowManagerRunning(); }, 10000);
}

// Another program's window activity on the same display: a window of its own connection that
// it creates, moves, restacks and destroys about every 20 ms, until stopped.
class OtherClient {
public:
    OtherClient() {
        m_display = XOpenDisplay(g_display.c_str());
        if (m_display)
            m_thread = std::thread([this] { Run(); });
    }
    ~OtherClient() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
    }
    unsigned long Requests() const { return m_requests; }

private:
    void Run() {
        const Window root = DefaultRootWindow(m_display);
        Window w = 0;
        for (int i = 0; !m_stop; ++i) {
            if (i % 50 == 0) {
                if (w)
                    XDestroyWindow(m_display, w);
                w = XCreateSimpleWindow(m_display, root, 0, 0, 200, 150, 0, 0, 0x336699);
                XMapRaised(m_display, w);
            }
            XMoveWindow(m_display, w, (i * 7) % 1600, (i * 5) % 900);
            XRaiseWindow(m_display, w);
            XSync(m_display, False);
            m_requests += 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (w)
            XDestroyWindow(m_display, w);
        XSync(m_display, False);
    }
    Display* m_display = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<unsigned long> m_requests{0};
};

// orvane with its main window minimised and no saver running, for ~20 s: wake-ups and CPU per
// second of orvane and its activity monitor, of the X server, and of an idle process (`sleep`)
// counted the same way. `others`: another client moves windows around meanwhile.
void BM_Watching(benchmark::State& state, bool others) {
    constexpr double kSeconds = 20.0;
    for (auto _ : state) {
        if (!EnsureWindowManager()) {
            state.SkipWithError("cannot start the window manager");
            return;
        }
        SaverSettings::ScreenSaver().Write(MString("Bounce"));
        SaverSettings::Timeout().Write(10);
        Orvane orvane;
        if (!orvane.Start()) {
            state.SkipWithError("orvane did not show its main window");
            return;
        }
        const pid_t monitor = orvane.MonitorPid();
        Display* display = g_session->Display();
        // The preview has started before the window goes down to its icon.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        XIconifyWindow(display, orvane.MainWindow(), DefaultScreen(display));
        XSync(display, False);
        if (!e2e::WaitUntil([&] { return g_session->WmState(orvane.MainWindow()) == 3; }, 5000)) {
            state.SkipWithError("the main window did not minimise");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        e2e::ChildProcess idle;
        idle.Start("/bin/sleep", {"1000"}, ProgramEnvironment(), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::optional<OtherClient> other;
        if (others)
            other.emplace();
        const pid_t pids[4] = {orvane.Pid(), monitor, g_serverPid, idle.Pid()};
        std::optional<ProcessCount> before[4], after[4];
        for (int i = 0; i < 4; ++i)
            before[i] = CountOf(pids[i]);
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        for (int i = 0; i < 4; ++i)
            after[i] = CountOf(pids[i]);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const unsigned long otherRequests = other ? other->Requests() : 0;
        other.reset();
        idle.Stop();
        orvane.Stop();
        for (int i = 0; i < 4; ++i)
            if (!before[i] || !after[i]) {
                state.SkipWithError("a measured process ended");
                return;
            }
        state.SetIterationTime(seconds);
        const char* names[4] = {"orvane", "velkkw16", "xvfb", "idle"};
        auto& c = state.counters;
        for (int i = 0; i < 4; ++i) {
            c[std::string(names[i]) + "_wakeups_per_s"] =
                (after[i]->wakeups - before[i]->wakeups) / seconds;
            c[std::string(names[i]) + "_cpu_pct"] =
                (after[i]->cpuSeconds - before[i]->cpuSeconds) * 100 / seconds;
        }
        c["together_cpu_pct"] = c["orvane_cpu_pct"].value + c["velkkw16_cpu_pct"].value;
        if (others)
            c["other_client_requests_per_s"] = static_cast<double>(otherRequests) / seconds;
    }
}

// ---- Memory ----------------------------------------------------------------------------------

// A value of /proc/<pid>/status in kB ("VmRSS", "VmHWM"), or -1.
double StatusKb(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stod(line.substr(key.size() + 1));
    return -1;
}

// What the X server holds for the client that owns `window`: windows, pixmaps, graphics
// contexts and everything together.
struct ServerResources {
    int windows = 0, pixmaps = 0, gcs = 0, total = 0;
};

ServerResources ResourcesOf(unsigned long window) {
    ServerResources r;
    Display* display = g_session->Display();
    int count = 0;
    XResType* types = nullptr;
    if (!XResQueryClientResources(display, window, &count, &types))
        return r;
    for (int i = 0; i < count; ++i) {
        char* name = XGetAtomName(display, types[i].resource_type);
        const std::string type = name ? name : "";
        if (name)
            XFree(name);
        r.total += static_cast<int>(types[i].count);
        if (type == "WINDOW")
            r.windows = static_cast<int>(types[i].count);
        else if (type == "PIXMAP")
            r.pixmaps = static_cast<int>(types[i].count);
        else if (type == "GC")
            r.gcs = static_cast<int>(types[i].count);
    }
    XFree(types);
    return r;
}

unsigned long SaverWindowOf(pid_t pid) {
    for (unsigned long w : g_session->FindByClass("static")) {
        auto geometry = g_session->Geometry(w);
        if (g_session->WindowPid(w) == pid && g_session->Viewable(w) && geometry &&
            geometry->width == g_screenWidth && geometry->height == g_screenHeight)
            return w;
    }
    return 0;
}

// One activation and dismissal: the saver asked for, shown, ended by the desktop, gone. While
// it shows, `whileShown` runs.
bool Cycle(pid_t pid, const std::function<void()>& whileShown = {}) {
    bool shown = false;
    for (int tries = 0; tries < 3 && !shown; ++tries) {
        // A server whose own saver is on already reports no new activation.
        XForceScreenSaver(g_session->Display(), ScreenSaverReset);
        ActivateSaver();
        shown = e2e::WaitUntil([&] { return SaverWindowOf(pid) != 0; }, 3000);
    }
    if (!shown)
        return false;
    if (whileShown)
        whileShown();
    for (int tries = 0; tries < 3; ++tries) {
        DeactivateSaver();
        if (e2e::WaitUntil([&] { return SaverWindowOf(pid) == 0; }, 2000))
            return true;
    }
    return false;
}

// orvane's resident memory after start-up, with a full-screen saver running (the most over
// every cycle: Random shows a different effect each time), and after BENCH_APP_CYCLES (1000)
// activations and dismissals; with the X server's windows, pixmaps and GCs of the program.
void BM_Memory(benchmark::State& state) {
    int cycles = 1000;
    if (const char* env = getenv("BENCH_APP_CYCLES"))
        cycles = std::max(10, atoi(env));
    for (auto _ : state) {
        if (!g_bus) {
            state.SkipWithError("no private session bus (dbus-daemon)");
            return;
        }
        SaverSettings::ScreenSaver().Write(MString("Random"));
        SaverSettings::Speed().Write(0);
        SaverSettings::Timeout().Write(10);
        Orvane orvane;
        if (!orvane.Start()) {
            state.SkipWithError("orvane did not show its main window");
            return;
        }
        const pid_t pid = orvane.Pid();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const double startup = StatusKb(pid, "VmRSS");
        const ServerResources atStart = ResourcesOf(orvane.MainWindow());
        double running = 0;
        auto sample = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            running = std::max(running, StatusKb(pid, "VmRSS"));
        };
        // A few cycles first: what the first savers keep for later (fonts, pictures, scratch
        // bitmaps) is not growth.
        const int kWarmUp = std::min(20, cycles / 2);
        double warm = 0;
        ServerResources atWarm;
        std::vector<double> quarters;
        const auto start = Clock::now();
        for (int i = 0; i < cycles; ++i) {
            const bool withSample = i < kWarmUp || i % 50 == 0;
            if (!Cycle(pid, withSample ? std::function<void()>(sample) : std::function<void()>())) {
                state.SkipWithError(("cycle " + std::to_string(i) + " failed").c_str());
                return;
            }
            // Resident memory at each quarter: a leak grows with the cycles, a cache does not.
            if ((i + 1) % (cycles / 4) == 0 && i + 1 < cycles)
                quarters.push_back(StatusKb(pid, "VmRSS"));
            if (i + 1 == kWarmUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                warm = StatusKb(pid, "VmRSS");
                atWarm = ResourcesOf(orvane.MainWindow());
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double end = StatusKb(pid, "VmRSS");
        const ServerResources atEnd = ResourcesOf(orvane.MainWindow());
        const double peak = StatusKb(pid, "VmHWM");
        orvane.Stop();
        state.SetIterationTime(seconds);
        auto& c = state.counters;
        c["cycles"] = cycles;
        c["ms_per_cycle"] = seconds * 1000 / cycles;
        c["rss_startup_MB"] = startup / 1024;
        c["rss_saver_running_MB"] = running / 1024;
        c["rss_peak_MB"] = peak / 1024;
        c["rss_after_warmup_MB"] = warm / 1024;
        c["rss_after_cycles_MB"] = end / 1024;
        c["rss_growth_KB"] = end - warm;
        for (size_t q = 0; q < quarters.size(); ++q)
            c["rss_at_" + std::to_string((q + 1) * 25) + "pct_MB"] = quarters[q] / 1024;
        c["bound_MB"] = 40;
        c["x_windows_start"] = atStart.windows;
        c["x_windows_end"] = atEnd.windows;
        c["x_pixmaps_warm"] = atWarm.pixmaps;
        c["x_pixmaps_end"] = atEnd.pixmaps;
        c["x_gcs_warm"] = atWarm.gcs;
        c["x_gcs_end"] = atEnd.gcs;
        c["x_resources_warm"] = atWarm.total;
        c["x_resources_end"] = atEnd.total;
    }
}

// ---- Start-up --------------------------------------------------------------------------------

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Waits for the first drawing on a new top-level window of `pid` of class `className` (and,
// when `fullScreen`, covering the screen): the bench watches windows being created on the root
// and puts a DAMAGE watch on each new one at once; the window's background is None, so the
// first damage is the program's own first paint. Returns the moment it was received, or nullopt.
std::optional<Clock::time_point> WaitForFirstPaint(Display* display, pid_t pid,
                                                   const std::string& className, bool fullScreen,
                                                   int timeoutMs) {
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        return std::nullopt;
    std::vector<Damage> damages;
    std::optional<Clock::time_point> when;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!when && Clock::now() < until) {
        while (!when && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                const XCreateWindowEvent& create = event.xcreatewindow;
                if (fullScreen &&
                    (create.width != g_screenWidth || create.height != g_screenHeight))
                    continue;
                damages.push_back(XDamageCreate(display, create.window, XDamageReportNonEmpty));
                XFlush(display);
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (g_session->WindowPid(notify.drawable) == pid &&
                    g_session->ClassName(notify.drawable) == className)
                    when = Clock::now();
            }
        }
        if (!when)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    for (Damage d : damages)
        XDamageDestroy(display, d);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    return when;
}

// Time from exec to the main window's first paint; from the saver asked for (`xset s
// activate`) to its first frame; and from the idle time-out (a time-out of 0: five seconds
// after the last input) to its first frame. Each BENCH_APP_STARTS (5) times; the median and
// the worst.
void BM_Startup(benchmark::State& state) {
    int runs = 5;
    if (const char* env = getenv("BENCH_APP_STARTS"))
        runs = std::max(1, atoi(env));
    // A connection of its own that sees windows being made on the root.
    Display* display = XOpenDisplay(g_display.c_str());
    if (!display) {
        state.SkipWithError("cannot open the display");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    std::vector<double> mainPaint, warmPaint, activation, timeout;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            SaverSettings::ScreenSaver().Write(MString("Bounce"));
            SaverSettings::Speed().Write(0);
            SaverSettings::Timeout().Write(0);
            {
                Orvane cold;
                const auto exec = Clock::now();
                if (!cold.Launch()) {
                    state.SkipWithError("cannot start orvane");
                    break;
                }
                auto painted = WaitForFirstPaint(display, cold.Pid(), kMainClass, false, 20000);
                if (!painted || !cold.WaitForMain()) {
                    state.SkipWithError("the main window was not painted");
                    break;
                }
                mainPaint.push_back(ms(exec, *painted));
            }

            // Again with the activity monitor already running: the program finds it at once
            // instead of starting it and waiting for its window.
            e2e::ChildProcess monitor;
            if (!monitor.Start(BENCH_MONITOR_PROGRAM, {}, ProgramEnvironment(), false) ||
                !e2e::WaitUntil([] { return !g_session->FindByClass(kMonitorClass).empty(); },
                                10000)) {
                state.SkipWithError("cannot start the activity monitor");
                break;
            }
            Orvane orvane;
            const auto warmExec = Clock::now();
            if (!orvane.Launch()) {
                state.SkipWithError("cannot start orvane");
                break;
            }
            auto painted = WaitForFirstPaint(display, orvane.Pid(), kMainClass, false, 20000);
            if (!painted || !orvane.WaitForMain()) {
                state.SkipWithError("the main window was not painted");
                break;
            }
            warmPaint.push_back(ms(warmExec, *painted));

            // The idle time-out: the last input now, the saver due five seconds later. The
            // program looks at the idle count once a second from its start; each run puts the
            // last input at another point of that second, so the figures cover every phase
            // rather than one.
            std::this_thread::sleep_for(std::chrono::milliseconds(500 + run * 1000 / runs));
            g_session->MovePointer(500 + run, 500);
            const auto lastInput = Clock::now();
            auto byTimeout = WaitForFirstPaint(display, orvane.Pid(), "static", true, 15000);
            if (!byTimeout || !e2e::WaitUntil([&] { return SaverWindowOf(orvane.Pid()); }, 2000)) {
                state.SkipWithError("the time-out did not start the saver");
                break;
            }
            timeout.push_back(ms(lastInput + std::chrono::seconds(5), *byTimeout));
            DeactivateSaver();
            e2e::WaitUntil([&] { return SaverWindowOf(orvane.Pid()) == 0; }, 5000);
            // Asked for at once: well before the next time-out.
            SaverSettings::Timeout().Write(10);
            g_session->MovePointer(600 + run, 600);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto asked = Clock::now();
            ActivateSaver();
            auto byRequest = WaitForFirstPaint(display, orvane.Pid(), "static", true, 5000);
            if (!byRequest) {
                state.SkipWithError("the saver asked for did not show");
                break;
            }
            activation.push_back(ms(asked, *byRequest));
            orvane.Stop();
        }
        state.SetIterationTime(1);
    }
    XCloseDisplay(display);
    auto& c = state.counters;
    auto report = [&](const std::string& name, std::vector<double>& v, double bound) {
        if (v.empty())
            return;
        c[name + "_ms"] = Median(v);
        c[name + "_worst_ms"] = *std::max_element(v.begin(), v.end());
        c[name + "_bound_ms"] = bound;
    };
    report("exec_to_main_paint", mainPaint, 150);
    report("exec_to_main_paint_monitor_running", warmPaint, 150);
    report("timeout_to_saver_frame", timeout, 50);
    if (!timeout.empty())
        c["timeout_to_saver_frame_best_ms"] = *std::min_element(timeout.begin(), timeout.end());
    report("request_to_saver_frame", activation, 50);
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

        if (const char* monitors = getenv("BENCH_APP_MONITORS"))
            g_monitors = std::clamp(std::atoi(monitors), 1, 4);
        g_screenWidth = g_monitors * kMonitorWidth;
        e2e::XvfbServer server;
        e2e::XSession session;
        e2e::PrivateSessionBus bus;
        if (!server.Start(g_screenWidth, g_screenHeight)) {
            std::fprintf(stderr, "bench_app: %s\n", server.Error().c_str());
            status = 1;
        } else if (!SetMonitors(server.Display())) {
            std::fprintf(stderr, "bench_app: xrandr cannot set the monitors\n");
            status = 1;
        } else if (!session.Open(server.Display())) {
            std::fprintf(stderr, "bench_app: cannot open %s\n", server.Display().c_str());
            status = 1;
        } else {
            g_display = server.Display();
            g_serverPid = server.Pid();
            g_session = &session;
            // The desktop's session bus, private to the bench: the program offers the desktop's
            // screen-saver service there, and the bench ends savers through it.
            if (bus.Start()) {
                g_busAddress = bus.Address();
                if (sd_bus_new(&g_bus) >= 0 &&
                    (sd_bus_set_address(g_bus, g_busAddress.c_str()) < 0 ||
                     sd_bus_set_bus_client(g_bus, 1) < 0 || sd_bus_start(g_bus) < 0))
                    g_bus = sd_bus_flush_close_unref(g_bus);
            } else {
                std::fprintf(stderr, "bench_app: %s\n", bus.Error().c_str());
            }
            for (UINT id = kFirstSaverNameId; id <= kLastSaverNameId; ++id) {
                const std::string name = MString(id).GetString();
                benchmark::RegisterBenchmark(("BM_Saver/" + name).c_str(), BM_Saver, name)
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kSecond);
            }
            benchmark::RegisterBenchmark("BM_Watching/quiet", BM_Watching, false)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark("BM_Watching/other_client_busy", BM_Watching, true)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark("BM_Startup", BM_Startup)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark("BM_Memory", BM_Memory)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            g_session = nullptr;
            if (g_bus)
                g_bus = sd_bus_flush_close_unref(g_bus);
            session.Close();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_configDir, ignored);
    return status;
}
