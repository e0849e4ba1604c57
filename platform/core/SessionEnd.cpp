// Ending the program as a log-off does when the system asks it to end (SIGTERM, SIGHUP, SIGINT).
//
// A signal handler may do almost nothing, so it only notes the request and makes a pipe
// readable, which wakes a backend blocked in poll(). The next time anything looks for a message
// (the application's loop, a dialog's or a menu's), every top-level window of this program gets
// WM_QUERYENDSESSION and then WM_ENDSESSION, as at a log-off, and WM_QUIT is posted: modal
// loops give up and the application's loop ends, so the program ends the ordinary way.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile sig_atomic_t g_endRequested = 0;
int g_wakePipe[2] = {-1, -1};
bool g_catching = false;
struct sigaction g_previous[3];

void OnSignal(int) {
    int saved = errno;
    g_endRequested = 1;
    if (g_wakePipe[1] >= 0) {
        char byte = 1;
        // A full pipe already wakes the loop: the result does not matter.
        [[maybe_unused]] ssize_t n = write(g_wakePipe[1], &byte, 1);
    }
    errno = saved;
}

void DrainWakePipe() {
    if (g_wakePipe[0] < 0)
        return;
    char buffer[64];
    while (read(g_wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

} // namespace

namespace platform {

void CatchSessionEndSignals(bool catchThem) {
    if (catchThem == g_catching)
        return;
    if (catchThem) {
        if (g_wakePipe[0] < 0 && pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
            g_wakePipe[0] = g_wakePipe[1] = -1;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // Not restarted: a wait in poll() returns at once.
        action.sa_flags = 0;
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &action, &g_previous[i]);
    } else {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &g_previous[i], nullptr);
        g_endRequested = 0;
        DrainWakePipe();
    }
    g_catching = catchThem;
}

int SignalWakeFd() {
    return g_catching ? g_wakePipe[0] : -1;
}

bool EndSessionIfRequested() {
    if (!g_endRequested)
        return false;
    g_endRequested = 0;
    DrainWakePipe();
    // The windows as they are now; any of them may go while the others are asked.
    WindowSystem& ws = WindowSystem::Get();
    std::vector<HWND> windows;
    for (HWND h : ws.topLevels)
        if (WindowRecord* w = ws.Find(h); w && w->processId == CurrentProcessId() && !w->nativeId)
            windows.push_back(h);
    // The session ends whatever they answer: the system does not wait for a refusal.
    for (HWND h : windows)
        if (IsWindow(h))
            SendMessageA(h, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    for (HWND h : windows)
        if (IsWindow(h))
            SendMessageA(h, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    PostQuitMessage(0);
    return true;
}

} // namespace platform
