#include "app/SaverApp.h"

#include "app/ControlPanel.h"
#include "app/MainFrame.h"
#include "saver/SaverEffect.h"
#include "saver/SaverWindowClass.h"
#include "settings/SaverSettings.h"
#include "setup/SetupDialog.h"
#include "watch/SaverController.h"

namespace {

// The window and dialog help contexts that have no topic of their own.
constexpr DWORD_PTR kResourceContextBase = 0x20000;
constexpr DWORD_PTR kResourceContextEnd = 0x20200;

// The preview is stepped only while someone can see it.
bool PreviewVisible(const MainFrame& frame, const SaverEffect& preview) {
    return ::IsWindowVisible(frame.m_hWnd) && !::IsIconic(frame.m_hWnd) &&
           ::IsWindowVisible(preview.m_hWnd);
}

} // namespace

SaverApp::SaverApp() : CWinApp(nullptr) {}

SaverApp::~SaverApp() = default;

AppWindowClass& SaverApp::WindowClass() {
    // Made on first use, during InitApplication, so it ends after the hot-key manager (made
    // later, by the saver controller) and before the application object itself.
    static AppWindowClass s_windowClass;
    return s_windowClass;
}

BOOL SaverApp::InitApplication() {
    WindowClass().Register(kTitleId, kIconId);
    return CWinApp::InitApplication();
}

BOOL SaverApp::InitInstance() {
    m_pMainWnd = nullptr;
    if (WindowClass().ActivatePrevious())
        return FALSE;
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    SaverSettings::Initialize();
    RegisterSaverWindowClass();
    InstallSetupDialog();
    Enable3dControls();

    auto* frame = new MainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(kFrameResourceId,
                          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)) {
        // The frame has deleted itself (a failed creation ends in PostNcDestroy).
        m_pMainWnd = nullptr;
        return FALSE;
    }
    ::ShowWindow(frame->m_hWnd, m_nCmdShow);
    ::UpdateWindow(frame->m_hWnd);
    return TRUE;
}

BOOL SaverApp::OnIdle(LONG lCount) {
    BOOL result = CWinApp::OnIdle(lCount);
    auto* frame = dynamic_cast<MainFrame*>(m_pMainWnd);
    if (!frame || !::IsWindow(frame->m_hWnd))
        return result;
    if (SaverController* controller = frame->GetController())
        if (controller->StepIdle(lCount))
            return TRUE;
    ControlPanel* panel = frame->GetPanel();
    SaverEffect* preview = panel ? panel->GetPreview() : nullptr;
    // A program that only watches sleeps between its timers: nothing animated, no idle pass.
    if (!preview || !PreviewVisible(*frame, *preview))
        return result;
    // A preview that does not move (a static effect, or one resting) wants no pass before its
    // next step: asking for more would wake the program ten times a second for nothing, and
    // so would a static full-screen saver over it.
    if (preview->Step(lCount))
        return TRUE;
    return result;
}

int SaverApp::ExitInstance() {
    UnregisterSaverWindowClass();
    return CWinApp::ExitInstance();
}

std::pair<DWORD_PTR, UINT> SaverApp::MapHelpRequest(DWORD_PTR data, UINT cmd) {
    if (cmd != HELP_PARTIALKEY && data > kResourceContextBase && data < kResourceContextEnd)
        return {0, HELP_CONTENTS};
    return {data, cmd};
}

BOOL SaverApp::OnCmdMsg(UINT id) {
    if (id == ID_HELP) {
        OnHelp();
        return TRUE;
    }
    return CWinApp::OnCmdMsg(id);
}

void SaverApp::WinHelp(DWORD_PTR data, UINT cmd) {
    auto [mappedData, mappedCmd] = MapHelpRequest(data, cmd);
    CWinApp::WinHelp(mappedData, mappedCmd);
}
