// The session's idle source: picked once per process, asked for the idle time, and watched for
// the user's return while the saver runs.
#include "platform/core/SessionIdle.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/BackendDriver.h"
#include "platform/core/DesktopSaver.h"
#include "platform/core/Platform.h"
#include "platform/core/SaverService.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace platform {

namespace {

struct SessionIdleState {
    bool decided = false;
    bool wayland = false;
    std::unique_ptr<SessionIdleSource> source;
    SessionIdleOpener opener = nullptr;
    UINT_PTR confirmTimer = 0;
    DWORD activityTick = 0;
};

// Never destroyed: the source's connection ends with the process.
SessionIdleState& State() {
    static auto* state = new SessionIdleState;
    return *state;
}

bool Set(const char* name) {
    const char* value = getenv(name);
    return value && *value;
}

// The compositor's word came kActivityConfirmMs ago. Input this program received itself about
// then (a pointer move over the saver window) was the same input, and the window that got it
// has handled it by its own rules (a move of a pixel or two does not end the saver); anything
// else went to another program, and counts as a key release would.
void CALLBACK ConfirmActivity(HWND, UINT, UINT_PTR id, DWORD) {
    SessionIdleState& s = State();
    KillTimer(nullptr, id);
    if (id != s.confirmTimer)
        return;
    s.confirmTimer = 0;
    if (!IsSaverActive())
        return;
    const auto ownInputAge =
        static_cast<int32_t>(s.activityTick - WindowSystem::Get().lastInputTick);
    if (ownInputAge < static_cast<int32_t>(kActivityOwnInputMs))
        return;
    PostDesktopSaverRequest(DesktopSaverRequest::UserActivity);
}

void OnSessionActivity() {
    SessionIdleState& s = State();
    s.activityTick = GetTickCount();
    if (!s.confirmTimer)
        s.confirmTimer = SetTimer(nullptr, 0, kActivityConfirmMs, ConfirmActivity);
}

} // namespace

bool IsWaylandSession() {
    const char* type = getenv("XDG_SESSION_TYPE");
    return Set("WAYLAND_DISPLAY") || (type && strcmp(type, "wayland") == 0);
}

SessionIdleSource* SessionIdle() {
    SessionIdleState& s = State();
    if (!s.decided) {
        // Only a real display has a session to ask; the simulated desktop keeps its own count
        // even when the tests run inside a Wayland session.
        const bool realDisplay = Backend().HasUserSession();
        s.decided = true;
        s.wayland = realDisplay && IsWaylandSession();
        if (s.wayland && s.opener)
            s.source = s.opener();
    }
    return s.source.get();
}

void SetSessionIdleOpener(SessionIdleOpener opener) {
    State().opener = opener;
}

void SetSessionIdle(bool waylandSession, std::unique_ptr<SessionIdleSource> source) {
    SessionIdleState& s = State();
    WatchSessionActivity(false);
    s.decided = true;
    s.wayland = waylandSession;
    s.source = std::move(source);
}

void ResetSessionIdle() {
    SessionIdleState& s = State();
    // The timers went with the old desktop.
    s.confirmTimer = 0;
    s.source.reset();
    s.decided = false;
    s.wayland = false;
}

void WatchSessionActivity(bool watch) {
    SessionIdleState& s = State();
    if (s.confirmTimer) {
        KillTimer(nullptr, s.confirmTimer);
        s.confirmTimer = 0;
    }
    if (SessionIdleSource* source = SessionIdle())
        source->WatchActivity(watch ? std::function<void()>(OnSessionActivity) : nullptr);
}

DWORD UserIdleSeconds() {
    SessionIdleSource* source = SessionIdle();
    if (!State().wayland)
        return Backend().IdleSeconds();
    // No trustworthy source: the user may be typing into another program right now.
    std::optional<uint64_t> ms = source ? source->IdleMs() : std::nullopt;
    return ms ? static_cast<DWORD>(*ms / 1000) : 0;
}

std::string IdleTimeProblem() {
    SessionIdleSource* source = SessionIdle();
    if (!State().wayland)
        return {};
    if (!source)
        return "this Wayland desktop reports no idle time to programs (its compositor offers "
               "neither ext-idle-notify-v1 nor org_kde_kwin_idle, and no "
               "org.gnome.Mutter.IdleMonitor answers)";
    if (!source->IdleMs())
        return std::string("the desktop's idle time (") + source->Name() + ") was lost";
    return {};
}

} // namespace platform
