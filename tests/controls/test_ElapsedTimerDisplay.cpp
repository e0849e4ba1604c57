// ElapsedTimerDisplay: counts from 00:00:00 in blue, shortens to minutes and seconds when
// wider than the room, and resets on a double-click.
#include "controls/ElapsedTimerDisplay.h"

#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using ElapsedTimerDisplayTest = ControlsTest;

void ReleaseOver(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    headless::MovePointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    headless::ButtonDown(0);
    headless::ButtonUp(0);
    headless::PumpUntilIdle();
}

TEST_F(ElapsedTimerDisplayTest, StartsAtZeroInBlue) {
    HWND h = MakeControl(kElapsedTimerDisplayClassName, "", 10, 10, 100, 16);
    ElapsedTimerDisplay* timer = ObjectOf<ElapsedTimerDisplay>(h);
    ASSERT_TRUE(timer);
    EXPECT_STREQ(timer->GetText(), "00:00:00");
    EXPECT_EQ(timer->GetTextColor(), 0xFF0000u);
}

TEST_F(ElapsedTimerDisplayTest, ShowsHoursMinutesAndSecondsOrMinutesAndSeconds) {
    const int exact = TextWidth("01:02:05");
    HWND fits = MakeControl(kElapsedTimerDisplayClassName, "", 10, 10, WidthFor(exact), 16, 0, 1);
    HWND narrow =
        MakeControl(kElapsedTimerDisplayClassName, "", 10, 40, WidthFor(exact - 1), 16, 0, 2);
    // Hidden, the counters skip their refreshes (and the test its paints); shown again, the
    // next tick shows the count.
    ShowWindow(m_host, SW_HIDE);
    headless::AdvanceClock(3724 * 1000);
    ShowWindow(m_host, SW_SHOW);
    headless::AdvanceClock(1000);
    EXPECT_STREQ(ObjectOf<ElapsedTimerDisplay>(fits)->GetText(), "01:02:05");
    EXPECT_STREQ(ObjectOf<ElapsedTimerDisplay>(narrow)->GetText(), "02:05");
}

TEST_F(ElapsedTimerDisplayTest, TwoReleasesWithinTheDoubleClickTimeReset) {
    HWND h = MakeControl(kElapsedTimerDisplayClassName, "", 10, 10, 100, 16);
    ElapsedTimerDisplay* timer = ObjectOf<ElapsedTimerDisplay>(h);
    headless::AdvanceClock(5000);
    ASSERT_STREQ(timer->GetText(), "00:00:05");
    ReleaseOver(h); // long after creation: a single click
    headless::AdvanceClock(GetDoubleClickTime());
    EXPECT_STREQ(timer->GetText(), "00:00:05");
    ReleaseOver(h); // exactly the double-click time later: still not a double-click
    headless::AdvanceClock(GetDoubleClickTime() - 1);
    ReleaseOver(h); // within it
    EXPECT_STREQ(timer->GetText(), "00:00:00");
    headless::AdvanceClock(2000);
    EXPECT_STREQ(timer->GetText(), "00:00:02");
}

TEST_F(ElapsedTimerDisplayTest, AFirstClickSoonAfterCreationCountsAsADoubleClick) {
    HWND h = MakeControl(kElapsedTimerDisplayClassName, "", 10, 10, 100, 16);
    ElapsedTimerDisplay* timer = ObjectOf<ElapsedTimerDisplay>(h);
    headless::AdvanceClock(300);
    ReleaseOver(h);
    headless::AdvanceClock(900);
    // Reset 900 ms ago: the count still shows zero seconds.
    EXPECT_STREQ(timer->GetText(), "00:00:00");
    headless::AdvanceClock(200);
    EXPECT_STREQ(timer->GetText(), "00:00:01");
}

TEST_F(ElapsedTimerDisplayTest, WrapsAfterADay) {
    HWND h = MakeControl(kElapsedTimerDisplayClassName, "", 10, 10, 100, 16);
    ElapsedTimerDisplay* timer = ObjectOf<ElapsedTimerDisplay>(h);
    // Hidden, it skips its refreshes; the count goes on.
    ShowWindow(m_host, SW_HIDE);
    headless::AdvanceClock(24 * 3600 * 1000);
    EXPECT_STREQ(timer->GetText(), "00:00:00");
    ShowWindow(m_host, SW_SHOW);
    headless::AdvanceClock(1000);
    EXPECT_STREQ(timer->GetText(), "00:00:01");
}

} // namespace
