// Picks the backend: X11 when DISPLAY is set and the X11 backend is built in, unless
// ORVANE_BACKEND=headless asks for the simulated desktop; headless otherwise, noting why
// (DisplayProblem) when the simulated desktop was not asked for.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/backend/SessionIdlePicker.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/core/SessionIdle.h"
#include "platform/core/WindowSystem.h"

namespace x11 {
// Defined by the X11 backend when it is linked in; null when the display cannot be opened.
std::unique_ptr<platform::BackendDriver> CreateX11Backend() __attribute__((weak));
} // namespace x11

namespace platform {

namespace {
// Never destroyed, like the window system: static objects may use it while the process ends.
BackendDriver* g_backend = nullptr;
// Made on first use: the backend may be created while static objects are constructed.
std::string& DisplayProblemText() {
    static std::string s_problem;
    return s_problem;
}

std::unique_ptr<BackendDriver> CreateBackend() {
    const char* forced = getenv("ORVANE_BACKEND");
    bool wantHeadless = forced && strcmp(forced, "headless") == 0;
    const char* display = getenv("DISPLAY");
    if (!wantHeadless && display && *display && x11::CreateX11Backend) {
        if (auto b = x11::CreateX11Backend()) {
            // In a Wayland session the display sees only input aimed at X windows; the
            // session's own idle source answers instead.
            SetSessionIdleOpener(OpenSessionIdleSource);
            return b;
        }
        DisplayProblemText() = std::string("cannot open the X display \"") + display + "\"";
    } else if (!wantHeadless && (!display || !*display)) {
        DisplayProblemText() = "no X display (DISPLAY is not set)";
    }
    return std::make_unique<headless::HeadlessBackend>(640, 480, 1000);
}
} // namespace

BackendDriver& Backend() {
    if (!g_backend)
        g_backend = CreateBackend().release();
    return *g_backend;
}

const std::string& DisplayProblem() {
    Backend();
    return DisplayProblemText();
}

void SetBackend(std::unique_ptr<BackendDriver> backend) {
    // Windows of the old desktop go first, while the old backend still serves them.
    WindowSystem::Reset();
    delete g_backend;
    g_backend = backend.release();
    WindowSystem::Reset();
    ResetClipboard();
    ResetSessionIdle();
}

} // namespace platform
