// The file, font and colour dialogs, driven through their windows as a user would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "UiTestSupport.h"

using uitest::ModalScript;
namespace fs = std::filesystem;

namespace {

// Runs the common file, font and colour dialogs from start to finish and checks the answers they
// write into the caller's structures. These calls block until the dialog closes, so a test first
// builds a ModalScript whose steps act on the open windows in turn, and then makes the call.
// Values read inside the steps are kept in locals of the test and checked after the call returns.
// For the file tests the fixture makes a temporary folder with a few files and removes it again.
class CommonDialogTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        char pattern[] = "/tmp/orvane-ui-files-XXXXXX";
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array. A failure here ends SetUp and the test body is not run.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "Pictures");
        // Upper and lower case are mixed on purpose: the filter "*.bmp" must find SUN.BMP, and
        // sorting must ignore case.
        for (const char* f : {"SUN.BMP", "moon.bmp", "notes.txt"})
            std::ofstream(m_dir / f) << "x";
        std::ofstream(m_dir / "Pictures" / "deep.bmp") << "x";
        char cwd[4096];
        // Falls back to the root when the current directory cannot be read.
        m_cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    }
    void TearDown() override {
        if (chdir(m_cwd.c_str()) != 0) {
            // The test directory is gone with the folder below anyway.
        }
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, so the base TearDown
        // below still runs.
        fs::remove_all(m_dir, ec);
        UiTest::TearDown();
    }
    // The returned record points into members of the fixture, so it is usable for as long as the
    // fixture lives. The initial folder is kept in m_initialDir because a local string would be
    // gone when the function returns.
    OPENFILENAMEA Record() {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        // The filter is a list of name and pattern pairs, each ended by a null. The literal's own
        // closing null supplies the second one that ends the list.
        ofn.lpstrFilter = "Bitmaps (*.bmp)\0*.bmp\0All files\0*.*\0";
        ofn.lpstrFile = m_file;
        ofn.nMaxFile = sizeof m_file;
        ofn.lpstrFileTitle = m_title;
        ofn.nMaxFileTitle = sizeof m_title;
        m_initialDir = m_dir.string();
        ofn.lpstrInitialDir = m_initialDir.c_str();
        ofn.lpstrTitle = "Select Bitmap";
        ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
        return ofn;
    }
    static std::vector<std::string> ListItems(HWND list) {
        std::vector<std::string> out;
        int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is given no buffer size, so the items read here must be shorter than 256
            // characters.
            char buf[256] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
            out.push_back(buf);
        }
        return out;
    }
    // Gives a screen point inside a row, halfway down it. The row has to be scrolled into view, or
    // the point falls outside the list.
    static POINT ListItemPoint(HWND list, int i) {
        RECT r;
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return uitest::ScreenPoint(list, r.left + 30, (r.top + r.bottom) / 2);
    }
    fs::path m_dir;
    std::string m_cwd;
    std::string m_initialDir;
    // Serves both ways: the name the dialog starts with, empty by default, and the full path it
    // answers.
    char m_file[MAX_PATH] = {};
    char m_title[64] = {};
};

