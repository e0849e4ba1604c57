/*
 * Reads the idle time with a blocking call and learns of the user's return through two watches
 * that take turns. WatchActivity asks for an idle watch; when that fires, OnWatchFired asks for a
 * user-active watch, and when that one fires the stored callback runs. The idle watch stays in
 * place, so the next pause starts the round again. Watch ids arrive later, in WatchAdded, and 0
 * stands for no known watch. After Close the bus pointer is null and the monitor stays unusable.
 */
#include "platform/session/MutterIdleMonitor.h"

#include <cerrno>
#include <systemd/sd-bus.h>

#include "platform/session/SessionBus.h"

namespace session {

namespace {

MutterIdleMonitor* Self(void* userdata) {
    return static_cast<MutterIdleMonitor*>(userdata);
}

} // namespace

struct MutterCallbacks {
    static int OnWatchFired(sd_bus_message* m, void* self, sd_bus_error*) {
        uint32_t id = 0;
        // Zero has to be dropped here, since it would match a watch field that is still empty.
        if (sd_bus_message_read(m, "u", &id) < 0 || id == 0)
            return 0;
        MutterIdleMonitor* monitor = Self(self);
        if (id == monitor->m_idleWatch) {
            // The user has paused: the next input is a return.
            if (!monitor->m_activeWatch)
                monitor->AddWatch(true);
        } else if (id == monitor->m_activeWatch) {
            // A user-active watch fires once and is gone.
            monitor->m_activeWatch = 0;
            if (monitor->m_onActive) {
                // Runs a copy because the callback may call WatchActivity, which replaces
                // m_onActive while the function is still executing.
                std::function<void()> onActive = monitor->m_onActive;
                onActive();
            }
        }
        return 0;
    }

    static int OnIdleWatchAdded(sd_bus_message* m, void* self, sd_bus_error*) {
        return WatchAdded(m, Self(self), Self(self)->m_idleWatch);
    }
    static int OnActiveWatchAdded(sd_bus_message* m, void* self, sd_bus_error*) {
        return WatchAdded(m, Self(self), Self(self)->m_activeWatch);
    }

    // Stores the id from the answer in the field `slot` refers to. On an error the field stays 0,
    // so a later request can try again.
    static int WatchAdded(sd_bus_message* m, MutterIdleMonitor* monitor, uint32_t& slot) {
        uint32_t id = 0;
        if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "u", &id) < 0)
            return 0;
        slot = id;
        // The watch was given up while the answer was on its way.
        if (!monitor->m_onActive)
            monitor->RemoveWatch(slot);
        return 0;
    }
};

std::unique_ptr<MutterIdleMonitor> MutterIdleMonitor::Open(const char* address) {
    sd_bus* bus = OpenSessionBus(address);
    if (!bus)
        return nullptr;
    // IdleMs blocks its caller, so this bounds how long a silent shell can hold it up.
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    std::unique_ptr<MutterIdleMonitor> monitor(new MutterIdleMonitor(bus));
    // On failure the monitor is destroyed on return, and its destructor closes the bus.
    if (!monitor->Start() || !monitor->IdleMs())
        return nullptr;
    return monitor;
}

MutterIdleMonitor::MutterIdleMonitor(sd_bus* bus) : m_bus(bus) {}

MutterIdleMonitor::~MutterIdleMonitor() {
    Close();
}

bool MutterIdleMonitor::Start() {
    if (sd_bus_match_signal(m_bus, &m_firedSlot, kName, kPath, kInterface, "WatchFired",
                            MutterCallbacks::OnWatchFired, this) < 0)
        return false;
    platform::AddWaitSource(this);
    return true;
}

void MutterIdleMonitor::Close() {
    if (!m_bus)
        return;
    platform::RemoveWaitSource(this);
    // The removals must come before the flush below, which sends whatever is still queued;
    // RemoveWatch does nothing once m_bus is null.
    RemoveWatch(m_idleWatch);
    RemoveWatch(m_activeWatch);
    m_firedSlot = sd_bus_slot_unref(m_firedSlot);
    m_bus = sd_bus_flush_close_unref(m_bus);
}

std::optional<uint64_t> MutterIdleMonitor::IdleMs() {
    if (!m_bus)
        return std::nullopt;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(m_bus, kName, kPath, kInterface, "GetIdletime", &error, &reply, "");
    uint64_t ms = 0;
    // Reusing r sends a failed call and an unreadable reply down the same path below.
    if (r >= 0)
        r = sd_bus_message_read(reply, "t", &ms);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    if (r >= 0)
        return ms;
    // A connection that broke is not coming back; a shell that did not answer may next time.
    if (r == -ECONNRESET || r == -ENOTCONN || !sd_bus_is_open(m_bus))
        Close();
    return std::nullopt;
}

void MutterIdleMonitor::WatchActivity(std::function<void()> onActive) {
    m_onActive = std::move(onActive);
    if (!m_bus)
        return;
    // With an idle watch already known, a new callback just takes the old one's place and no
    // second watch is requested.
    if (m_onActive && !m_idleWatch) {
        AddWatch(false);
    } else if (!m_onActive) {
        RemoveWatch(m_idleWatch);
        RemoveWatch(m_activeWatch);
    }
}

void MutterIdleMonitor::AddWatch(bool userActive) {
    if (userActive)
        sd_bus_call_method_async(m_bus, nullptr, kName, kPath, kInterface, "AddUserActiveWatch",
                                 MutterCallbacks::OnActiveWatchAdded, this, "");
    else
        sd_bus_call_method_async(m_bus, nullptr, kName, kPath, kInterface, "AddIdleWatch",
                                 MutterCallbacks::OnIdleWatchAdded, this, "t",
                                 static_cast<uint64_t>(kActivityPauseMs));
}

void MutterIdleMonitor::RemoveWatch(uint32_t& id) {
    if (id && m_bus)
        sd_bus_call_method_async(m_bus, nullptr, kName, kPath, kInterface, "RemoveWatch", nullptr,
                                 nullptr, "u", id);
    // Cleared without waiting for an answer, so a late WatchFired for the old id matches neither
    // field.
    id = 0;
}

// ---- Waiting -----------------------------------------------------------------------------------

int MutterIdleMonitor::Fd() const {
    return BusFd(m_bus);
}

short MutterIdleMonitor::Events() const {
    return BusEvents(m_bus);
}

std::optional<uint64_t> MutterIdleMonitor::DeadlineMs() const {
    return BusDeadlineMs(m_bus);
}

void MutterIdleMonitor::Dispatch() {
    // Nothing reconnects after this Close: IdleMs answers nullopt from then on.
    if (m_bus && !ProcessBus(m_bus))
        Close();
}

std::unique_ptr<platform::SessionIdleSource> OpenMutterIdleMonitor() {
    return MutterIdleMonitor::Open();
}

} // namespace session
