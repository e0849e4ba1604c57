#include "platform/backend/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace x11 {

namespace {

// The innermost trap and the first error it has seen. One user-interface thread uses Xlib, so
// plain statics suffice.
X11ErrorTrap* s_trap = nullptr;
unsigned long s_trapSerial = 0;
int s_trapError = 0;

int OnXError(Display*, XErrorEvent* error) {
    if (s_trap && error->serial >= s_trapSerial && s_trapError == 0)
        s_trapError = error->error_code;
    // Errors outside a trap are expected (a window of another program vanished between two
    // requests) and harmless: they are dropped.
    return 0;
}

} // namespace

void InstallErrorHandler() {
    static bool installed = false;
    if (!installed) {
        XSetErrorHandler(OnXError);
        installed = true;
    }
}

X11ErrorTrap::X11ErrorTrap(_XDisplay* display)
    : m_display(display), m_firstSerial(NextRequest(display)), m_outer(s_trap) {
    InstallErrorHandler();
    s_trap = this;
    s_trapSerial = m_firstSerial;
    s_trapError = 0;
}

X11ErrorTrap::~X11ErrorTrap() {
    s_trap = m_outer;
    // An outer trap keeps watching from its own first request on; errors seen meanwhile were
    // this trap's.
    s_trapSerial = m_outer ? m_outer->m_firstSerial : 0;
    s_trapError = 0;
}

int X11ErrorTrap::Check() {
    XSync(m_display, False);
    return s_trapError;
}

} // namespace x11
