// The real program on a real X server: orvane with a fresh settings folder, its real activity
// monitor, driven by XTest input as a user would.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/e2e/support/ProgramTest.h"

namespace e2e {
namespace {

TEST_F(ProgramTest, StartsWithRandomSelectedAndAPreviewAndAClickStoresAnotherEntry) {
    ChildProcess& orvane = StartOrvane();
    EXPECT_EQ(m_x.Title(m_main), kMainClass);
    // The preview comes half a second after start-up; making it stores the selected entry.
    ASSERT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Random"; }, 10000))
        << orvane.Output();
    auto g = m_x.Geometry(m_main);
    ASSERT_TRUE(g);
    // The empty placeholder shows the dialog's grey; a running preview (Random: any effect)
    // paints over it. Some effects (the calendars) are grey in places, so a grid of points
    // across the preview is looked at.
    auto previewShown = [&](const Screenshot& shot) {
        int painted = 0;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 6; ++j) {
                int x = g->x + g->width / 2 + 20 + i * (g->width / 2 - 40) / 7;
                int y = g->y + 60 + j * (g->height - 110) / 5;
                painted += (shot.At(x, y) & 0xFFFFFF) != 0xC0C0C0;
            }
        return painted >= 6;
    };
    auto listWhite = [&](const Screenshot& shot) {
        int white = 0; // more than half of a block: the list's background, between texts
        for (int y = g->y + 100; y < g->y + 120; ++y)
            for (int x = g->x + 150; x < g->x + 170; ++x)
                white += (shot.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return white > 200;
    };
    // What the program drew reaches the server shortly after.
    EXPECT_TRUE(WaitUntil(
        [&] {
            Screenshot shot = m_x.TakeScreenshot();
            return previewShown(shot) && listWhite(shot);
        },
        5000));

    // A click in the list, then Home: the first entry is chosen and stored.
    m_x.MovePointer(g->x + 60, g->y + g->height / 2);
    m_x.Click(1);
    Sleep(200);
    m_x.Tap("Home");
    EXPECT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Blank Screen"; }, 5000))
        << orvane.Output();
}

TEST_F(ProgramTest, ATimeoutOfZeroStartsTheSaverAboutFiveSecondsAfterTheLastInputAndAMoveEndsIt) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartOrvane();
    m_x.MovePointer(700, 500);
    const auto lastInput = Clock::now();
    unsigned long saver = WaitForSaver(15000);
    const int after = Since(lastInput);
    ASSERT_NE(saver, 0u) << orvane.Output();
    EXPECT_GE(after, 4000);
    EXPECT_LE(after, 8000);
    EXPECT_EQ(m_x.Stacking().back(), saver);
    Sleep(2300);
    EXPECT_TRUE(DismissByMoving()) << orvane.Output();
    EXPECT_TRUE(m_x.Viewable(m_main));
    EXPECT_TRUE(orvane.Running());
}

TEST_F(ProgramTest, TheSleepHotKeyAndTheActiveCornerStartTheSaver) {
    WriteSettings(
        {{"SleepHotkey", "268763259"}, {"ActiveCorner", "2"}, {"ScreenSaver", "Blank Screen"}});
    m_x.MakeKeyPlain("F12");
    ChildProcess& orvane = StartOrvane();
    Sleep(500);
    m_x.Key("Control_L", true);
    m_x.Key("Alt_L", true);
    m_x.Tap("F12");
    m_x.Key("Alt_L", false);
    m_x.Key("Control_L", false);
    ASSERT_NE(WaitForSaver(5000), 0u) << orvane.Output();
    Sleep(2300);
    ASSERT_TRUE(DismissByMoving()) << orvane.Output();

    // The top-right corner, 5 x 5 pixels.
    m_x.MovePointer(1021, 2);
    ASSERT_NE(WaitForSaver(4000), 0u) << orvane.Output();
}

TEST_F(ProgramTest, AKilledActivityMonitorIsStartedAgainAndTheTimeoutStillStartsTheSaver) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartOrvane();
    const unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000);
    ASSERT_NE(monitor, 0u) << orvane.Output();
    const pid_t killed = m_x.WindowPid(monitor);
    ASSERT_GT(killed, 0);
    // Another client meddles with the root window's properties first: the program and the new
    // monitor must still agree on the messages' ids.
    m_x.DeleteRootProperty("_ORVANE_MESSAGE_TABLE");
    m_x.SetRootCardinals16("_ORVANE_MESSAGE_TABLE", {1, 2, 3});
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    const auto death = Clock::now();

    // A new monitor of another process shows up: the program's next idle checks start one, at
    // most ten seconds after it started the first.
    pid_t revived = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (unsigned long w : m_x.FindByClass("VELKKW16")) {
                const pid_t pid = m_x.WindowPid(w);
                if (pid > 0 && pid != killed)
                    revived = pid;
            }
            return revived != 0;
        },
        13000))
        << orvane.Output();
    EndAtTearDown(revived);
    EXPECT_LE(Since(death), 11500);

    // The time-out of zero (five seconds) works again with the new monitor.
    m_x.MovePointer(700, 500);
    ASSERT_NE(WaitForSaver(15000), 0u) << orvane.Output();
    EXPECT_TRUE(orvane.Running());
}

