// The application object: start-up, the single copy, idle stepping, help routing and a clean
// end.
#include <cstdlib>
#include <fstream>

#include "AppTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "controls/DisplayControlClass.h"
#include "platform/ui/ModalLoop.h"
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

TEST_F(SaverAppTest, AMainWindowWhosePanelCannotBeMadeEndsStartUpQuietly) {
    // Without the status line's class the panel's dialog cannot be made, so the frame's
    // creation fails in OnCreate and the frame deletes itself once.
    ASSERT_TRUE(DisplayControlClass<StatusLine>::Unregister(kStatusLineClassName));
    size_t windows = headless::LiveWindowCount();
    m_app = std::make_unique<SaverApp>();
    ASSERT_TRUE(m_app->InitApplication());
    EXPECT_FALSE(m_app->InitInstance());
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    headless::PumpUntilIdle();
    EXPECT_EQ(headless::LiveWindowCount(), windows);
    ASSERT_TRUE(DisplayControlClass<StatusLine>::Register(kStatusLineClassName));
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

TEST_F(SaverAppTest, F1InTheMainWindowOpensTheContents) {
    char dir[] = "/tmp/orvane-apphelp-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/ORVANE.help";
    std::ofstream(file) << "@title Orvane Help\n@topic contents\n@heading Contents\nHello.\n"
                           "@topic main\n@context 131074\n@heading The main window\n";
    ASSERT_TRUE(Start());
    const std::string hlp = std::string(dir) + "/ORVANE.HLP";
    m_app->m_pszHelpFilePath = hlp.c_str();
    // F1 is the framework's help command: the main window answers with its own context
    // (0x20002, given a topic above), which the program turns into the Contents.
    SendMessageA(Frame()->m_hWnd, WM_COMMAND, ID_HELP, 0);
    headless::PumpUntilIdle();
    HWND viewer = FindWindowA("OrvaneHelp", nullptr);
    ASSERT_NE(viewer, nullptr);
    char shown[64] = {};
    GetWindowTextA(GetDlgItem(viewer, 10), shown, sizeof shown);
    EXPECT_STREQ(shown, "Contents");
    WinHelpA(nullptr, hlp.c_str(), HELP_QUIT, 0);
    headless::PumpUntilIdle();
    std::filesystem::remove_all(dir);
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

// ---- A settings file that is not what it should be -----------------------------------------

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes of every value, from a fixed seed.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

class BadSettingsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_boxes = 0;
        // Any message box or dialog would be a modal loop; it is counted and closed.
        platform::ui::SetModalIdleHook([this](HWND modal) {
            ++m_boxes;
            PostMessageA(modal, WM_CLOSE, 0, 0);
            return true;
        });
    }
    void TearDown() override {
        platform::ui::SetModalIdleHook(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(Path(), ignored);
        AppTest::TearDown();
    }
    static std::string Path() { return SaverSettings::SettingsPath().GetString(); }

    // Starts the program, lets its preview come (which stores the chosen entry), runs a while
    // and ends it. The program must have started with the default settings.
    void RunWithDefaults() {
        ASSERT_TRUE(Start());
        SaverController* c = Frame()->GetController();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetTimeoutSeconds(), 1800);
        EXPECT_EQ(c->GetActiveCorner(), 0);
        headless::AdvanceClock(500);
        EXPECT_NE(Panel()->GetPreview(), nullptr);
        EXPECT_EQ(SelectedEntry(), "Random");
        headless::AdvanceClock(5000);
        EXPECT_FALSE(c->IsActive());
        Exit();
        EXPECT_EQ(m_boxes, 0);
    }

    int m_boxes = 0;
};

TEST_F(BadSettingsTest, AFileOfRandomBytesGivesTheDefaultsAndKeepsEveryByte) {
    const std::string bytes = RandomBytes(64 * 1024, 7);
    PutFileBytes(Path(), bytes);
    RunWithDefaults();
    // The program adds what it stores after the bytes it found, which stay as they were.
    const std::string after = FileBytes(Path());
    EXPECT_EQ(after.compare(0, bytes.size(), bytes), 0);
}

TEST_F(BadSettingsTest, ATenMegabyteFileGivesTheDefaultsAndKeepsEveryByte) {
    // Lines of random bytes (no section of the program's among them), ten megabytes in all.
    std::string bytes = RandomBytes(10 * 1024 * 1024, 11);
    for (size_t i = 80; i < bytes.size(); i += 81)
        bytes[i] = '\n';
    for (char& c : bytes)
        if (c == '[')
            c = '(';
    PutFileBytes(Path(), bytes);
    RunWithDefaults();
    const std::string after = FileBytes(Path());
    EXPECT_EQ(after.compare(0, bytes.size(), bytes), 0);
}

TEST_F(BadSettingsTest, AFolderInThePlaceOfTheFileGivesTheDefaultsAndStaysAFolder) {
    std::filesystem::create_directories(Path() + "/inside");
    RunWithDefaults();
    EXPECT_TRUE(std::filesystem::is_directory(Path() + "/inside"));
}

TEST_F(BadSettingsTest, AFileThatMayNotBeReadOrWrittenIsLeftAsItIs) {
    const std::string bytes = "[VELK Orvane Screen Saver]\nTimeout=7\nActiveCorner=2\n";
    PutFileBytes(Path(), bytes);
    ASSERT_EQ(chmod(Path().c_str(), 0), 0);
    if (geteuid() == 0) {
        // Permissions do not keep the superuser from reading; writing is still refused to a
        // file without any write permission.
        ASSERT_TRUE(Start());
        EXPECT_EQ(Frame()->GetController()->GetTimeoutSeconds(), 7 * 60);
        headless::AdvanceClock(500);
        Exit();
        EXPECT_EQ(m_boxes, 0);
    } else {
        RunWithDefaults();
    }
    struct stat st {};
    ASSERT_EQ(stat(Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0u);
    chmod(Path().c_str(), 0600);
    EXPECT_EQ(FileBytes(Path()), bytes);
}

} // namespace
