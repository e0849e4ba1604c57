// A program on the platform layer that registers as the desktop's screen saver and reports the
// two facts other programs give it. Commands come one per line on the standard input, which
// the message loop's wait watches (a WaitSource), so the program never polls; every report is
// one line on the standard output.
//
//   inhibited        INHIBITED 0|1   whether the idle time-out is held off now
//   idle             IDLE n          the idle seconds of the display
//   activity         DONE            restarts the idle count (NoteUserActivity)
//   active 0|1       ACTIVE 0|1      reports the saver stopped or started (SetSaverActive)
//   timeout n        TIMEOUT n       the program's idle time-out is n seconds
//                                    (SetIdleTimeoutSeconds)
//   quit
// Requests posted to the registered window are reported as they arrive:
//   REQUEST activate | deactivate | activity
#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/Win.h"
#include "platform/core/BackendDriver.h"
#include "platform/core/DesktopSaver.h"
#include "platform/core/Platform.h"
#include "platform/core/WaitSource.h"

namespace {

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

LRESULT CALLBACK WatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == platform::DesktopSaverMessage()) {
        switch (static_cast<platform::DesktopSaverRequest>(wParam)) {
        case platform::DesktopSaverRequest::Activate:
            Report("REQUEST activate");
            break;
        case platform::DesktopSaverRequest::Deactivate:
            Report("REQUEST deactivate");
            break;
        case platform::DesktopSaverRequest::UserActivity:
            Report("REQUEST activity");
            break;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Execute(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    int argument = 0;
    in >> command >> argument;
    if (command == "inhibited") {
        Report("INHIBITED %d", platform::IsIdleTimeoutInhibited() ? 1 : 0);
    } else if (command == "idle") {
        Report("IDLE %lu", static_cast<unsigned long>(platform::UserIdleSeconds()));
    } else if (command == "activity") {
        platform::NoteUserActivity();
        Report("DONE");
    } else if (command == "active") {
        platform::SetSaverActive(argument ? TRUE : FALSE);
        Report("ACTIVE %d", platform::IsSaverActive() ? 1 : 0);
    } else if (command == "timeout") {
        platform::SetIdleTimeoutSeconds(static_cast<DWORD>(argument));
        Report("TIMEOUT %d", argument);
    } else if (command == "quit") {
        PostQuitMessage(0);
    } else {
        Report("UNKNOWN %s", command.c_str());
    }
}

// The standard input, watched by the loop's wait.
class Commands : public platform::WaitSource {
public:
    Commands() { platform::AddWaitSource(this); }
    ~Commands() override { platform::RemoveWaitSource(this); }
    int Fd() const override { return 0; }
    short Events() const override { return POLLIN; }
    void Dispatch() override {
        char buf[256];
        ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            // The test has gone: so do we.
            platform::RemoveWaitSource(this);
            PostQuitMessage(0);
            return;
        }
        m_pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = m_pending.find('\n')) != std::string::npos) {
            std::string line = m_pending.substr(0, eol);
            m_pending.erase(0, eol + 1);
            Execute(line);
        }
    }

private:
    std::string m_pending;
};

} // namespace

int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WatchProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "E2EDesktopSaver";
    RegisterClassA(&wc);
    HWND watch = CreateWindowExA(0, wc.lpszClassName, "E2E Desktop Saver", WS_POPUP, 0, 0, 1, 1,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    platform::RegisterDesktopSaver(watch);
    Commands commands;
    Report("HELLO %s", platform::Backend().Name());
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    platform::UnregisterDesktopSaver(watch);
    DestroyWindow(watch);
    return 0;
}