TEST_F(ProgramTest, AStoppedActivityMonitorIsReplacedAndTheTimeoutStillStartsTheSaver) {
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartOrvane();
    const unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000);
    ASSERT_NE(monitor, 0u) << orvane.Output();
    const pid_t stopped = m_x.WindowPid(monitor);
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    const auto stop = Clock::now();
    // Ended at the end even when a check below fails before it runs again.
    EndAtTearDown(stopped);

    // A replacement of another process shows up within the ten seconds between starts and the
    // few idle checks that find the stopped one unanswering.
    pid_t replacement = 0;
    const bool replaced = WaitUntil(
        [&] {
            for (unsigned long w : m_x.FindByClass("VELKKW16")) {
                const pid_t pid = m_x.WindowPid(w);
                if (pid > 0 && pid != stopped)
                    replacement = pid;
            }
            return replacement != 0;
        },
        16000);
    if (replacement)
        EndAtTearDown(replacement);
    ASSERT_TRUE(replaced) << orvane.Output();
    EXPECT_LE(Since(stop), 14500);

    // The time-out of zero (five seconds) works with the replacement.
    m_x.MovePointer(700, 500);
    ASSERT_NE(WaitForSaver(15000), 0u) << orvane.Output();
    EXPECT_TRUE(orvane.Running());
    ASSERT_TRUE(DismissByMoving()) << orvane.Output();

    // The stopped one, running again, gives way to the replacement.
    ASSERT_EQ(::kill(stopped, SIGCONT), 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (unsigned long w : m_x.FindByClass("VELKKW16"))
                if (m_x.WindowPid(w) == stopped)
                    return false;
            return true;
        },
        5000));
    // The replacement keeps the display's monitor.
    bool replacementStays = false;
    for (unsigned long w : m_x.FindByClass("VELKKW16"))
        replacementStays = replacementStays || m_x.WindowPid(w) == replacement;
    EXPECT_TRUE(replacementStays);
}

