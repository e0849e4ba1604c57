// winhelp: the help viewer as a program of its own ("WINHELP.EXE FILE.HLP"). It opens the
// contents of the help file named by its argument (relative to the working directory), or the
// page on using help when there is none, and ends when its viewer window is closed.
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/Win.h"
#include "platform/core/BackendDriver.h"
#include "platform/ui/Install.h"
#include "platform/ui/WinCtl.h"

namespace {

constexpr const char* kUsage =
    "usage: winhelp [FILE.HLP]\n"
    "Shows the help topics of FILE.HLP (read from FILE.help beside it).\n";

// The viewer's window class; it is the only top-level window this program makes.
constexpr const char* kViewerClass = "OrvaneHelp";

bool OwnViewerExists() {
    HWND v = FindWindowA(kViewerClass, nullptr);
    DWORD pid = 0;
    return v && GetWindowThreadProcessId(v, &pid) && pid == static_cast<DWORD>(getpid());
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h")))) {
        fputs(kUsage, argc > 2 ? stderr : stdout);
        return argc > 2 ? 2 : 0;
    }
    if (const std::string& problem = platform::DisplayProblem(); !problem.empty()) {
        fprintf(stderr, "winhelp: %s\n", problem.c_str());
        return 1;
    }
    platform::ui::Install();
    const char* file = argc == 2 ? argv[1] : "";
    BOOL shown = *file ? WinHelpA(nullptr, file, HELP_CONTENTS, 0) : FALSE;
    if (!shown && !WinHelpA(nullptr, file, HELP_HELPONHELP, 0)) {
        fprintf(stderr, "winhelp: cannot show help\n");
        return 1;
    }
    MSG msg;
    while (OwnViewerExists() && GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