TEST_F(CommonDialogTest, AFileIsPickedFromTheListOfAFolderWithTheFilter) {
    OPENFILENAMEA ofn = Record();
    std::vector<std::string> shown;
    std::string title;
    ModalScript script({
        ModalScript::Do([&](HWND d) {
            title = uitest::TextOf(d);
            shown = ListItems(GetDlgItem(d, lst1));
            // A double click on the folder opens it.
            uitest::DoubleClickAt(ListItemPoint(GetDlgItem(d, lst1), 0));
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(ListItems(GetDlgItem(d, lst1)), (std::vector<std::string>{"deep.bmp"}));
            uitest::Click(GetDlgItem(d, 0x04A0)); // up one level
        }),
        ModalScript::Do([&](HWND d) {
            // Moves the clock on so that this click is not joined with an earlier one into a
            // double click.
            headless::AdvanceClock(1000);
            // Index 2 follows from the sorted list checked below: Pictures, moon.bmp, SUN.BMP.
            uitest::ClickAt(ListItemPoint(GetDlgItem(d, lst1), 2)); // SUN.BMP
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(uitest::TextOf(GetDlgItem(d, edt1)), "SUN.BMP");
            uitest::Click(GetDlgItem(d, IDOK));
        }),
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(title, "Select Bitmap");
    // Folders first, then the files that match "*.bmp", each sorted without regard to case.
    EXPECT_EQ(shown, (std::vector<std::string>{"Pictures", "moon.bmp", "SUN.BMP"}));
    std::string want = (m_dir / "SUN.BMP").string();
    EXPECT_EQ(std::string(m_file), want);
    // "SUN.BMP" has 7 characters, so the name starts 7 before the end of the path and the
    // extension, without its dot, 3 before it.
    EXPECT_EQ(ofn.nFileOffset, want.size() - 7);
    EXPECT_EQ(ofn.nFileExtension, want.size() - 3);
    EXPECT_STREQ(m_title, "SUN.BMP");
    // Filters are counted from 1, so this is the "*.bmp" pair.
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(script.Done());
}

TEST_F(CommonDialogTest, ATypedNameIsCheckedAndAWildcardBecomesTheFilter) {
    OPENFILENAMEA ofn = Record();
    bool sawMessage = false;
    ModalScript script({
        ModalScript::Do([&](HWND) {
            // No focus is set first, so this relies on the name field having it when the dialog
            // opens.
            headless::Type("missing.bmp");
            uitest::Key(VK_RETURN);
        }),
        // The file must exist: a message box says so, and the dialog stays.
        ModalScript::Do([&](HWND box) {
            // The message box carries the title given to the dialog, which is how this step knows
            // it.
            sawMessage = uitest::TextOf(box) == "Select Bitmap";
            uitest::Key(VK_RETURN);
        }),
        ModalScript::Do([&](HWND d) {
            // A wildcard does not close the dialog but lists the folder again. Pictures stays in
            // the list because folders are not filtered.
            SetDlgItemTextA(d, edt1, "*.txt");
            uitest::Key(VK_RETURN);
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(ListItems(GetDlgItem(d, lst1)),
                      (std::vector<std::string>{"Pictures", "notes.txt"}));
            // A relative path with a forward slash is taken from the folder being shown, and the
            // file is accepted although the filter is now "*.txt".
            SetDlgItemTextA(d, edt1, "Pictures/deep.bmp");
            uitest::Key(VK_RETURN);
        }),
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_TRUE(sawMessage);
    EXPECT_EQ(std::string(m_file), (m_dir / "Pictures" / "deep.bmp").string());
}

TEST_F(CommonDialogTest, CancelAnswersFalseWithoutAnError) {
    OPENFILENAMEA ofn = Record();
    strcpy(m_file, "start.bmp");
    std::string initial;
    ModalScript script({ModalScript::Do([&](HWND d) {
        initial = uitest::TextOf(GetDlgItem(d, edt1));
        uitest::Key(VK_ESCAPE);
    })});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // Cancel and failure both answer FALSE, so the extended error tells them apart: 0 here, and
    // CDERR_STRUCTSIZE for the record with the wrong size below.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(initial, "start.bmp");
    OPENFILENAMEA bad{};
    bad.lStructSize = 4;
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(CommonDialogTest, TheHookSeesTheDialogFirst) {
    OPENFILENAMEA ofn = Record();
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lCustData = 4242;
    // Static, so that the hook can reach it without a capture; a lambda with captures would not
    // convert to the plain function pointer lpfnHook.
    static LPARAM s_custom = 0;
    ofn.lpfnHook = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> UINT_PTR {
        // For WM_INITDIALOG, lParam points to the caller's record, and lCustData travels in it.
        if (msg == WM_INITDIALOG)
            s_custom = reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData;
        // Zero leaves the message to the dialog's normal handling.
        return 0;
    };
    ModalScript script({ModalScript::Do([](HWND) { uitest::Key(VK_ESCAPE); })});
    GetOpenFileNameA(&ofn);
    EXPECT_EQ(s_custom, 4242);
}

TEST_F(CommonDialogTest, AFontChosenIsAnsweredAsALogicalFont) {
    LOGFONTA lf{};
    lf.lfHeight = -16; // 12 points
    lf.lfWeight = FW_NORMAL;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    char style[LF_FACESIZE] = "";
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    // CF_INITTOLOGFONTSTRUCT makes lf the starting choice, CF_USESTYLE makes the style buffer
    // count going in and coming out, and CF_EFFECTS brings in underline, strikeout and colour.
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_USESTYLE;
    cf.lpszStyle = style;
    cf.rgbColors = RGB(255, 0, 0);
    std::string initialFace, initialSize;
    ModalScript script({
        ModalScript::Do([&](HWND d) {
            initialFace = uitest::TextOf(GetDlgItem(d, 0x0480));
            initialSize = uitest::TextOf(GetDlgItem(d, 0x0482));
            // Choose "Liberation Serif" from the face list, "Bold Italic", 20 points, underline.
            HWND faces = GetDlgItem(d, 0x0460);
            int i =
                static_cast<int>(SendMessageA(faces, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>("Liberation Serif")));
            // Brings the face to the top of the list first, since the rectangle of a row out of
            // view cannot be clicked.
            SendMessageA(faces, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
            RECT r;
            SendMessageA(faces, LB_GETITEMRECT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&r));
            uitest::ClickAt(uitest::ScreenPoint(faces, r.left + 10, (r.top + r.bottom) / 2));
        }),
        ModalScript::Do([&](HWND d) {
            HWND styles = GetDlgItem(d, 0x0461);
            RECT r;
            // Row 3 is taken to be "Bold Italic"; the style text checked after the call confirms
            // it.
            SendMessageA(styles, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
            uitest::ClickAt(uitest::ScreenPoint(styles, r.left + 10, (r.top + r.bottom) / 2));
        }),
        ModalScript::Do([&](HWND d) {
            SetFocus(GetDlgItem(d, 0x0482));
            // Selects the whole size so that typing replaces the 12 instead of adding to it.
            SendDlgItemMessageA(d, 0x0482, EM_SETSEL, 0, -1);
            headless::Type("20");
            uitest::Click(GetDlgItem(d, 0x0411)); // Underline
        }),
        ModalScript::Do([&](HWND d) { uitest::Click(GetDlgItem(d, IDOK)); }),
    });
    ASSERT_TRUE(ChooseFontA(&cf));
    // The starting face keeps its name even where no font of that name is installed.
    EXPECT_EQ(initialFace, "Arial");
    EXPECT_EQ(initialSize, "12");
    EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");
    // 20 * 96 / 72 = 26.67, rounded to 27. The minus sign means character height rather than cell
    // height.
    EXPECT_EQ(lf.lfHeight, -27); // 20 points at 96 pixels per inch
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    // The size is given in tenths of a point, so 20 points are 200.
    EXPECT_EQ(cf.iPointSize, 200);
    EXPECT_STREQ(style, "Bold Italic");
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
    EXPECT_EQ(cf.nFontType & (BOLD_FONTTYPE | ITALIC_FONTTYPE), BOLD_FONTTYPE | ITALIC_FONTTYPE);
    // The high four bits hold the family and the low bits the pitch, which is left out of the
    // check.
    EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, FF_ROMAN);
    // The answer makes a font.
    HFONT f = CreateFontIndirectA(&lf);
    EXPECT_NE(f, nullptr);
    DeleteObject(f);
}

TEST_F(CommonDialogTest, TheFontDialogListsTheFamiliesInstalled) {
    std::vector<std::string> installed;
    HDC dc = CreateCompatibleDC(nullptr);
    // With no family name given, the callback is called once for each family. It has no captures,
    // so the vector travels through the LPARAM, and returning 1 keeps the enumeration going.
    EnumFontFamiliesA(
        dc, nullptr,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM list) {
            reinterpret_cast<std::vector<std::string>*>(list)->push_back(lf->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&installed));
    DeleteDC(dc);
    LOGFONTA lf{};
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    // Without CF_INITTOLOGFONTSTRUCT the empty lf is not taken as a starting font.
    cf.Flags = CF_SCREENFONTS;
    std::vector<std::string> listed;
    std::string initialFace;
    ModalScript script({
        ModalScript::Do([&](HWND d) {
            listed = ListItems(GetDlgItem(d, 0x0460));
            initialFace = uitest::TextOf(GetDlgItem(d, 0x0480));
            uitest::Key(VK_ESCAPE);
        }),
    });
    EXPECT_FALSE(ChooseFontA(&cf));
    // Compares order as well as content, so the dialog must list families as the enumeration gives
    // them.
    EXPECT_EQ(listed, installed);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "DejaVu Serif"), listed.end());
    // Without a starting font the dialog shows the system font's family, which is listed.
    EXPECT_NE(std::find(listed.begin(), listed.end(), initialFace), listed.end());
}

TEST_F(CommonDialogTest, TheFontDialogRefusesASizeThatIsNotANumber) {
    LOGFONTA lf{};
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS;
    bool refused = false;
    ModalScript script({
        ModalScript::Do([&](HWND d) {
            SetDlgItemTextA(d, 0x0482, "big");
            uitest::Click(GetDlgItem(d, IDOK));
        }),
        ModalScript::Do([&](HWND box) {
            refused = uitest::TextOf(GetDlgItem(box, 0xFFFF)) == "Size must be a number.";
            // Closes just the message box. The font dialog is still open behind it, so a further
            // step has to cancel it.
            uitest::Key(VK_RETURN);
        }),
        ModalScript::Do([&](HWND) { uitest::Key(VK_ESCAPE); }),
    });
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_TRUE(refused);
}

TEST_F(CommonDialogTest, AColourIsChosenFromTheBasicColours) {
    // The dialog needs room for 16 custom colours and writes the ones the user defines back into
    // it.
    COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(255, 0, 0);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    // Differs from the expected cell, so the check fails if the first step never ran.
    int startSel = -2;
    ModalScript script({
        ModalScript::Do([&](HWND d) {
            HWND grid = GetDlgItem(d, 0x02D0);
            startSel = static_cast<int>(SendMessageA(grid, WM_USER + 2, 0, 0));
            // The cell of row 4, column 5: RGB(0, 0, 255).
            RECT r;
            GetClientRect(grid, &r);
            // The grid is 8 cells wide and 6 high. Counted from 0 this is column 4 and row 3, and
            // the added sixteenth and twelfth are half a cell, which puts the click in the middle.
            uitest::ClickClient(grid, r.right * 4 / 8 + r.right / 16,
                                r.bottom * 3 / 6 + r.bottom / 12);
        }),
        ModalScript::Do([&](HWND d) {
            // Define Custom Colors, then add the colour as the first custom one.
            uitest::Click(GetDlgItem(d, 0x02CF));
        }),
        ModalScript::Do([&](HWND d) {
            EXPECT_EQ(uitest::TextOf(GetDlgItem(d, 0x02C4)), "255"); // Blue field
            uitest::Click(GetDlgItem(d, 0x02C8));
        }),
        ModalScript::Do([&](HWND d) { uitest::Click(GetDlgItem(d, IDOK)); }),
    });
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(startSel, 8); // the starting colour's cell
    EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
    EXPECT_EQ(custom[0], RGB(0, 0, 255));
}

TEST_F(CommonDialogTest, TheColourFieldsDefineAColour) {
    CHOOSECOLORA cc{};
    COLORREF custom[16] = {};
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    // Opens the dialog with the custom colour part already showing, so the fields can be filled in
    // without pressing Define Custom Colors first.
    cc.Flags = CC_FULLOPEN;
    ModalScript script({
        ModalScript::Do([&](HWND d) {
            // Red, green and blue in that order, each with its own value so that a mix-up would
            // show in the result.
            SetDlgItemTextA(d, 0x02C2, "10");
            SetDlgItemTextA(d, 0x02C3, "20");
            SetDlgItemTextA(d, 0x02C4, "30");
        }),
        ModalScript::Do([&](HWND d) {
            // Enter accepts the dialog in place of a click on OK.
            uitest::Key(VK_RETURN);
            (void)d;
        }),
    });
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
}

} // namespace
