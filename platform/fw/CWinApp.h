// CWinApp: the application object. Exactly one exists per process, constructed statically
// before anything runs; AfxWinMain drives it: InitApplication, InitInstance, Run, ExitInstance.
//
// Run is the message loop with idle processing. When no message waits, it calls OnIdle with a
// count that rises from 0 on each pass and starts again at 0 after a message that can change
// the user interface. A pass that answers TRUE wants another one: it comes at the tick the pass
// asked for with platform::RequestIdleAt (never sooner than 4 ms after the pass), or else with
// the next message or timer and at the latest 100 ms later. A pass that answers FALSE ends idle
// processing until the next message. The loop never spins: between passes it waits in the
// backend. When the loop ends (WM_QUIT) while the main window still exists, the main window is
// destroyed first, as if it had been closed; then ExitInstance runs.
#pragma once

#include "platform/Win.h"

class CWnd;

class CWinApp {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // ---- Overridables, in the framework's order ----
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnIdle(LONG count);
    virtual int ExitInstance();
    // Shows help for `data` with command `cmd` (HELP_CONTEXT, HELP_CONTENTS, ...) from the
    // application's help file, through the help viewer, on behalf of the main window.
    virtual void WinHelp(DWORD_PTR data, UINT cmd);
    // Routes a command that no window handled (the help command, say). TRUE when handled. The
    // base handles none; an application that offers F1 help routes ID_HELP to OnHelp here.
    virtual BOOL OnCmdMsg(UINT id);
    // The framework's help command (F1, Help buttons): asks the active window of this program
    // for help on itself (WM_COMMANDHELP; a frame or dialog answers with 0x20000 plus its
    // resource id through WinHelp), then its owners, then the main window; when none answers,
    // WinHelp shows the contents (HELP_CONTENTS, 0).
    void OnHelp();

    // ---- Services ----
    // The background and text colours of every dialog of the process.
    void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
    COLORREF DialogBkColor() const { return m_dialogBk; }
    COLORREF DialogTextColor() const { return m_dialogText; }
    bool HasDialogColors() const { return m_hasDialogColors; }
    // Three-dimensional control drawing: always on here, so it always succeeds.
    BOOL Enable3dControls() { return TRUE; }
    HICON LoadIcon(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR id) const { return LoadCursorA(nullptr, id); }

    // One message: get, translate, dispatch. FALSE when the message was WM_QUIT.
    BOOL PumpMessage();
    // Whether a message just dispatched should restart idle processing.
    virtual BOOL IsIdleMessage(const MSG* msg);
    // Points m_pszHelpFilePath at the help file beside the program.
    void SetHelpPathFromModule();

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;
    // The application's help file: the program's path with ".HLP" appended in place of an
    // extension (set by AfxWinMain).
    LPCSTR m_pszHelpFilePath = nullptr;
    int m_exitCode = 0;

private:
    BOOL IdlePass(LONG count);
    void EndMainWindow();

    MSG m_msgCur{};
    char m_helpPath[MAX_PATH] = {};
    POINT m_lastMousePos{-1, -1};
    COLORREF m_dialogBk = RGB(192, 192, 192);
    COLORREF m_dialogText = RGB(0, 0, 0);
    bool m_hasDialogColors = false;
    bool m_inIdle = false;
};

// The application object (null before it is constructed and after it is destroyed).
CWinApp* AfxGetApp();

// The framework's main: runs the application object's start-up, loop and exit; returns the exit
// code. m_nCmdShow is the show state the program that started this one asked for (ShellExecuteA,
// WinExec), else `cmdShow`. SIGTERM, SIGHUP and SIGINT end the program as a log-off does
// (platform::CatchSessionEndSignals).
int AfxWinMain(int cmdShow = SW_SHOWNORMAL);
