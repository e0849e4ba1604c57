#include "WindowRenderer.h"

#include <memory>

#include "IdleRunner.h"
#include "app/ControlPanel.h"
#include "app/MainFrame.h"
#include "app/SaverApp.h"
#include "caltime/CalTimeRef.h"
#include "controls/DisplayClasses.h"
#include "drawing/SysColorCache.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"
#include "tools/velkkw16/ActivityMonitor.h"

namespace {

void Pump() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A fresh desktop with what the program has from its start: the standard controls, the
// display control classes and a running activity monitor (so start-up does not wait for one).
bool PrepareDesktop(const WindowJob& job) {
    headless::ResetDesktop(job.screenWidth, job.screenHeight);
    headless::SetLocalTime(job.now);
    ResetSysColorCache();
    platform::ui::Install();
    ControlPanel::ResetLastSelection();
    ActivityMonitor::RegisterSimulatedProgram();
    return RegisterDisplayClasses() && RegisterColorClass() &&
           ActivityMonitor::Create(ActivityMonitor::OnLastTerminate::DestroyWindowOnly) != nullptr;
}

// Runs `show`, which runs a modal window; captures that window at its first idle moment and
// then closes it with `closeCommand`.
bool RenderModal(UINT closeCommand, const WindowRenderer::Capture& capture,
                 const std::function<void()>& show) {
    bool captured = false;
    bool ok = false;
    int idleMoments = 0;
    platform::ui::SetModalIdleHook([&](HWND modal) {
        if (!captured) {
            captured = true;
            ok = capture(modal);
            PostMessageA(modal, WM_COMMAND, closeCommand, 0);
        } else if (++idleMoments > 20 && IsWindow(modal)) {
            EndDialog(modal, IDCANCEL);
        }
        return true;
    });
    show();
    platform::ui::SetModalIdleHook(nullptr);
    Pump();
    return captured && ok;
}

} // namespace

bool WindowRenderer::ParseKind(const std::string& name, WindowJob::Kind* kind) {
    if (name == "main")
        *kind = WindowJob::Kind::Main;
    else if (name == "setup")
        *kind = WindowJob::Kind::Setup;
    else if (name == "about")
        *kind = WindowJob::Kind::About;
    else
        return false;
    return true;
}

bool WindowRenderer::Render(const WindowJob& job, std::vector<std::string>* written,
                            std::string* error) {
    bool saveFailed = false;
    const bool ok = Render(
        job,
        [&](HWND window) {
            if (!platform::gdi::SaveWindowPng(window, job.out.c_str(), false)) {
                saveFailed = true;
                return false;
            }
            written->push_back(job.out);
            return true;
        },
        error);
    if (saveFailed)
        *error = "cannot write " + job.out;
    return ok;
}

bool WindowRenderer::Render(const WindowJob& job, const Capture& capture, std::string* error) {
    if (!PrepareDesktop(job)) {
        *error = "cannot prepare the desktop";
        return false;
    }
    // The program's reference to the date library, held for its whole run.
    CalTimeRef library(CalTimeRef::KeepTable::No);
    auto app = std::make_unique<SaverApp>();
    const bool started = app->InitApplication() && app->InitInstance();
    headless::PumpUntilIdle();
    auto* frame = started ? dynamic_cast<MainFrame*>(app->m_pMainWnd) : nullptr;
    bool ok = false;
    if (!frame) {
        *error = "cannot start the main window";
    } else {
        // The passes of the program's message loop: the preview animates, the status line
        // shows the date and time.
        IdleRunner idle([&app](LONG count) { return app->OnIdle(count) != FALSE; });
        idle.RunFor(static_cast<DWORD>(job.atMs));
        headless::PumpUntilIdle();
        HWND main = frame->m_hWnd;
        // The dialogs come from their menu commands, as the user opens them.
        switch (job.kind) {
        case WindowJob::Kind::Main:
            ok = capture(main);
            break;
        case WindowJob::Kind::Setup:
            ok = RenderModal(IDCANCEL, capture, [main] {
                SendMessageA(main, WM_COMMAND, MainFrame::kSetupCommand, 0);
            });
            break;
        case WindowJob::Kind::About:
            ok = RenderModal(IDOK, capture, [main] {
                SendMessageA(main, WM_COMMAND, MainFrame::kAboutCommand, 0);
            });
            break;
        }
        if (!ok)
            *error = "cannot capture the window";
        if (IsWindow(main))
            frame->DestroyWindow();
    }
    headless::PumpUntilIdle();
    if (started)
        app->ExitInstance();
    return ok;
}
