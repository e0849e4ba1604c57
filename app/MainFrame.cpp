/*
 * Ties the program's main window together: it owns the settings panel that fills it and the
 * controller that does the watching, and routes menu commands, shared messages and system changes
 * to them. OnCreate builds the panel first and the controller second; either failing stops the
 * window's creation. The panel may be dropped while the frame is minimised and made again on the
 * next other size change, whereas the controller stays until the frame is destroyed. Code that
 * uses the panel from a message therefore checks for it first. Setting changes come back through
 * AfterSettingsChanged.
 */
#include "app/MainFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "about/AboutSheet.h"
#include "app/ControlPanel.h"
#include "app/FamilyMessages.h"
#include "app/SaverApp.h"
#include "caltime/CalTimeLibrary.h"
#include "drawing/SysColorCache.h"
#include "mlib/MString.h"
#include "mlib/WindowPlacement.h"
#include "platform/core/Platform.h"
#include "platform/fw/CWinApp.h"
#include "saver/SaverWindowClass.h"
#include "settings/SaverSettings.h"
#include "watch/SaverController.h"

namespace {

constexpr UINT kProductTitleId = 2;
constexpr UINT kVersionId = 258;
constexpr UINT kAboutPictureId = 100;
constexpr UINT kIconId = 2;
constexpr UINT kBlankPromptId = 291;
// "VELKToolbar_Select" shows a prompt when the high word of lParam says so.
constexpr UINT kToolbarPromptCode = 8;

struct PromptEntry {
    UINT commandId;
    UINT promptId;
};
// Menu and system commands with the string shown for each. PromptIdFor searches from the top and
// takes the first match.
constexpr PromptEntry kPrompts[] = {
    {100, 299},         {101, 268},         {102, 270},           {103, 272},
    {104, 271},         {105, 275},         {106, 276},           {107, 273},
    {108, 277},         {111, 280},         {SC_SIZE, 281},       {SC_MOVE, 282},
    {SC_MINIMIZE, 283}, {SC_MAXIMIZE, 284}, {SC_NEXTWINDOW, 285}, {SC_PREVWINDOW, 286},
    {SC_CLOSE, 287},    {SC_RESTORE, 288},  {SC_TASKLIST, 289},
};

} // namespace

MainFrame::MainFrame()
    : m_windowPos(SaverSettings::File(), kProductTitleId),
      m_freeResources(SaverSettings::FreeResources()), m_hideIcon(SaverSettings::HideIcon()) {}

// OnDestroy has normally done both already; the cleared pointers then make these calls do nothing.
MainFrame::~MainFrame() {
    DestroyController();
    DestroyPanel();
}

// The cast gives null when there is no main window or it is of another type, so callers have to
// test the result.
MainFrame* MainFrame::FromApp() {
    CWinApp* app = AfxGetApp();
    return app ? dynamic_cast<MainFrame*>(app->m_pMainWnd) : nullptr;
}

BOOL MainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    m_windowPos.SetWindow(m_hWnd);
    cs.x = m_windowPos.ReadLeft();
    cs.y = m_windowPos.ReadTop();
    // The size is left to the system because CreatePanel fits the frame to the panel afterwards.
    cs.cx = CW_USEDEFAULT;
    cs.cy = CW_USEDEFAULT;
    cs.lpszClass = SaverApp::WindowClass().GetName();
    return CFrameWnd::PreCreateWindow(cs);
}

// ---- Panel and controller -------------------------------------------------------------------

