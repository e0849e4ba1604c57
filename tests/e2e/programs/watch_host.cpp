// watch_host: a small program around a real saver controller, for the end-to-end tests and the
// watching benchmark. Its main window is a plain frame window (class "WatchHost", title "Watch
// Host") that owns the controller, as the program's main window does; the application's idle
// processing steps the running saver. The settings come from the usual settings file, so a
// test writes them first.
//
//   watch_host           watches: reports "HOST READY monitor=0|1 hotkeys=N" (N sleep hot keys
//                        registered), then "SAVER STARTED" and
//                        "SAVER ENDED" whenever the saver starts and ends
//   watch_host --idle    the same frame without a controller (the benchmark's baseline):
//                        reports "HOST READY idle"
//
// It ends when its window is closed or it is sent SIGTERM.
#include <cstdio>
#include <cstring>

#include "caltime/CalTimeRef.h"
#include "platform/Win.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"
#include "settings/SaverSettings.h"
#include "watch/HotKeyManager.h"
#include "watch/SaverController.h"

namespace {

void Report(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

class WatchHostApp : public CWinApp {
public:
    bool m_watch = true;

    BOOL InitInstance() override {
        SaverSettings::Initialize();
        WNDCLASSA wc{};
        wc.lpfnWndProc = AfxWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "WatchHost";
        RegisterClassA(&wc);
        auto* frame = new CFrameWnd;
        if (!frame->CreateEx(0, "WatchHost", "Watch Host",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100,
                             320, 200, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
        if (!m_watch) {
            Report("HOST READY idle");
            return TRUE;
        }
        m_controller = new SaverController;
        if (!m_controller->Create(frame))
            return FALSE;
        char line[64];
        snprintf(line, sizeof line, "HOST READY monitor=%d hotkeys=%zu",
                 m_controller->GetLink().GetMonitor() ? 1 : 0,
                 HotKeyManager::Instance().GetCount());
        Report(line);
        return TRUE;
    }

    BOOL OnIdle(LONG count) override {
        BOOL more = m_controller ? m_controller->StepIdle(count) : FALSE;
        const BOOL active = m_controller && m_controller->IsActive();
        if (active != m_reportedActive) {
            m_reportedActive = active;
            Report(active ? "SAVER STARTED" : "SAVER ENDED");
        }
        return more;
    }

    int ExitInstance() override {
        if (m_controller) {
            if (IsWindow(m_controller->GetSafeHwnd()))
                m_controller->DestroyWindow();
            delete m_controller;
            m_controller = nullptr;
        }
        return CWinApp::ExitInstance();
    }

private:
    SaverController* m_controller = nullptr;
    BOOL m_reportedActive = FALSE;
};

WatchHostApp theApp;

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (strcmp(argv[i], "--idle") == 0)
            theApp.m_watch = false;
    CalTimeRef library(CalTimeRef::KeepTable::No);
    return AfxWinMain();
}
