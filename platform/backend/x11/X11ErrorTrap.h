// X protocol errors never end the program. Xlib reports errors asynchronously; the handler
// installed here records them instead of exiting, and an X11ErrorTrap collects the errors of
// the requests made while it lives, for calls that must know whether the server refused them
// (a key grab another client holds, a window that has gone away).
#pragma once

struct _XDisplay;

namespace x11 {

// Installs the process's X error handler (once): every error is recorded, none ends the
// program.
void InstallErrorHandler();

class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has processed the requests made so far and returns the code of
    // the first error among the requests made since the trap was set (0 when none).
    int Check();

private:
    _XDisplay* m_display;
    unsigned long m_firstSerial;
    X11ErrorTrap* m_outer;
};

} // namespace x11
