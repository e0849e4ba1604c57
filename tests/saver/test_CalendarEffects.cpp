/*
 * Checks the calendar views by drawing a month box on its own with CalendarEffect::DrawMonth and
 * comparing it with what a view put on the screen. First the box itself is tested: which day cells
 * hold ink, which one is highlighted, where the edge and grid lines run. Later tests rely on that,
 * asking MonthRect where a view places a month, drawing an expected box of that size and matching
 * the two pixel for pixel. The current date is shared state, set with SetNow before an effect or a
 * box is drawn, because the highlight depends on it.
 */
#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "caltime/CalTime.h"
#include "drawing/SysColorCache.h"
#include "saver/CalendarEffects.h"

namespace {

using namespace savertest;

constexpr COLORREF kYellow = CalendarEffect::kTodayColor;

// A month box drawn alone into a memory bitmap of its size.
class MonthBox {
public:
    MonthBox(int width, int height, const CalTime& month) : m_width(width), m_height(height) {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
        // compatible with it would lose the colours that the tests count.
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        CalendarEffect::DrawMonth(m_dc, RECT{0, 0, width, height}, month);
    }
    ~MonthBox() {
        // The old bitmap goes back in first: a bitmap cannot be deleted while it is selected into
        // a DC.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Pixels of `color` in `rect`.
    int Count(const RECT& rect, COLORREF color) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += At(x, y) == color;
        return n;
    }
    // Ink in day cell n (numbered from 1 in reading order): pixels neither face nor highlight.
    int InkInCell(int n) const {
        const RECT cell = Cell(n);
        const int area = (cell.right - cell.left) * (cell.bottom - cell.top);
        // Whatever is left counts as ink, so the cell must leave out the grid lines and the white
        // edge, or an empty cell would not give 0.
        return area - Count(cell, GetCachedSysColor(COLOR_BTNFACE)) - Count(cell, kYellow);
    }
    int YellowInCell(int n) const { return Count(Cell(n), kYellow); }
    // Day cell n, inside the box's white edge.
    RECT Cell(int n) const {
        // The box is 7 columns by 7 rows, the top row being the heading. In a 280 x 210 box cells
        // are 40 x 30, and cell 15 has x = 0 and t = 60, giving {2, 92, 41, 121}: it starts just
        // after the line at 91 and stops before the lines at 41 and 121. The std::min calls keep
        // the last column and row off the white edge, so cell 42 ends at 279 and 209.
        const int cw = m_width / 7;
        const int ch = m_height / 7;
        const int x = (n - 1) % 7 * cw;
        const int t = (n - 1) / 7 * ch;
        return RECT{x + 2, t + ch + 2, std::min(x + cw + 1, m_width - 1),
                    std::min(t + 2 * ch + 1, m_height - 1)};
    }
    // The box matches `shot` at `rect` pixel for pixel.
    bool Matches(const Screen& shot, const RECT& rect) const {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (shot.At(rect.left + x, rect.top + y) != At(x, y))
                    return false;
        return true;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Takes day, month, year in the order of the CalTime constructor, the reverse of SetNow, which
// takes year, month, day. The time is midnight.
CalTime Date(int day, int month, int year) {
    return CalTime(0, 0, 0, day, month, year);
}

class CalendarEffectsTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        // Runs after the base set-up, so each test starts from a reset colour cache; the face
        // colour that InkInCell subtracts is read through it.
        ResetSysColorCache();
    }
};

// ---- The month box -----------------------------------------------------------------------------

struct MonthCase {
    const char* name;
    CalTime month;
    // The cell of day 1, where 1 is a Sunday and 7 a Saturday. The last cell is this plus the days
    // of the month less one: March 2025 starts on a Saturday, so 7 + 31 - 1 = 37.
    int firstCell;
    int lastCell;
};

class MonthBoxTest : public CalendarEffectsTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthBoxTest, DaysFillTheCellsFromTheFirstDaysWeekday) {
    const MonthCase& c = GetParam();
    SetNow(2030, 7, 7); // none of these months is the current one
    MonthBox box(280, 210, c.month);
    for (int n = 1; n < c.firstCell; ++n)
        EXPECT_EQ(box.InkInCell(n), 0) << "cell " << n << " before the first day";
    for (int n = c.firstCell; n <= c.lastCell; ++n)
        EXPECT_GT(box.InkInCell(n), 0) << "cell " << n;
    // The grid ends at cell 42 (six rows of seven), so a cell after the last day is looked at only
    // where there is one.
    if (c.lastCell < 42) {
        EXPECT_EQ(box.InkInCell(c.lastCell + 1), 0) << "cell after the last day";
    }
    for (int n = 1; n <= 42; ++n)
        EXPECT_EQ(box.YellowInCell(n), 0);
}

