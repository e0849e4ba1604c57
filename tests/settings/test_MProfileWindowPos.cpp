/*
 * Checks how a window's top-left corner is stored and when a stored corner is still usable, on a
 * headless desktop. Save turns the window's edges into the Left and Top keys; ReadLeft and ReadTop
 * judge the stored values against the current monitors and give CW_USEDEFAULT for a place that
 * can't be reached. Store and Stored touch the keys directly, so each direction can be tested
 * without the other.
 */
#include "settings/MProfileWindowPos.h"

#include <gtest/gtest.h>

#include "TempProfile.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"

namespace {

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class MProfileWindowPosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 800 by 600 screen sets the limits used in the cases.
        headless::ResetDesktop(800, 600);
        WNDCLASSA wc{};
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WindowPosTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_window = CreateWindowExA(0, "WindowPosTest", "Test", WS_OVERLAPPEDWINDOW, 100, 50, 200,
                                   150, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        // Shown as a normal window, because Save skips minimised and maximised ones.
        ShowWindow(m_window, SW_SHOWNORMAL);
        m_position.SetWindow(m_window);
    }
    void TearDown() override {
        // One test destroys the window itself.
        if (IsWindow(m_window)) {
            DestroyWindow(m_window);
        }
    }

    void Store(const char* key, const char* value) {
        WritePrivateProfileStringA("Window", key, value, m_path.c_str());
    }
    std::string Stored(const char* key) {
        char buffer[64];
        GetPrivateProfileStringA("Window", key, "(missing)", buffer, sizeof buffer, m_path.c_str());
        return buffer;
    }

    // Declaration order matters: folder, path, profile and position each build on the one before.
    TempFolder m_folder;
    std::string m_path = m_folder.File("pos.ini");
    MProfile m_profile{m_path.c_str()};
    MProfileWindowPos m_position{m_profile, "Window"};
    HWND m_window = nullptr;
};

TEST_F(MProfileWindowPosTest, ReadingAcceptsOnlyReachablePositions) {
    // A position may lie outside the top edge by one caption height, or outside the left edge by
    // one scroll bar width. At the other end it must be smaller than the screen size: 599 is kept
    // and 600 is not.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_GE(scrollBar, 10); // so that a stored Left of -10 is reachable
    struct Case {
        const char* key;
        int32_t stored;
        int32_t expected;
    } cases[] = {
        {"Top", CW_USEDEFAULT, CW_USEDEFAULT},
        {"Top", 0, 0},
        {"Top", 599, 599},
        {"Top", 600, CW_USEDEFAULT},
        {"Top", -caption, -caption},
        {"Top", -caption - 1, CW_USEDEFAULT},
        {"Top", 100000, CW_USEDEFAULT},
        {"Left", CW_USEDEFAULT, CW_USEDEFAULT},
        {"Left", 0, 0},
        {"Left", 799, 799},
        {"Left", 800, CW_USEDEFAULT},
        {"Left", -10, -10},
        {"Left", -scrollBar, -scrollBar},
        {"Left", -scrollBar - 1, CW_USEDEFAULT},
    };
    for (const auto& c : cases) {
        // Just one key changes per case. Top still holds 100000 while the Left cases run, so an
        // out-of-range Top doesn't make ReadLeft give up a good Left.
        Store(c.key, std::to_string(c.stored).c_str());
        const bool top = std::string(c.key) == "Top";
        EXPECT_EQ(top ? m_position.ReadTop() : m_position.ReadLeft(), c.expected)
            << c.key << "=" << c.stored;
    }
    // Missing keys: the platform chooses.
    WriteWholeFile(m_path, "[Window]\n");
    EXPECT_EQ(m_position.ReadTop(), CW_USEDEFAULT);
    EXPECT_EQ(m_position.ReadLeft(), CW_USEDEFAULT);
}

