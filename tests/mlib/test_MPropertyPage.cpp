// MPropertyPage: its help pair, its initialisation and its hooks.
#include <gtest/gtest.h>

#include "SheetTestSupport.h"

using sheettest::RecordingPage;
using uitest::ModalScript;

namespace {

class MPropertyPageTest : public sheettest::SheetTest {};

TEST_F(MPropertyPageTest, ANewPageHasNoHelpAndIsNotInitialised) {
    MPropertyPage page(sheettest::kFirstPage);
    EXPECT_EQ(page.GetHelpContext(), 0u);
    EXPECT_EQ(page.GetHelpCommand(), static_cast<DWORD>(HELP_CONTEXT));
    EXPECT_FALSE(page.IsInitialised());
    EXPECT_FALSE(page.Help());
    EXPECT_TRUE(m_app.help.empty());
    EXPECT_TRUE(page.DataHook(TRUE));
    EXPECT_STREQ(page.ClassOf()->m_className, "MPropertyPage");
}

TEST_F(MPropertyPageTest, HelpShowsTheContextWithItsCommand) {
    MPropertyPage page(sheettest::kFirstPage);
    page.SetHelp(1234, HELP_CONTEXTPOPUP);
    EXPECT_TRUE(page.Help());
    ASSERT_EQ(m_app.help.size(), 1u);
    EXPECT_EQ(m_app.help[0], (std::pair<DWORD_PTR, UINT>{1234, HELP_CONTEXTPOPUP}));
    // Before the page is initialised the framework's help id stays the template id.
    EXPECT_EQ(page.m_nIDHelp, sheettest::kFirstPage);
}

TEST_F(MPropertyPageTest, InitialisationCallsTheHookThenTheFramework) {
    RecordingPage page(sheettest::kFirstPage);
    MPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    bool initialised = false;
    UINT helpIdLowZero = 0, helpId = 0;
    ModalScript script({
        ModalScript::Do([&](HWND s) {
            initialised = page.IsInitialised();
            // Once initialised, a context with low bits becomes the framework help id; one
            // whose low 16 bits are 0 does not.
            page.SetHelp(0x50000, HELP_CONTEXT);
            helpIdLowZero = page.m_nIDHelp;
            page.SetHelp(2000, HELP_CONTEXT);
            helpId = page.m_nIDHelp;
            uitest::Click(GetDlgItem(s, IDCANCEL));
        }),
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(page.log, (std::vector<std::string>{"hook(false)"}));
    EXPECT_EQ(helpIdLowZero, sheettest::kFirstPage);
    EXPECT_EQ(helpId, 2000u);
}

} // namespace