TEST_F(ProgramTest, KeysTypedWhileTheActivityMonitorIsStoppedShowAtOnce) {
    WriteSettings({{"Timeout", "10"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartOrvane();
    const unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000);
    ASSERT_NE(monitor, 0u) << orvane.Output();
    const pid_t stopped = m_x.WindowPid(monitor);
    ASSERT_GT(stopped, 0);
    ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
    EndAtTearDown(stopped);

    // The time-out field, in the main window's client coordinates, and how many of its pixels
    // show the selection's highlight (navy).
    auto g = m_x.Geometry(m_main);
    ASSERT_TRUE(g);
    const int fieldX = g->x + 95, fieldY = g->y + 224;
    auto highlighted = [&] {
        const Screenshot shot = m_x.TakeScreenshot();
        int count = 0;
        for (int y = fieldY - 8; y <= fieldY + 8; ++y)
            for (int x = fieldX - 40; x <= fieldX + 40; ++x)
                count += (shot.At(x, y) & 0xFFFFFF) == 0x000080;
        return count;
    };
    m_x.MovePointer(fieldX, fieldY);
    m_x.Click(1);
    Sleep(200);
    // For several seconds, so that the program's idle checks ask the stopped monitor meanwhile:
    // selecting the text shows its highlight, and a digit typed over it removes it, each within
    // 300 ms of the key.
    for (int round = 0; round < 8; ++round) {
        m_x.Tap("Home");
        m_x.Key("Shift_L", true);
        m_x.Tap("End");
        m_x.Key("Shift_L", false);
        auto start = Clock::now();
        EXPECT_TRUE(WaitUntil([&] { return highlighted() > 10; }, 2000)) << "round " << round;
        EXPECT_LE(Since(start), 300) << "selecting, round " << round;
        Sleep(150);
        m_x.Tap(round % 2 ? "2" : "3");
        start = Clock::now();
        EXPECT_TRUE(WaitUntil([&] { return highlighted() == 0; }, 2000)) << "round " << round;
        EXPECT_LE(Since(start), 300) << "typing, round " << round;
        Sleep(150);
    }
    EXPECT_TRUE(orvane.Running());
}

TEST_F(ProgramTest, ASecondCopyBringsTheFirstToTheFrontAndEnds) {
    StartOrvane();
    ChildProcess& second = StartProgram(BinDir() + "/orvane");
    std::optional<int> status = second.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << second.Output();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(m_x.FindByClass(kMainClass).size(), 1u);
    EXPECT_TRUE(m_x.Viewable(m_main));
}

TEST_F(ProgramTest, ASecondCopyBringsAnOpenDialogOfTheFirstToTheFront) {
    ChildProcess& orvane = StartOrvane();
    Sleep(500);
    // The About sheet from the Help menu.
    m_x.Key("Alt_L", true);
    m_x.Tap("h");
    m_x.Key("Alt_L", false);
    Sleep(300);
    m_x.Tap("a");
    unsigned long about = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (unsigned long w : m_x.FindByClass("#32770"))
                if (m_x.WindowPid(w) == orvane.Pid() && m_x.Viewable(w) &&
                    m_x.Title(w).rfind("About", 0) == 0)
                    about = w;
            return about != 0;
        },
        10000))
        << orvane.Output();
    // Another program's window takes the focus and covers both.
    unsigned long other = m_x.CreateColourWindow(0, 0, 1024, 768, 0x336699);
    m_x.Focus(other);
    ASSERT_EQ(m_x.FocusWindow(), other);

    ChildProcess& second = StartProgram(BinDir() + "/orvane");
    std::optional<int> status = second.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << second.Output();
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(WaitUntil([&] { return m_x.FocusWindow() == about; }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return m_x.Stacking().back() == about; }, 5000));
}

TEST_F(ProgramTest, FxKillAppsFromAnotherProgramEndsIt) {
    ChildProcess& orvane = StartOrvane();
    ChildProcess& driver = StartDriver();
    ASSERT_EQ(Ask(driver, std::string("findtitle ") + kMainClass, "FOUND"), "FOUND 1");
    EXPECT_EQ(Ask(driver, "send FX_KILL_APPS", "SENT").rfind("SENT 0", 0), 0u);
    std::optional<int> status = orvane.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << orvane.Output();
    EXPECT_EQ(*status, 0);
}