BOOL MainFrame::CreatePanel() {
    // OnSize calls this for each size change other than minimising, so an existing panel has to be
    // kept.
    if (m_pPanel)
        return TRUE;
    // The pointer is set before the window is made, so a WM_SIZE that arrives meanwhile finds a
    // panel and does not build a second one.
    m_pPanel = new ControlPanel;
    if (!m_pPanel->Create(this))
        return FALSE;
    // A panel made again on a restore comes after the controller's window, which covers the
    // whole client area and would take the panel's clicks; the panel always lies on top.
    ::SetWindowPos(m_pPanel->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FitWindowToChild(m_hWnd, m_pPanel->m_hWnd);
    ::ShowWindow(m_pPanel->m_hWnd, SW_SHOWNORMAL);
    return TRUE;
}

BOOL MainFrame::CreateController() {
    if (m_pController)
        return TRUE;
    m_pController = new SaverController;
    return m_pController->Create(this);
}

void MainFrame::DestroyPanel() {
    if (!m_pPanel)
        return;
    // The window may already be gone while the object remains, so the two are released separately,
    // the window first.
    if (::IsWindow(m_pPanel->m_hWnd))
        m_pPanel->DestroyWindow();
    delete m_pPanel;
    m_pPanel = nullptr;
}

void MainFrame::DestroyController() {
    if (!m_pController)
        return;
    if (::IsWindow(m_pController->m_hWnd))
        m_pController->DestroyWindow();
    delete m_pController;
    m_pController = nullptr;
}

// Brings the running program in line with the stored settings. The hot-key notice is asked for
// last, once the controller has loaded the new values.
void MainFrame::AfterSettingsChanged() {
    m_hideIcon.Reload(SaverSettings::kDefaultHideIcon);
    m_hideIcon.Read();
    if (m_pController)
        m_pController->LoadSettings();
    ShowHotKeyNotice();
}

void MainFrame::ShowHotKeyNotice() {
    if (m_pController && m_pController->TakeHotKeyNotice() && m_pPanel &&
        ::IsWindow(m_pPanel->m_hWnd))
        m_pPanel->ShowPrompt(kUnreachableHotKeyPromptId);
}

// ---- Prompts --------------------------------------------------------------------------------

UINT MainFrame::PromptIdFor(UINT id) {
    // Command 101 gives string 268; a command missing from the table, such as 110, falls through
    // to the blank prompt 291.
    for (const PromptEntry& e : kPrompts)
        if (e.commandId == id)
            return e.promptId;
    return kBlankPromptId;
}

void MainFrame::ShowMenuPrompt(UINT id) {
    if (m_pPanel && ::IsWindow(m_pPanel->m_hWnd))
        m_pPanel->ShowPrompt(PromptIdFor(id));
}

// ---- Messages -------------------------------------------------------------------------------

void MainFrame::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
    ShowMenuPrompt(itemId);
    CFrameWnd::OnMenuSelect(itemId, flags, menu);
}

// Registered ids are known only at run time and cannot be case labels, hence the chain of
// comparisons.
LRESULT MainFrame::OnRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    FamilyMessages& family = FamilyMessages::Instance();
    if (msg == family.KillApps() || msg == family.KillTaskManApps()) {
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return 0;
    }
    if (msg == family.LaunchMenuBuild())
        return 0;
    if (msg == family.ToolbarSelect()) {
        // An lParam of 0x00080000 has 8 in its high word and shows the prompt; other codes are
        // taken without any effect.
        if (HIWORD(lParam) == kToolbarPromptCode)
            ShowMenuPrompt(static_cast<UINT>(wParam));
        return 0;
    }
    return CFrameWnd::OnRegisteredMessage(msg, wParam, lParam);
}

int MainFrame::OnCreate(LPCREATESTRUCTA cs) {
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    // Returning -1 from WM_CREATE makes the system destroy the window, and the creating call then
    // fails.
    if (!CreatePanel() || !CreateController())
        return -1;
    ShowHotKeyNotice();
    FamilyMessages::Instance().RegisterAll();
    TellIdleTimeProblem();
    // The companion library that would answer "System Status" is never loaded.
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        ::DeleteMenu(menu, kSystemStatusCommand, MF_BYCOMMAND);
        ::DrawMenuBar(m_hWnd);
    }
    return 0;
}

