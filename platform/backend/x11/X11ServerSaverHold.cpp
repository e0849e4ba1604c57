#include "platform/backend/x11/X11ServerSaverHold.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <algorithm>
#include <vector>

#include "platform/backend/x11/X11ErrorTrap.h"

namespace x11 {

namespace {

// The root window's record of a hold: the holding client's window, then the user's settings
// and the held ones, eight numbers each.
constexpr const char* kPropertyName = "_VELK_ORVANE_SERVER_SAVER";
constexpr int kFields = 8;
constexpr int kRecordLength = 1 + 2 * kFields;

// The largest time-outs the protocol carries: the saver's is a signed 16-bit number of
// seconds, DPMS's unsigned.
constexpr int kMaxSaverTimeout = 32767;
constexpr int kMaxDpmsTimeout = 65535;

void Store(const ServerSaverSettings& s, long* out) {
    const long values[kFields] = {
        s.timeout, s.interval, s.preferBlanking, s.allowExposures, s.dpmsEnabled ? 1 : 0, s.standby,
        s.suspend, s.off};
    std::copy(values, values + kFields, out);
}

ServerSaverSettings Load(const unsigned long* in) {
    ServerSaverSettings s;
    s.timeout = static_cast<int>(in[0]);
    s.interval = static_cast<int>(in[1]);
    s.preferBlanking = static_cast<int>(in[2]);
    s.allowExposures = static_cast<int>(in[3]);
    s.dpmsEnabled = in[4] != 0;
    s.standby = static_cast<int>(in[5]);
    s.suspend = static_cast<int>(in[6]);
    s.off = static_cast<int>(in[7]);
    return s;
}

} // namespace

X11ServerSaverHold::X11ServerSaverHold(Display* display, XId root, XId owner)
    : m_display(display), m_root(root), m_owner(owner) {
    m_property = XInternAtom(m_display, kPropertyName, False);
    int eventBase = 0, errorBase = 0;
    m_hasDpms = DPMSQueryExtension(m_display, &eventBase, &errorBase) && DPMSCapable(m_display);
    GiveBackLeftBehind();
}

X11ServerSaverHold::~X11ServerSaverHold() {
    GiveBack();
}

ServerSaverSettings X11ServerSaverHold::Held(const ServerSaverSettings& user, int seconds) {
    ServerSaverSettings held = user;
    if (seconds <= 0)
        return held;
    if (user.timeout > 0 && user.timeout <= seconds)
        held.timeout = std::min(seconds + user.timeout, kMaxSaverTimeout);
    if (user.dpmsEnabled) {
        // All three move together when the first would come before ours, which keeps them in
        // the order the server requires (standby before suspend before off).
        int first = 0;
        for (int t : {user.standby, user.suspend, user.off})
            if (t > 0 && (first == 0 || t < first))
                first = t;
        if (first > 0 && first <= seconds)
            for (int* t : {&held.standby, &held.suspend, &held.off})
                if (*t > 0)
                    *t = std::min(seconds + *t, kMaxDpmsTimeout);
    }
    return held;
}

void X11ServerSaverHold::Hold(int seconds) {
    if (seconds <= 0) {
        GiveBack();
        return;
    }
    if (m_holding && seconds == m_seconds)
        return;
    if (!m_holding) {
        if (HeldByAnother())
            return;
        m_user = Read();
    } else {
        Refresh();
    }
    m_seconds = seconds;
    m_holding = true;
    ServerSaverSettings held = Held(m_user, seconds);
    if (!(held == Read()))
        Apply(held);
    m_held = held;
    Record();
}

void X11ServerSaverHold::Refresh() {
    if (!m_holding)
        return;
    ServerSaverSettings now = Read();
    if (now == m_held)
        return;
    // A time-out of 0 is a player's hold, which it will end itself; any other change is the
    // user's new wish.
    if (!now.SaverEquals(m_held) && now.timeout > 0) {
        m_user.timeout = now.timeout;
        m_user.interval = now.interval;
        m_user.preferBlanking = now.preferBlanking;
        m_user.allowExposures = now.allowExposures;
    }
    if (!now.DpmsEquals(m_held)) {
        m_user.dpmsEnabled = now.dpmsEnabled;
        m_user.standby = now.standby;
        m_user.suspend = now.suspend;
        m_user.off = now.off;
    }
    ServerSaverSettings held = Held(m_user, m_seconds);
    ServerSaverSettings wanted = held;
    if (now.timeout == 0) {
        // The player's 0 stays on the server; what we set stays our record of it, so the way out
        // leaves the player's value alone too.
        wanted.timeout = now.timeout;
        wanted.interval = now.interval;
        wanted.preferBlanking = now.preferBlanking;
        wanted.allowExposures = now.allowExposures;
    }
    if (!(wanted == now))
        Apply(wanted);
    m_held = held;
    Record();
}

void X11ServerSaverHold::GiveBack() {
    if (!m_holding)
        return;
    m_holding = false;
    ServerSaverSettings now = Read();
    ServerSaverSettings back = now;
    if (now.SaverEquals(m_held)) {
        back.timeout = m_user.timeout;
        back.interval = m_user.interval;
        back.preferBlanking = m_user.preferBlanking;
        back.allowExposures = m_user.allowExposures;
    }
    if (now.DpmsEquals(m_held)) {
        back.dpmsEnabled = m_user.dpmsEnabled;
        back.standby = m_user.standby;
        back.suspend = m_user.suspend;
        back.off = m_user.off;
    }
    if (!(back == now))
        Apply(back);
    XDeleteProperty(m_display, m_root, m_property);
    // Done before the program goes on (or ends): whoever asks the server next sees the values.
    XSync(m_display, False);
}

void X11ServerSaverHold::GiveBackLeftBehind() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, m_root, m_property, 0, kRecordLength, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) != Success)
        return;
    std::vector<unsigned long> record;
    if (data && type == XA_CARDINAL && format == 32 && count == kRecordLength) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        record.assign(values, values + count);
    }
    if (data)
        XFree(data);
    if (type == None)
        return;
    // The server hands a gone client's window ids out again, so a holder naming our own window
    // is one that has gone too.
    if (!record.empty() && record[0] != m_owner && WindowExists(record[0]))
        return; // Its holder runs: it gives them back itself.
    if (!record.empty()) {
        // Our settings left behind are what the holder set; whatever differs was set since,
        // by the user, and stays.
        m_holding = true;
        m_user = Load(&record[1]);
        m_held = Load(&record[1 + kFields]);
    }
    if (m_holding)
        GiveBack();
    else
        XDeleteProperty(m_display, m_root, m_property);
    XFlush(m_display);
}