TEST_F(ProgramTest, TheNewsletterAndF1OpenTheirHelp) {
    ChildProcess& orvane = StartOrvane();
    Sleep(500);
    const unsigned long focus = m_x.FocusWindow();
    // The viewer window of the given process, once it is shown.
    auto viewerOf = [&](bool own) -> unsigned long {
        unsigned long found = 0;
        WaitUntil(
            [&] {
                for (unsigned long w : m_x.FindByClass("OrvaneHelp"))
                    if ((m_x.WindowPid(w) == orvane.Pid()) == own && m_x.Viewable(w))
                        found = w;
                return found != 0;
            },
            10000);
        return found;
    };

    // Help, then the newsletter: the help viewer program, started in the program directory,
    // shown without taking the focus from the main window.
    m_x.Key("Alt_L", true);
    m_x.Tap("h");
    m_x.Key("Alt_L", false);
    Sleep(300);
    m_x.Tap("v");
    unsigned long news = viewerOf(false);
    ASSERT_NE(news, 0u) << orvane.Output();
    pid_t viewer = m_x.WindowPid(news);
    EndAtTearDown(viewer);
    EXPECT_EQ(m_x.Title(news), "VELK Software Newsletter");
    EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(viewer) + "/cwd"),
              std::filesystem::canonical(BinDir()));
    Sleep(300);
    EXPECT_EQ(m_x.FocusWindow(), focus);

    // F1 in the main window: the program's own help, on its Contents.
    m_x.Tap("F1");
    unsigned long help = viewerOf(true);
    ASSERT_NE(help, 0u) << orvane.Output();
    EXPECT_EQ(m_x.Title(help), "VELK Orvane Screen Saver Help");
}

TEST_F(ProgramTest, SetupChangesReachTheSettingsFileOnOk) {
    WriteSettings({{"Speed", "250"}, {"Color", "0"}});
    ChildProcess& orvane = StartOrvane();
    Sleep(500);
    // Alt+S: the panel's Setup button.
    m_x.Key("Alt_L", true);
    m_x.Tap("s");
    m_x.Key("Alt_L", false);
    unsigned long setup = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (unsigned long w : m_x.FindByClass("#32770"))
                if (m_x.Title(w) == "Screen Saver Setup" && m_x.Viewable(w))
                    setup = w;
            return setup != 0;
        },
        10000))
        << orvane.Output();
    Sleep(300);
    // The speed bar (after the "S&peed" group): three steps to the slow side.
    m_x.Key("Alt_L", true);
    m_x.Tap("p");
    m_x.Key("Alt_L", false);
    for (int i = 0; i < 3; ++i)
        m_x.Tap("Right");
    // The colour dialog: the next colour of its grid, then OK.
    m_x.Key("Alt_L", true);
    m_x.Tap("c");
    m_x.Key("Alt_L", false);
    Sleep(500);
    m_x.Tap("Right");
    m_x.Tap("Return");
    Sleep(300);
    EXPECT_EQ(Setting("Speed"), "250");
    // OK, the Setup dialog's default button.
    m_x.Tap("Return");
    ASSERT_TRUE(WaitUntil([&] { return !m_x.Viewable(setup) || m_x.Title(setup).empty(); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return Setting("Speed") == "280"; }, 3000)) << Setting("Speed");
    EXPECT_NE(Setting("Color"), "0");
    EXPECT_NE(Setting("Color"), "");
}

