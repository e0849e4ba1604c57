// The framework's dialog classes: CDialog (modal and modeless), the control wrappers, the
// common-dialog classes and the property sheet classes, driven through real input.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/ResourceTable.h"
#include "platform/fw/CButton.h"
#include "platform/fw/CColorDialog.h"
#include "platform/fw/CComboBox.h"
#include "platform/fw/CDialog.h"
#include "platform/fw/CEdit.h"
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CFontDialog.h"
#include "platform/fw/CListBox.h"
#include "platform/fw/CPropertySheet.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/CWinApp.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"
#include "tests/platform/fw/FwTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs dialogs built from in-memory templates and checks what the framework's virtuals, data
// exchange and control objects make of typed keys and clicks. Dialog templates are registered as
// resources under numbers that the dialog and page classes pass on. A modal test sets up a Script
// before DoModal, because DoModal blocks; each idle moment of the modal loop then runs the next
// step. The recording subclasses log their virtuals, and the test compares those logs and the
// results once the loop has ended.
enum { kEdit = 500, kButton = 501, kOwnerDraw = 1083, kList = 400, kCombo = 511, kBar = 504 };

// Both the popup and the child template use this table, so the same ids find the same controls in
// either. The order is also the tab order.
const DialogItemTemplate kItems[] = {
    dlg::LText("&Name:", -1, 6, 8, 30, 8),
    dlg::EditText(kEdit, 40, 6, 100, 12, ES_AUTOHSCROLL),
    dlg::PushButton("&Browse", kButton, 146, 5, 40, 14),
    dlg::Control("", kOwnerDraw, "button", BS_OWNERDRAW | WS_VISIBLE | WS_DISABLED, 6, 24, 30, 30),
    dlg::ListBox(kList, 40, 24, 60, 40, LBS_SORT | WS_VSCROLL | WS_TABSTOP),
    dlg::ComboBox(kCombo, 110, 24, 60, 60, CBS_DROPDOWN | WS_VSCROLL),
    dlg::ScrollBar(kBar, 110, 44, 60, 10, WS_TABSTOP),
    dlg::DefPushButton("OK", IDOK, 60, 70, 40, 14),
    dlg::PushButton("Cancel", IDCANCEL, 110, 70, 40, 14),
    dlg::PushButton("&Help", ID_HELP, 160, 70, 40, 14),
};
const DialogTemplate kDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                0,
                                10,
                                10,
                                210,
                                90,
                                "Framework Dialog",
                                "MS Sans Serif",
                                8,
                                kItems,
                                static_cast<int>(std::size(kItems))};
// The child form of the dialog: without a caption or a popup style it lives inside a parent
// window, as the modeless test needs.
const DialogTemplate kPanel = {
    WS_CHILD | DS_SETFONT | DS_CONTROL, 0, 0, 0, 210, 90, "", "MS Sans Serif", 8, kItems,
    static_cast<int>(std::size(kItems))};
// The number 301 is NameDialog's template and also the low part of the help context that F1 is
// expected to send.
PLATFORM_RESOURCE(kDialogResource, RT_DIALOG, 301, &kDialog, 0);
PLATFORM_RESOURCE(kPanelResource, RT_DIALOG, 300, &kPanel, 0);

const DialogItemTemplate kPageItems[] = {dlg::AutoCheckBox("&Check", 10, 7, 7, 60, 10)};
const DialogTemplate kPage = {WS_CHILD | DS_SETFONT, 0, 0,          0, 150, 60, "Page",
                              "MS Sans Serif",       8, kPageItems, 1};
PLATFORM_RESOURCE(kPageResource, RT_DIALOG, 20907, &kPage, 0);
PLATFORM_STRING(20904, "About ");

// Records help requests and commands instead of acting on them. Since OnCmdMsg answers TRUE
// without calling WinHelp, a help command leaves a trace in commands only, and the two routes can
// be told apart.
class TestApp : public CWinApp {
public:
    void WinHelp(DWORD_PTR data, UINT cmd) override { help.push_back({data, cmd}); }
    BOOL OnCmdMsg(UINT id) override {
        commands.push_back(id);
        return TRUE;
    }
    std::vector<std::pair<DWORD_PTR, UINT>> help;
    std::vector<UINT> commands;
};

using fwtest::Click;
using fwtest::Key;
using fwtest::Script;
using fwtest::Text;