bool X11ServerSaverHold::HeldByAnother() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool another = false;
    if (XGetWindowProperty(m_display, m_root, m_property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1) {
        XId holder = *reinterpret_cast<const unsigned long*>(data);
        another = holder != m_owner && WindowExists(holder);
    }
    if (data)
        XFree(data);
    return another;
}

bool X11ServerSaverHold::WindowExists(XId window) {
    X11ErrorTrap trap(m_display);
    XWindowAttributes attributes;
    Status ok = XGetWindowAttributes(m_display, window, &attributes);
    return trap.Check() == 0 && ok != 0;
}

ServerSaverSettings X11ServerSaverHold::Read() {
    ServerSaverSettings s;
    XGetScreenSaver(m_display, &s.timeout, &s.interval, &s.preferBlanking, &s.allowExposures);
    if (m_hasDpms) {
        CARD16 power = 0, standby = 0, suspend = 0, off = 0;
        BOOL enabled = False;
        if (DPMSInfo(m_display, &power, &enabled))
            s.dpmsEnabled = enabled != False;
        if (DPMSGetTimeouts(m_display, &standby, &suspend, &off)) {
            s.standby = standby;
            s.suspend = suspend;
            s.off = off;
        }
    }
    return s;
}

void X11ServerSaverHold::Apply(const ServerSaverSettings& s) {
    XSetScreenSaver(m_display, s.timeout, s.interval, s.preferBlanking, s.allowExposures);
    if (m_hasDpms) {
        DPMSSetTimeouts(m_display, static_cast<CARD16>(s.standby), static_cast<CARD16>(s.suspend),
                        static_cast<CARD16>(s.off));
        if (s.dpmsEnabled)
            DPMSEnable(m_display);
        else
            DPMSDisable(m_display);
    }
    XFlush(m_display);
}

void X11ServerSaverHold::Record() {
    long record[kRecordLength];
    record[0] = static_cast<long>(m_owner);
    Store(m_user, record + 1);
    Store(m_held, record + 1 + kFields);
    XChangeProperty(m_display, m_root, m_property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(record), kRecordLength);
    XFlush(m_display);
}

} // namespace x11
