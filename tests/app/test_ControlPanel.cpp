// The control panel: the list and its stored selection, the half-second preview, the time-out
// field stored on losing the focus, and the status-line prompts.
#include "AppTestSupport.h"
#include "saver/SaverEffect.h"

using apptest::AppTest;
using apptest::ReadSetting;
using apptest::WriteSetting;

namespace {

// Drives the control panel inside the fully started application, by focus changes, typed keys,
// notifications and direct calls. A stored setting has to be written before Start for start-up to
// find it. Time stands still until a test advances the clock, so no preview exists after Start
// until 500 ms have been played. Results are read back from the panel, the status line, the
// settings file and the controller.
class ControlPanelTest : public AppTest {};

TEST_F(ControlPanelTest, WithoutSettingsRandomIsSelectedAndThePreviewComesHalfASecondLater) {
    ASSERT_TRUE(Start());
    ControlPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetList().GetCount(), 17);
    EXPECT_EQ(SelectedEntry(), "Random");
    char timeout[16] = {};
    GetWindowTextA(panel->GetTimeoutEdit().m_hWnd, timeout, sizeof timeout);
    EXPECT_STREQ(timeout, "30");
    // Filling the field at start-up must not count as an edit, or leaving it untouched would store
    // a value.
    EXPECT_FALSE(panel->IsTimeoutChanged());
    EXPECT_EQ(panel->GetPreview(), nullptr);

    // 499 ms and then 1 ms pin the delay to exactly 500 ms.
    headless::AdvanceClock(499);
    EXPECT_EQ(panel->GetPreview(), nullptr);
    headless::AdvanceClock(1);
    ASSERT_NE(panel->GetPreview(), nullptr);
    // The preview takes the placeholder's place and id.
    EXPECT_EQ(GetDlgItem(panel->m_hWnd, ControlPanel::kPreviewId), panel->GetPreview()->m_hWnd);
    EXPECT_EQ(ReadSetting("ScreenSaver"), "Random");
}

TEST_F(ControlPanelTest, AStoredNameInAnotherCaseSelectsTheFirstEntryAndStoresIt) {
    // The names are compared with regard to case, so "bounce" does not find "Bounce". An unknown
    // name falls back to the first entry, whereas a missing setting gives "Random".
    WriteSetting("ScreenSaver", "bounce");
    ASSERT_TRUE(Start());
    EXPECT_EQ(SelectedEntry(), "Blank Screen");
    headless::AdvanceClock(500);
    EXPECT_EQ(ReadSetting("ScreenSaver"), "Blank Screen");
}

