// saver-host: a small program that shows one full-screen saver the way the screen saver's main
// program does, for bench_app to measure. It reads the settings folder it is given
// ($XDG_CONFIG_HOME/velk/REVURU.INI, where the bench has written ScreenSaver and Speed), asks
// the EffectFactory for the full-screen saver, and steps it from the application's idle
// processing until it is ended (SIGTERM, or its window is closed).
//
// Nothing in it is special to the bench: it is the main program's saver loop without the main
// window, the activity watch and the settings dialogs. bench_app starts it through one function
// (StartSaverProgram in BenchApp.cpp), so the real program can take its place there.
#include <optional>

#include "caltime/CalTimeRef.h"
#include "platform/Win.h"
#include "platform/fw/CWinApp.h"
#include "saver/EffectFactory.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"

namespace {

class SaverHostApp : public CWinApp {
public:
    SaverHostApp() : CWinApp("saver-host") {}

    BOOL InitInstance() override {
        SaverSettings::Initialize();
        m_library.emplace(CalTimeRef::KeepTable::No);
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        m_pSaver = EffectFactory(nullptr, screen, WS_POPUP);
        if (!m_pSaver)
            return FALSE;
        // The saver's window is the program's main window: the loop ends when it goes.
        m_pMainWnd = m_pSaver;
        return TRUE;
    }

    BOOL OnIdle(LONG count) override {
        if (m_pSaver && IsWindow(m_pSaver->m_hWnd))
            m_pSaver->Step(count);
        return TRUE;
    }

    int ExitInstance() override {
        if (m_pSaver) {
            if (IsWindow(m_pSaver->m_hWnd))
                m_pSaver->DestroyWindow();
            delete m_pSaver;
            m_pSaver = nullptr;
        }
        m_pMainWnd = nullptr;
        m_library.reset();
        return CWinApp::ExitInstance();
    }

private:
    SaverEffect* m_pSaver = nullptr;
    std::optional<CalTimeRef> m_library;
};

SaverHostApp theApp;

} // namespace

int main() {
    return AfxWinMain();
}
