// The user's idleness as the desktop session itself reports it.
//
// In a Wayland session the programs of this platform run through Xwayland, and Xwayland sees
// only the input aimed at X windows: typing into a native Wayland program leaves the X server's
// idle count rising. There the compositor (or the desktop shell, on the session bus) is the only
// witness of all the user's input, and a source of this kind asks it. A source connects once
// and stays while the process runs; its connection is a WaitSource of the message loop, so the
// compositor's word is taken as it comes and nothing polls.
//
// Sources: platform/backend/wayland (ext-idle-notify-v1, org_kde_kwin_idle) and
// platform/session (org.gnome.Mutter.IdleMonitor). platform/core/SessionIdle.h picks one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class SessionIdleSource {
public:
    SessionIdleSource() = default;
    virtual ~SessionIdleSource() = default;
    SessionIdleSource(const SessionIdleSource&) = delete;
    SessionIdleSource& operator=(const SessionIdleSource&) = delete;

    // The protocol or service that answers, for messages ("ext-idle-notify-v1").
    virtual const char* Name() const = 0;
    // Milliseconds since the user's last input, within a second; nullopt once the source has
    // been lost (the compositor or the shell went away).
    virtual std::optional<uint64_t> IdleMs() = 0;
    // From now on calls `onActive` each time the user gives input after a pause of at least
    // kActivityPauseMs; an empty function stops it. Called from the message loop's wait.
    virtual void WatchActivity(std::function<void()> onActive) = 0;

    // The shortest pause after which input counts as the user coming back.
    static constexpr uint32_t kActivityPauseMs = 250;
    // The step of the idle count: the compositor says "idle" this long after the last input.
    static constexpr uint32_t kIdleStepMs = 1000;
};

} // namespace platform
