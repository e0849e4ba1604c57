// The help viewer and its topic files: parsing, WinHelp's commands, jumps, Back and the search.
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "platform/ui/HelpFile.h"

using platform::ui::HelpFile;
using uitest::ModalScript;
namespace fs = std::filesystem;

namespace {

const char kTopics[] = R"(# sample help
@title Orvane Help
@topic contents
@heading Contents
Welcome to the screen saver.

- [[setup|Setting up the screen saver]]
- [[1010|VELK Software]]
@topic setup
@context 2000
@keywords Setup; Bitmap; Speed
@heading The Setup dialog
Choose a bitmap,
a message and a speed.
@topic velk
@context 1010
@context 1020
@keywords VELK; order form
@heading VELK Software
Products.
@topic order
@context 9999
@keywords order form
@heading Order Form
Fill it in.
)";

TEST(HelpFileTest, TopicsContextsKeywordsAndLinksAreParsed) {
    HelpFile f = HelpFile::Parse(kTopics);
    EXPECT_EQ(f.title, "Orvane Help");
    ASSERT_EQ(f.topics.size(), 4u);
    EXPECT_EQ(f.Contents()->name, "contents");
    EXPECT_EQ(f.ByContext(2000)->heading, "The Setup dialog");
    EXPECT_EQ(f.ByContext(1020)->name, "velk");
    EXPECT_EQ(f.ByContext(1234), nullptr);
    EXPECT_EQ(f.Resolve("1010")->name, "velk");
    EXPECT_EQ(f.Resolve("SETUP")->name, "setup");
    const auto& contents = f.ByName("contents")->paragraphs;
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_TRUE(contents[1].bullet);
    ASSERT_EQ(contents[1].runs.size(), 1u);
    EXPECT_EQ(contents[1].runs[0].target, "setup");
    EXPECT_EQ(contents[1].runs[0].text, "Setting up the screen saver");
    // Lines of one paragraph join with a space.
    EXPECT_EQ(f.ByName("setup")->paragraphs.size(), 1u);
    EXPECT_EQ(f.Keywords(),
              (std::vector<std::string>{"Bitmap", "order form", "Setup", "Speed", "VELK"}));
    EXPECT_EQ(f.TopicsFor("ORDER FORM").size(), 2u);
    EXPECT_EQ(HelpFile::HelpOnHelp().heading, "How to Use Help");
}

// A help file is read beside the name it was asked by, else by its name from the program's
// data folders in their order (an installed program keeps its topics apart from itself).
TEST(HelpFileTest, ATopicFileNotBesideItsNameIsFoundInTheDataFolders) {
    char pattern[] = "/tmp/orvane-helpdirs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    for (const char* d : {"bin", "share/a", "share/b"})
        fs::create_directories(root / d);
    std::ofstream(root / "bin/beside.help") << kTopics;
    std::ofstream(root / "share/a/Data.help") << kTopics;
    std::ofstream(root / "share/b/data.help") << kTopics;
    std::ofstream(root / "share/b/later.help") << kTopics;
    const std::vector<std::string> dataDirs{(root / "share/a").string(),
                                            (root / "share/b").string()};
    struct Case {
        const char* asked; // relative to root, or a bare name
        const char* found; // relative to root; "" when none
    } cases[] = {
        {"bin/beside.HLP", "bin/beside.help"},
        {"bin/data.HLP", "share/a/Data.help"}, // any case; the first folder wins
        {"bin/later.hlp", "share/b/later.help"},
        {"elsewhere/later.hlp", "share/b/later.help"},
        {"bin/missing.HLP", ""},
    };
    for (const Case& c : cases) {
        std::optional<std::string> found =
            HelpFile::TopicFileIn((root / c.asked).string(), dataDirs);
        if (*c.found)
            EXPECT_EQ(found.value_or("none"), (root / c.found).string()) << c.asked;
        else
            EXPECT_FALSE(found.has_value()) << c.asked;
    }
    EXPECT_FALSE(HelpFile::TopicFileIn("", dataDirs).has_value());
    std::error_code ec;
    fs::remove_all(root, ec);
}

class HelpViewerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        char pattern[] = "/tmp/orvane-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        std::ofstream(m_dir / "ORVANE.help") << kTopics;
        m_help = (m_dir / "orvane.HLP").string();
    }
    void TearDown() override {
        WinHelpA(nullptr, m_help.c_str(), HELP_QUIT, 0);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        UiTest::TearDown();
    }
    static HWND Viewer() { return FindWindowA("OrvaneHelp", nullptr); }
    // The heading of the topic shown: the text window's text.
    static std::string Shown() { return uitest::TextOf(GetDlgItem(Viewer(), 10)); }
    fs::path m_dir;
    std::string m_help;
};

TEST_F(HelpViewerTest, CommandsShowTheirTopicsAndAMissingFileFails) {
    EXPECT_FALSE(WinHelpA(nullptr, (m_dir / "nothing.hlp").string().c_str(), HELP_CONTENTS, 0));
    EXPECT_EQ(Viewer(), nullptr);
    ASSERT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_CONTENTS, 0));
    uitest::Pump();
    HWND v = Viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(IsWindowVisible(v));
    EXPECT_EQ(uitest::TextOf(v), "Orvane Help");
    EXPECT_EQ(GetForegroundWindow(), v);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(v, 3))); // nothing to go back to
    EXPECT_EQ(Shown(), "Contents");
    ASSERT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_CONTEXT, 2000));
    uitest::Pump();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(v, 3)));
    EXPECT_EQ(Shown(), "The Setup dialog");
    EXPECT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_CONTEXT, 4321));
    uitest::Pump();
    EXPECT_EQ(Shown(), "Topic Not Found");
    EXPECT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_HELPONHELP, 0));
    uitest::Pump();
    EXPECT_EQ(Shown(), "How to Use Help");
    EXPECT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_QUIT, 0));
    uitest::Pump();
    EXPECT_EQ(Viewer(), nullptr);
}