// The dates fall on the 1st, 10th and 30th on purpose: the first cell must come from the weekday
// of day 1, not from that of the date passed in.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthBoxTest,
    ::testing::Values(MonthCase{"StartsOnSunday", Date(1, 6, 2025), 1, 30},
                      MonthCase{"ThirtyOneDaysFromSaturdayUseSixRows", Date(1, 3, 2025), 7, 37},
                      MonthCase{"LeapFebruary", Date(10, 2, 2024), 5, 33},
                      MonthCase{"PlainFebruary", Date(10, 2, 2025), 7, 34},
                      MonthCase{"NovemberFromWednesday", Date(30, 11, 2023), 4, 33}),
    [](const auto& info) { return info.param.name; });

TEST_F(CalendarEffectsTest, TodaysCellAloneIsHighlighted) {
    SetNow(2025, 6, 15);
    MonthBox box(280, 210, CalendarEffect::CurrentMonthDate());
    // June 2025 starts on a Sunday, so day n stands in cell n and the 15th is cell 15.
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(box.YellowInCell(n) > 0, n == 15) << n;
    EXPECT_GT(box.InkInCell(15), 0); // the number is drawn over the highlight
}

TEST_F(CalendarEffectsTest, OtherMonthsAndYearsHaveNoHighlight) {
    SetNow(2025, 6, 15);
    // Each date shares the day number 15 with today but differs in month or year, so a comparison
    // of the day alone would fail here.
    for (const CalTime& other : {Date(15, 5, 2025), Date(15, 7, 2025), Date(15, 6, 2024)}) {
        MonthBox box(280, 210, other);
        EXPECT_EQ(box.Count(RECT{0, 0, 280, 210}, kYellow), 0);
    }
}

TEST_F(CalendarEffectsTest, TheBoxHasAWhiteEdgeAndGridLinesBelowTheHeading) {
    SetNow(2030, 1, 1);
    MonthBox box(280, 210, Date(1, 6, 2025));
    EXPECT_EQ(box.At(0, 0), kWhite);
    EXPECT_EQ(box.At(279, 209), kWhite);
    // With 40 x 30 cells the lines lie one pixel past each multiple: x = 41, 81 and so on to 241,
    // y = 31, 61 and so on to 181. The probes at y = 100 and x = 250 fall between lines of the
    // other direction, so a black pixel there can only belong to the line being tested.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(box.At(k * 40 + 1, 100), kBlack) << k; // vertical lines
        EXPECT_EQ(box.At(250, k * 30 + 1), kBlack) << k; // horizontal lines
        EXPECT_NE(box.At(k * 40 + 1, 29), kBlack) << k;  // none in the heading row
    }
}

// ---- The three views ---------------------------------------------------------------------------

TEST_F(CalendarEffectsTest, TheMonthViewPutsTheBoxInTheMiddleHalfBelowThePicture) {
    SetNow(2025, 6, 15);
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<MonthCalendarEffect>();
    EXPECT_FALSE(effect->IsAnimated());
    Screen shot;
    // Centred in the upper half of the window: (640 - 100) / 2 = 270 and (240 - 60) / 2 = 90.
    EXPECT_RECT(shot.BoxOf(kRed), 270, 90, 370, 150);
    const RECT rect = MonthCalendarEffect::MonthRect(SIZE{640, 480}, POINT{270, 90}, SIZE{100, 60});
    // The box takes the middle half of the width, 160 to 480, and keeps 4 pixels from the
    // picture's bottom edge at 150 and from the window's at 480.
    EXPECT_RECT(rect, 160, 154, 480, 476);
    MonthBox expected(320, 322, CalendarEffect::CurrentMonthDate());
    EXPECT_TRUE(expected.Matches(shot, rect));
}

TEST_F(CalendarEffectsTest, ATallPictureStartsBelowTheTopAndATooTallOneLeavesNoBox) {
    SetNow(2025, 6, 15);
    UseSolidPicture(100, 400, kRed);
    auto* tall = FullScreen<MonthCalendarEffect>();
    Screen shot;
    // Centring would give (240 - 400) / 2 = -80, so the picture starts at row 1 instead.
    EXPECT_RECT(shot.BoxOf(kRed), 270, 1, 370, 401);
    // The box runs from 401 + 4 = 405 to 476; the face colour begins one pixel inside its white
    // edge.
    EXPECT_RECT(shot.BoxOf(GetCachedSysColor(COLOR_BTNFACE)), 161, 406, 479, 475);
    End(tall);
    Forget(tall);
    // The picture now ends at 1 + 476 = 477, so the box would have to start at 481, below its own
    // bottom at 476.
    UseSolidPicture(100, 476, kRed);
    FullScreen<MonthCalendarEffect>();
    EXPECT_EQ(Screen().Count(GetCachedSysColor(COLOR_BTNFACE)), 0);
}

