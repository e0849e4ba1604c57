// MDialog: the data hook around the framework's exchange, centring, and the help pair.
#include "mlib/MDialog.h"

#include "platform/core/ResourceTable.h"
#include "tests/mlib/MlibUiTestSupport.h"

using namespace mlibtest;

namespace {

enum { kTemplate = 4711, kEdit = 100 };

// These items have to outlive the template, which keeps a pointer to them.
const DialogItemTemplate kItems[] = {
    dlg::EditText(kEdit, 7, 7, 100, 12),
    dlg::DefPushButton("OK", IDOK, 7, 30, 40, 14),
    dlg::PushButton("Cancel", IDCANCEL, 50, 30, 40, 14),
    dlg::PushButton("&Help", ID_HELP, 93, 30, 40, 14),
};
// The closing 4 is the number of entries in kItems and must change with it.
const DialogTemplate kDialog = {static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT),
                                0,
                                0,
                                0,
                                140,
                                50,
                                "Test",
                                "MS Sans Serif",
                                8,
                                kItems,
                                4};
PLATFORM_RESOURCE(kTestDialog, RT_DIALOG, kTemplate, &kDialog, 0);

// Logs the order of the exchange and the hook, and lets a test make either of them refuse while
// the dialog is open.
class HookDialog : public MDialog {
public:
    explicit HookDialog(CWnd* parent = nullptr, uint32_t context = 0)
        : MDialog(kTemplate, parent, context) {}
    void DoDataExchange(CDataExchange* dx) override {
        // Logged before the failure is raised, so a refused exchange still leaves its entry.
        log.push_back(dx->m_bSaveAndValidate ? "exchange out" : "exchange in");
        if (dx->m_bSaveAndValidate && failExchange)
            dx->Fail();
    }
    BOOL DataHook(BOOL save) override {
        log.push_back(save ? "hook out" : "hook in");
        // On the way in the hook returns FALSE and the dialog opens all the same, so only the
        // answer given on saving matters here.
        return save ? acceptHook : FALSE;
    }
    std::vector<std::string> log;
    bool failExchange = false;
    BOOL acceptHook = TRUE;
};

using MDialogTest = MlibUiTest;

TEST_F(MDialogTest, OpensWithTheHookBeforeTheExchangeAndClosesOnlyWhenBothAgree) {
    HookDialog d;
    d.failExchange = true;
    d.acceptHook = FALSE;
    // DoModal returns only once the dialog has closed, so the steps are handed over beforehand.
    // Return presses the default button, OK.
    Script script({
        [](HWND) { Key(VK_RETURN); }, // the exchange fails: the hook is not asked
        [&](HWND) {
            d.failExchange = false;
            Key(VK_RETURN); // the hook refuses
        },
        [&](HWND dlg) {
            EXPECT_TRUE(IsWindowVisible(dlg));
            d.acceptHook = TRUE;
            Key(VK_RETURN);
        },
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    // The first two entries come from opening. The first Return adds one "exchange out", because
    // the failure stops before the hook. The second and third add the exchange and the hook, and
    // only the third closes the dialog.
    EXPECT_EQ(d.log,
              (std::vector<std::string>{"hook in", "exchange in", "exchange out", "exchange out",
                                        "hook out", "exchange out", "hook out"}));
}

// Escape leaves just the two opening entries: neither the exchange nor the hook runs in the saving
// direction.
TEST_F(MDialogTest, CancelDoesNotAskTheHook) {
    HookDialog d;
    Script script({[](HWND) { Key(VK_ESCAPE); }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.log, (std::vector<std::string>{"hook in", "exchange in"}));
}

TEST_F(MDialogTest, OpensCentredOverItsParent) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_OVERLAPPED | WS_VISIBLE, 40, 60, 400, 300,
                                nullptr, nullptr));
    HookDialog d(&parent);
    RECT dialog{}, client{};
    POINT origin{0, 0};
    // The rectangles are read while the dialog is up, since its window is gone after DoModal.
    Script script({[&](HWND dlg) {
        GetWindowRect(dlg, &dialog);
        GetClientRect(parent, &client);
        ClientToScreen(parent, &origin);
    }});
    d.DoModal();
    const int w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
    // The client rectangle starts at 0, so its right edge is the width. The halves are cut to
    // whole pixels separately: a client width of 300 and a dialog width of 141 put the dialog 150
    // - 70 = 80 pixels in.
    EXPECT_EQ(dialog.left, origin.x + client.right / 2 - w / 2);
    EXPECT_EQ(dialog.top, origin.y + client.bottom / 2 - h / 2);
    parent.DestroyWindow();
}

TEST_F(MDialogTest, WithoutAHelpContextHelpAsksForTheTemplatesHelpId) {
    HookDialog d;
    Script script({
        [](HWND dlg) { Click(::GetDlgItem(dlg, ID_HELP)); },
        [](HWND) { Key(VK_F1); },
    });
    d.DoModal();
    // The help id is 0x20000 plus the template number, here 131072 + 4711 = 135783. It is expected
    // twice, once for the button and once for F1.
    const std::pair<DWORD_PTR, UINT> expected{0x20000 + kTemplate, HELP_CONTEXT};
    EXPECT_EQ(m_app.help, (std::vector<std::pair<DWORD_PTR, UINT>>{expected, expected}));
}

TEST_F(MDialogTest, WithAHelpContextTheButtonAndF1AskForIt) {
    HookDialog d(nullptr, 2000);
    Script script({
        [](HWND dlg) { Click(::GetDlgItem(dlg, ID_HELP)); },
        [](HWND) { Key(VK_F1); },
    });
    d.DoModal();
    // A context given to the constructor is passed on as it is, without the 0x20000 base.
    const std::pair<DWORD_PTR, UINT> expected{2000, HELP_CONTEXT};
    EXPECT_EQ(m_app.help, (std::vector<std::pair<DWORD_PTR, UINT>>{expected, expected}));
}

TEST_F(MDialogTest, SetHelpStoresThePairSetsTheHelpIdAndEnablesTheButton) {
    HookDialog d;
    // Both start at the opposite of the expected value, so the test fails if the step never runs.
    bool enabledAfterClear = true, enabledAfterSet = false;
    Script script({[&](HWND dlg) {
        d.SetHelp(0, 0);
        enabledAfterClear = IsWindowEnabled(::GetDlgItem(dlg, ID_HELP));
        // The context is not zero as a whole, which enables the button, yet its low 16 bits are
        // zero, which leaves m_nIDHelp alone.
        d.SetHelp(0x00050000, HELP_CONTENTS);
        enabledAfterSet = IsWindowEnabled(::GetDlgItem(dlg, ID_HELP));
    }});
    d.DoModal();
    EXPECT_FALSE(enabledAfterClear);
    EXPECT_TRUE(enabledAfterSet);
    EXPECT_EQ(d.GetHelpContext(), 0x00050000u);
    EXPECT_EQ(d.GetHelpCommand(), static_cast<uint32_t>(HELP_CONTENTS));
    // Low 16 bits of 0: the framework help id stays the template's.
    EXPECT_EQ(d.m_nIDHelp, static_cast<UINT>(kTemplate));
    // The dialog has closed by now, so the pair is stored without a button to enable. The low half
    // of 0x00051234 is 0x1234, which becomes the help id.
    d.SetHelp(0x00051234, HELP_CONTEXT);
    EXPECT_EQ(d.m_nIDHelp, 0x1234u);
}

} // namespace
