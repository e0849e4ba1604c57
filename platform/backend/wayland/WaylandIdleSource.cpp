/*
 * Turns a compositor's "idle" and "resumed" events into an idle time and a callback on the user's
 * return. Open connects and Bind collects the globals, picks a protocol and starts the lasting
 * notification; from then on events arrive through Pump, which both the message loop (Dispatch)
 * and IdleMs call. The listeners pass each event to a Notification, whose state IdleMs reads. A
 * null m_display marks a lost connection, and the methods check it before they talk to the
 * compositor.
 */
#include "platform/backend/wayland/WaylandIdleSource.h"

#include <cstring>
#include <poll.h>
#include <wayland-client.h>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace wayland {

namespace {

using Notification = WaylandIdleSource::Notification;

// The data pointer is the Notification given to Start. It is a member of the source, so its
// address holds as long as the source lives.
void ExtIdled(void* data, ext_idle_notification_v1*) {
    static_cast<Notification*>(data)->Idled();
}
void ExtResumed(void* data, ext_idle_notification_v1*) {
    static_cast<Notification*>(data)->Resumed();
}
// The library keeps a pointer to the listener, not a copy, so the table must outlive the proxies;
// its entries follow the order of the protocol's events.
const ext_idle_notification_v1_listener kExtListener = {ExtIdled, ExtResumed};

void KdeIdle(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<Notification*>(data)->Idled();
}
void KdeResumed(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<Notification*>(data)->Resumed();
}
const org_kde_kwin_idle_timeout_listener kKdeListener = {KdeIdle, KdeResumed};

} // namespace

// ---- Finding the compositor's globals ----------------------------------------------------------

struct RegistryCallbacks {
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t) {
        auto* self = static_cast<WaylandIdleSource*>(data);
        // The first global of each kind is taken and later ones are passed over. Binding at
        // version 1 limits the code to that version's requests, which is why Lose drops the seat
        // with wl_seat_destroy and not the later release request.
        if (!self->m_seat && strcmp(interface, wl_seat_interface.name) == 0)
            self->m_seat =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (!self->m_extNotifier &&
                 strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            self->m_extNotifier = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
        else if (!self->m_kdeIdle && strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
            self->m_kdeIdle = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    }
    // Has nothing to do but must be there: libwayland aborts when an event meets a null listener
    // entry.
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
};

namespace {
const wl_registry_listener kRegistryListener = {RegistryCallbacks::Global,
                                                RegistryCallbacks::GlobalRemove};
} // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::Open(const char* displayName) {
    wl_display* display = wl_display_connect(displayName);
    if (!display)
        return nullptr;
    // The source owns the connection from here on, so a failed Bind is cleaned up by its
    // destructor.
    std::unique_ptr<WaylandIdleSource> source(new WaylandIdleSource(display));
    if (!source->Bind())
        return nullptr;
    return source;
}

WaylandIdleSource::WaylandIdleSource(wl_display* display) : m_display(display) {
    // Resumed reaches the callback through owner, so it must be set before a notification is
    // started.
    m_idleStep.owner = this;
    m_activity.owner = this;
}

WaylandIdleSource::~WaylandIdleSource() {
    Lose();
}

bool WaylandIdleSource::Bind() {
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
    // The globals are announced in answer to the registry request; this round trip waits until
    // they have been delivered to Global.
    if (wl_display_roundtrip(m_display) < 0 || !m_seat || (!m_extNotifier && !m_kdeIdle))
        return false;
    // The newer protocol wins; the other one is not needed.
    if (m_extNotifier && m_kdeIdle) {
        org_kde_kwin_idle_destroy(m_kdeIdle);
        m_kdeIdle = nullptr;
    }
    m_name = m_extNotifier ? "ext-idle-notify-v1" : "org_kde_kwin_idle";
    Start(m_idleStep, kIdleStepMs);
    // A second round trip makes the compositor take in the request of Start, so a refusal shows
    // here and not later in the loop.
    if (wl_display_roundtrip(m_display) < 0)
        return false;
    // Joins the loop last, once nothing in Bind can fail any more.
    platform::AddWaitSource(this);
    return true;
}

// The notification must have no live proxy, as n.proxy is overwritten. Bind calls this once for
// m_idleStep, and WatchActivity tests m_activity first.
void WaylandIdleSource::Start(Notification& n, uint32_t timeoutMs) {
    n.idle = false;
    if (m_extNotifier) {
        auto* proxy = ext_idle_notifier_v1_get_idle_notification(m_extNotifier, timeoutMs, m_seat);
        ext_idle_notification_v1_add_listener(proxy, &kExtListener, &n);
        n.proxy = proxy;
    } else {
        auto* proxy = org_kde_kwin_idle_get_idle_timeout(m_kdeIdle, m_seat, timeoutMs);
        org_kde_kwin_idle_timeout_add_listener(proxy, &kKdeListener, &n);
        n.proxy = proxy;
    }
    // Requests are only buffered until a flush; without it the compositor might not start counting
    // until some later traffic.
    wl_display_flush(m_display);
}

