// WindowRenderer: the program's own windows rendered on the headless backend, each as the
// program shows it, on a fresh simulated desktop with the settings file currently in use. The
// application is started as the framework starts it (SaverApp, its MainFrame with the menu bar,
// the control panel with the list, the preview and the status line) and given the idle passes
// of `atMs` virtual milliseconds, so the preview animates and the status line shows the time;
//   - main:  the main window is captured then;
//   - setup: File > Setup opens the Setup dialog, captured at its first idle moment and
//            cancelled (nothing is written);
//   - about: Help > About opens the About sheet, likewise.
// A capture is the whole window rectangle as the headless backend draws it: its own frame and
// caption (a window manager's on a real display), the menu bar and the client area.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

struct WindowJob {
    enum class Kind { Main, Setup, About };
    Kind kind = Kind::Main;
    int screenWidth = 640;
    int screenHeight = 480;
    long atMs = 0;       // idle time the main window runs before the capture
    std::time_t now = 0; // local date and time on the desktop
    std::string out;     // FILE.png
};

class WindowRenderer {
public:
    // Takes the capture of `window`; false fails the rendering.
    using Capture = std::function<bool(HWND window)>;

    // "main", "setup" or "about"; false for any other name.
    static bool ParseKind(const std::string& name, WindowJob::Kind* kind);

    // Renders the job into its `out` file and appends it to `written`. False with a one-line
    // `error` when the window cannot be made or the file cannot be written.
    static bool Render(const WindowJob& job, std::vector<std::string>* written, std::string* error);
    // Renders the job, handing the window to `capture` at the capture moment instead.
    static bool Render(const WindowJob& job, const Capture& capture, std::string* error);
};
