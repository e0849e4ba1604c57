// velkkw16: the activity monitor program. Runs until its last client has terminated; a second
// copy on the same display ends at once.
#include <cstdio>
#include <cstring>

#include "platform/core/BackendDriver.h"
#include "tools/velkkw16/ActivityMonitor.h"

int main(int argc, char** argv) {
    // Idleness is the display's: without one there is nothing to measure.
    if (strcmp(platform::Backend().Name(), "x11") != 0) {
        fprintf(stderr, "velkkw16: cannot open the X display\n");
        return 1;
    }
    // "--replace": a client found the running monitor hung and wants this one instead.
    const bool replace = argc > 1 && strcmp(argv[1], "--replace") == 0;
    if (!ActivityMonitor::Create(ActivityMonitor::OnLastTerminate::QuitProgram, replace))
        return 0; // another monitor runs on this display
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