// A current date and the three dates whose months the view must show. The numbers are in the order
// of SetNow, the CalTime values are built with Date.
struct ThreeMonthCase {
    const char* name;
    int year, month, day;
    CalTime previous, current, next;
};

class ThreeMonthTest : public CalendarEffectsTest,
                       public ::testing::WithParamInterface<ThreeMonthCase> {};

TEST_P(ThreeMonthTest, ShowsThePreviousCurrentAndNextMonth) {
    const ThreeMonthCase& c = GetParam();
    SetNow(c.year, c.month, c.day, 10, 30);
    UseSolidPicture(100, 60, kRed);
    FullScreen<ThreeMonthCalendarEffect>();
    Screen shot;
    const CalTime months[3] = {c.previous, c.current, c.next};
    for (int i = 0; i < 3; ++i) {
        const RECT rect =
            ThreeMonthCalendarEffect::MonthRect(i, SIZE{640, 480}, POINT{270, 90}, SIZE{100, 60});
        MonthBox expected(rect.right - rect.left, rect.bottom - rect.top, months[i]);
        EXPECT_TRUE(expected.Matches(shot, rect)) << "box " << i;
    }
    // The boxes could also match if neither side drew a highlight, so this makes sure that one is
    // there.
    EXPECT_GT(shot.Count(kYellow), 0);
}

// A day that the neighbouring month lacks is expected as that month's last day: 31 March gives 28
// February and 30 April. Going back from 31 March without this could land in March again. The
// January case also crosses into the previous year.
INSTANTIATE_TEST_SUITE_P(
    Dates, ThreeMonthTest,
    ::testing::Values(ThreeMonthCase{"EndOfMarchShowsFebruary", 2025, 3, 31, Date(28, 2, 2025),
                                     Date(31, 3, 2025), Date(30, 4, 2025)},
                      ThreeMonthCase{"EndOfJanuaryShowsFebruaryNext", 2025, 1, 31,
                                     Date(31, 12, 2024), Date(31, 1, 2025), Date(28, 2, 2025)},
                      ThreeMonthCase{"MidYear", 2024, 7, 4, Date(4, 6, 2024), Date(4, 7, 2024),
                                     Date(4, 8, 2024)}),
    [](const auto& info) { return info.param.name; });

// The thirds begin at 0, 213 and 426, and each box stands 4 pixels inside its own. The division
// remainder goes to the last box, which is 206 wide where the others are 205. The top is 10 + 50 +
// 4 = 64.
TEST_F(CalendarEffectsTest, ThreeMonthBoxesSplitTheWidthInThirds) {
    EXPECT_RECT(ThreeMonthCalendarEffect::MonthRect(0, SIZE{640, 480}, POINT{0, 10}, SIZE{0, 50}),
                4, 64, 209, 476);
    EXPECT_RECT(ThreeMonthCalendarEffect::MonthRect(1, SIZE{640, 480}, POINT{0, 10}, SIZE{0, 50}),
                217, 64, 422, 476);
    EXPECT_RECT(ThreeMonthCalendarEffect::MonthRect(2, SIZE{640, 480}, POINT{0, 10}, SIZE{0, 50}),
                430, 64, 636, 476);
}

TEST_F(CalendarEffectsTest, TheYearViewOnThe31stDrawsEveryMonthAndHighlightsOnlyItsOwn) {
    SetNow(2025, 5, 31);
    UseSolidPicture(200, 150, kRed);
    FullScreen<YearCalendarEffect>();
    Screen shot;
    EXPECT_RECT(shot.BoxOf(kRed), 220, 165, 420, 315);
    int yellowBoxes = 0;
    for (int month = 1; month <= 12; ++month) {
        const RECT rect =
            YearCalendarEffect::MonthRect(month, SIZE{640, 480}, POINT{220, 165}, SIZE{200, 150});
        // Months other than the current one are expected from their 1st, since the 31st does not
        // exist in all of them.
        MonthBox expected(rect.right - rect.left, rect.bottom - rect.top,
                          month == 5 ? Date(31, 5, 2025) : Date(1, month, 2025));
        EXPECT_TRUE(expected.Matches(shot, rect)) << "month " << month;
        yellowBoxes += shot.Count(kYellow, rect) > 0;
    }
    EXPECT_EQ(yellowBoxes, 1);
}

struct YearRectCase {
    int month;
    RECT rect;
};

class YearRectTest : public ::testing::TestWithParam<YearRectCase> {};

