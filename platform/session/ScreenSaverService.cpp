#include "platform/session/ScreenSaverService.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <systemd/sd-bus.h>

#include "platform/session/SessionBus.h"

namespace session {

namespace {

ScreenSaverService* Self(void* userdata) {
    return static_cast<ScreenSaverService*>(userdata);
}

// A random start for the cookies, so that a cookie kept from an earlier run of the program
// (xdg-screensaver keeps one in a file) matches no hold of this run.
uint32_t RandomCookie() {
    std::random_device random;
    return static_cast<uint32_t>(random());
}

// The bus broker answers every call the service makes of it (adding a match, asking for the
// name). A refusal leaves the service unable to see clients leave, so it closes after the
// dispatch that took the refusal.
bool g_refused = false;

int NoteRefusal(sd_bus_message* m, void*, sd_bus_error*) {
    if (sd_bus_message_is_method_error(m, nullptr))
        g_refused = true;
    return 0;
}

} // namespace

// ---- The interface -----------------------------------------------------------------------------

struct ServiceCallbacks {
    static int OnInhibit(sd_bus_message* m, void* self, sd_bus_error*) {
        const char* application = nullptr;
        const char* reason = nullptr;
        int r = sd_bus_message_read(m, "ss", &application, &reason);
        if (r < 0)
            return r;
        const char* sender = sd_bus_message_get_sender(m);
        if (!sender)
            return -EINVAL;
        uint32_t cookie = Self(self)->m_inhibitions.Add(sender);
        return sd_bus_reply_method_return(m, "u", cookie);
    }

    static int OnUnInhibit(sd_bus_message* m, void* self, sd_bus_error*) {
        uint32_t cookie = 0;
        int r = sd_bus_message_read(m, "u", &cookie);
        if (r < 0)
            return r;
        // A cookie that is not held (released already, or its client has gone) is no error:
        // xdg-screensaver resumes with whatever cookie it kept.
        Self(self)->m_inhibitions.Remove(cookie);
        return sd_bus_reply_method_return(m, "");
    }

    static int OnSimulateUserActivity(sd_bus_message* m, void*, sd_bus_error*) {
        platform::SimulateUserActivity();
        return sd_bus_reply_method_return(m, "");
    }

    static int OnGetActive(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "b", platform::IsSaverActive() ? 1 : 0);
    }

    static int OnSetActive(sd_bus_message* m, void*, sd_bus_error*) {
        int active = 0;
        int r = sd_bus_message_read(m, "b", &active);
        if (r < 0)
            return r;
        bool posted =
            platform::PostDesktopSaverRequest(active ? platform::DesktopSaverRequest::Activate
                                                     : platform::DesktopSaverRequest::Deactivate);
        return sd_bus_reply_method_return(m, "b", posted ? 1 : 0);
    }

    static int OnGetActiveTime(sd_bus_message* m, void*, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "u",
                                          static_cast<uint32_t>(platform::SaverActiveSeconds()));
    }

    static int OnNameOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*) {
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0)
            return 0;
        // A client is its unique name (":1.42"); when that goes, the client has left the bus.
        if (name[0] == ':' && newOwner[0] == '\0')
            Self(self)->m_inhibitions.RemoveClient(name);
        return 0;
    }

    static int OnNameAcquired(sd_bus_message* m, void* self, sd_bus_error*) {
        const char* name = nullptr;
        if (sd_bus_message_read(m, "s", &name) >= 0 && strcmp(name, ScreenSaverService::kName) == 0)
            Self(self)->m_ownsName = true;
        return 0;
    }

    static int OnNameLost(sd_bus_message* m, void* self, sd_bus_error*) {
        const char* name = nullptr;
        if (sd_bus_message_read(m, "s", &name) >= 0 && strcmp(name, ScreenSaverService::kName) == 0)
            Self(self)->m_ownsName = false;
        return 0;
    }
};

std::unique_ptr<ScreenSaverService> ScreenSaverService::Open(const char* address) {
    sd_bus* bus = OpenSessionBus(address);
    if (!bus)
        return nullptr;
    std::unique_ptr<ScreenSaverService> service(new ScreenSaverService(bus, RandomCookie()));
    if (!service->Start())
        return nullptr;
    return service;
}

ScreenSaverService::ScreenSaverService(sd_bus* bus, uint32_t firstCookie)
    : m_bus(bus), m_inhibitions(firstCookie) {}

ScreenSaverService::~ScreenSaverService() {
    Close();
}

