// The main window: its menu and prompts, the family's registered messages, minimising with
// Hide Icon and Free Resources, and its remembered position.
#include "AppTestSupport.h"
#include "app/FamilyMessages.h"
#include "platform/ui/ModalLoop.h"

using apptest::AppTest;
using apptest::ReadSetting;
using apptest::WriteSetting;

namespace {

// Exercises the frame through the messages it gets in use: menu commands, menu highlighting, the
// family's registered messages, and being moved, minimised or restored. Effects are read from the
// windows, the status line and the settings file, usually after pumping, because some of the work
// is done by messages still in the queue. Where a test may destroy the frame it keeps the window
// handle beforehand, since Frame() can then no longer supply it. The last fixture runs one
// shutdown scenario over two different modal dialogs.
class MainFrameTest : public AppTest {};

TEST_F(MainFrameTest, TheMenuHasNoSystemStatusItemAndTheWindowFitsThePanel) {
    ASSERT_TRUE(Start());
    HMENU menu = GetMenu(Frame()->m_hWnd);
    ASSERT_NE(menu, nullptr);
    // GetMenuState returns -1 for an item the menu does not have.
    EXPECT_EQ(GetMenuState(menu, MainFrame::kSystemStatusCommand, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, MainFrame::kAboutCommand, MF_BYCOMMAND), static_cast<UINT>(-1));
    RECT client, panel;
    GetClientRect(Frame()->m_hWnd, &client);
    GetClientRect(Panel()->m_hWnd, &panel);
    EXPECT_EQ(client.right, panel.right);
    EXPECT_EQ(client.bottom, panel.bottom);
    LONG style = GetWindowLongA(Frame()->m_hWnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    // With neither a maximise box nor a sizing border, the user cannot pull the window away from
    // the panel's size.
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
}

TEST_F(MainFrameTest, HighlightedMenuItemsShowTheirPromptsAndOthersABlank) {
    ASSERT_TRUE(Start());
    struct Case {
        UINT item;
        UINT flags;
        const char* prompt;
    };
    // The System Status entry is here although the menu lacks the item: the prompt depends on the
    // command id, not on the menu's contents.
    const Case cases[] = {
        {MainFrame::kExitCommand, MF_STRING, "Close Screen Saver."},
        {MainFrame::kSetupCommand, MF_STRING, "Setup Screen Saver."},
        {SC_CLOSE, MF_STRING | MF_SYSMENU, "Close this window."},
        {0, MF_POPUP, " "}, // the "&File" popup itself
        {0, 0xFFFF, " "},   // the menu closing
        {MainFrame::kSystemStatusCommand, MF_STRING, "Display System Status information."},
    };
    for (const Case& c : cases) {
        // WM_MENUSELECT carries the item in the low word and the flags in the high word.
        SendMessageA(Frame()->m_hWnd, WM_MENUSELECT, MAKEWPARAM(c.item, c.flags),
                     reinterpret_cast<LPARAM>(GetMenu(Frame()->m_hWnd)));
        EXPECT_EQ(StatusText(), c.prompt) << "item " << c.item;
    }
    headless::AdvanceClock(ControlPanel::kPromptPeriodMs);
    EXPECT_EQ(StatusText(), "");
}

TEST_F(MainFrameTest, FamilyMessagesCloseTheProgramOrShowAPrompt) {
    ASSERT_TRUE(Start());
    FamilyMessages& family = FamilyMessages::Instance();
    EXPECT_EQ(SendMessageA(Frame()->m_hWnd, family.LaunchMenuBuild(), 0, 0), 0);
    // The two toolbar messages differ only in the high word of lParam: 7 leaves the status line
    // empty, 8 shows the prompt for 106.
    EXPECT_EQ(SendMessageA(Frame()->m_hWnd, family.ToolbarSelect(), 106, MAKELPARAM(0, 7)), 0);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(SendMessageA(Frame()->m_hWnd, family.ToolbarSelect(), 106, MAKELPARAM(0, 8)), 0);
    EXPECT_EQ(StatusText(), "Copyright and version information.");

    HWND frame = Frame()->m_hWnd;
    EXPECT_EQ(SendMessageA(frame, family.KillApps(), 0, 0), 0);
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
}

TEST_F(MainFrameTest, MinimisingWithHideIconHidesTheWindowAndFreeResourcesDropsThePanel) {
    WriteSetting("HideIcon", "Yes");
    WriteSetting("FreeResources", "Yes");
    WriteSetting("ScreenSaver", "Centered");
    ASSERT_TRUE(Start());
    headless::AdvanceClock(500);
    // Makes sure there is a preview to lose; otherwise its absence after the restore would prove
    // nothing.
    ASSERT_NE(Panel()->GetPreview(), nullptr);
    HWND frame = Frame()->m_hWnd;

    ShowWindow(frame, SW_MINIMIZE);
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(frame));
    // A hidden window can still be minimised, and both states must hold here.
    EXPECT_TRUE(IsIconic(frame));
    EXPECT_EQ(Panel(), nullptr);
    // The controller has to outlive the panel, so it must not depend on the panel's windows.
    EXPECT_NE(Frame()->GetController(), nullptr);

    // Restored (as a second start does), the panel comes back without a preview until another
    // type is chosen.
    ShowWindow(frame, SW_RESTORE);
    // Twice the start-up delay, so a preview that was merely late would have come by now.
    headless::AdvanceClock(1000);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(SelectedEntry(), "Centered");
    EXPECT_EQ(Panel()->GetPreview(), nullptr);
    EXPECT_NE(GetDlgItem(Panel()->m_hWnd, ControlPanel::kPreviewId), nullptr);
    // The new panel, made after the controller's screen-sized window, still gets the clicks.
    RECT list;
    GetWindowRect(Panel()->GetList().m_hWnd, &list);
    // WindowFromPoint gives the topmost window at a point, so a controller window lying above the
    // panel would be returned instead. The 5 pixels step past the list's border.
    EXPECT_EQ(WindowFromPoint(POINT{list.left + 5, list.top + 5}), Panel()->GetList().m_hWnd);
}

TEST_F(MainFrameTest, MinimisingWithoutTheSettingsKeepsEverything) {
    ASSERT_TRUE(Start());
    HWND frame = Frame()->m_hWnd;
    ShowWindow(frame, SW_MINIMIZE);
    headless::PumpUntilIdle();
    // A minimised window keeps its visible style; only Hide Icon takes it away.
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(MainFrameTest, TheHideIconCommandTurnsTheSettingOver) {
    ASSERT_TRUE(Start());
    // With no file the setting counts as off, so the first command stores "Yes". The second stores
    // "No" rather than removing the key.
    SendMessageA(Frame()->m_hWnd, WM_COMMAND, MainFrame::kToggleHideIconCommand, 0);
    EXPECT_EQ(ReadSetting("HideIcon"), "Yes");
    SendMessageA(Frame()->m_hWnd, WM_COMMAND, MainFrame::kToggleHideIconCommand, 0);
    EXPECT_EQ(ReadSetting("HideIcon"), "No");
}

TEST_F(MainFrameTest, TheWindowReopensWhereItWasMovedTo) {
    ASSERT_TRUE(Start());
    SetWindowPos(Frame()->m_hWnd, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    headless::PumpUntilIdle();
    // The position is stored by the move itself, before the program ends.
    EXPECT_EQ(ReadSetting("Left"), "123");
    EXPECT_EQ(ReadSetting("Top"), "77");
    Exit();
    ASSERT_TRUE(Start());
    RECT r;
    GetWindowRect(Frame()->m_hWnd, &r);
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 77);
}

TEST_F(MainFrameTest, AnOffScreenPositionIsIgnored) {
    WriteSetting("Top", "5000");
    // The lowest 32-bit integer, as an extreme for any arithmetic done on the stored position.
    WriteSetting("Left", "-2147483648");
    ASSERT_TRUE(Start());
    RECT r;
    GetWindowRect(Frame()->m_hWnd, &r);
    EXPECT_LT(r.top, 480);
    EXPECT_GE(r.left, 0);
}

TEST_F(MainFrameTest, AWindowOnAMonitorThatGoesMovesOntoOneThatStays) {
    headless::SetScreenSize(1280, 480);
    headless::SetMonitors({{0, 0, 640, 480}, {640, 0, 1280, 480}});
    WriteSetting("Left", "900");
    WriteSetting("Top", "100");
    ASSERT_TRUE(Start());
    RECT r;
    GetWindowRect(Frame()->m_hWnd, &r);
    // Shows that 900 is accepted while the right-hand monitor, from 640 to 1280, is there; the
    // rest of the test depends on it.
    ASSERT_EQ(r.left, 900);
    const LONG width = r.right - r.left;

    // The window is pushed left just far enough to fit, keeping its size and top: one 300 wide
    // would go from 900 to 340, with its right edge at 640.
    headless::SetMonitors({{0, 0, 640, 480}});
    headless::PumpUntilIdle();
    GetWindowRect(Frame()->m_hWnd, &r);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(ReadSetting("Left"), std::to_string(640 - width));
    Exit();

    // A stored place on the monitor that has gone is off-screen.
    WriteSetting("Left", "900");
    ASSERT_TRUE(Start());
    GetWindowRect(Frame()->m_hWnd, &r);
    EXPECT_LT(r.left, 640);
}

// Another program ends the family (FX_KILL_APPS) while a modal dialog of ours is open: the
// dialog is cancelled first and the main window closes once its loop has returned, so nothing
// the caller of the loop uses (the panel, its preview, the controller) is gone under it.
struct ModalCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Must not return until the dialog's modal loop has ended, because the test examines the
    // outcome straight after the call.
    void (*open)(MainFrame& frame);
};

class KillAppsDuringModalTest : public AppTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(KillAppsDuringModalTest, TheDialogEndsFirstAndTheWindowClosesAfterItsLoop) {
    ASSERT_TRUE(Start());
    // The Setup case needs the preview, since setup does nothing without one and no dialog would
    // open.
    headless::AdvanceClock(600); // the preview comes half a second after start-up
    headless::PumpUntilIdle();
    ASSERT_NE(Panel()->GetPreview(), nullptr);
    HWND frame = Frame()->m_hWnd;
    HWND modal = nullptr;
    bool frameAliveDuringLoop = true;
    platform::ui::SetModalIdleHook([&](HWND m) {
        // Once false it stays false, so losing the frame at any pass of the loop is remembered.
        frameAliveDuringLoop = frameAliveDuringLoop && IsWindow(frame);
        if (modal)
            return false;
        modal = m;
        // Posted rather than sent, so the message is handled from the queue after the hook has
        // returned. `modal` is set just before, which keeps later passes from posting it again.
        PostMessageA(frame, FamilyMessages::Instance().KillApps(), 0, 0);
        return true;
    });
    GetParam().open(*Frame());
    // Removed at once because the hook refers to this test's local variables.
    platform::ui::SetModalIdleHook(nullptr);
    // Without a dialog the next check would pass for no reason, as IsWindow is false for a null
    // handle.
    ASSERT_NE(modal, nullptr);
    EXPECT_FALSE(IsWindow(modal));
    EXPECT_TRUE(frameAliveDuringLoop);
    EXPECT_TRUE(IsWindow(frame)) << "the window closes only after the loop has returned";
    // The closing was put off until the dialog's loop had returned; advancing the clock and
    // pumping lets it happen.
    headless::AdvanceClock(200);
    headless::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(Frame(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Modals, KillAppsDuringModalTest,
    ::testing::Values(ModalCase{"Setup",
                                [](MainFrame& frame) {
                                    // Sent, not posted: the call returns only when the handler,
                                    // and the dialog it runs, has finished.
                                    SendMessageA(
                                        frame.GetPanel()->m_hWnd, WM_COMMAND,
                                        MAKEWPARAM(ControlPanel::kSetupButtonId, BN_CLICKED), 0);
                                }},
                      ModalCase{"About",
                                [](MainFrame& frame) {
                                    SendMessageA(frame.m_hWnd, WM_COMMAND, MainFrame::kAboutCommand,
                                                 0);
                                }}),
    [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

} // namespace
