// The installed program: `cmake --install` into a scratch folder (with DESTDIR, as a package
// build does), then the installed orvane on a private Xvfb, with nothing of the build tree on
// its PATH. It must find its activity monitor, its help and its help viewer in the installed
// tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMainClass = "VELK Orvane Screen Saver";
constexpr const char* kHelpClass = "OrvaneHelp";

std::string ExeOf(pid_t pid) {
    char path[4096];
    ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
    if (n <= 0)
        return "";
    path[n] = 0;
    return path;
}

// The width and height a PNG file states in its header; {0, 0} when it is no PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    unsigned char h[24] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature, signature + 8, h))
        return {0, 0};
    auto be = [&](int at) {
        return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return {be(16), be(20)};
}

template <typename F> bool WaitUntil(F condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

class InstalledProgramTest : public E2ETest {
protected:
    // One installation serves every test of the suite.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/orvane-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_stage = pattern;
        const std::string log = s_stage + "/install.log";
        const std::string command = "DESTDIR='" + s_stage +
                                    "/root' '" INSTALL_CMAKE "' --install '" INSTALL_BUILD_DIR
                                    "' --prefix /usr >'" +
                                    log + "' 2>&1";
        s_installed = std::system(command.c_str()) == 0;
        if (!s_installed) {
            std::ifstream in(log);
            s_installLog.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(s_stage, ec);
    }
    void SetUp() override {
        ASSERT_TRUE(s_installed) << s_installLog;
        E2ETest::SetUp();
    }

    // Only the installed programs and the system's: a program found in the build tree would
    // hide a lookup that fails in the installed one.
    std::map<std::string, std::string> ProgramEnvironment() const override {
        std::map<std::string, std::string> env = E2ETest::ProgramEnvironment();
        env["PATH"] = Usr() + "/bin:/usr/local/bin:/usr/bin:/bin";
        return env;
    }

    static std::string Usr() { return s_stage + "/root/usr"; }

    // A top-level window of class `className` made by a process for which `wanted` holds.
    unsigned long WaitForWindowOf(const std::string& className,
                                  const std::function<bool(pid_t)>& wanted, int timeoutMs) {
        unsigned long found = 0;
        WaitUntil(
            [&] {
                for (unsigned long w : m_x.FindByClass(className))
                    if (m_x.Viewable(w) && wanted(m_x.WindowPid(w)))
                        found = w;
                return found != 0;
            },
            timeoutMs);
        return found;
    }

    static std::string s_stage;
    static bool s_installed;
    static std::string s_installLog;
};

std::string InstalledProgramTest::s_stage;
bool InstalledProgramTest::s_installed = false;
std::string InstalledProgramTest::s_installLog;

TEST_F(InstalledProgramTest, EveryFileIsInItsPlace) {
    const fs::path usr = Usr();
    for (const char* program :
         {"bin/orvane", "bin/orvane-render", "libexec/orvane/velkkw16", "libexec/orvane/winhelp"}) {
        EXPECT_TRUE(fs::is_regular_file(usr / program)) << program;
        EXPECT_EQ(access((usr / program).c_str(), X_OK), 0) << program;
    }
    for (const char* file :
         {"share/orvane/orvane.help", "share/orvane/VELKNEWS.help",
          "share/applications/orvane.desktop", "share/man/man1/orvane.1",
          "share/doc/orvane/examples/orvane-autostart.desktop", "share/doc/orvane/README.md"})
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    for (int size : {16, 32, 48, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(PngSize(usr / "share/icons/hicolor" / dir / "apps/orvane.png"),
                  std::make_pair(size, size))
            << dir;
    }
    // Nothing outside the prefix.
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(s_stage + "/root"))
        top.push_back(e.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"usr"});
}

TEST_F(InstalledProgramTest, ItStartsItsMonitorAndShowsItsHelpAndTheNewsletter) {
    ChildProcess& orvane = StartProgram(Usr() + "/bin/orvane");
    const unsigned long main = m_x.WaitForClass(kMainClass, 20000);
    ASSERT_NE(main, 0u) << orvane.Output();
    ASSERT_TRUE(WaitUntil([&] { return m_x.Viewable(main); }, 10000)) << orvane.Output();

    // The installed activity monitor, not one of the build tree's.
    const unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000);
    ASSERT_NE(monitor, 0u) << orvane.Output();
    const pid_t monitorPid = m_x.WindowPid(monitor);
    EndAtTearDown(monitorPid);
    EXPECT_EQ(ExeOf(monitorPid), Usr() + "/libexec/orvane/velkkw16");

    // F1 in the main window: the program's own viewer on the installed topics.
    auto g = m_x.Geometry(main);
    ASSERT_TRUE(g);
    m_x.MovePointer(g->x + 60, g->y + g->height / 2);
    m_x.Click(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_x.Tap("F1");
    const pid_t orvanePid = orvane.Pid();
    const unsigned long help = WaitForWindowOf(
        kHelpClass, [&](pid_t pid) { return pid == orvanePid; }, 10000);
    ASSERT_NE(help, 0u) << orvane.Output();
    EXPECT_EQ(m_x.Title(help), "VELK Orvane Screen Saver Help");

    // Help > VELK Software Newsletter: the installed viewer program on the newsletter. The click
    // that makes the main window active again is on another entry, lest it make a double-click.
    m_x.MovePointer(g->x + 60, g->y + g->height / 2 + 30);
    m_x.Click(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_x.Key("Alt_L", true);
    m_x.Tap("h");
    m_x.Key("Alt_L", false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_x.Tap("v");
    pid_t viewerPid = 0;
    const unsigned long news = WaitForWindowOf(
        kHelpClass,
        [&](pid_t pid) {
            if (pid == orvanePid || pid <= 0)
                return false;
            viewerPid = pid;
            return true;
        },
        10000);
    std::string seen;
    for (unsigned long w : m_x.FindByClass(kHelpClass))
        seen += m_x.Title(w) + " pid " + std::to_string(m_x.WindowPid(w)) +
                (m_x.Viewable(w) ? " shown; " : " hidden; ");
    ASSERT_NE(news, 0u) << orvane.Output() << seen;
    EndAtTearDown(viewerPid);
    EXPECT_EQ(ExeOf(viewerPid), Usr() + "/libexec/orvane/winhelp");
    EXPECT_EQ(m_x.Title(news), "VELK Software Newsletter");
    EXPECT_TRUE(orvane.Running());
}

TEST_F(InstalledProgramTest, HelpAndVersionPrintWithoutADisplay) {
    struct Case {
        const char* argument;
        const char* expected;
    } cases[] = {{"--help", "usage: orvane"}, {"--version", "VELK Orvane Screen Saver"}};
    for (const Case& c : cases) {
        const std::string command =
            "env -u DISPLAY '" + Usr() + "/bin/orvane' " + c.argument + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, out))
            text += buffer;
        EXPECT_EQ(pclose(out), 0) << c.argument;
        EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
    }
}

} // namespace
} // namespace e2e