TEST_F(MProfileWindowPosTest, APositionOnNoMonitorIsOffScreen) {
    // 1600 x 600: 800 x 600 on the left, 800 x 480 on the right.
    headless::SetScreenSize(1600, 600);
    // The right monitor is 120 rows shorter, which leaves a gap in the 1600 by 600 screen that
    // belongs to no monitor. At x 900, row 479 is the last one on the monitor and 480 falls in the
    // gap.
    headless::SetMonitors({{0, 0, 800, 600}, {800, 0, 1600, 480}});
    struct Case {
        int32_t left, top;
        bool kept;
    } cases[] = {
        {100, 500, true},   {900, 100, true},  {900, 479, true},  {900, 480, false},
        {1500, 550, false}, {-10, 590, true},  {1599, -5, true},
    };
    for (const auto& c : cases) {
        Store("Left", std::to_string(c.left).c_str());
        Store("Top", std::to_string(c.top).c_str());
        // Both keys are judged as one point: in the gap neither is kept, though each would pass
        // against the screen size alone.
        EXPECT_EQ(m_position.ReadLeft(), c.kept ? c.left : CW_USEDEFAULT) << c.left << "," << c.top;
        EXPECT_EQ(m_position.ReadTop(), c.kept ? c.top : CW_USEDEFAULT) << c.left << "," << c.top;
    }
    // A monitor that has gone takes its windows' stored places with it.
    Store("Left", "1000");
    Store("Top", "100");
    EXPECT_EQ(m_position.ReadLeft(), 1000);
    headless::SetMonitors({{0, 0, 800, 600}});
    // The file hasn't changed since the last read, only the monitor list has, so the verdict can't
    // be remembered between calls.
    EXPECT_EQ(m_position.ReadLeft(), CW_USEDEFAULT);
    EXPECT_EQ(m_position.ReadTop(), CW_USEDEFAULT);
}

TEST_F(MProfileWindowPosTest, SavesTheWindowsEdges) {
    MoveWindow(m_window, 120, 80, 200, 150, TRUE);
    m_position.Save();
    EXPECT_EQ(Stored("Left"), "120");
    EXPECT_EQ(Stored("Top"), "80");
    EXPECT_EQ(m_position.ReadLeft(), 120);
    EXPECT_EQ(m_position.ReadTop(), 80);
    EXPECT_EQ(FileLines(m_path), (std::vector<std::string>{"[Window]", "Left=120", "Top=80"}));
}

TEST_F(MProfileWindowPosTest, EdgesBeyondTheScreenAreSavedAsDefault) {
    struct Case {
        int x, y;
        const char* left;
        const char* top;
    } cases[] = {
        {799, 599, "799", "599"},         {800, 100, "-2147483648", "100"},
        {100, 600, "100", "-2147483648"}, {5000, 5000, "-2147483648", "-2147483648"},
        {-30, -5, "-30", "-5"},
    };
    // Each edge is decided alone: 800 equals the screen width and is stored as -2147483648, the
    // decimal form of CW_USEDEFAULT, while its Top of 100 is kept. The small negative edges are
    // stored as they are.
    for (const auto& c : cases) {
        MoveWindow(m_window, c.x, c.y, 200, 150, TRUE);
        m_position.Save();
        EXPECT_EQ(Stored("Left"), c.left) << c.x;
        EXPECT_EQ(Stored("Top"), c.top) << c.y;
    }
    // Moved entirely below the screen: reopens where the platform chooses.
    MoveWindow(m_window, 10, 700, 200, 150, TRUE);
    m_position.Save();
    EXPECT_EQ(m_position.ReadTop(), CW_USEDEFAULT);
}

TEST_F(MProfileWindowPosTest, NothingIsSavedWhileMinimisedOrMaximised) {
    MoveWindow(m_window, 30, 40, 200, 150, TRUE);
    m_position.Save();
    for (int show : {SW_MAXIMIZE, SW_MINIMIZE}) {
        ShowWindow(m_window, show);
        m_position.Save();
        EXPECT_EQ(Stored("Left"), "30");
        EXPECT_EQ(Stored("Top"), "40");
        // Back to normal, so that the next state starts from an ordinary window.
        ShowWindow(m_window, SW_RESTORE);
    }
}

TEST_F(MProfileWindowPosTest, NoWindowSavesNothing) {
    // This one never gets SetWindow, while m_position holds a handle that no longer names a
    // window. Both saves must leave the keys absent.
    MProfileWindowPos unbound(m_profile, "Window");
    unbound.Save();
    DestroyWindow(m_window);
    m_position.Save();
    EXPECT_EQ(Stored("Left"), "(missing)");
    EXPECT_EQ(Stored("Top"), "(missing)");
}

} // namespace