// The application object is a member, so it exists before SetUp runs and each test gets a fresh
// one with empty records.
class DialogClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Install();
        headless::ResetDesktop();
    }
    TestApp m_app;
};

// A dialog that records its virtuals and exchanges the edit's text.
class NameDialog : public CDialog {
public:
    NameDialog() : CDialog(301) {}
    BOOL OnInitDialog() override {
        log.push_back("init");
        // The controls exist only once the dialog window does, so the list object is tied to its
        // window here and not in the constructor.
        m_list.SubclassWindow(::GetDlgItem(m_hWnd, kList));
        m_list.AddString("Bounce");
        m_list.AddString("Blank");
        return CDialog::OnInitDialog();
    }
    // Runs in both directions: saving copies the edit into name, loading copies name into the
    // edit. On a save, name is overwritten before the check, so a refused exchange leaves it
    // empty.
    void DoDataExchange(CDataExchange* dx) override {
        if (dx->m_bSaveAndValidate) {
            name = Text(::GetDlgItem(m_hWnd, kEdit));
            if (name.empty())
                dx->Fail();
        } else {
            ::SetDlgItemTextA(m_hWnd, kEdit, name.c_str());
        }
    }
    void OnOK() override {
        log.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The low word of wParam is the control's id. Browse is answered here and goes no further;
        // OK and Cancel must reach the base class, which leads to OnOK and OnCancel.
        if (LOWORD(wParam) == kButton) {
            log.push_back("browse");
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<std::string> log;
    std::string name;
    CListBox m_list;
};

TEST_F(DialogClassesTest, AModalDialogRunsItsVirtualsAndExchangesData) {
    NameDialog d;
    d.name = "initial";
    std::string shown;
    // The steps capture locals by reference, which works because DoModal returns before those
    // locals go away.
    Script script({
        [&](HWND dlg) {
            shown = Text(::GetDlgItem(dlg, kEdit));
            EXPECT_EQ(CWnd::FromHandlePermanent(dlg), &d);
            EXPECT_EQ(d.m_list.GetCount(), 2);
            // LBS_SORT puts "Blank" ahead of "Bounce" although it was added second.
            EXPECT_EQ(d.m_list.GetText(0), "Blank");
            ::SetDlgItemTextA(dlg, kEdit, "");
            Key(VK_RETURN); // refused: the exchange fails on an empty name
        },
        [&](HWND dlg) {
            // The refused Enter must have left the dialog open.
            EXPECT_TRUE(IsWindowVisible(dlg));
            Click(::GetDlgItem(dlg, kButton));
        },
        [&](HWND dlg) {
            ::SetDlgItemTextA(dlg, kEdit, "Orvane");
            SetFocus(::GetDlgItem(dlg, kEdit)); // Enter on a focused button would press it
            Key(VK_RETURN);
        },
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(shown, "initial");
    EXPECT_EQ(d.name, "Orvane");
    // The first "ok" is the refused Enter, "browse" the click, and the second "ok" the Enter that
    // closed the dialog. OnOK logs before the exchange, so a refusal shows up too.
    EXPECT_EQ(d.log, (std::vector<std::string>{"init", "ok", "browse", "ok"}));
    EXPECT_EQ(d.m_hWnd, nullptr);
    // The list object must be free again, because the next DoModal subclasses a new list window
    // with it.
    EXPECT_EQ(d.m_list.m_hWnd, nullptr);
    // Takes over the idle hook from the first script, whose steps are used up.
    Script cancel({[](HWND) { Key(VK_ESCAPE); }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.log.back(), "cancel");
}

TEST_F(DialogClassesTest, F1AndTheHelpButtonReachTheApplication) {
    NameDialog d;
    Script script({
        [](HWND) { Key(VK_F1); },
        [](HWND dlg) { Click(::GetDlgItem(dlg, ID_HELP)); },
        [](HWND) { Key(VK_ESCAPE); },
    });
    d.DoModal();
    ASSERT_EQ(m_app.help.size(), 1u);
    // The context is 0x20000 plus the template number: 131072 + 301 = 131373.
    EXPECT_EQ(m_app.help[0].first, 0x20000u + 301);
    EXPECT_EQ(m_app.help[0].second, static_cast<UINT>(HELP_CONTEXT));
    // The Help button arrives as a command, which is why the help list above holds only the F1
    // request.
    EXPECT_EQ(m_app.commands, (std::vector<UINT>{ID_HELP}));
}

// Paints its whole item rectangle red and counts the calls. FillRect does not take over the brush,
// so each call deletes the one it made.
class Swatch : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++draws;
        HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
    }
    int draws = 0;
};

// The in-house numeric edit's way of filtering: see the character, then let the edit have it.
class DigitEdit : public CEdit {
protected:
    // Only digits are passed on to the edit; everything else is counted and dropped, so it never
    // becomes text.
    void OnChar(UINT ch, UINT repeat, UINT flags) override {
        if (ch >= '0' && ch <= '9')
            CEdit::OnChar(ch, repeat, flags);
        else
            ++refused;
    }

public:
    int refused = 0;
};

TEST_F(DialogClassesTest, AModelessChildDialogWithControlObjectsAndTheApplicationsColours) {
    // Set before the panel exists, so that its first painting already uses these colours.
    m_app.SetDialogBkColor(RGB(0, 128, 128), RGB(255, 255, 0));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FwFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "FwFrame", "frame", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 500,
                                 300, nullptr, nullptr, nullptr, nullptr);
    // Holds its control objects as members and ties each to its window during initialisation, so
    // their handlers are in place before the test types or paints.
    class Panel : public CDialog {
    public:
        BOOL OnInitDialog() override {
            swatch.SubclassWindow(::GetDlgItem(m_hWnd, kOwnerDraw));
            edit.SubclassWindow(::GetDlgItem(m_hWnd, kEdit));
            combo.SubclassWindow(::GetDlgItem(m_hWnd, kCombo));
            bar.SubclassWindow(::GetDlgItem(m_hWnd, kBar));
            return CDialog::OnInitDialog();
        }
        Swatch swatch;
        DigitEdit edit;
        CComboBox combo;
        CScrollBar bar;
    } panel;
    CWnd frameWnd;
    // The frame was made with the plain API; attaching it gives Create the CWnd parent it takes.
    frameWnd.Attach(frame);
    ASSERT_TRUE(panel.Create(300, &frameWnd));
    EXPECT_EQ(::GetParent(panel.m_hWnd), frame);
    panel.ShowWindow(SW_SHOW);
    // Owner drawing happens while painting, so DrawItem is not counted until the messages have
    // been pumped.
    headless::PumpUntilIdle();
    EXPECT_GT(panel.swatch.draws, 0);
    // The dialog's colour from the application.
    HDC dc = GetDC(panel.m_hWnd);
    // The point (1, 1) lies outside all the controls, so it shows the dialog's own background.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 128, 128));
    ReleaseDC(panel.m_hWnd, dc);
    // Characters go through the edit object's OnChar.
    SetFocus(panel.edit.m_hWnd);
    headless::Type("3x0");
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The panel sees each message first, as in an application's loop. What it does not take is
        // translated, which makes characters out of key presses, and dispatched.
        if (!panel.PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Of "3x0", the 3 and the 0 pass OnChar and the x is refused, which leaves "30" and a count of
    // one.
    EXPECT_EQ(Text(panel.edit.m_hWnd), "30");
    EXPECT_EQ(panel.edit.refused, 1);
    // Wrappers.
    panel.combo.AddString("None");
    panel.combo.AddString("F12");
    // This combo has no sort style, so "F12" keeps index 1, where it was added.
    EXPECT_EQ(panel.combo.SetCurSel(1), 1);
    EXPECT_EQ(panel.combo.GetLBText(1), "F12");
    EXPECT_TRUE(panel.combo.LimitText(1));
    // The range comes first because a position is held within the range in force.
    panel.bar.SetScrollRange(0, 100);
    panel.bar.SetScrollPos(40);
    EXPECT_EQ(panel.bar.GetScrollPos(), 40);
    // No object was tied to this button, yet GetDlgItem supplies one, and the same one when asked
    // again.
    CWnd* item = panel.GetDlgItem(kButton);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_hWnd, ::GetDlgItem(panel.m_hWnd, kButton));
    EXPECT_EQ(panel.GetDlgItem(kButton), item);
    EXPECT_EQ(panel.GetDlgItem(9999), nullptr);
    panel.DestroyWindow();
    EXPECT_TRUE(IsWindow(::GetDlgItem(frame, kButton)) == FALSE);
    // Lets go of the handle before the plain API destroys the window, so frameWnd does not end up
    // holding a dead one.
    frameWnd.Detach();
    DestroyWindow(frame);
}

class InitRecordingFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Counts the initialisation and still runs the base class. The count stays at one although the
    // dialog refuses a name on the way, since it remains the same window.
    BOOL OnInitDialog() override {
        ++inits;
        return CFileDialog::OnInitDialog();
    }
    int inits = 0;
};

TEST_F(DialogClassesTest, TheFileDialogClassPicksAFile) {
    char pattern[] = "/tmp/orvane-fw-files-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path dir = pattern;
    std::ofstream(dir / "SUN.BMP") << "x";
    InitRecordingFileDialog f(TRUE, nullptr, nullptr,
                              OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                              "Bitmaps (*.bmp)|*.bmp|");
    // m_ofn takes only a pointer, so this string has to live until DoModal returns.
    std::string initialDir = dir.string();
    f.m_ofn.lpstrInitialDir = initialDir.c_str();
    f.m_ofn.lpstrTitle = "Select Bitmap";
    // Added with OR to keep the flags given to the constructor.
    f.m_ofn.Flags |= OFN_NOCHANGEDIR;
    Script script({
        [](HWND dlg) {
            EXPECT_EQ(Text(dlg), "Select Bitmap");
            headless::Type("sun.bmp"); // names on Linux keep their case: not found
            Key(VK_RETURN);
        },
        [](HWND box) {
            // This step gets the message box about the missing file, not the file dialog; Enter
            // dismisses it.
            Key(VK_RETURN);
            (void)box;
        },
        [](HWND dlg) {
            ::SetDlgItemTextA(dlg, edt1, "SUN.BMP");
            Click(::GetDlgItem(dlg, IDOK));
        },
    });
    EXPECT_EQ(f.DoModal(), IDOK);
    EXPECT_EQ(f.inits, 1);
    EXPECT_EQ(f.GetPathName(), (dir / "SUN.BMP").string());
    EXPECT_EQ(f.GetFileName(), "SUN.BMP");
    // The extension comes without its dot, and the title is the name without the extension.
    EXPECT_EQ(f.GetFileExt(), "BMP");
    EXPECT_EQ(f.GetFileTitle(), "SUN");
    fs::remove_all(dir);
}

TEST_F(DialogClassesTest, ACommonDialogWithoutAParentIsOwnedByTheActiveWindow) {
    CWnd main, active;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150,
                              nullptr, nullptr));
    ASSERT_TRUE(active.CreateEx(0, nullptr, "Active", WS_OVERLAPPED | WS_VISIBLE, 50, 50, 200, 150,
                                nullptr, nullptr));
    // The main window and the active window differ on purpose, to show which of them becomes the
    // owner.
    m_app.m_pMainWnd = &main;
    SetActiveWindow(active);
    HWND owner = nullptr;
    bool mainEnabled = false;
    CFileDialog f(TRUE);
    Script script({[&](HWND dlg) {
        owner = GetWindow(dlg, GW_OWNER);
        // Read while the dialog is open: the main window is not the owner and so must stay
        // enabled.
        mainEnabled = IsWindowEnabled(main) != FALSE;
        Key(VK_ESCAPE);
    }});
    f.DoModal();
    EXPECT_EQ(owner, active.m_hWnd);
    EXPECT_TRUE(mainEnabled);
    // The window object is a local and dies before the fixture's application, which must not keep
    // a pointer to it.
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    active.DestroyWindow();
}

