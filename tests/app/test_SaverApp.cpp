// The application object: start-up, the single copy, idle stepping, help routing and a clean
// end.
#include "AppTestSupport.h"
#include "saver/SaverEffect.h"
#include "watch/SaverController.h"

using apptest::AppTest;
using apptest::WriteSetting;

namespace {

class SaverAppTest : public AppTest {};

TEST_F(SaverAppTest, StartUpMakesTheMainWindowWithItsPanelAndController) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IsWindowVisible(Frame()->m_hWnd));
    char title[64] = {};
    GetWindowTextA(Frame()->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "VELK Orvane Screen Saver");
    char cls[64] = {};
    GetClassNameA(Frame()->m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "VELK Orvane Screen Saver");
    ASSERT_NE(Frame()->GetController(), nullptr);
    EXPECT_EQ(Frame()->GetController()->GetTimeoutSeconds(), 1800);
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "VELKSCREENSAVERDLX", &wc));
}

TEST_F(SaverAppTest, ASecondCopyBringsTheFirstBackAndEndsWithoutAWindow) {
    ASSERT_TRUE(Start());
    HWND first = Frame()->m_hWnd;
    ShowWindow(first, SW_MINIMIZE);
    ShowWindow(first, SW_HIDE); // as Hide Icon leaves it
    headless::PumpUntilIdle();
    size_t windows = headless::LiveWindowCount();

    SaverApp second;
    EXPECT_TRUE(second.InitApplication());
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(second.m_pMainWnd, nullptr);
    headless::PumpUntilIdle();
    EXPECT_EQ(headless::LiveWindowCount(), windows);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_FALSE(IsIconic(first));
    EXPECT_EQ(GetForegroundWindow(), first);
}

TEST_F(SaverAppTest, IdleStepsTheVisiblePreviewAndSleepsWhenNothingIsAnimated) {
    WriteSetting("ScreenSaver", "Bounce");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(m_app->OnIdle(0)); // no preview yet: nothing to animate
    headless::AdvanceClock(500);
    ASSERT_NE(Panel()->GetPreview(), nullptr);
    EXPECT_TRUE(m_app->OnIdle(0));
    ShowWindow(Frame()->m_hWnd, SW_MINIMIZE);
    headless::PumpUntilIdle();
    EXPECT_FALSE(m_app->OnIdle(0)); // a preview nobody can see is not stepped
}

TEST_F(SaverAppTest, AStaticPreviewAsksForNoMoreIdlePasses) {
    WriteSetting("ScreenSaver", "Blank Screen");
    ASSERT_TRUE(Start());
    headless::AdvanceClock(500);
    ASSERT_NE(Panel()->GetPreview(), nullptr);
    EXPECT_FALSE(m_app->OnIdle(0));
    // Nor does a static full-screen saver over it.
    SaverController* controller = Frame()->GetController();
    controller->Activate();
    ASSERT_TRUE(controller->IsActive());
    EXPECT_FALSE(m_app->OnIdle(0));
}

TEST_F(SaverAppTest, WhileTheSaverRunsOnlyTheSaverIsStepped) {
    WriteSetting("ScreenSaver", "Bounce");
    ASSERT_TRUE(Start());
    headless::AdvanceClock(500);
    SaverController* controller = Frame()->GetController();
    controller->Activate();
    ASSERT_TRUE(controller->IsActive());
    EXPECT_TRUE(m_app->OnIdle(0));
    EXPECT_TRUE(controller->StepIdle(0) || controller->IsActive());
}

TEST_F(SaverAppTest, HelpForAWindowOrDialogWithoutATopicOpensTheContents) {
    struct Case {
        DWORD_PTR data;
        UINT cmd;
        DWORD_PTR wantData;
        UINT wantCmd;
    };
    const Case cases[] = {
        {0x20002, HELP_CONTEXT, 0, HELP_CONTENTS},      // the main window (F1)
        {0x2012C, HELP_CONTEXT, 0, HELP_CONTENTS},      // the panel, template 300
        {0x201FF, HELP_CONTEXT, 0, HELP_CONTENTS},      // resource id 511
        {0x20200, HELP_CONTEXT, 0x20200, HELP_CONTEXT}, // beyond: as asked
        {0x20000, HELP_CONTEXT, 0x20000, HELP_CONTEXT}, // the bound itself: as asked
        {2000, HELP_CONTEXT, 2000, HELP_CONTEXT},       // the Setup dialog's topic
        {0x20002, HELP_PARTIALKEY, 0x20002, HELP_PARTIALKEY},
    };
    for (const Case& c : cases) {
        auto [data, cmd] = SaverApp::MapHelpRequest(c.data, c.cmd);
        EXPECT_EQ(data, c.wantData) << std::hex << c.data;
        EXPECT_EQ(cmd, c.wantCmd) << std::hex << c.data;
    }
}

TEST_F(SaverAppTest, AfterExitNoClassAndNoHotKeyIsLeft) {
    WriteSetting("SleepHotkey", "268763259"); // Ctrl+Alt+F12
    ASSERT_TRUE(Start());
    EXPECT_EQ(HotKeyManager::Instance().GetCount(), 1u);
    Exit();
    EXPECT_EQ(HotKeyManager::Instance().GetCount(), 0u);
    WNDCLASSA wc;
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "VELKSCREENSAVERDLX", &wc));
    SaverApp::WindowClass().Unregister(); // what the static object does at the very end
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "VELK Orvane Screen Saver", &wc));
}

} // namespace
