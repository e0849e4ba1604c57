// GNOME Shell's idle monitor on the session bus: the user's idle time and return on a GNOME
// Wayland desktop, whose compositor offers neither Wayland idle protocol to programs.
//
// It asks org.gnome.Mutter.IdleMonitor at /org/gnome/Mutter/IdleMonitor/Core:
//   GetIdletime() -> t milliseconds       asked at each IdleMs (one round trip)
//   AddIdleWatch(t interval) -> u id      while the activity is watched: idle that long, then
//   AddUserActiveWatch() -> u id          a one-shot watch for the next input
//   RemoveWatch(u id)
//   signal WatchFired(u id)
// The bus connection is a WaitSource of the message loop. A shell that stops answering makes
// IdleMs answer nullopt (unknown) for that query; a bus that goes away loses the source.
#pragma once

#include <memory>

#include "platform/core/SessionIdleSource.h"
#include "platform/core/WaitSource.h"

struct sd_bus;
struct sd_bus_slot;

namespace session {

class MutterIdleMonitor final : public platform::SessionIdleSource, private platform::WaitSource {
public:
    static constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
    static constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
    static constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
    // How long one call may take before the answer counts as missing.
    static constexpr uint64_t kCallTimeoutUs = 1000000;

    // Connects to the bus at `address` (the user's session bus when null) and asks the monitor
    // once. Null when there is no bus or no monitor answers.
    static std::unique_ptr<MutterIdleMonitor> Open(const char* address = nullptr);
    ~MutterIdleMonitor() override;

    const char* Name() const override { return kName; }
    std::optional<uint64_t> IdleMs() override;
    void WatchActivity(std::function<void()> onActive) override;

private:
    explicit MutterIdleMonitor(sd_bus* bus);
    bool Start();
    void Close();
    // Asks for a watch (AddIdleWatch with `interval`, or AddUserActiveWatch); its id comes with
    // the answer.
    void AddWatch(bool userActive);
    void RemoveWatch(uint32_t& id);

    int Fd() const override;
    short Events() const override;
    std::optional<uint64_t> DeadlineMs() const override;
    void Dispatch() override;

    friend struct MutterCallbacks;

    sd_bus* m_bus;
    sd_bus_slot* m_firedSlot = nullptr;
    uint32_t m_idleWatch = 0;
    uint32_t m_activeWatch = 0;
    std::function<void()> m_onActive;
};

// The factory the session idle picker calls: the monitor of this session's shell, or null.
std::unique_ptr<platform::SessionIdleSource> OpenMutterIdleMonitor();

} // namespace session
