// Monitors: how a reported list is read and put in normal form, the Windows monitor calls over a
// simulated desktop of several monitors, the announcement of a changed layout, and where a
// window is centred.
#include "platform/core/Monitors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/WinUser.h"

// Found by argument lookup, so at global scope; internal to this test.
static bool operator==(const RECT& a, const RECT& b) {
    // Compares the four edges as they stand: two empty rectangles at different places are not
    // equal.
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed check print the edges instead of raw bytes.
static std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << '(' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ')';
}

namespace {

TEST(MonitorListTest, GeometriesAreReadOrRefused) {
    struct Case {
        const char* text;
        // No value means the text is refused as a whole, which is different from a list with no
        // monitors.
        std::optional<std::vector<RECT>> monitors;
    };
    // Each entry reads as width, height, then signed left and top, and becomes edges:
    // 1024X768+10-20 gives right 10 + 1024 = 1034 and bottom -20 + 768 = 748. One bad entry, a
    // trailing comma or a trailing space refuses the entire list, so no half-read layout results.
    const Case cases[] = {
        {"800x600+0+0", std::vector<RECT>{{0, 0, 800, 600}}},
        {"800x600+0+0,800x600+800+0", std::vector<RECT>{{0, 0, 800, 600}, {800, 0, 1600, 600}}},
        {"1024X768+10-20", std::vector<RECT>{{10, -20, 1034, 748}}},
        {"800x600", std::nullopt},
        {"800x600+0", std::nullopt},
        {"0x600+0+0", std::nullopt},
        {"800x600+0+0,", std::nullopt},
        {"800x600+0+0;800x600+800+0", std::nullopt},
        {"x600+0+0", std::nullopt},
        {"800x600+0+0 ", std::nullopt},
        {"99999999x600+0+0", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = platform::ParseMonitorList(c.text);
        // Must stop the test on a mismatch, since the values are dereferenced just below.
        ASSERT_EQ(parsed.has_value(), c.monitors.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(*parsed, *c.monitors) << '"' << c.text << '"';
        }
    }
}

TEST(MonitorListTest, TheLayoutIsClippedWithoutEmptyHiddenOrRepeatedMonitors) {
    struct Case {
        const char* what;
        std::vector<RECT> reported;
        std::vector<RECT> layout;
    };
    const SIZE screen{1600, 600};
    // Clipping cuts -100,0,800,700 down to 0,0,800,600. Order is kept, since the first entry is
    // the primary, but a monitor lying wholly inside another is dropped even when it is listed
    // first. If nothing is left, the whole screen stands in, so callers still have a monitor.
    const Case cases[] = {
        {"none reported: the whole screen", {}, {{0, 0, 1600, 600}}},
        {"side by side",
         {{0, 0, 800, 600}, {800, 0, 1600, 600}},
         {{0, 0, 800, 600}, {800, 0, 1600, 600}}},
        {"the primary stays first",
         {{800, 0, 1600, 600}, {0, 0, 800, 600}},
         {{800, 0, 1600, 600}, {0, 0, 800, 600}}},
        {"clipped to the screen",
         {{-100, 0, 800, 700}, {800, 0, 1700, 600}},
         {{0, 0, 800, 600}, {800, 0, 1600, 600}}},
        {"off the screen: dropped", {{0, 0, 800, 600}, {1600, 0, 2400, 600}}, {{0, 0, 800, 600}}},
        {"a mirror: the first stays", {{0, 0, 800, 600}, {0, 0, 800, 600}}, {{0, 0, 800, 600}}},
        {"a smaller mirror inside another",
         {{0, 0, 640, 480}, {0, 0, 800, 600}},
         {{0, 0, 800, 600}}},
        {"only empty ones: the whole screen", {{10, 10, 10, 20}}, {{0, 0, 1600, 600}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::NormalMonitorLayout(c.reported, screen), c.layout) << c.what;
}

class MonitorsTest : public ::testing::Test {
protected:
    // Two monitors of different height side by side, the right one primary.
    void SetUp() override {
        headless::ResetDesktop(1600, 600);
        // The first monitor listed is the primary, so the right one goes first although it is not
        // at the origin.
        headless::SetMonitors({kRight, kLeft});
        // Settles what the change of layout queued, so a test that counts announcements does not
        // see this one.
        headless::PumpUntilIdle();
    }
    // Puts back a default desktop so that the two monitors do not carry over into other tests.
    void TearDown() override { headless::ResetDesktop(); }

    // Returns a value, so it can only use a non-fatal check; if the call fails the caller compares
    // against an all-zero rectangle.
    static RECT Info(HMONITOR monitor) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetMonitorInfoA(monitor, &info));
        return info.rcMonitor;
    }

    static constexpr RECT kLeft{0, 0, 800, 600};
    // Shorter than the left one, which leaves a strip from 480 to 600 below it that is on the
    // screen but on no monitor.
    static constexpr RECT kRight{800, 0, 1600, 480};
};

TEST_F(MonitorsTest, SystemMetricsCountAndBoundTheMonitors) {
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 600);
    // The screen width is that of the whole desktop, not the 800 of the primary monitor.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_FALSE(platform::IsSingleWholeScreen());

    // One monitor covering only part of the screen: the virtual screen shrinks to its bounds, 500
    // - 100 = 400 by 350 - 50 = 300, and it does not count as a single whole screen.
    headless::SetMonitors({{100, 50, 500, 350}});
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 100);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 50);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 400);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 300);
    EXPECT_FALSE(platform::IsSingleWholeScreen());

    headless::SetMonitors({});
    EXPECT_TRUE(platform::IsSingleWholeScreen());
}