void MainFrame::TellIdleTimeProblem() {
    // A desktop that reports no idle time (a Wayland compositor without an idle protocol):
    // the time-out can never start the saver, and the user hears why once, here.
    const std::string problem = platform::IdleTimeProblem();
    if (problem.empty())
        return;
    fprintf(stderr,
            "orvane: %s, so the time-out will not start the saver; the active corner and "
            "other programs' requests (org.freedesktop.ScreenSaver SetActive) still do\n",
            problem.c_str());
    // OnCreate calls this after CreatePanel has succeeded, so m_pPanel is set. The notice replaces
    // a hot-key prompt shown just before and also stops its clearing timer.
    m_pPanel->ShowNotice("No idle time from this desktop: the time-out is off");
}

void MainFrame::OnDestroy() {
    // Both own child windows, which still exist at this point because the frame gets WM_DESTROY
    // before its children.
    DestroyController();
    DestroyPanel();
    CFrameWnd::OnDestroy();
}

// Closes at once when the frame is enabled. Otherwise it cancels one dialog and starts a timer,
// which posts WM_CLOSE again and leads back here, so nested dialogs are closed one at a time from
// the innermost outwards.
void MainFrame::OnClose() {
    if (::IsWindowEnabled(m_hWnd)) {
        CFrameWnd::OnClose();
        return;
    }
    // A modal dialog disables its owner: ask the innermost one to cancel and look again a
    // little later (a dialog may take its time, or refuse).
    HWND popup = ::GetLastActivePopup(m_hWnd);
    if (popup && popup != m_hWnd)
        ::PostMessageA(popup, WM_CLOSE, 0, 0);
    SetTimer(kCloseRetryTimerId, kCloseRetryMs);
}

void MainFrame::OnTimer(UINT_PTR id) {
    if (id == kCloseRetryTimerId) {
        // Killed before the new attempt; OnClose starts it again if a dialog is still open.
        KillTimer(kCloseRetryTimerId);
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    CFrameWnd::OnTimer(id);
}

BOOL MainFrame::OnEraseBkgnd(HDC) {
    return TRUE; // the panel covers the client area
}

void MainFrame::OnSysColorChange() {
    ResetSysColorCache();
}

void MainFrame::OnEndSession(BOOL ending) {
    // The process may be ended once this message has been handled, without its usual clean-up.
    // With FALSE the session goes on and the class is still needed.
    if (ending)
        UnregisterSaverWindowClass();
    CFrameWnd::OnEndSession(ending);
}

void MainFrame::OnMove(int x, int y) {
    // The stored position is what PreCreateWindow reads at the next start.
    m_windowPos.SetWindow(m_hWnd);
    m_windowPos.Save();
    CFrameWnd::OnMove(x, y);
}

LRESULT MainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message still goes on to the base class after the window has been moved.
    if (msg == WM_DISPLAYCHANGE)
        KeepOnAMonitor();
    return CFrameWnd::WindowProc(msg, wParam, lParam);
}

void MainFrame::KeepOnAMonitor() {
    // MONITOR_DEFAULTTONULL gives null only if no part of the window lies on a monitor, so a
    // window that is partly visible is left where it is.
    if (!m_hWnd || ::IsIconic(m_hWnd) || MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONULL))
        return;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT window{};
    if (!GetMonitorInfoA(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &info) ||
        !::GetWindowRect(m_hWnd, &window))
        return;
    const RECT& area = info.rcMonitor;
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    // The nearest place inside the monitor, its top-left corner for a window larger than it.
    LONG x = std::min(std::max(window.left, area.left), area.right - width);
    LONG y = std::min(std::max(window.top, area.top), area.bottom - height);
    // On a monitor from 0 to 1024, a 300 wide window at 2000 gets 1024 - 300 = 724 above. One 1200
    // wide gets -176 there, and this second limit lifts it to 0. The order matters: the top-left
    // corner has to win.
    x = std::max(x, area.left);
    y = std::max(y, area.top);
    // The move raises WM_MOVE, so OnMove stores the corrected position as well.
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainFrame::OnSize(UINT type, int cx, int cy) {
    if (type == SIZE_MINIMIZED) {
        // Hiding is posted rather than done here, so that the handling of this size change
        // finishes first.
        if (m_hideIcon.Read())
            ::PostMessageA(m_hWnd, WM_COMMAND, kHideWindowCommand, 0);
        // The preview goes with the panel; the controller is not touched, so the watch carries on
        // while minimised.
        if (m_freeResources.Read())
            DestroyPanel();
    } else {
        CreatePanel();
    }
    CFrameWnd::OnSize(type, cx, cy);
}

