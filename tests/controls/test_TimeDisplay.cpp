// TimeDisplay: the short time with AM/PM while it is not wider than the room, once a minute.
#include "controls/TimeDisplay.h"

#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using TimeDisplayTest = ControlsTest;

TEST_F(TimeDisplayTest, ShowsTheTimeWithAmPmWhenThereIsRoom) {
    HWND h = MakeControl(kTimeDisplayClassName, "", 10, 10, 100, 16);
    // The text is read after a tick of the clock, which here reaches 9:07:04.
    headless::AdvanceClock(1000);
    EXPECT_STREQ(ObjectOf<TimeDisplay>(h)->GetText(), "9:07 AM");
}

// Exactly as wide as the room fits; one pixel less and the AM/PM text goes.
TEST_F(TimeDisplayTest, DropsAmPmOnlyWhenTheTextIsWiderThanTheRoom) {
    // The text is measured with the test's own helper, and WidthFor turns the room wanted into a
    // control width, so the limit holds for whatever font is in use.
    const int exact = TextWidth("9:07 AM");
    HWND fits = MakeControl(kTimeDisplayClassName, "", 10, 10, WidthFor(exact), 16, 0, 1);
    HWND narrow = MakeControl(kTimeDisplayClassName, "", 10, 40, WidthFor(exact - 1), 16, 0, 2);
    headless::AdvanceClock(1000);
    EXPECT_STREQ(ObjectOf<TimeDisplay>(fits)->GetText(), "9:07 AM");
    EXPECT_STREQ(ObjectOf<TimeDisplay>(narrow)->GetText(), "9:07");
}

TEST_F(TimeDisplayTest, ChangesOnceAMinute) {
    HWND h = MakeControl(kTimeDisplayClassName, "", 10, 10, 100, 16);
    TimeDisplay* time = ObjectOf<TimeDisplay>(h);
    headless::AdvanceClock(1000);
    ASSERT_STREQ(time->GetText(), "9:07 AM");
    // 9:07:04 plus 55 seconds is the last second of the minute, so the next tick must change the
    // text.
    headless::AdvanceClock(55000); // 09:07:59
    EXPECT_STREQ(time->GetText(), "9:07 AM");
    headless::AdvanceClock(1000); // 09:08:00
    EXPECT_STREQ(time->GetText(), "9:08 AM");
}

TEST_F(TimeDisplayTest, StaysBlankUntilTheFirstMinuteAfterMidnight) {
    // Ten seconds past midnight plus 49 is still minute zero, where the text stays empty. One more
    // second gives 12:01, with hour 0 written as 12.
    headless::SetLocalTime(Utc(1996, 9, 25, 0, 0, 10));
    HWND h = MakeControl(kTimeDisplayClassName, "", 10, 10, 100, 16);
    TimeDisplay* time = ObjectOf<TimeDisplay>(h);
    headless::AdvanceClock(49000); // 00:00:59
    EXPECT_STREQ(time->GetText(), "");
    headless::AdvanceClock(1000); // 00:01:00
    EXPECT_STREQ(time->GetText(), "12:01 AM");
}

TEST_F(TimeDisplayTest, ASwitchToA24HourClockShowsAtOnce) {
    headless::SetLocalTime(Utc(1996, 9, 25, 13, 5, 0));
    HWND h = MakeControl(kTimeDisplayClassName, "", 10, 10, 100, 16);
    TimeDisplay* time = ObjectOf<TimeDisplay>(h);
    headless::AdvanceClock(1000);
    ASSERT_STREQ(time->GetText(), "1:05 PM");
    SetIntl("iTime", "1");
    // No section name is given, so the display reads the settings again. The clock stands still,
    // which shows that the message and not a tick changed the text.
    SendMessageA(h, WM_WININICHANGE, 0, 0);
    // Finding the text at position 0 tests the beginning alone, so a suffix after the time is
    // allowed.
    EXPECT_EQ(std::string(time->GetText()).rfind("13:05", 0), 0u) << time->GetText();
    // A change of another section leaves the text alone.
    SetIntl("iTime", "0");
    // The setting is already back to 12 hours, so a display that reacted to this section would
    // show 1:05 here.
    SendMessageA(h, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Colors"));
    EXPECT_EQ(std::string(time->GetText()).rfind("13:05", 0), 0u);
}

} // namespace
