#include "tools/velkkw16/ActivityMonitor.h"

#include <algorithm>

#include "platform/backend/headless/Headless.h"
#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"

struct ActivityMonitor::State {
    OnLastTerminate onLast = OnLastTerminate::QuitProgram;
    UINT initiate = 0;
    UINT query = 0;
    UINT reset = 0;
    UINT terminate = 0;
    int clients = 0;
    DWORD resetTick = 0;
};

namespace {
// The name held on the display while a monitor runs, so that two starting at once cannot
// both stay.
constexpr const char* kHeldName = "VELKKW16 activity monitor";
// Posted to itself after the last client has terminated: the monitor ends when it is handled,
// unless a client has come again meanwhile.
constexpr UINT kEndIfUnused = WM_APP + 1;
// The timer that looks whether another monitor has taken the display's monitor over.
constexpr UINT_PTR kGiveWayTimer = 1;
} // namespace

HWND ActivityMonitor::Create(OnLastTerminate onLast, bool replace) {
    if (replace) {
        if (!platform::Backend().TakeName(kHeldName))
            return nullptr;
    } else if (FindWindowA(kClassName, kTitle) || !platform::Backend().HoldName(kHeldName)) {
        return nullptr;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc); // already there when a simulated monitor runs a second time
    auto* state = new State;
    state->onLast = onLast;
    state->initiate = RegisterWindowMessageA("VELKKW16_INITIATE");
    state->query = RegisterWindowMessageA("VELKKW16_QUERYACTIVITY");
    state->reset = RegisterWindowMessageA("VELKKW16_RESET");
    state->terminate = RegisterWindowMessageA("VELKKW16_TERMINATE");
    state->resetTick = GetTickCount();
    // Never shown: an overlapped window without WS_VISIBLE.
    HWND hwnd = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                                instance, state);
    if (!hwnd) {
        platform::Backend().ReleaseName(kHeldName);
        return nullptr;
    }
    SetTimer(hwnd, kGiveWayTimer, kGiveWayCheckMs, nullptr);
    return hwnd;
}

LRESULT CALLBACK ActivityMonitor::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<State*>(GetWindowLongA(hwnd, GWL_USERDATA));
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongA(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (!state)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == state->initiate && msg) {
        ++state->clients;
        state->resetTick = GetTickCount();
        return 0;
    }
    if (msg == state->query && msg) {
        DWORD sinceReset = (GetTickCount() - state->resetTick) / 1000;
        DWORD sinceInput = platform::UserIdleSeconds();
        return static_cast<LRESULT>(static_cast<int32_t>(std::min(sinceReset, sinceInput)));
    }
    if (msg == state->reset && msg) {
        state->resetTick = GetTickCount();
        return 0;
    }
    if (msg == state->terminate && msg) {
        state->clients = std::max(0, state->clients - 1);
        // Ended after the answer: the sender is waiting for it.
        if (state->clients == 0)
            PostMessageA(hwnd, kEndIfUnused, 0, 0);
        return 0;
    }
    switch (msg) {
    case WM_TIMER:
        // Replaced while it hung: the other monitor serves the clients now.
        if (wParam == kGiveWayTimer && platform::Backend().IsNameHeldElsewhere(kHeldName))
            DestroyWindow(hwnd);
        return 0;
    case kEndIfUnused:
        // A client that came between the last terminate and now keeps the monitor.
        if (state->clients == 0)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        platform::Backend().ReleaseName(kHeldName);
        if (state->onLast == OnLastTerminate::QuitProgram)
            PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongA(hwnd, GWL_USERDATA, 0);
        delete state;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ActivityMonitor::RegisterSimulatedProgram() {
    headless::RegisterProgram("VELKKW16", [](const std::vector<std::string>& args) {
        const bool replace = std::find(args.begin(), args.end(), "--replace") != args.end();
        ActivityMonitor::Create(OnLastTerminate::DestroyWindowOnly, replace);
    });
}