TEST_F(MonitorsTest, APointOrRectFindsItsMonitorOrTheFallbackTheFlagsAsk) {
    struct Case {
        RECT rect;
        DWORD flags;
        std::optional<RECT> monitor; // nullopt: no monitor
    };
    // The point 1500,550 is 70 below the right monitor but 700 from the left one, so the nearest
    // is the right. For windows across the edge the larger overlap wins: 700 to 1000 has 100 on
    // the left and 200 on the right, while 500 to 900 has 300 and 100.
    const Case cases[] = {
        {{10, 10, 11, 11}, MONITOR_DEFAULTTONULL, kLeft},
        {{1599, 479, 1600, 480}, MONITOR_DEFAULTTONULL, kRight},
        // Below the shorter monitor: on none.
        {{1500, 550, 1501, 551}, MONITOR_DEFAULTTONULL, std::nullopt},
        {{1500, 550, 1501, 551}, MONITOR_DEFAULTTOPRIMARY, kRight},
        {{1500, 550, 1501, 551}, MONITOR_DEFAULTTONEAREST, kRight},
        {{790, 590, 791, 591}, MONITOR_DEFAULTTONEAREST, kLeft},
        {{-50, 100, -49, 101}, MONITOR_DEFAULTTONEAREST, kLeft},
        // A window across the edge belongs where most of it is.
        {{700, 100, 1000, 200}, MONITOR_DEFAULTTONULL, kRight},
        {{500, 100, 900, 200}, MONITOR_DEFAULTTONULL, kLeft},
        // Empty: the place of its corner.
        {{900, 10, 900, 10}, MONITOR_DEFAULTTONULL, kRight},
    };
    for (const Case& c : cases) {
        const HMONITOR fromRect = MonitorFromRect(&c.rect, c.flags);
        if (!c.monitor) {
            EXPECT_EQ(fromRect, nullptr) << c.rect;
            continue;
        }
        ASSERT_NE(fromRect, nullptr) << c.rect;
        EXPECT_EQ(Info(fromRect), *c.monitor) << c.rect;
        // Rectangles one pixel wide stand for a point, so looking up that point must give the same
        // handle.
        if (c.rect.right - c.rect.left == 1) {
            EXPECT_EQ(MonitorFromPoint(POINT{c.rect.left, c.rect.top}, c.flags), fromRect);
        }
    }
}

TEST_F(MonitorsTest, InfoNamesThePrimaryAndTheDevice) {
    MONITORINFOEXA info{};
    // The size tells the call which structure it was given; with the longer one it also fills in
    // the device name.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{900, 0}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    // The work area equals the full monitor: nothing is set aside for a task bar.
    EXPECT_EQ(info.rcWork, kRight);
    // Device numbers follow the order of the list, so the primary is 1 although it stands on the
    // right.
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL), &info));
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY2");

    MONITORINFO small{};
    // Too small to hold the structure, so the call must refuse it and not write past the stated
    // size.
    small.cbSize = 12;
    EXPECT_FALSE(GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONULL), &small));
    small.cbSize = sizeof small;
    EXPECT_FALSE(GetMonitorInfoA(nullptr, &small));
    // A made-up handle must be turned down by checking it, not by following it as a pointer.
    EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<HMONITOR>(0x12345), &small));
}

TEST_F(MonitorsTest, EnumerationVisitsTheMonitorsMeetingTheClipUntilToldToStop) {
    struct Seen {
        std::vector<RECT> parts;
        // More than the number of monitors, so by default the callback does not stop the
        // enumeration.
        size_t stopAfter = 99;
    };
    // Captures nothing, so it can be passed as a plain function pointer; the record travels
    // through the LPARAM instead.
    const auto collect = [](HMONITOR, HDC, LPRECT part, LPARAM data) -> BOOL {
        auto* seen = reinterpret_cast<Seen*>(data);
        seen->parts.push_back(*part);
        return seen->parts.size() < seen->stopAfter;
    };
    Seen all;
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&all)));
    EXPECT_EQ(all.parts, (std::vector<RECT>{kRight, kLeft}));

    Seen clipped;
    const RECT clip{700, 400, 900, 700};
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, &clip, collect, reinterpret_cast<LPARAM>(&clipped)));
    // Each call gets the part of the monitor inside the clip, in list order. The clip reaches down
    // to 700, but the right part ends at 480 and the left one at 600, where the monitors end.
    EXPECT_EQ(clipped.parts, (std::vector<RECT>{{800, 400, 900, 480}, {700, 400, 800, 600}}));

    Seen first;
    first.stopAfter = 1;
    // Being stopped by the callback still counts as success, so the result does not tell whether
    // all monitors were visited.
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&first)));
    EXPECT_EQ(first.parts.size(), 1u);

    HDC dc = reinterpret_cast<HDC>(0x1);
    // Enumerating for a device context is refused.
    EXPECT_FALSE(EnumDisplayMonitors(dc, nullptr, collect, reinterpret_cast<LPARAM>(&all)));
}

