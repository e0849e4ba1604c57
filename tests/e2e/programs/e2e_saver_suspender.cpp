// What a browser or video player does with the X server's screen saver, in plain Xlib: it
// suspends it while it plays (XScreenSaverSuspend). Prints SUSPENDED once the server has the
// suspension; "resume" ends it (RESUMED), "suspend" takes it again; at the end of the input
// it simply goes, leaving the server to drop the suspension with the connection.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void Say(const char* what) {
    printf("%s\n", what);
    fflush(stdout);
}

} // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    XScreenSaverSuspend(display, True);
    XSync(display, False);
    Say("SUSPENDED");
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "resume") {
            XScreenSaverSuspend(display, False);
            XSync(display, False);
            Say("RESUMED");
        } else if (line == "suspend") {
            XScreenSaverSuspend(display, True);
            XSync(display, False);
            Say("SUSPENDED");
        }
    }
    // No resume, no close: as a program that crashes.
    return 0;
}
