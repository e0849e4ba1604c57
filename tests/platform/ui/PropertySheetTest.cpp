// Property sheets: pages made when first shown, tabs, the kill-active and apply notifications,
// OK, Cancel, Apply and Help.
#include "UiTestSupport.h"

using uitest::ModalScript;

namespace {

// Runs modal property sheets through ModalScript steps and checks which notifications the pages
// receive and in what order. Both pages normally share PageProc, which tells them apart by the
// number passed in lParam and appends (page, code) pairs to the log behind g_pages. SetUp has to
// set g_pages before a sheet opens, as PageProc uses it unchecked. A test makes a page refuse by
// setting a field of the log before it calls PropertySheetA.
const DialogItemTemplate kItems[] = {dlg::EditText(10, 7, 7, 60, 12)};
const DialogTemplate kPageA = {WS_CHILD | DS_SETFONT, 0, 0,      0, 150, 80, "First",
                               "MS Sans Serif",       8, kItems, 1};
const DialogTemplate kPageB = {WS_CHILD | DS_SETFONT, 0, 0,      0, 180, 60, "Second",
                               "MS Sans Serif",       8, kItems, 1};

// Pages are numbered 1 and 2, so -1 in either field means that no page refuses. Code 0 in a note
// marks the creation of the page; the PSN_ codes are negative and cannot be confused with it.
struct PageLog {
    std::vector<std::pair<int, int>> notes; // (page, code)
    int refuseKillOf = -1;
    int invalidApplyOf = -1;
};
PageLog* g_pages = nullptr;

INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // A property page gets a pointer to its PROPSHEETPAGEA here, not the bare lParam value.
        // The number is kept in DWL_USER because later notifications do not carry it.
        auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
        SetWindowLongA(hwnd, DWL_USER, psp->lParam);
        g_pages->notes.push_back({static_cast<int>(psp->lParam), 0});
        return TRUE;
    }
    if (msg == WM_NOTIFY) {
        int page = static_cast<int>(GetWindowLongA(hwnd, DWL_USER));
        int code = reinterpret_cast<NMHDR*>(lParam)->code;
        g_pages->notes.push_back({page, code});
        LONG_PTR result = 0;
        if (code == PSN_KILLACTIVE && page == g_pages->refuseKillOf)
            result = TRUE;
        if (code == PSN_APPLY && page == g_pages->invalidApplyOf)
            result = PSNRET_INVALID_NOCHANGEPAGE;
        // The TRUE returned below only says that the message was handled; the sheet reads the
        // answer from DWL_MSGRESULT. It is written for every notification, so an earlier refusal
        // cannot linger, and 0 accepts.
        SetWindowLongA(hwnd, DWL_MSGRESULT, result);
        return TRUE;
    }
    return FALSE;
}

class PropertySheetTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_pages = &m_log;
        const DialogTemplate* t[2] = {&kPageA, &kPageB};
        for (int i = 0; i < 2; ++i) {
            m_pages[i] = PROPSHEETPAGEA{};
            m_pages[i].dwSize = sizeof m_pages[i];
            m_pages[i].dwFlags = PSP_DLGINDIRECT;
            m_pages[i].pResource = t[i];
            m_pages[i].pfnDlgProc = PageProc;
            // Page numbers are one above the tab index: Tab(sheet, 1) clicks the tab of page 2.
            m_pages[i].lParam = i + 1;
        }
        m_header = PROPSHEETHEADERA{};
        m_header.dwSize = sizeof m_header;
        // PSH_PROPSHEETPAGE makes the sheet read ppsp as an array of page structures.
        m_header.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP;
        m_header.pszCaption = "About VELK Screen Saver";
        m_header.nPages = 2;
        m_header.ppsp = m_pages;
    }
    void TearDown() override {
        // The log dies with the fixture, so the global pointer must not outlive it.
        g_pages = nullptr;
        UiTest::TearDown();
    }
    // Returns the middle of a tab, counted from zero, in screen coordinates; the control reports
    // the rectangle in its own client coordinates.
    static POINT Tab(HWND sheet, int i) {
        HWND tab = GetDlgItem(sheet, ID_PSHEET_TAB);
        RECT r;
        SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return uitest::ScreenPoint(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Code 0 counts how often the page was created.
    int Count(int page, int code) const {
        return static_cast<int>(
            std::count(m_log.notes.begin(), m_log.notes.end(), std::pair<int, int>{page, code}));
    }
    PageLog m_log;
    PROPSHEETPAGEA m_pages[2];
    PROPSHEETHEADERA m_header;
};

TEST_F(PropertySheetTest, PagesAreMadeWhenShownAndOkAppliesTheShownPages) {
    std::string caption;
    int tabs = 0;
    ModalScript script({
        ModalScript::Do([&](HWND sheet) {
            caption = uitest::TextOf(sheet);
            tabs =
                static_cast<int>(SendDlgItemMessageA(sheet, ID_PSHEET_TAB, TCM_GETITEMCOUNT, 0, 0));
            EXPECT_EQ(Count(2, 0), 0); // the second page does not exist yet
            uitest::ClickAt(Tab(sheet, 1));
        }),
        ModalScript::Do([&](HWND sheet) {
            EXPECT_EQ(Count(2, 0), 1);
            uitest::Click(GetDlgItem(sheet, IDOK));
        }),
    });
    // The result is 1 after OK and 0 after Cancel or Escape, which is how the tests tell the two
    // ways out apart.
    EXPECT_EQ(PropertySheetA(&m_header), 1);
    EXPECT_EQ(caption, "About VELK Screen Saver");
    EXPECT_EQ(tabs, 2);
    // First shown, left (kill-active), second shown; OK: kill-active of the second, then apply
    // to both.
    std::vector<std::pair<int, int>> want = {
        {1, 0},         {1, PSN_SETACTIVE}, {1, PSN_KILLACTIVE},
        {2, 0},         {2, PSN_SETACTIVE}, {2, PSN_KILLACTIVE},
        {1, PSN_APPLY}, {2, PSN_APPLY}};
    EXPECT_EQ(m_log.notes, want);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftKeepsTheSheetOpen) {
    m_log.refuseKillOf = 1;
    ModalScript script({
        ModalScript::Do([&](HWND sheet) { uitest::ClickAt(Tab(sheet, 1)); }),
        ModalScript::Do([&](HWND sheet) {
            // The click was refused by page 1, so the first tab is still selected.
            EXPECT_EQ(SendDlgItemMessageA(sheet, ID_PSHEET_TAB, TCM_GETCURSEL, 0, 0), 0);
            // OK asks the current page for kill-active as well, so the refusal also stops the
            // apply.
            uitest::Click(GetDlgItem(sheet, IDOK));
        }),
        ModalScript::Do([&](HWND sheet) {
            EXPECT_TRUE(IsWindowVisible(sheet));
            EXPECT_EQ(Count(1, PSN_APPLY), 0);
            // Cancel closes the sheet although refuseKillOf is still set; the page is told with
            // PSN_RESET.
            uitest::Click(GetDlgItem(sheet, IDCANCEL));
        }),
    });
    EXPECT_EQ(PropertySheetA(&m_header), 0);
    EXPECT_EQ(Count(1, PSN_RESET), 1);
}

TEST_F(PropertySheetTest, ApplyIsEnabledByAChangeAndHelpGoesToThePage) {
    // Each flag starts as the opposite of what is expected, so a step that did not run fails the
    // test.
    bool applyBefore = true, applyAfterChange = false, applyAfterApply = true;
    ModalScript script({
        ModalScript::Do([&](HWND sheet) {
            applyBefore = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
            HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            // The sheet is told which page changed by its window handle, hence the query for the
            // current page first.
            SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
            applyAfterChange = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
            uitest::Click(GetDlgItem(sheet, ID_APPLY_NOW));
        }),
        ModalScript::Do([&](HWND sheet) {
            applyAfterApply = IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW));
            uitest::Click(GetDlgItem(sheet, IDHELP));
        }),
        ModalScript::Do([&](HWND) {
            // Control stays down until the next step, so that the sheet sees it held when it
            // handles the Tab key and moves to the second page.
            headless::KeyDown(VK_CONTROL);
            uitest::Key(VK_TAB);
        }),
        ModalScript::Do([&](HWND sheet) {
            headless::KeyUp(VK_CONTROL);
            EXPECT_EQ(SendDlgItemMessageA(sheet, ID_PSHEET_TAB, TCM_GETCURSEL, 0, 0), 1);
            uitest::Key(VK_ESCAPE);
        }),
    });
    EXPECT_EQ(PropertySheetA(&m_header), 0);
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfterChange);
    EXPECT_FALSE(applyAfterApply);
    // The sheet ends with Escape, so the single apply comes from the Apply button alone.
    EXPECT_EQ(Count(1, PSN_APPLY), 1);
    EXPECT_EQ(Count(1, PSN_HELP), 1);
    EXPECT_EQ(Count(2, PSN_SETACTIVE), 1);
}