TEST_F(DialogClassesTest, TheFontAndColourDialogClassesAnswerTheirChoices) {
    LOGFONTA initial{};
    initial.lfHeight = -13;
    lstrcpynA(initial.lfFaceName, "Arial", LF_FACESIZE);
    CFontDialog font(&initial, CF_SCREENFONTS | CF_EFFECTS);
    font.m_cf.Flags &= ~CF_SHOWHELP;
    // CF_USESTYLE makes the dialog read lpszStyle, so "Italic" picks the style although the
    // LOGFONT itself is not italic.
    font.m_cf.Flags |= CF_USESTYLE;
    lstrcpynA(font.m_cf.lpszStyle, "Italic", 31);
    font.m_cf.rgbColors = RGB(0, 0, 128);
    Script fontScript({[](HWND dlg) { Click(::GetDlgItem(dlg, IDOK)); }});
    EXPECT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName(), "Arial");
    EXPECT_EQ(font.GetStyleName(), "Italic");
    EXPECT_TRUE(font.IsItalic());
    EXPECT_FALSE(font.IsBold());
    // The size is in tenths of a point. At 96 pixels per inch, 13 pixels are 9.75 points, which
    // rounds to 10 and gives 100.
    EXPECT_EQ(font.GetSize(), 100);
    EXPECT_EQ(font.GetColor(), RGB(0, 0, 128));
    LOGFONTA got;
    font.GetCurrentFont(&got);
    EXPECT_EQ(got.lfHeight, -13);

    CColorDialog color(RGB(255, 255, 0));
    // A colour given to the constructor sets CC_RGBINIT; the default-constructed dialog further
    // down lacks it.
    EXPECT_TRUE(color.m_cc.Flags & CC_RGBINIT);
    Script colorScript({[](HWND dlg) { Click(::GetDlgItem(dlg, IDOK)); }});
    EXPECT_EQ(color.DoModal(), IDOK);
    EXPECT_EQ(color.GetColor(), RGB(255, 255, 0));
    CColorDialog black;
    EXPECT_FALSE(black.m_cc.Flags & CC_RGBINIT);
    Script cancelScript({[](HWND) { Key(VK_ESCAPE); }});
    EXPECT_EQ(black.DoModal(), IDCANCEL);
}

