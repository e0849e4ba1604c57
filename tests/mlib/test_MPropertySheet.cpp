// MPropertySheet: OK and Apply ask the page on show, then the hooks of the pages that were
// shown, then the sheet; Help goes to the page first.
#include <gtest/gtest.h>

#include "SheetTestSupport.h"

using sheettest::RecordingPage;
using sheettest::RecordingSheet;
using uitest::ModalScript;

namespace {

using Log = std::vector<std::string>;

class MPropertySheetTest : public sheettest::SheetTest {};

// The first OK stops at the page on show: it logs killactive, refuses, and neither ok nor
// hook(true) follows. The second OK runs the whole chain, so killactive stands twice in the page's
// log while ok and hook(true) stand once. The sheet's own hook is reached by the second click
// alone.
TEST_F(MPropertySheetTest, APageThatRefusesToLetGoKeepsTheSheetOpen) {
    RecordingPage first(sheettest::kFirstPage), second(sheettest::kSecondPage);
    RecordingSheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    bool stayedOpen = false;
    // The steps run during DoModal and capture locals by reference, so the script must exist
    // before that call and the locals must outlive it.
    ModalScript script({
        ModalScript::Do([&](HWND s) {
            first.allowLeave = FALSE;
            uitest::Click(GetDlgItem(s, IDOK));
        }),
        ModalScript::Do([&](HWND s) {
            stayedOpen = IsWindowVisible(s) != FALSE;
            // Consent has to be restored before the second click, or the sheet would refuse again
            // and DoModal would not return IDOK.
            first.allowLeave = TRUE;
            uitest::Click(GetDlgItem(s, IDOK));
        }),
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(first.log, (Log{"hook(false)", "killactive", "killactive", "ok", "hook(true)"}));
    // The second page was never shown: it was never made, and never asked.
    EXPECT_FALSE(second.IsInitialised());
    EXPECT_TRUE(second.log.empty());
    EXPECT_EQ(sheet.log, (Log{"hook(false)", "hook(true)"}));
}

TEST_F(MPropertySheetTest, EveryPageShownIsAskedAndAnyRefusalKeepsTheSheetOpen) {
    RecordingPage first(sheettest::kFirstPage), second(sheettest::kSecondPage);
    RecordingSheet sheet("Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    int openAfterPageRefusal = 0, openAfterSheetRefusal = 0;
    // Moving to page 1 first makes both pages count as shown, while only the second is on show
    // when OK is clicked.
    ModalScript script({
        ModalScript::Do([&](HWND) { sheet.SetActivePage(1); }),
        ModalScript::Do([&](HWND s) {
            // The refusal comes from the page that is no longer on show, which proves that its
            // hook still counts.
            first.acceptHook = FALSE;
            uitest::Click(GetDlgItem(s, IDOK));
        }),
        ModalScript::Do([&](HWND s) {
            openAfterPageRefusal = IsWindowVisible(s);
            first.acceptHook = TRUE;
            sheet.acceptHook = FALSE;
            uitest::Click(GetDlgItem(s, IDOK));
        }),
        ModalScript::Do([&](HWND s) {
            openAfterSheetRefusal = IsWindowVisible(s);
            sheet.acceptHook = TRUE;
            // Clearing the logs leaves only the last click in them; the initialisation hooks and
            // the refused rounds would otherwise come first.
            first.log.clear();
            second.log.clear();
            uitest::Click(GetDlgItem(s, IDOK));
        }),
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(openAfterPageRefusal);
    EXPECT_TRUE(openAfterSheetRefusal);
    // The page on show lets go and gets OK; both pages are asked their hooks.
    EXPECT_EQ(second.log, (Log{"killactive", "ok", "hook(true)"}));
    EXPECT_EQ(first.log, (Log{"hook(true)"}));
}

TEST_F(MPropertySheetTest, ApplyAsksTheSameButKeepsTheSheetOpen) {
    RecordingPage first(sheettest::kFirstPage);
    RecordingSheet sheet("Sheet");
    sheet.AddPage(&first);
    // Starts as true so that the check below fails if the step that reads the button never runs.
    bool applyEnabledAfter = true;
    ModalScript script({
        ModalScript::Do([&](HWND s) {
            // Apply stays disabled until a page reports a change, so without this the click would
            // do nothing.
            first.SetModified(TRUE);
            uitest::Click(GetDlgItem(s, ID_APPLY_NOW));
        }),
        ModalScript::Do([&](HWND s) {
            applyEnabledAfter = IsWindowEnabled(GetDlgItem(s, ID_APPLY_NOW)) != FALSE;
            uitest::Click(GetDlgItem(s, IDCANCEL));
        }),
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(applyEnabledAfter);
    EXPECT_EQ(first.log, (Log{"hook(false)", "killactive", "ok", "hook(true)"}));
    EXPECT_EQ(sheet.log, (Log{"hook(false)", "hook(true)"}));
}

TEST_F(MPropertySheetTest, HelpGoesToThePageThenToTheSheet) {
    RecordingPage page(sheettest::kFirstPage);
    RecordingSheet sheet("Sheet");
    sheet.AddPage(&page);
    // The flag has to be set before DoModal creates the sheet; without it there is no Help button
    // to click.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    ModalScript script({
        ModalScript::Do([&](HWND s) { uitest::Click(GetDlgItem(s, IDHELP)); }),
        ModalScript::Do([&](HWND s) {
            // The first click found no context on the page and went on to the sheet. From here the
            // page answers, so ID_HELP is logged once, not twice.
            page.SetHelp(2000, HELP_CONTEXT);
            uitest::Click(GetDlgItem(s, IDHELP));
        }),
        ModalScript::Do([&](HWND s) { uitest::Click(GetDlgItem(s, IDCANCEL)); }),
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Without a context the framework's help for the sheet; with one, the page's.
    EXPECT_EQ(m_app.commands, (std::vector<UINT>{ID_HELP}));
    ASSERT_EQ(m_app.help.size(), 1u);
    EXPECT_EQ(m_app.help[0], (std::pair<DWORD_PTR, UINT>{2000, HELP_CONTEXT}));
}

TEST_F(MPropertySheetTest, TheClassIsMPropertySheet) {
    RecordingSheet sheet("Sheet");
    EXPECT_STREQ(sheet.ClassOf()->m_className, "MPropertySheet");
}

} // namespace