TEST_F(PropertySheetTest, AnInvalidApplyKeepsTheSheetOpen) {
    m_log.invalidApplyOf = 1;
    ModalScript script({
        ModalScript::Do([&](HWND sheet) { uitest::Click(GetDlgItem(sheet, IDOK)); }),
        ModalScript::Do([&](HWND sheet) {
            // OK reached page 1, whose PSNRET_INVALID_NOCHANGEPAGE answer cancels the close;
            // Escape then ends the sheet with 0.
            EXPECT_TRUE(IsWindowVisible(sheet));
            uitest::Key(VK_ESCAPE);
        }),
    });
    EXPECT_EQ(PropertySheetA(&m_header), 0);
    PROPSHEETHEADERA none = m_header;
    // Without PSH_PROPSHEETPAGE the page array is not accepted as such. The call fails with -1,
    // distinct from the 0 of a cancelled sheet, so no script step is needed to close anything.
    none.dwFlags = 0;
    EXPECT_EQ(PropertySheetA(&none), -1);
}

// A page that fills itself with one colour.
INT_PTR CALLBACK RedPageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(reinterpret_cast<HDC>(wParam), &r, red);
        DeleteObject(red);
        // A nonzero result says that the background is done; otherwise the default dialog handling
        // would paint its own colour over the red.
        SetWindowLongA(hwnd, DWL_MSGRESULT, 1);
        return TRUE;
    }
    return FALSE;
}

TEST_F(PropertySheetTest, TheShownPageStaysVisibleOverTheTabControl) {
    // RedPageProc does not write to the page log, so this test judges the sheet by its pixels
    // only.
    m_pages[0].pfnDlgProc = RedPageProc;
    m_header.nPages = 1;
    COLORREF centre = 0;
    ModalScript script({
        ModalScript::Do([&](HWND sheet) {
            // The tabs repaint after the page, as they do when the sheet is first shown. The
            // middle of the tab control is the middle of the page.
            HWND tab = GetDlgItem(sheet, ID_PSHEET_TAB);
            InvalidateRect(tab, nullptr, TRUE);
            // Paints the tab control at once, inside this step, so the pixel is read after the
            // repaint and not before it.
            UpdateWindow(tab);
            const POINT p = uitest::CenterOf(tab);
            // The screen DC shows what is really on top at that point; the page's red is there
            // only if the tab control did not paint over it.
            HDC screen = GetDC(nullptr);
            centre = GetPixel(screen, p.x, p.y);
            ReleaseDC(nullptr, screen);
            uitest::Click(GetDlgItem(sheet, IDCANCEL));
        }),
    });
    PropertySheetA(&m_header);
    EXPECT_EQ(centre, RGB(255, 0, 0));
}

} // namespace