TEST_F(ControlPanelTest, ReselectingTheSameEntryKeepsThePreviewAnotherReplacesItInPlace) {
    WriteSetting("ScreenSaver", "Centered");
    ASSERT_TRUE(Start());
    headless::AdvanceClock(500);
    ControlPanel* panel = Panel();
    SaverEffect* first = panel->GetPreview();
    ASSERT_NE(first, nullptr);
    RECT before;
    // Taken now because the first preview is replaced further down, and its window cannot be
    // relied on after that.
    GetWindowRect(first->m_hWnd, &before);

    panel->OnSelectionChange(); // the same entry again
    EXPECT_EQ(panel->GetPreview(), first);

    int bounce = panel->GetList().FindStringExact(-1, "Bounce");
    ASSERT_GE(bounce, 0);
    panel->GetList().SetCurSel(bounce);
    // SetCurSel sends no LBN_SELCHANGE when called from code, so the notification a click would
    // cause is sent by hand.
    SendMessageA(panel->m_hWnd, WM_COMMAND, MAKEWPARAM(ControlPanel::kListId, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(panel->GetList().m_hWnd));
    // The clock has not moved since the change: a new choice makes its preview at once, and only
    // the one at start-up is delayed.
    ASSERT_NE(panel->GetPreview(), nullptr);
    RECT after;
    GetWindowRect(panel->GetPreview()->m_hWnd, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(ReadSetting("ScreenSaver"), "Bounce");
    EXPECT_EQ(ControlPanel::GetLastSelection(), bounce);
}

TEST_F(ControlPanelTest, TheTimeoutIsStoredAsTypedOnlyWhenTheFieldLosesTheFocus) {
    ASSERT_TRUE(Start());
    ControlPanel* panel = Panel();
    HWND edit = panel->GetTimeoutEdit().m_hWnd;
    SetFocus(edit);
    // Selects the whole text so that the typed digit replaces the "30" instead of being added to
    // it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    headless::Type("7");
    headless::PumpUntilIdle();
    EXPECT_TRUE(panel->IsTimeoutChanged());
    EXPECT_EQ(ReadSetting("Timeout"), "<missing>");

    SetFocus(panel->GetList().m_hWnd);
    headless::PumpUntilIdle();
    EXPECT_EQ(ReadSetting("Timeout"), "7");
    EXPECT_FALSE(panel->IsTimeoutChanged());
    // The controller read the new time-out at once.
    EXPECT_EQ(Frame()->GetController()->GetTimeoutSeconds(), 7 * 60);

    // Leaving the field again without a change stores nothing.
    WriteSetting("Timeout", "12");
    // The file now says 12 while the field still shows 7, so a needless store on leaving the field
    // would show up as 7.
    SetFocus(edit);
    SetFocus(panel->GetList().m_hWnd);
    headless::PumpUntilIdle();
    EXPECT_EQ(ReadSetting("Timeout"), "12");
}

// The edit's EN_KILLFOCUS, sent as the focused edit loses the focus with its window (exit,
// minimise, the panel dropped by Free Resources), stores the time-out.
TEST_F(ControlPanelTest, ATypedTimeoutIsNotLostOnExitOrMinimise) {
    struct Case {
        const char* what;
        const char* freeResources;
        bool exit;
    };
    // The third case also destroys the panel, so the edit's window goes away while it still has
    // the focus.
    for (const Case& c : {Case{"exit", "No", true}, Case{"minimise", "No", false},
                          Case{"minimise dropping the panel", "Yes", false}}) {
        SCOPED_TRACE(c.what);
        WriteSetting("FreeResources", c.freeResources);
        ASSERT_TRUE(Start());
        HWND edit = Panel()->GetTimeoutEdit().m_hWnd;
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        headless::Type("15");
        headless::PumpUntilIdle();
        if (c.exit)
            SendMessageA(Frame()->m_hWnd, WM_COMMAND, MainFrame::kExitCommand, 0);
        else
            ShowWindow(Frame()->m_hWnd, SW_MINIMIZE);
        headless::PumpUntilIdle();
        EXPECT_EQ(ReadSetting("Timeout"), "15");
        // Each pass ends the program and removes the file; otherwise a "15" left by one case would
        // let the next pass without storing anything.
        Exit();
        RemoveSettings();
    }
}

TEST_F(ControlPanelTest, APromptShowsForFiveSecondsAndEachNewOneRestartsTheClearing) {
    ASSERT_TRUE(Start());
    Panel()->ShowPrompt(268);
    EXPECT_EQ(StatusText(), "Close Screen Saver.");
    // The first prompt would be cleared at 5000 ms. The second, shown at 3000, must still stand at
    // 7999 and go at 8000, which fails if the first timer keeps running.
    headless::AdvanceClock(3000);
    Panel()->ShowPrompt(299);
    headless::AdvanceClock(4999);
    EXPECT_EQ(StatusText(), "Setup Screen Saver.");
    headless::AdvanceClock(1);
    EXPECT_EQ(StatusText(), "");
}

TEST_F(ControlPanelTest, EscapeNeverClosesThePanelAndSetupWithoutAPreviewDoesNothing) {
    ASSERT_TRUE(Start());
    ControlPanel* panel = Panel();
    // The dialog's Escape key ends up in OnCancel, which by default would close the dialog.
    panel->OnCancel();
    EXPECT_TRUE(IsWindow(panel->m_hWnd));
    EXPECT_EQ(panel->GetPreview(), nullptr);
    panel->RunSetup(); // no preview yet: nothing, and the watch is not left suspended
    EXPECT_FALSE(Frame()->GetController()->IsSuspended());
}

} // namespace