struct DisplayChangeLog {
    std::vector<std::pair<WPARAM, LPARAM>> changes;
};
// Global because the window procedure has no other way to reach the test; the test clears it
// before the first change it counts.
DisplayChangeLog g_log;

LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DISPLAYCHANGE)
        g_log.changes.push_back({wParam, lParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(MonitorsTest, AChangedLayoutIsAnnouncedAndEndsTheOldHandles) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "MonitorsTestWindow";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND window = CreateWindowExA(0, "MonitorsTestWindow", "", WS_POPUP | WS_VISIBLE, 900, 100, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // Kept across the change to show that a handle lasts only as long as the layout it came from.
    const HMONITOR before = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    EXPECT_EQ(Info(before), kRight);
    g_log.changes.clear();

    // The screen stays 1600 by 600 and only the monitors differ, yet the change is announced just
    // once.
    headless::SetMonitors({{0, 0, 1600, 600}});
    headless::PumpUntilIdle();
    ASSERT_EQ(g_log.changes.size(), 1u);
    // WM_DISPLAYCHANGE carries the colour depth in bits per pixel in wParam, and the width and
    // height in the low and high words of lParam.
    EXPECT_EQ(g_log.changes[0].first, 32u);
    EXPECT_EQ(LOWORD(g_log.changes[0].second), 1600);
    EXPECT_EQ(HIWORD(g_log.changes[0].second), 600);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetMonitorInfoA(before, &info));
    // Asking again gives a valid handle, now for the monitor that replaced the old two.
    EXPECT_EQ(Info(MonitorFromWindow(window, MONITOR_DEFAULTTONULL)), (RECT{0, 0, 1600, 600}));

    headless::SetScreenSize(1024, 768);
    headless::PumpUntilIdle();
    ASSERT_EQ(g_log.changes.size(), 2u);
    EXPECT_EQ(LOWORD(g_log.changes[1].second), 1024);
    EXPECT_EQ(HIWORD(g_log.changes[1].second), 768);
    DestroyWindow(window);
    // The nearest-monitor fallback does not apply to a window that is gone: there is no position
    // to measure from.
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), nullptr);
}

TEST_F(MonitorsTest, AWindowIsCentredOnItsOwnersMonitorElseThePointers) {
    HWND owner = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 1000, 100, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    // The owner's position decides; the pointer is consulted only when there is no owner.
    EXPECT_EQ(platform::MonitorRectForOwner(owner), kRight);
    headless::MovePointer(100, 100);
    EXPECT_EQ(platform::MonitorRectForOwner(nullptr), kLeft);
    headless::MovePointer(1500, 100);
    EXPECT_EQ(platform::MonitorRectForOwner(nullptr), kRight);
    DestroyWindow(owner);

    struct Case {
        RECT area;
        SIZE size;
        POINT at;
    };
    // On the right monitor a 200 by 100 window goes to 800 + (800 - 200) / 2 = 1100 and (480 -
    // 100) / 2 = 190. One 900 wide would start at 750, on the neighbouring monitor, so it is held
    // at 800; one 500 tall would start at -10 and is held at 0.
    const Case cases[] = {
        {kLeft, {200, 100}, {300, 250}},
        {kRight, {200, 100}, {1100, 190}},
        {kRight, {900, 100}, {800, 190}}, // wider than the monitor: its left edge
        {kRight, {200, 500}, {1100, 0}},  // taller: its top edge
    };
    for (const Case& c : cases) {
        const POINT at = platform::CentredOn(c.area, c.size);
        EXPECT_EQ(at.x, c.at.x) << c.area;
        EXPECT_EQ(at.y, c.at.y) << c.area;
    }
}

TEST(MonitorsVariableTest, AFreshDesktopTakesItsMonitorsFromTheEnvironment) {
    struct Case {
        const char* value;
        int monitors;
    };
    // Text that cannot be read as a list is ignored, leaving one monitor.
    const Case cases[] = {{"320x480+0+0,320x480+320+0", 2}, {"nonsense", 1}};
    for (const Case& c : cases) {
        // Set before the reset, because that is when the variable is read.
        setenv(headless::kMonitorsVariable, c.value, 1);
        headless::ResetDesktop(640, 480);
        EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), c.monitors) << c.value;
    }
    // Removed before the last reset, so that the desktop left for later tests has one monitor
    // again.
    unsetenv(headless::kMonitorsVariable);
    headless::ResetDesktop();
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
}

} // namespace
