// A program of the application framework that the end-to-end tests start: a main frame of class
// "E2EApp" shown with the show state the program was started with, nothing else (no timers, so
// between events it waits without a deadline). It reports on its standard output:
//   APP READY show=N cwd=DIR     once its main window is shown (N: m_nCmdShow)
//   QUERYENDSESSION, ENDSESSION 1, DESTROYED, EXITINSTANCE   as the session ends
#include <cstdio>
#include <unistd.h>

#include "platform/core/ResourceTable.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"

namespace {

PLATFORM_STRING(1, "E2E App");

void Report(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

class AppFrame : public CFrameWnd {
public:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
        WNDCLASSA wc{};
        if (!GetClassInfoA(GetModuleHandleA(nullptr), "E2EApp", &wc)) {
            wc.lpfnWndProc = AfxWndProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
            wc.lpszClassName = "E2EApp";
            RegisterClassA(&wc);
        }
        cs.lpszClass = "E2EApp";
        cs.x = 200;
        cs.y = 150;
        cs.cx = 240;
        cs.cy = 160;
        return CFrameWnd::PreCreateWindow(cs);
    }

protected:
    BOOL OnQueryEndSession() override {
        Report("QUERYENDSESSION");
        return TRUE;
    }
    void OnEndSession(BOOL ending) override {
        Report(ending ? "ENDSESSION 1" : "ENDSESSION 0");
        CFrameWnd::OnEndSession(ending);
    }
    void OnDestroy() override {
        Report("DESTROYED");
        CFrameWnd::OnDestroy();
    }
};

class E2EApp : public CWinApp {
public:
    BOOL InitInstance() override {
        auto* frame = new AppFrame;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(1, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX))
            return FALSE;
        frame->ShowWindow(m_nCmdShow);
        char cwd[512] = {};
        if (!getcwd(cwd, sizeof cwd))
            cwd[0] = 0;
        printf("APP READY show=%d cwd=%s\n", m_nCmdShow, cwd);
        fflush(stdout);
        return TRUE;
    }
    int ExitInstance() override {
        Report("EXITINSTANCE");
        return CWinApp::ExitInstance();
    }
};

E2EApp g_app;

} // namespace

int main() {
    return AfxWinMain();
}
