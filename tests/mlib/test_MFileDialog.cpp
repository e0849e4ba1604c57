// MFileDialog: directory names dropped, the initial directory settled, the chosen directory,
// its owner and its place.
#include "mlib/MFileDialog.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "tests/mlib/MlibUiTestSupport.h"

using namespace mlibtest;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder with pics/SUN.BMP in it, and puts back the working directory,
// which setting an initial directory changes for the whole process.
class MFileDialogTest : public MlibUiTest {
protected:
    void SetUp() override {
        MlibUiTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/orvane-mfiledialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "pics");
        std::ofstream(m_dir / "pics" / "SUN.BMP") << "x";
        char cwd[4096];
        m_cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    }
    void TearDown() override {
        // Leaves the temporary folder before deleting it, so later tests do not start in a
        // directory that no longer exists.
        if (chdir(m_cwd.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << m_cwd;
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    std::string m_cwd;
};

TEST_F(MFileDialogTest, KnowsWhichNamesNameADirectory) {
    // A name counts as a directory when it is "..", when it ends in a separator or a drive colon,
    // or when it ends in a "." right after one of these. The dot in "a." follows a letter and the
    // lone "." follows nothing, so both are false.
    const std::pair<const char*, bool> cases[] = {
        {"..", true},  {"C:\\PICS\\", true}, {"pics/", true},  {"C:", true},
        {"C:.", true}, {"pics\\.", true},    {"pics/.", true}, {"PICS.BMP", false},
        {"a.", false}, {".", false},         {"", false},      {"/tmp/x", false},
    };
    for (auto [name, directory] : cases)
        EXPECT_EQ(MFileDialog::NamesDirectory(name), directory) << name;
}

TEST_F(MFileDialogTest, DropsAnInitialNameThatNamesADirectory) {
    MFileDialog dropped(TRUE, "bmp", "..");
    EXPECT_STREQ(dropped.m_ofn.lpstrFile, "");
    // The whole name is dropped, not just its trailing separator.
    MFileDialog slash(TRUE, "bmp", "/tmp/pics/");
    EXPECT_STREQ(slash.m_ofn.lpstrFile, "");
    MFileDialog kept(TRUE, "bmp", "PICS.BMP");
    EXPECT_STREQ(kept.m_ofn.lpstrFile, "PICS.BMP");
    EXPECT_STREQ(kept.m_ofn.lpstrDefExt, "bmp");
    // An empty default extension becomes a null pointer, not an empty string.
    MFileDialog none(TRUE, "", "x");
    EXPECT_EQ(none.m_ofn.lpstrDefExt, nullptr);
}

TEST_F(MFileDialogTest, SettlesOnADirectoryThatCanBeEntered) {
    MFileDialog d(TRUE);
    d.SetInitialDirectory((m_dir / "pics").c_str());
    EXPECT_EQ(std::string(d.GetInitialDirectory()), (m_dir / "pics").string());
    // A file: its directory.
    d.SetInitialDirectory((m_dir / "pics" / "SUN.BMP").c_str());
    EXPECT_EQ(std::string(d.GetInitialDirectory()), (m_dir / "pics").string());
    EXPECT_STREQ(d.m_ofn.lpstrInitialDir, (m_dir / "pics").c_str());
    // Setting the initial directory has also moved the process there.
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), (m_dir / "pics").string());
    // The root keeps its separator.
    d.SetInitialDirectory("/");
    // Cutting the trailing separator here would leave an empty path.
    EXPECT_STREQ(d.GetInitialDirectory(), "/");
    // A missing folder whose parent is missing too: no initial directory.
    d.SetInitialDirectory((m_dir / "gone" / "deeper").c_str());
    // With nothing to settle on, the getter gives an empty string and the dialog structure a null
    // pointer.
    EXPECT_STREQ(d.GetInitialDirectory(), "");
    EXPECT_EQ(d.m_ofn.lpstrInitialDir, nullptr);
    // A relative path is made full first.
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    // The calls above may have moved the working directory, so the test first goes back to m_dir.
    // From there the ".." is resolved, and the stored path is plain m_dir/pics.
    d.SetInitialDirectory("pics/../pics");
    EXPECT_EQ(std::string(d.GetInitialDirectory()), (m_dir / "pics").string());
}

// The application's main window is deliberately a different one from the active window, so the
// test shows that the active one is chosen as owner and for centring.
TEST_F(MFileDialogTest, GivesTheChosenFilesDirectoryCentredOverTheActiveWindow) {
    CWnd main, other;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150,
                              nullptr, nullptr));
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Active", WS_OVERLAPPED | WS_VISIBLE, 100, 80, 500, 380,
                               nullptr, nullptr));
    m_app.m_pMainWnd = &main;
    SetActiveWindow(other);
    MFileDialog d(TRUE, "bmp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  "Bitmaps (*.bmp)|*.bmp|");
    d.SetTitle("Select Bitmap");
    d.SetInitialDirectory((m_dir / "pics").c_str());
    HWND owner = nullptr;
    bool ownerDisabled = false;
    RECT placed{}, client{};
    POINT origin{0, 0};
    Script script({[&](HWND dlg) {
        owner = GetWindow(dlg, GW_OWNER);
        // Read inside the step because the owner is disabled only while the dialog is modal.
        ownerDisabled = !IsWindowEnabled(other);
        GetWindowRect(dlg, &placed);
        GetClientRect(other, &client);
        ClientToScreen(other, &origin);
        EXPECT_EQ(Text(dlg), "Select Bitmap");
        ::SetDlgItemTextA(dlg, edt1, "SUN.BMP");
        // OFN_FILEMUSTEXIST is set, so OK is accepted only because SetUp created SUN.BMP in the
        // initial directory.
        Click(::GetDlgItem(dlg, IDOK));
    }});
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(owner, other.m_hWnd);
    EXPECT_TRUE(ownerDisabled);
    const int w = placed.right - placed.left, h = placed.bottom - placed.top;
    EXPECT_EQ(placed.left, origin.x + client.right / 2 - w / 2);
    EXPECT_EQ(placed.top, origin.y + client.bottom / 2 - h / 2);
    // The bare name typed above comes back as a full path. GetDirectory gives the same path
    // without the name and the separator before it.
    EXPECT_EQ(d.GetPathName(), (m_dir / "pics" / "SUN.BMP").string());
    EXPECT_EQ(std::string(d.GetDirectory()), (m_dir / "pics").string());
    // The window is a local of this test, so the application must not keep pointing to it.
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
    other.DestroyWindow();
}

TEST_F(MFileDialogTest, WithNoActiveWindowTheMainWindowOwnsIt) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 150,
                              nullptr, nullptr));
    m_app.m_pMainWnd = &main;
    // Creating a visible window may activate it, so the activation is cleared to reach the
    // fallback to the main window.
    SetActiveWindow(nullptr);
    MFileDialog d(TRUE);
    HWND owner = nullptr;
    Script script({[&](HWND dlg) {
        owner = GetWindow(dlg, GW_OWNER);
        Key(VK_ESCAPE);
    }});
    d.DoModal();
    EXPECT_EQ(owner, main.m_hWnd);
    m_app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

} // namespace
