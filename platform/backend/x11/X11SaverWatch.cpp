#include "platform/backend/x11/X11SaverWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/core/SaverService.h"

namespace x11 {

namespace {

// The X-Resource name of the resource the server keeps for each client that suspended its
// screen saver (it frees it when the client resumes or disconnects).
constexpr const char* kSuspensionResourceType = "SaverSuspend";

} // namespace

X11SaverWatch::X11SaverWatch(Display* display, XId root, XId owner)
    : m_display(display), m_root(root), m_hold(display, root, owner) {
    int errorBase = 0;
    m_hasSaverExtension = XScreenSaverQueryExtension(m_display, &m_saverEventBase, &errorBase) != 0;
    int resEventBase = 0, resErrorBase = 0;
    m_hasResourceExtension = XResQueryExtension(m_display, &resEventBase, &resErrorBase) != 0;
    if (m_hasResourceExtension)
        m_suspensionType = XInternAtom(m_display, kSuspensionResourceType, False);
}

void X11SaverWatch::Watch(bool watch) {
    if (watch == m_watching)
        return;
    m_watching = watch;
    if (m_hasSaverExtension)
        XScreenSaverSelectInput(m_display, m_root, watch ? ScreenSaverNotifyMask : 0);
    m_timeoutSeenSet = watch && ServerTimeout() > 0;
    if (watch)
        m_hold.Hold(m_holdSeconds);
    else
        m_hold.GiveBack();
    XFlush(m_display);
}

void X11SaverWatch::HoldBehind(int seconds) {
    m_holdSeconds = seconds;
    if (m_watching)
        m_hold.Hold(seconds);
}

bool X11SaverWatch::HandleEvent(XEvent& event) {
    if (!m_hasSaverExtension || event.type != m_saverEventBase + ScreenSaverNotify)
        return false;
    const auto& notify = reinterpret_cast<const XScreenSaverNotifyEvent&>(event);
    // Only a forced activation is a request: the server's own time-out has nothing to do with
    // ours. The server's saver is ended again at once, so that where it blanks the screen the
    // blank does not hide the saver it asked for.
    if (m_watching && notify.state == ScreenSaverOn && notify.forced) {
        platform::PostDesktopSaverRequest(platform::DesktopSaverRequest::Activate);
        XResetScreenSaver(m_display);
        XFlush(m_display);
    } else if (m_watching && notify.state == ScreenSaverOn) {
        // The server's time-out came: when someone set a new one meanwhile, hold it back too.
        m_hold.Refresh();
    }
    return true;
}

bool X11SaverWatch::Suspended() {
    // `xset s off`, as xdg-screensaver's plain-X suspend does: but only when the time-out was
    // set before, since a user who keeps the server's own saver off says nothing about ours.
    m_hold.Refresh();
    int timeout = ServerTimeout();
    if (timeout > 0)
        m_timeoutSeenSet = true;
    if (m_watching && m_timeoutSeenSet && timeout == 0)
        return true;
    return SuspendedByAClient();
}

void X11SaverWatch::ResetIdle() {
    XResetScreenSaver(m_display);
    XFlush(m_display);
}

int X11SaverWatch::ServerTimeout() {
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(m_display, &timeout, &interval, &preferBlanking, &allowExposures);
    return timeout;
}

bool X11SaverWatch::SuspendedByAClient() {
    if (!m_hasResourceExtension || !m_suspensionType)
        return false;
    int count = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(m_display, &count, &clients))
        return false;
    bool suspended = false;
    for (int i = 0; i < count && !suspended; ++i) {
        int types = 0;
        XResType* held = nullptr;
        // A client that has just gone makes this fail; the error is recorded, not fatal.
        if (!XResQueryClientResources(m_display, clients[i].resource_base, &types, &held))
            continue;
        for (int k = 0; k < types; ++k)
            if (held[k].resource_type == m_suspensionType && held[k].count > 0)
                suspended = true;
        XFree(held);
    }
    XFree(clients);
    return suspended;
}

} // namespace x11