bool ScreenSaverService::Start() {
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD_WITH_ARGS("Inhibit",
                                SD_BUS_ARGS("s", application_name, "s", reason_for_inhibit),
                                SD_BUS_RESULT("u", cookie), ServiceCallbacks::OnInhibit, 0),
        SD_BUS_METHOD_WITH_ARGS("UnInhibit", SD_BUS_ARGS("u", cookie), SD_BUS_NO_RESULT,
                                ServiceCallbacks::OnUnInhibit, 0),
        SD_BUS_METHOD("SimulateUserActivity", "", "", ServiceCallbacks::OnSimulateUserActivity, 0),
        SD_BUS_METHOD_WITH_ARGS("GetActive", SD_BUS_NO_ARGS, SD_BUS_RESULT("b", active),
                                ServiceCallbacks::OnGetActive, 0),
        SD_BUS_METHOD_WITH_ARGS("SetActive", SD_BUS_ARGS("b", e), SD_BUS_RESULT("b", accepted),
                                ServiceCallbacks::OnSetActive, 0),
        SD_BUS_METHOD_WITH_ARGS("GetActiveTime", SD_BUS_NO_ARGS, SD_BUS_RESULT("u", seconds),
                                ServiceCallbacks::OnGetActiveTime, 0),
        SD_BUS_SIGNAL_WITH_ARGS("ActiveChanged", SD_BUS_ARGS("b", active), 0),
        SD_BUS_VTABLE_END,
    };
    g_refused = false;
    // Clients leaving are watched before the name is asked for: the broker handles our
    // requests in order, so no client can reach the service before its departure would be
    // seen. Only departures are asked for (the new owner is empty). While another program owns
    // the name the service waits in the queue and gets NameAcquired once the name is free.
    const char* vanished = "type='signal',sender='org.freedesktop.DBus',"
                           "path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
                           "member='NameOwnerChanged',arg2=''";
    bool ok =
        sd_bus_add_object_vtable(m_bus, &m_objectSlot, kPath, kInterface, vtable, this) >= 0 &&
        sd_bus_add_object_vtable(m_bus, &m_shortObjectSlot, kShortPath, kInterface, vtable, this) >=
            0 &&
        sd_bus_add_match_async(m_bus, &m_vanishedSlot, vanished,
                               ServiceCallbacks::OnNameOwnerChanged, NoteRefusal, this) >= 0 &&
        sd_bus_match_signal_async(m_bus, &m_acquiredSlot, "org.freedesktop.DBus",
                                  "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameAcquired",
                                  ServiceCallbacks::OnNameAcquired, NoteRefusal, this) >= 0 &&
        sd_bus_match_signal_async(m_bus, &m_lostSlot, "org.freedesktop.DBus",
                                  "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameLost",
                                  ServiceCallbacks::OnNameLost, NoteRefusal, this) >= 0 &&
        sd_bus_request_name_async(m_bus, nullptr, kName, SD_BUS_NAME_QUEUE, NoteRefusal, this) >= 0;
    if (!ok)
        return false;
    platform::AddWaitSource(this);
    return true;
}

void ScreenSaverService::Close() {
    if (!m_bus)
        return;
    platform::RemoveWaitSource(this);
    for (sd_bus_slot** slot :
         {&m_objectSlot, &m_shortObjectSlot, &m_vanishedSlot, &m_acquiredSlot, &m_lostSlot})
        *slot = sd_bus_slot_unref(*slot);
    // What is queued (a last ActiveChanged) goes out; closing gives the name back.
    m_bus = sd_bus_flush_close_unref(m_bus);
    m_inhibitions.Clear();
    m_ownsName = false;
}

void ScreenSaverService::ActiveChanged(bool active) {
    if (!m_bus || !m_ownsName)
        return;
    int value = active ? 1 : 0;
    // Each object of the service announces it, for clients that listen to only one of them.
    sd_bus_emit_signal(m_bus, kPath, kInterface, "ActiveChanged", "b", value);
    sd_bus_emit_signal(m_bus, kShortPath, kInterface, "ActiveChanged", "b", value);
}

// ---- Waiting -----------------------------------------------------------------------------------

int ScreenSaverService::Fd() const {
    return BusFd(m_bus);
}

short ScreenSaverService::Events() const {
    return BusEvents(m_bus);
}

std::optional<uint64_t> ScreenSaverService::DeadlineMs() const {
    return BusDeadlineMs(m_bus);
}

void ScreenSaverService::Dispatch() {
    // A broken connection (the bus went away) or a refused request ends the service quietly.
    if (m_bus && (!ProcessBus(m_bus) || g_refused))
        Close();
}

} // namespace session

std::unique_ptr<platform::SaverService> session::CreateScreenSaverService() {
    return ScreenSaverService::Open();
}