void MainFrame::OnSetFocus(HWND) {
    // The frame has no input of its own, so the keyboard focus is passed to the panel.
    if (m_pPanel && ::IsWindow(m_pPanel->m_hWnd))
        ::SetFocus(m_pPanel->m_hWnd);
}

void MainFrame::OnWinIniChange(LPCSTR section) {
    // A null section does not say what changed, so it is treated as a possible change of the
    // international settings too.
    if (!section || strcasecmp(section, "Intl") == 0)
        ReReadIntlSettings();
}

// The low word of wParam is the command id. TRUE marks a command as handled; ids not listed go to
// the base class.
BOOL MainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    CWinApp* app = AfxGetApp();
    switch (LOWORD(wParam)) {
    case kSetupCommand:
        if (m_pPanel)
            m_pPanel->RunSetup();
        return TRUE;
    // Leaving by the menu takes the same path through OnClose as the window's close button.
    case kExitCommand:
        ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return TRUE;
    case kHelpContentsCommand:
        if (app)
            app->WinHelp(0, HELP_CONTENTS);
        return TRUE;
    case kTroubleShootingCommand:
        if (app)
            app->WinHelp(kTroubleShootingContext, HELP_CONTEXT);
        return TRUE;
    case kHelpSearchCommand:
        if (app)
            app->WinHelp(reinterpret_cast<DWORD_PTR>(""), HELP_PARTIALKEY);
        return TRUE;
    case kHelpOnHelpCommand:
        if (app)
            app->WinHelp(0, HELP_HELPONHELP);
        return TRUE;
    case kAboutCommand:
        ShowAbout();
        return TRUE;
    case kProductsCommand:
        if (app)
            app->WinHelp(kProductsContext, HELP_CONTEXT);
        return TRUE;
    case kOrderFormCommand:
        if (app)
            app->WinHelp(kOrderFormContext, HELP_CONTEXT);
        return TRUE;
    // OnCreate removes the menu item, but the command is still accepted here and goes no further.
    case kSystemStatusCommand:
        return TRUE;
    case kToggleHideIconCommand: {
        MProfileBool hideIcon = SaverSettings::HideIcon();
        hideIcon.Write(!hideIcon.Read());
        // The new value was written through a separate object, so m_hideIcon, which OnSize
        // consults, has to be reloaded.
        m_hideIcon.Reload(SaverSettings::kDefaultHideIcon);
        return TRUE;
    }
    // OnSize posts this command when the frame is minimised with the hide-icon setting on.
    case kHideWindowCommand:
        ::ShowWindow(m_hWnd, SW_HIDE);
        return TRUE;
    case kNewsletterCommand:
        StartNewsletter();
        return TRUE;
    default:
        break;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

// The program's directory is passed as the working directory, since the help file is named without
// a path. SW_SHOWNA shows the help window without activating it.
void MainFrame::StartNewsletter() {
    const MString& dir = MProfile::ProgramDirectory();
    ::ShellExecuteA(m_hWnd, nullptr, "WINHELP.EXE", "VELKNEWS.HLP", dir, SW_SHOWNA);
}

// Returns when the sheet is closed. The modal sheet disables the frame meanwhile, so a WM_CLOSE
// arriving then takes OnClose's retry path.
void MainFrame::ShowAbout() {
    ShowAboutSheet(this, kProductTitleId, kVersionId, kAboutPictureId, kIconId);
}