void WaylandIdleSource::Stop(Notification& n) {
    if (!n.proxy)
        return;
    // The untyped proxy is told apart by which global is bound, so the globals must still be set
    // when a notification is stopped.
    if (m_extNotifier)
        ext_idle_notification_v1_destroy(static_cast<ext_idle_notification_v1*>(n.proxy));
    else
        org_kde_kwin_idle_timeout_release(static_cast<org_kde_kwin_idle_timeout*>(n.proxy));
    n.proxy = nullptr;
    n.idle = false;
    if (m_display)
        wl_display_flush(m_display);
}

void WaylandIdleSource::Lose() {
    // Makes a second call harmless, as when Pump has lost the connection and the destructor
    // follows.
    if (!m_display)
        return;
    platform::RemoveWaitSource(this);
    // Notifications go first, while m_extNotifier still tells their type; the disconnect comes
    // last because the proxies belong to the display.
    Stop(m_idleStep);
    Stop(m_activity);
    if (m_extNotifier)
        ext_idle_notifier_v1_destroy(m_extNotifier);
    if (m_kdeIdle)
        org_kde_kwin_idle_destroy(m_kdeIdle);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    m_extNotifier = nullptr;
    m_kdeIdle = nullptr;
    m_seat = nullptr;
    m_registry = nullptr;
    wl_display_disconnect(m_display);
    m_display = nullptr;
}

// ---- What the compositor says ------------------------------------------------------------------

void Notification::Idled() {
    idle = true;
    idleAt = platform::MonotonicNowMs();
}

void Notification::Resumed() {
    idle = false;
    // The idle step also gets this event but has nobody to tell; it only clears its flag.
    if (this == &owner->m_activity && owner->m_onActive) {
        // The function may stop the watch itself; it runs from a copy.
        std::function<void()> onActive = owner->m_onActive;
        onActive();
    }
}

const char* WaylandIdleSource::Name() const {
    return m_name;
}

std::optional<uint64_t> WaylandIdleSource::IdleMs() {
    // Takes in waiting events first, so a return just made is not missed. Pump may lose the
    // connection, hence the test after it.
    Pump();
    if (!m_display)
        return std::nullopt;
    if (!m_idleStep.idle)
        return 0;
    // The event came kIdleStepMs after the last input, so the step is added back: an event at
    // 50000 read at 53000 gives 3000 + kIdleStepMs. Idle times shorter than the step read as 0.
    return platform::MonotonicNowMs() - m_idleStep.idleAt + kIdleStepMs;
}

void WaylandIdleSource::WatchActivity(std::function<void()> onActive) {
    m_onActive = std::move(onActive);
    if (!m_display)
        return;
    // A new function replaces the old one without restarting a running notification; an empty
    // function ends the watch.
    if (m_onActive && !m_activity.proxy)
        Start(m_activity, kActivityPauseMs);
    else if (!m_onActive)
        Stop(m_activity);
}

// ---- Waiting -----------------------------------------------------------------------------------

void WaylandIdleSource::Pump() {
    if (!m_display)
        return;
    // Preparing to read fails while events are still queued, so those are handled first.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    wl_display_flush(m_display);
    pollfd p{wl_display_get_fd(m_display), POLLIN, 0};
    // The zero timeout keeps this from blocking. A closed connection also makes poll return above
    // 0, and the failing read then loses the source.
    if (poll(&p, 1, 0) > 0) {
        if (wl_display_read_events(m_display) < 0) {
            Lose();
            return;
        }
    } else {
        // A prepared read must end in a read or a cancel, or other readers of the display would
        // wait for it.
        wl_display_cancel_read(m_display);
    }
    // Reading only queues the events; the listeners run here.
    if (wl_display_dispatch_pending(m_display) < 0 || wl_display_get_error(m_display))
        Lose();
}

int WaylandIdleSource::Fd() const {
    // A lost source has no descriptor and answers -1.
    return m_display ? wl_display_get_fd(m_display) : -1;
}

short WaylandIdleSource::Events() const {
    return POLLIN;
}

void WaylandIdleSource::Dispatch() {
    Pump();
}

std::unique_ptr<platform::SessionIdleSource> OpenWaylandIdleSource() {
    return WaylandIdleSource::Open();
}

} // namespace wayland
