// Shared pieces of the activity watch's tests: a fresh 640 x 480 desktop with empty settings,
// the simulated activity monitor program, the date library's program reference (the effects
// use it), and a plain frame window that owns the controller as the main window will.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "caltime/CalTimeRef.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/fw/CFrameWnd.h"
#include "settings/SaverSettings.h"
#include "tools/velkkw16/ActivityMonitor.h"
#include "watch/HotKeyManager.h"
#include "watch/SaverController.h"

namespace watchtest {

// Writes a key of the settings file as text.
inline void WriteSetting(const char* key, const char* value) {
    WritePrivateProfileStringA(SaverSettings::SectionName().GetString(), key, value,
                               SaverSettings::SettingsPath().GetString());
}

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        RemoveSettings();
        ActivityMonitor::RegisterSimulatedProgram();
        m_library = std::make_unique<CalTimeRef>(CalTimeRef::KeepTable::No);
        // A still, picture-free effect keeps the tests about the watch.
        SaverSettings::ScreenSaver().Write("Blank Screen");
    }

    void TearDown() override {
        EndController();
        if (m_frame && IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow(); // the frame deletes itself
        m_frame = nullptr;
        HotKeyManager::Instance().RemoveFor(nullptr, FALSE);
        m_library.reset();
        RemoveSettings();
    }

    static void RemoveSettings() {
        std::error_code ignored;
        std::filesystem::remove(SaverSettings::SettingsPath().GetString(), ignored);
    }

    // The owner frame, shown and active.
    CFrameWnd* Frame() {
        if (!m_frame) {
            m_frame = new CFrameWnd;
            EXPECT_TRUE(m_frame->CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                          20, 300, 200, nullptr, nullptr));
        }
        return m_frame;
    }

    // Creates the controller in the frame, as the main window does.
    SaverController& StartController() {
        m_controller = std::make_unique<SaverController>();
        EXPECT_TRUE(m_controller->Create(Frame()));
        headless::PumpUntilIdle();
        return *m_controller;
    }

    // Ends the controller in two steps: its window, then the object.
    void EndController() {
        if (!m_controller)
            return;
        if (IsWindow(m_controller->GetSafeHwnd()))
            m_controller->DestroyWindow();
        m_controller.reset();
    }

    std::unique_ptr<SaverController> m_controller;
    CFrameWnd* m_frame = nullptr;
    std::unique_ptr<CalTimeRef> m_library;
};

} // namespace watchtest
