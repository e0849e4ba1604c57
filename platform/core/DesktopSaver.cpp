// The desktop saver registration, its two facts and the requests of other programs.
#include "platform/core/DesktopSaver.h"

#include <memory>

#include "platform/core/BackendDriver.h"
#include "platform/core/Clock.h"
#include "platform/core/SaverService.h"
#include "platform/core/SessionIdle.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace platform {

namespace {

struct DesktopSaverState {
    HWND window = nullptr;
    std::unique_ptr<SaverService> service;
    bool active = false;
    DWORD activeSince = 0;
};

// Never destroyed: the program unregisters before it ends, and a service still open when the
// process goes is closed by the kernel, which gives its bus name back.
DesktopSaverState& State() {
    static auto* state = new DesktopSaverState;
    return *state;
}

} // namespace

UINT DesktopSaverMessage() {
    return RegisterWindowMessageA("VelkDesktopSaverRequest");
}

BOOL RegisterDesktopSaver(HWND hwnd) {
    WindowRecord* w = WindowSystem::Get().Find(hwnd);
    if (!w || w->processId != CurrentProcessId())
        return FALSE;
    DesktopSaverState& s = State();
    bool first = s.window == nullptr;
    s.window = hwnd;
    if (first) {
        Backend().WatchDesktopSaver(true);
        if (Backend().HasUserSession() && session::CreateScreenSaverService)
            s.service = session::CreateScreenSaverService();
    }
    return TRUE;
}

void UnregisterDesktopSaver(HWND hwnd) {
    DesktopSaverState& s = State();
    if (!hwnd || hwnd != s.window)
        return;
    s.window = nullptr;
    s.service.reset();
    if (s.active)
        WatchSessionActivity(false);
    s.active = false;
    Backend().WatchDesktopSaver(false);
}

HWND DesktopSaverWindow() {
    return State().window;
}

BOOL IsIdleTimeoutInhibited() {
    DesktopSaverState& s = State();
    if (!s.window)
        return FALSE;
    if (s.service && s.service->Inhibited())
        return TRUE;
    return Backend().DesktopSaverSuspended() ? TRUE : FALSE;
}

void SetIdleTimeoutSeconds(DWORD seconds) {
    Backend().HoldDisplaySaverBehind(seconds);
}

void NoteUserActivity() {
    Backend().ResetIdleCount();
}

void SetSaverActive(BOOL active) {
    DesktopSaverState& s = State();
    bool on = active != FALSE;
    if (on == s.active)
        return;
    s.active = on;
    s.activeSince = TickCount();
    // Input the display does not deliver to this program (a Wayland session) ends it too.
    WatchSessionActivity(on);
    if (s.service)
        s.service->ActiveChanged(on);
}

BOOL IsSaverActive() {
    return State().active ? TRUE : FALSE;
}

DWORD SaverActiveSeconds() {
    DesktopSaverState& s = State();
    return s.active ? (TickCount() - s.activeSince) / 1000 : 0;
}

bool PostDesktopSaverRequest(DesktopSaverRequest request) {
    HWND w = State().window;
    if (!w)
        return false;
    return PostMessageA(w, DesktopSaverMessage(), static_cast<WPARAM>(request), 0) != FALSE;
}

void SimulateUserActivity() {
    NoteUserActivity();
    PostDesktopSaverRequest(DesktopSaverRequest::UserActivity);
}

void DesktopSaverWindowDestroyed(HWND hwnd) {
    UnregisterDesktopSaver(hwnd);
}

} // namespace platform
