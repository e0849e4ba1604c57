#include "platform/fw/CWinApp.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/fw/CWnd.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"

namespace {
CWinApp* g_app = nullptr;
} // namespace

CWinApp* AfxGetApp() {
    return g_app;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
    g_app = this;
    // Every program with an application object has the standard controls, dialogs and menus.
    platform::ui::Install();
    // Dialogs, message boxes and menus run loops of their own; the idle processing keeps its
    // turns in them.
    platform::ui::SetAppIdleProcessing(
        {[this](LONG count) { return IdlePass(count) != FALSE; },
         [this](const MSG& msg) { return IsIdleMessage(&msg) != FALSE; }});
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = nullptr;
        platform::ui::SetAppIdleProcessing({});
    }
}

void CWinApp::SetHelpPathFromModule() {
    if (!GetModuleFileNameA(nullptr, m_helpPath, sizeof m_helpPath - 4))
        return;
    std::string path = m_helpPath;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    path += ".HLP";
    lstrcpynA(m_helpPath, path.c_str(), sizeof m_helpPath);
    m_pszHelpFilePath = m_helpPath;
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::ExitInstance() {
    return m_exitCode;
}
void CWinApp::WinHelp(DWORD_PTR data, UINT cmd) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    ::WinHelpA(owner, m_pszHelpFilePath, cmd, data);
}
BOOL CWinApp::OnCmdMsg(UINT) {
    return FALSE;
}
BOOL CWinApp::OnIdle(LONG) {
    return FALSE;
}

void CWinApp::OnHelp() {
    HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    bool mainAsked = false;
    for (HWND h = GetActiveWindow(); h && IsWindow(h); h = GetWindow(h, GW_OWNER)) {
        mainAsked = mainAsked || h == main;
        if (SendMessageA(h, WM_COMMANDHELP, 0, 0))
            return;
    }
    if (main && !mainAsked && IsWindow(main) && SendMessageA(main, WM_COMMANDHELP, 0, 0))
        return;
    WinHelp(0, HELP_CONTENTS);
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) {
    m_dialogBk = background;
    m_dialogText = text;
    m_hasDialogColors = true;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    // Each window from the target up to its top-level window may take the message.
    for (HWND h = msg->hwnd; h;
         h = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(msg))
                return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PumpMessage() {
    if (!GetMessageA(&m_msgCur, nullptr, 0, 0)) {
        m_exitCode = static_cast<int>(m_msgCur.wParam);
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::IsIdleMessage(const MSG* msg) {
    // Pointer moves that did not move and paints happen often and change nothing a pass would
    // look at.
    if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
        if (msg->pt.x == m_lastMousePos.x && msg->pt.y == m_lastMousePos.y)
            return FALSE;
        m_lastMousePos = msg->pt;
        return TRUE;
    }
    return msg->message != WM_PAINT;
}

int CWinApp::Run() {
    bool idle = true;
    LONG count = 0;
    MSG peek;
    for (;;) {
        while (idle && !PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            platform::BeginIdlePass();
            if (!IdlePass(count++)) {
                idle = false;
                break;
            }
            DWORD next;
            if (!platform::IdleRequested(&next))
                next = GetTickCount() + platform::kIdleFallbackMs;
            platform::WaitForWorkUntil(next);
        }
        do {
            if (!PumpMessage()) {
                EndMainWindow();
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                count = 0;
            }
        } while (PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::IdlePass(LONG count) {
    // A pass that runs a loop of its own (a message box, say) gets no passes inside it.
    if (m_inIdle)
        return FALSE;
    m_inIdle = true;
    BOOL more = OnIdle(count);
    m_inIdle = false;
    return more;
}

void CWinApp::EndMainWindow() {
    // The loop ended while the main window is still there (the session ended, say): it is
    // destroyed as a closed main window is, so everything it owns ends in its order before
    // ExitInstance. Its end posts WM_QUIT again, which is taken away here.
    if (!m_pMainWnd || !IsWindow(m_pMainWnd->m_hWnd))
        return;
    m_pMainWnd->DestroyWindow();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconA(m_hInstance ? m_hInstance : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}

int AfxWinMain(int cmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // A desktop program without its display says so and ends, rather than running unseen.
    if (const std::string& problem = platform::DisplayProblem(); !problem.empty()) {
        fprintf(stderr, "%s: %s\n", program_invocation_short_name, problem.c_str());
        return 1;
    }
    // Asked by the system to end (a signal), the program ends as at a log-off.
    platform::CatchSessionEndSignals(true);
    app->m_hInstance = GetModuleHandleA(nullptr);
    app->m_nCmdShow = platform::StartShowCommand().value_or(cmdShow);
    app->SetHelpPathFromModule();
    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd))
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
