// DateDisplay: the long date, shortened step by step while it is at least as wide as the room.
#include "controls/DateDisplay.h"

#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using DateDisplayTest = ControlsTest;

// Wednesday, 25 September 1996 (the fixture's date) in the default long date picture, and the
// three shortened forms in the order they are tried.
const char* const kForms[] = {"Wednesday, September 25, 1996", "Wed, September 25, 1996",
                              "Wed, Sep 25, 1996", "Wed, Sep 25, 96"};

TEST_F(DateDisplayTest, ShowsTheDateOneSecondAfterCreation) {
    HWND h = MakeControl(kDateDisplayClassName, "", 10, 10, 280, 16);
    DateDisplay* date = ObjectOf<DateDisplay>(h);
    ASSERT_TRUE(date);
    EXPECT_STREQ(date->GetText(), "");
    headless::AdvanceClock(1000);
    EXPECT_STREQ(date->GetText(), kForms[0]);
}

// A form exactly as wide as the room counts as too wide, so the next form is shown; one pixel
// more room and the form itself fits.
TEST_F(DateDisplayTest, ShortensInOrderWhileTheTextIsAtLeastAsWideAsTheRoom) {
    for (int i = 0; i < 3; ++i) {
        const int exact = TextWidth(kForms[i]);
        HWND tight = MakeControl(kDateDisplayClassName, "", 10, 10, WidthFor(exact), 16);
        HWND roomy = MakeControl(kDateDisplayClassName, "", 10, 40, WidthFor(exact + 1), 16);
        headless::AdvanceClock(1000);
        EXPECT_STREQ(ObjectOf<DateDisplay>(tight)->GetText(), kForms[i + 1]) << i;
        EXPECT_STREQ(ObjectOf<DateDisplay>(roomy)->GetText(), kForms[i]) << i;
        DestroyWindow(tight);
        DestroyWindow(roomy);
    }
}

TEST_F(DateDisplayTest, ShowsTheShortestFormEvenWhenItStillDoesNotFit) {
    HWND h = MakeControl(kDateDisplayClassName, "", 10, 10, 30, 16);
    headless::AdvanceClock(1000);
    EXPECT_STREQ(ObjectOf<DateDisplay>(h)->GetText(), kForms[3]);
}

TEST_F(DateDisplayTest, APictureWithoutAWeekdaySkipsTheFirstStep) {
    SetIntl("sLongDate", "MMMM d, yyyy");
    HWND h = MakeControl(kDateDisplayClassName, "", 10, 10,
                         WidthFor(TextWidth("September 25, 1996")), 16);
    headless::AdvanceClock(1000);
    EXPECT_STREQ(ObjectOf<DateDisplay>(h)->GetText(), "Sep 25, 1996");
}

TEST_F(DateDisplayTest, ShortenDateTextReplacesTheFirstOccurrenceOnly) {
    const CalTime date(0, 0, 12, 25, 9, 1996);
    MString text = "Wednesday Wednesday";
    DateDisplay::ShortenDateText(date, text, "%lW", "%W");
    EXPECT_STREQ(text, "Wed Wednesday");
    MString none = "25/9";
    DateDisplay::ShortenDateText(date, none, "%lM", "%M");
    EXPECT_STREQ(none, "25/9");
}

TEST_F(DateDisplayTest, FollowsTheCalendarAndIntlChanges) {
    HWND h = MakeControl(kDateDisplayClassName, "", 10, 10, 280, 16);
    DateDisplay* date = ObjectOf<DateDisplay>(h);
    headless::AdvanceClock(1000);
    ASSERT_STREQ(date->GetText(), kForms[0]);
    // Midnight: the next tick shows the new day.
    headless::SetLocalTime(Utc(1996, 9, 25, 23, 59, 59));
    headless::AdvanceClock(2000);
    EXPECT_STREQ(date->GetText(), "Thursday, September 26, 1996");
    // A new long date picture shows at once when the announcement reaches the control.
    SetIntl("sLongDate", "d MMMM yyyy");
    SendMessageA(h, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Intl"));
    EXPECT_STREQ(date->GetText(), "26 September 1996");
}

TEST_F(DateDisplayTest, DoesNotRefreshWhileHidden) {
    HWND h = MakeControl(kDateDisplayClassName, "", 10, 10, 280, 16);
    ShowWindow(m_host, SW_HIDE);
    headless::AdvanceClock(3000);
    EXPECT_STREQ(ObjectOf<DateDisplay>(h)->GetText(), "");
    ShowWindow(m_host, SW_SHOW);
    headless::AdvanceClock(1000);
    EXPECT_STREQ(ObjectOf<DateDisplay>(h)->GetText(), kForms[0]);
}

} // namespace