// Logs each page virtual in the order it is called. allowLeave is the answer to OnKillActive, so a
// test can hold the sheet on the page while it runs.
class RecordingPage : public CPropertyPage {
public:
    RecordingPage() : CPropertyPage(20907) {}
    BOOL OnInitDialog() override {
        log.push_back("init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        log.push_back("setactive");
        return TRUE;
    }
    BOOL OnKillActive() override {
        log.push_back("killactive");
        return allowLeave;
    }
    BOOL OnApply() override {
        log.push_back("apply");
        return TRUE;
    }
    void OnReset() override { log.push_back("reset"); }
    std::vector<std::string> log;
    BOOL allowLeave = TRUE;
};

class RecordingSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // Notes the id before the base class acts on it, so even a command that closes the sheet is
    // recorded.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CPropertySheet::OnCommand(wParam, lParam);
    }
    std::vector<UINT> commands;
};

TEST_F(DialogClassesTest, APropertySheetRunsItsPagesVirtuals) {
    RecordingPage page;
    RecordingSheet sheet("About VELK Screen Saver");
    sheet.AddPage(&page);
    // Gives the sheet the Help button that the second step clicks.
    sheet.m_psh.dwFlags |= PSH_HASHELP;
    Script script({
        [&](HWND s) {
            EXPECT_EQ(CWnd::FromHandlePermanent(s), &sheet);
            EXPECT_EQ(sheet.GetActivePage(), &page);
            // Makes the page refuse to be left, so the first OK must not close the sheet.
            page.allowLeave = FALSE;
            Click(::GetDlgItem(s, IDOK));
        },
        [&](HWND s) {
            EXPECT_TRUE(IsWindowVisible(s));
            page.allowLeave = TRUE;
            Click(::GetDlgItem(s, IDHELP));
        },
        [&](HWND s) { Click(::GetDlgItem(s, IDOK)); },
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The first "killactive" is the refused OK. The second is allowed, and only then does "apply"
    // follow.
    EXPECT_EQ(page.log,
              (std::vector<std::string>{"init", "setactive", "killactive", "killactive", "apply"}));
    // The sheet saw its buttons and the page's help.
    EXPECT_NE(std::find(sheet.commands.begin(), sheet.commands.end(), ID_HELP),
              sheet.commands.end());
    EXPECT_NE(std::find(sheet.commands.begin(), sheet.commands.end(), IDOK), sheet.commands.end());
    // The click on IDHELP reaches the application as the ID_HELP command.
    EXPECT_EQ(m_app.commands, (std::vector<UINT>{ID_HELP}));
    Script cancel({[](HWND s) { Click(::GetDlgItem(s, IDCANCEL)); }});
    // Emptied so that the last entry can only come from the cancelled run.
    page.log.clear();
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(page.log.back(), "reset");
}

} // namespace
