// The screen saver's service on the session bus: org.freedesktop.ScreenSaver, the name video
// players, browsers and desktop tools look for.
//
// It owns the well-known name when it is free (while another program owns it, the service
// waits in the bus's queue and takes the name when that program lets it go) and serves the
// interface at /org/freedesktop/ScreenSaver and /ScreenSaver:
//   Inhibit(s application, s reason) -> u cookie   holds the idle time-out off
//   UnInhibit(u cookie)                             ends that hold (from any client, as
//                                                   xdg-screensaver's resume does)
//   SimulateUserActivity()                          restarts the idle count, tells the saver
//   GetActive() -> b, GetActiveTime() -> u seconds  whether, and how long, the saver runs
//   SetActive(b) -> b                               asks for the saver at once, or its end
//   signal ActiveChanged(b)                         the saver started or ended
// A hold ends when its cookie is released or its client leaves the bus. Requests reach the
// program through platform::PostDesktopSaverRequest.
//
// The bus connection is a WaitSource: the message loop's wait watches it, so a call is
// answered as soon as it arrives and nothing polls. One thread; nothing is locked. The service
// never prints: without a session bus it does not exist, and a bus that goes away ends it
// quietly, with every hold.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/SaverService.h"
#include "platform/core/WaitSource.h"
#include "platform/session/InhibitionTable.h"

struct sd_bus;
struct sd_bus_slot;

namespace session {

class ScreenSaverService final : public platform::SaverService, private platform::WaitSource {
public:
    static constexpr const char* kName = "org.freedesktop.ScreenSaver";
    static constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
    static constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
    static constexpr const char* kShortPath = "/ScreenSaver";

    // Connects to the bus at `address` (a D-Bus address; the user's session bus when null) and
    // asks for the name. Null when there is no bus there.
    static std::unique_ptr<ScreenSaverService> Open(const char* address = nullptr);
    ~ScreenSaverService() override;

    bool Inhibited() const override { return !m_inhibitions.Empty(); }
    void ActiveChanged(bool active) override;

    // Whether the service owns its well-known name now.
    bool OwnsName() const { return m_ownsName; }
    // Whether the connection to the bus is still open.
    bool Connected() const { return m_bus != nullptr; }
    size_t InhibitionCount() const { return m_inhibitions.Count(); }

private:
    explicit ScreenSaverService(sd_bus* bus, uint32_t firstCookie);
    bool Start();
    void Close();

    int Fd() const override;
    short Events() const override;
    std::optional<uint64_t> DeadlineMs() const override;
    void Dispatch() override;

    // The bus's callbacks (defined with the bus library's types in the source).
    friend struct ServiceCallbacks;

    sd_bus* m_bus;
    sd_bus_slot* m_objectSlot = nullptr;
    sd_bus_slot* m_shortObjectSlot = nullptr;
    sd_bus_slot* m_vanishedSlot = nullptr;
    sd_bus_slot* m_acquiredSlot = nullptr;
    sd_bus_slot* m_lostSlot = nullptr;
    InhibitionTable m_inhibitions;
    bool m_ownsName = false;
};

} // namespace session
