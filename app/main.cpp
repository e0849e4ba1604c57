// orvane: the screen saver program. Its only arguments are --help and --version, which print
// and end without opening a window.
#include <cstdio>
#include <cstring>

#include "app/SaverApp.h"
#include "caltime/CalTimeRef.h"

namespace {

constexpr const char* kVersion = "VELK Orvane Screen Saver 1.03";
constexpr const char* kUsage =
    "usage: orvane [--help | --version]\n"
    "\n"
    "Starts VELK Orvane Screen Saver on the X display named by DISPLAY: a small window to\n"
    "choose an effect and the time-out. After that many minutes without input, or on the sleep\n"
    "hot key, or with the pointer resting in the active screen corner, an effect covers the\n"
    "screen until you move the mouse or release a key or button.\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/velk/REVURU.INI (default ~/.config/velk/REVURU.INI).\n"
    "Only one copy runs per display; starting it again brings the running one to the front.\n"
    "\n"
    "In a Wayland session (WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland) the idle time comes\n"
    "from the compositor; where it reports none, the time-out is off. There is no sleep hot\n"
    "key there, and the corners see the pointer only over X windows.\n";

} // namespace

// The application object: constructed before main, destroyed after it.
SaverApp theApp;

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (argc == 2 && !strcmp(argv[1], "--version")) {
            printf("%s\n", kVersion);
            return 0;
        }
        fprintf(stderr, "orvane: unknown argument '%s'\n%s", argv[1], kUsage);
        return 2;
    }
    // The date library's program-wide reference: its hidden window and [Intl] cache live for
    // the whole run.
    CalTimeRef calTime(CalTimeRef::KeepTable::No);
    return AfxWinMain(SW_SHOWNORMAL);
}