// The desktop's density (Xft.dpi, set with xrdb as a desktop's settings do) reaches a program
// started after it was set: at 192 dpi the main window and its controls are twice their size at
// 96, and nothing is cut off.
TEST_F(ProgramTest, AtTwiceTheDensityTheMainWindowIsTwiceAsLarge) {
    // The preview of the blank screen is black, inside the black frame of the preview area; the
    // window at the screen's top left has room on the screen at either density.
    WriteSettings({{"ScreenSaver", "Blank Screen"}, {"Color", "0"}, {"Left", "0"}, {"Top", "0"}});
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct Layout {
        WindowGeometry window;
        Box frame;              // the black preview frame, in window coordinates
        int statusWhite = 0;    // white pixels of the status lines' bottom edge
    };
    auto measure = [&](Layout* out) {
        ChildProcess& orvane = StartOrvane();
        auto g = m_x.Geometry(m_main);
        ASSERT_TRUE(g);
        out->window = *g;
        ASSERT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Blank Screen"; }, 10000))
            << orvane.Output();
        ASSERT_LE(g->x + g->width, 1024);
        ASSERT_LE(g->y + g->height, 768);
        // Until the preview has been drawn, its place shows the dialog's grey. A control not
        // painted yet is black too, and widens the box: the box counts once two screenshots in
        // a row agree on it.
        Box previous{-1, -1, -1, -1};
        EXPECT_TRUE(WaitUntil(
            [&] {
                Screenshot shot = m_x.TakeScreenshot();
                Box box{g->width, g->height, 0, 0};
                for (int y = 0; y < g->height; ++y)
                    for (int x = g->width * 2 / 5; x < g->width; ++x)
                        if ((shot.At(g->x + x, g->y + y) & 0xFFFFFF) == 0) {
                            box.left = std::min(box.left, x);
                            box.top = std::min(box.top, y);
                            box.right = std::max(box.right, x + 1);
                            box.bottom = std::max(box.bottom, y + 1);
                        }
                const int y = g->height - 2;
                out->statusWhite = 0;
                for (int x = 0; x < g->width; ++x)
                    out->statusWhite += (shot.At(g->x + x, g->y + y) & 0xFFFFFF) == 0xFFFFFF;
                out->frame = box;
                // The window is painted (a window not yet painted is all black, and so is its
                // status line), the frame is drawn, and the preview inside it black.
                const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
                const bool settled = box.left == previous.left && box.top == previous.top &&
                                     box.right == previous.right && box.bottom == previous.bottom;
                previous = box;
                return settled && out->statusWhite > 0 && box.right > box.left &&
                       (shot.At(g->x + cx, g->y + cy) & 0xFFFFFF) == 0;
            },
            5000));
        ::kill(orvane.Pid(), SIGTERM);
        ASSERT_TRUE(orvane.WaitExit(10000).has_value());
        ASSERT_TRUE(WaitUntil([&] { return m_x.FindByClass(kMainClass).empty(); }, 5000));
    };
    Layout at96, at192;
    measure(&at96);
    // xrdb writes the resource database of the display, as a desktop's settings daemon does.
    const std::string resources = m_configDir + "/Xresources";
    std::ofstream(resources) << "Xft.dpi: 192\n";
    ChildProcess& xrdb = StartProgram(FindOnPath("xrdb"), {"-nocpp", "-merge", resources});
    ASSERT_EQ(xrdb.WaitExit(10000), std::optional<int>(0)) << xrdb.Output();
    measure(&at192);

    auto twice = [](long at96, long at192) { return std::abs(at192 - 2 * at96) <= 4; };
    EXPECT_TRUE(twice(at96.window.width, at192.window.width))
        << at96.window.width << " -> " << at192.window.width << " at " << at192.window.x << ","
        << at192.window.y;
    EXPECT_TRUE(twice(at96.window.height, at192.window.height))
        << at96.window.height << " -> " << at192.window.height;
    const Box a = at96.frame, b = at192.frame;
    EXPECT_TRUE(twice(a.left, b.left) && twice(a.top, b.top) && twice(a.right, b.right) &&
                twice(a.bottom, b.bottom))
        << "preview frame " << a.left << "," << a.top << "-" << a.right << "," << a.bottom << " -> "
        << b.left << "," << b.top << "-" << b.right << "," << b.bottom;
    // Nothing is cut off: the preview frame ends inside the window, and the status lines'
    // white bottom edge runs along the window's bottom across most of its width.
    EXPECT_LT(b.right, at192.window.width);
    EXPECT_LT(b.bottom, at192.window.height);
    EXPECT_GT(at96.statusWhite, at96.window.width * 9 / 10);
    EXPECT_GT(at192.statusWhite, at192.window.width * 9 / 10);
}

// SIGTERM is the end of a session (WM_ENDSESSION, then a normal exit).
TEST_F(ProgramTest, SigtermEndsItCleanly) {
    ChildProcess& orvane = StartOrvane();
    auto g = m_x.Geometry(m_main);
    ASSERT_TRUE(g);
    ASSERT_TRUE(WaitUntil([&] { return Setting("ScreenSaver") == "Random"; }, 10000));
    ::kill(orvane.Pid(), SIGTERM);
    std::optional<int> status = orvane.WaitExit(10000);
    ASSERT_TRUE(status.has_value()) << orvane.Output();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(Setting("ScreenSaver"), "Random");
    EXPECT_TRUE(m_x.FindByClass(kMainClass).empty());
}

} // namespace
} // namespace e2e
