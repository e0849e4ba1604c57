// Shared pieces of the application shell's tests: a fresh 640 x 480 desktop with no settings
// file, the simulated activity monitor program, the display control classes, the date library's
// program reference, and the application object started as the framework starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ControlPanel.h"
#include "app/MainFrame.h"
#include "app/SaverApp.h"
#include "caltime/CalTimeRef.h"
#include "controls/DisplayClasses.h"
#include "controls/StatusLine.h"
#include "drawing/SysColorCache.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "settings/SaverSettings.h"
#include "tools/velkkw16/ActivityMonitor.h"
#include "watch/HotKeyManager.h"
#include "watch/SaverController.h"

namespace apptest {

inline void WriteSetting(const char* key, const char* value) {
    WritePrivateProfileStringA(SaverSettings::SectionName().GetString(), key, value,
                               SaverSettings::SettingsPath().GetString());
}

inline std::string ReadSetting(const char* key, const char* fallback = "<missing>") {
    char text[512] = {};
    GetPrivateProfileStringA(SaverSettings::SectionName().GetString(), key, fallback, text,
                             sizeof text, SaverSettings::SettingsPath().GetString());
    return text;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        ResetSysColorCache();
        RemoveSettings();
        ControlPanel::ResetLastSelection();
        ActivityMonitor::RegisterSimulatedProgram();
        // The monitor already runs, as it does once any copy has started it: start-up then
        // does not wait for it, and the virtual clock stands still until a test moves it.
        ASSERT_NE(ActivityMonitor::Create(ActivityMonitor::OnLastTerminate::DestroyWindowOnly),
                  nullptr);
        ASSERT_TRUE(RegisterDisplayClasses());
        ASSERT_TRUE(RegisterColorClass());
        m_library = std::make_unique<CalTimeRef>(CalTimeRef::KeepTable::No);
    }

    void TearDown() override {
        Exit();
        m_library.reset();
        RemoveSettings();
    }

    static void RemoveSettings() {
        std::error_code ignored;
        std::filesystem::remove(SaverSettings::SettingsPath().GetString(), ignored);
    }

    // Starts the application as the framework does: InitApplication, then InitInstance.
    bool Start() {
        m_app = std::make_unique<SaverApp>();
        if (!m_app->InitApplication() || !m_app->InitInstance())
            return false;
        headless::PumpUntilIdle();
        return Frame() != nullptr;
    }

    // Closes the main window (if it still exists) and ends the application.
    void Exit() {
        if (!m_app)
            return;
        if (MainFrame* f = Frame(); f && IsWindow(f->m_hWnd))
            f->DestroyWindow();
        headless::PumpUntilIdle();
        m_app->ExitInstance();
        m_app.reset();
    }

    MainFrame* Frame() const {
        return m_app ? dynamic_cast<MainFrame*>(m_app->m_pMainWnd) : nullptr;
    }
    ControlPanel* Panel() const { return Frame() ? Frame()->GetPanel() : nullptr; }

    std::string StatusText() const {
        auto* status = dynamic_cast<StatusLine*>(
            CWnd::FromHandlePermanent(GetDlgItem(Panel()->m_hWnd, ControlPanel::kStatusLineId)));
        return status ? std::string(status->GetText().GetString()) : std::string("<none>");
    }

    std::string SelectedEntry() const {
        ControlPanel* p = Panel();
        int sel = p->GetList().GetCurSel();
        return sel < 0 ? std::string() : p->GetList().GetText(sel);
    }

    std::unique_ptr<SaverApp> m_app;
    std::unique_ptr<CalTimeRef> m_library;
};

} // namespace apptest