// Months 1 to 4 run along the top, 5 and 7 down the left side, 6 and 8 down the right, 9 to 12
// along the bottom. The picture leaves 90 rows above and below and 120 columns at each side, less
// than the quarter cells of 160 x 120, so the rows shrink to 90 and the side boxes to 120. The
// side boxes share the picture's 300 rows, 150 each.
TEST_P(YearRectTest, MonthsGiveWayToALargePicture) {
    // A 400 x 300 picture at (120, 90) in a 640 x 480 window.
    const RECT r = YearCalendarEffect::MonthRect(GetParam().month, SIZE{640, 480}, POINT{120, 90},
                                                 SIZE{400, 300});
    const RECT e = GetParam().rect;
    EXPECT_RECT(r, e.left, e.top, e.right, e.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Months, YearRectTest,
    ::testing::Values(YearRectCase{1, {0, 0, 160, 90}}, YearRectCase{4, {480, 0, 640, 90}},
                      YearRectCase{5, {0, 90, 120, 240}}, YearRectCase{6, {520, 90, 640, 240}},
                      YearRectCase{7, {0, 240, 120, 390}}, YearRectCase{8, {520, 240, 640, 390}},
                      YearRectCase{9, {0, 390, 160, 480}}, YearRectCase{12, {480, 390, 640, 480}}));

// The picture leaves more than a quarter free on all sides, so the cells keep their full 160 x
// 120. Month 11 is third in the bottom row, hence x from 320 to 480.
TEST_F(CalendarEffectsTest, WithASmallPictureTheYearCellsAreQuarters) {
    EXPECT_RECT(YearCalendarEffect::MonthRect(1, SIZE{640, 480}, POINT{270, 210}, SIZE{100, 60}), 0,
                0, 160, 120);
    EXPECT_RECT(YearCalendarEffect::MonthRect(6, SIZE{640, 480}, POINT{270, 210}, SIZE{100, 60}),
                480, 120, 640, 240);
    EXPECT_RECT(YearCalendarEffect::MonthRect(11, SIZE{640, 480}, POINT{270, 210}, SIZE{100, 60}),
                320, 360, 480, 480);
}

// ---- Midnight ----------------------------------------------------------------------------------

TEST_F(CalendarEffectsTest, WithinAMinuteOfMidnightTheHighlightMovesOn) {
    SetNow(2025, 6, 14, 23, 59, 50);
    UseSolidPicture(100, 60, kRed);
    FullScreen<MonthCalendarEffect>();
    const RECT rect = MonthCalendarEffect::MonthRect(SIZE{640, 480}, POINT{270, 90}, SIZE{100, 60});
    // Built while the clock still shows 14 June, because DrawMonth depends on the current date.
    MonthBox before(320, 322, Date(14, 6, 2025));
    EXPECT_TRUE(before.Matches(Screen(), rect));
    // From 23:59:50 this leads to 00:00:01 on the 15th. Nothing here steps or invalidates the
    // effect, so the view has to redraw by itself as time passes.
    headless::AdvanceClock(11000);
    MonthBox after(320, 322, Date(15, 6, 2025));
    EXPECT_TRUE(after.Matches(Screen(), rect));
}

TEST_F(CalendarEffectsTest, OnNewYearsDayTheYearViewShowsTheNewYear) {
    SetNow(2025, 12, 31, 23, 59, 30);
    UseSolidPicture(200, 150, kRed);
    FullScreen<YearCalendarEffect>();
    // From 23:59:30 this leads to 00:00:01 on 1 January 2026, so the year must change along with
    // the day.
    headless::AdvanceClock(31000);
    const RECT rect =
        YearCalendarEffect::MonthRect(1, SIZE{640, 480}, POINT{220, 165}, SIZE{200, 150});
    MonthBox january(rect.right - rect.left, rect.bottom - rect.top, Date(1, 1, 2026));
    EXPECT_TRUE(january.Matches(Screen(), rect));
}

TEST_F(CalendarEffectsTest, APreviewShrinksEverything) {
    SetNow(2025, 6, 15);
    UseSolidPicture(320, 240, kRed);
    HWND panel = Panel(0, 0, 400, 300);
    Preview<MonthCalendarEffect>(panel, RECT{0, 0, 320, 240});
    Screen shot;
    // A 160 x 120 picture: y = 1, since it is not lower than half the window.
    EXPECT_RECT(shot.BoxOf(kRed, RECT{0, 0, 320, 240}), 80, 1, 240, 121);
    // Uses the preview's own size. Panel and preview both start at (0, 0), so the result also
    // holds as screen coordinates.
    const RECT rect = MonthCalendarEffect::MonthRect(SIZE{320, 240}, POINT{80, 1}, SIZE{160, 120});
    MonthBox expected(rect.right - rect.left, rect.bottom - rect.top, Date(15, 6, 2025));
    EXPECT_TRUE(expected.Matches(shot, rect));
}

} // namespace
