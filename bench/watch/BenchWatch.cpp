// bench_watch: the CPU a watching program costs while no saver runs. On a private Xvfb it runs
// the watch host twice for the same span of wall time: first without a controller (the idle
// baseline: a frame window and its message loop), then watching (the controller's two
// one-second timers, a query of the real velkkw16 each second, and the X traffic both cause).
// It reads the CPU time of the host, of the monitor and of the X server from /proc and reports
// each as a percentage of one core (`*_core_pct`); the watching run also reports its total
// above the baseline's (`extra_core_pct`, aim: below 0.1).
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/XSession.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

constexpr int kSpanSeconds = 20;

e2e::XvfbServer* g_server = nullptr;
std::string g_configDir;
double g_baselineTotal = -1;

// CPU seconds a process has used: from schedstat (nanoseconds) where the kernel keeps it, else
// from stat (clock ticks).
double CpuSeconds(pid_t pid) {
    if (pid <= 0)
        return 0;
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long ns = 0;
    if (sched >> ns)
        return static_cast<double>(ns) / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::map<std::string, std::string> Environment() {
    std::map<std::string, std::string> env;
    if (const char* home = getenv("HOME"))
        env["HOME"] = home;
    env["DISPLAY"] = g_server->Display();
    env["XDG_CONFIG_HOME"] = g_configDir;
    env["PATH"] = std::string(BIN_DIR) + ":/usr/local/bin:/usr/bin:/bin";
    return env;
}

void BM_Host(benchmark::State& state, bool watching) {
    for (auto _ : state) {
        e2e::ChildProcess host;
        if (!host.Start(WATCH_HOST_PATH,
                        watching ? std::vector<std::string>{} : std::vector<std::string>{"--idle"},
                        Environment())) {
            state.SkipWithError("cannot start the watch host");
            return;
        }
        if (!host.WaitForLine("HOST READY", 20000)) {
            state.SkipWithError("the watch host did not start");
            return;
        }
        pid_t monitor = 0;
        e2e::XSession x;
        if (x.Open(g_server->Display())) {
            if (unsigned long w = x.WaitForClass("VELKKW16", watching ? 5000 : 0))
                monitor = x.WindowPid(w);
            x.Close();
        }
        // Let start-up settle, then measure a span of quiet watching.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double host0 = CpuSeconds(host.Pid());
        const double monitor0 = CpuSeconds(monitor);
        const double server0 = CpuSeconds(g_server->Pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kSpanSeconds));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double hostPct = 100 * (CpuSeconds(host.Pid()) - host0) / wall;
        const double monitorPct = monitor ? 100 * (CpuSeconds(monitor) - monitor0) / wall : 0;
        const double serverPct = 100 * (CpuSeconds(g_server->Pid()) - server0) / wall;
        const double total = hostPct + monitorPct + serverPct;
        state.SetIterationTime(wall);
        state.counters["host_core_pct"] = hostPct;
        state.counters["monitor_core_pct"] = monitorPct;
        state.counters["xserver_core_pct"] = serverPct;
        state.counters["total_core_pct"] = total;
        if (!watching)
            g_baselineTotal = total;
        else if (g_baselineTotal >= 0)
            state.counters["extra_core_pct"] = total - g_baselineTotal;
        host.Stop(2000);
        if (monitor > 0 && e2e::ProcessAlive(monitor))
            kill(monitor, SIGTERM);
    }
}

BENCHMARK_CAPTURE(BM_Host, idle_baseline, false)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Host, watching, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    e2e::XvfbServer server;
    if (!server.Start(1024, 768)) {
        fprintf(stderr, "bench_watch: %s\n", server.Error().c_str());
        return 1;
    }
    g_server = &server;
    char dir[] = "/tmp/orvane-bench-watch-XXXXXX";
    if (!mkdtemp(dir)) {
        fprintf(stderr, "bench_watch: no temporary folder\n");
        return 1;
    }
    g_configDir = dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_configDir, ignored);
    return 0;
}