// The viewer is laid out in pixels at 96 dpi and scaled with the density: at 192 dpi its
// window, its buttons and the bar above the text are twice as large, and it stays on the screen.
TEST_F(HelpViewerTest, TheViewerGrowsWithTheDensityAndStaysOnTheScreen) {
    struct Case {
        int dpi;
        int screenW, screenH;
        SIZE window, button;
        int textTop;
    };
    const Case cases[] = {{96, 640, 480, {440, 380}, {75, 23}, 31},
                          {192, 1280, 960, {880, 760}, {150, 46}, 62},
                          {192, 800, 600, {800, 480}, {150, 46}, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW);
        headless::ResetDesktop(c.screenW, c.screenH);
        headless::SetDpi(c.dpi);
        ASSERT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_CONTENTS, 0));
        uitest::Pump();
        HWND v = Viewer();
        ASSERT_NE(v, nullptr);
        RECT w, b, t;
        GetWindowRect(v, &w);
        GetWindowRect(GetDlgItem(v, 1), &b);
        GetWindowRect(GetDlgItem(v, 10), &t);
        EXPECT_EQ(w.right - w.left, c.window.cx);
        EXPECT_EQ(w.bottom - w.top, c.window.cy);
        EXPECT_LE(w.right, c.screenW);
        EXPECT_LE(w.bottom, c.screenH);
        EXPECT_EQ(b.right - b.left, c.button.cx);
        EXPECT_EQ(b.bottom - b.top, c.button.cy);
        POINT origin{0, 0};
        ClientToScreen(v, &origin);
        EXPECT_EQ(t.top - origin.y, c.textTop);
        WinHelpA(nullptr, m_help.c_str(), HELP_QUIT, 0);
        uitest::Pump();
    }
}

// On a screen of several monitors the viewer opens near the top right corner of the monitor
// that holds the window asking for help (without one, the pointer's), not of the whole screen.
TEST_F(HelpViewerTest, TheViewerOpensOnTheMonitorOfTheWindowAskingForHelp) {
    headless::ResetDesktop(1600, 600);
    headless::SetMonitors({{0, 0, 800, 600}, {800, 0, 1600, 480}});
    uitest::Pump();
    HWND left = CreateWindowExA(0, "static", "caller", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        HWND caller;
        POINT pointer;
        RECT monitor;
    };
    const Case cases[] = {
        {"caller on the left, pointer on the right", left, {1500, 100}, {0, 0, 800, 600}},
        {"no caller, pointer on the right", nullptr, {1500, 100}, {800, 0, 1600, 480}},
    };
    for (const Case& c : cases) {
        headless::MovePointer(c.pointer.x, c.pointer.y);
        ASSERT_TRUE(WinHelpA(c.caller, m_help.c_str(), HELP_CONTENTS, 0)) << c.what;
        uitest::Pump();
        RECT w{};
        GetWindowRect(Viewer(), &w);
        EXPECT_GE(w.left, c.monitor.left) << c.what;
        EXPECT_EQ(w.right, c.monitor.right - 20) << c.what;
        EXPECT_EQ(w.top, c.monitor.top + 30) << c.what;
        EXPECT_LE(w.bottom, c.monitor.bottom) << c.what;
        WinHelpA(nullptr, m_help.c_str(), HELP_QUIT, 0);
        uitest::Pump();
    }
    DestroyWindow(left);
}

TEST_F(HelpViewerTest, AJumpIsFollowedByClickAndByKeyboardAndBackReturns) {
    ASSERT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_CONTENTS, 0));
    uitest::Pump();
    HWND v = Viewer();
    HWND text = GetDlgItem(v, 10);
    ASSERT_NE(text, nullptr);
    // Tab reaches the first jump, Enter follows it: Back becomes possible.
    SetFocus(text);
    uitest::Key(VK_TAB);
    uitest::Key(VK_RETURN);
    uitest::Pump();
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(v, 3)));
    uitest::Click(GetDlgItem(v, 3));
    uitest::Pump();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(v, 3)));
    // Green underlined jump text is on the contents page again.
    HDC dc = GetDC(text);
    RECT r;
    GetClientRect(text, &r);
    int green = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            green += GetPixel(dc, x, y) == RGB(0, 128, 0);
    ReleaseDC(text, dc);
    EXPECT_GT(green, 20);
}

TEST_F(HelpViewerTest, TheSearchFindsTopicsByKeyword) {
    ModalScript script({
        ModalScript::Do([](HWND search) {
            EXPECT_EQ(uitest::TextOf(search), "Search");
            headless::Type("or");
        }),
        ModalScript::Do([](HWND search) {
            EXPECT_EQ(uitest::TextOf(GetDlgItem(search, 100)), "or");
            uitest::Click(GetDlgItem(search, 102)); // Show Topics
        }),
        ModalScript::Do([](HWND search) {
            EXPECT_EQ(SendDlgItemMessageA(search, 103, LB_GETCOUNT, 0, 0), 2);
            uitest::Key(VK_RETURN); // Go To, now the default button
        }),
    });
    ASSERT_TRUE(
        WinHelpA(nullptr, m_help.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>("")));
    uitest::Pump();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Viewer(), 3)));
    // A keyword of one topic goes straight to it.
    ASSERT_TRUE(WinHelpA(nullptr, m_help.c_str(), HELP_KEY, reinterpret_cast<ULONG_PTR>("Speed")));
    uitest::Pump();
}

} // namespace
