// The compositor's idle protocols: the user's idle time and return, from the Wayland
// compositor itself.
//
// It connects to the compositor (WAYLAND_DISPLAY), takes the first seat, and speaks the first
// of the two protocols the compositor offers: ext-idle-notify-v1 (sway 1.8 and later, KWin 6,
// most compositors of today), else org_kde_kwin_idle (KWin 5, wlroots 0.16 and older). Both
// say "idle" a chosen time after the user's last input and "resumed" at the next input; they
// never tell the idle time itself. So the source keeps one notification of kIdleStepMs: the
// user has been idle since that step before its "idle", and is not idle after "resumed". While
// the activity is watched, a second notification of kActivityPauseMs tells each return.
//
// The connection is a WaitSource of the message loop. A compositor that goes away (or breaks
// the connection) loses the source: IdleMs answers nullopt from then on.
#pragma once

#include <memory>

#include "platform/core/SessionIdleSource.h"
#include "platform/core/WaitSource.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;

namespace wayland {

class WaylandIdleSource final : public platform::SessionIdleSource, private platform::WaitSource {
public:
    // Connects to the compositor `displayName` names (a socket name or path; WAYLAND_DISPLAY's
    // when null). Null without a compositor, or when it offers neither protocol or no seat.
    static std::unique_ptr<WaylandIdleSource> Open(const char* displayName = nullptr);
    ~WaylandIdleSource() override;

    const char* Name() const override;
    std::optional<uint64_t> IdleMs() override;
    void WatchActivity(std::function<void()> onActive) override;

    // One idle notification of the compositor, of either protocol.
    struct Notification {
        void* proxy = nullptr;
        bool idle = false;
        uint64_t idleAt = 0; // when "idle" came (CLOCK_MONOTONIC ms)
        WaylandIdleSource* owner = nullptr;
        void Idled();
        void Resumed();
    };

private:
    explicit WaylandIdleSource(wl_display* display);
    bool Bind();
    void Start(Notification& n, uint32_t timeoutMs);
    void Stop(Notification& n);
    // Reads and handles what the compositor sent, without blocking.
    void Pump();
    void Lose();

    int Fd() const override;
    short Events() const override;
    void Dispatch() override;

    friend struct RegistryCallbacks;

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    ext_idle_notifier_v1* m_extNotifier = nullptr;
    org_kde_kwin_idle* m_kdeIdle = nullptr;
    const char* m_name = "";
    Notification m_idleStep;
    Notification m_activity;
    std::function<void()> m_onActive;
};

// The factory the session idle picker calls: a source for the compositor of this session, or
// null.
std::unique_ptr<platform::SessionIdleSource> OpenWaylandIdleSource();

} // namespace wayland
