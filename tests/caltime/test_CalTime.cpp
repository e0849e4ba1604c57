/*
 * Checks date arithmetic against literal expected values and, for 800 years of dates, against a
 * day count written here independently of the tested class. The fixture pins the Pacific zone and
 * a fixed current time before each test, so results that depend on the clock are repeatable, and
 * it logs error reports, which tests compare with the exact code and value they expect. Tests that
 * loop over cases clear that log on each turn when they count reports. Values are built by
 * constructor or by writing fields directly, and the second way serves to set up states the
 * constructor would refuse.
 */
#include "caltime/CalTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "CalTimeTestSupport.h"

using caltimetest::CalTimeFixture;
using caltimetest::SetNow;

namespace {

// The eight fields in declaration order, for whole-value comparisons with readable failures.
std::array<int, 8> Fields(const CalTime& t) {
    // The order here is the order of every eight-number expectation below: time first, then day,
    // month, year, zone and the daylight flag.
    return {t.second, t.minute, t.hour, t.day, t.month, t.year, t.zone, t.dst};
}

// Puts the date first and defaults the time to midnight in zone 0, while the constructor takes
// seconds first. The daylight flag is always 0, so only the zone can shift such a value in a GMT
// conversion.
CalTime Date(int day, int month, int year, int hour = 0, int minute = 0, int second = 0,
             int zone = 0) {
    return CalTime(second, minute, hour, day, month, year, zone, 0);
}

// Days from 1 January 1970 to a Gregorian date (negative before it); an independent count used
// to check the library's calendar rules.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end and keeps it out of
    // the month offsets. January and February therefore belong to the year before.
    y -= m <= 2;
    // Subtracting 399 first makes the truncating division round down for negative years, so the
    // year within the era stays in 0 to 399.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // The 153/5 term gives the days before a month counted from March, since five months from
    // March hold 153 days. January is month 10 in this count: (1530 + 2) / 5 = 306 days.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 1 March of year 0 and 1
    // January 1970. For that last date the era is 4 and the day within it 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The C++ remainder takes the sign of the dividend, so dates before 1970 would give negative
// weekdays. Here -1 modulo 7 becomes (-1 + 7) % 7 = 6.
int64_t FloorMod(int64_t a, int64_t b) {
    return ((a % b) + b) % b;
}

class CalTimeTest : public CalTimeFixture {};

TEST_F(CalTimeTest, ExplicitFieldsAreStoredAsGiven) {
    CalTime t(3, 7, 9, 5, 3, 1996, 8, 0);
    EXPECT_EQ(Fields(t), (std::array<int, 8>{3, 7, 9, 5, 3, 1996, 8, 0}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeTest, MarkersTakeTheCurrentLocalTimeAndZone) {
    SetNow(1996, 7, 4, 21, 30, 15); // daylight time in the Pacific zone
    CalTime now;
    // The zone stays 8 in summer, because it holds the standard offset and daylight time shows
    // only in the last field.
    EXPECT_EQ(Fields(now), (std::array<int, 8>{15, 30, 21, 4, 7, 1996, 8, 1}));
    // Both markers give the same current values, and they can be mixed with explicit fields: the
    // daylight flag given as 0 stays 0 although the clock is in daylight time.
    CalTime mixed(0, 0, 0, CT_DEFAULT, CT_CURRENT, CT_DEFAULT, CT_CURRENT, 0);
    EXPECT_EQ(Fields(mixed), (std::array<int, 8>{0, 0, 0, 4, 7, 1996, 8, 0}));
}

TEST_F(CalTimeTest, FebruaryTwentyNinthFollowsTheGregorianLeapRule) {
    struct Case {
        int year;
        bool accepted;
        int daysInYear;
    } cases[] = {{1996, true, 366}, {2000, true, 366}, {1900, false, 365}, {1997, false, 365}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        ClearErrors();
        CalTime t(0, 0, 0, 29, 2, c.year, 0, 0);
        if (c.accepted) {
            EXPECT_TRUE(Errors().empty());
            EXPECT_EQ(t.day, 29);
        } else {
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_EQ(Errors()[0].code, CTE_DAY);
            EXPECT_EQ(Errors()[0].value, 29);
            // The refused constructor leaves zeros behind rather than a corrected date.
            EXPECT_EQ(t.day, 0);
        }
        // The year passed in decides the answer, so these checks hold even for the refused cases,
        // whose object has no valid date.
        EXPECT_EQ(t.DaysInYear(c.year), c.daysInYear);
        EXPECT_EQ(t.IsLeapYear(c.year), c.accepted ? 1 : 0);
    }
}

// With the clock in 1996 a two-digit year lands in 1946 to 2045, from 50 years back to 49 ahead.
// So 46 becomes 1946 and 45 becomes 2045, while 100 and above are taken literally.
TEST_F(CalTimeTest, TwoDigitYearsAreExpandedAroundTheCurrentYear) {
    struct Case {
        int given;
        int expanded;
    } cases[] = {{96, 1996}, {46, 1946}, {45, 2045},  {0, 2000},
                 {99, 1999}, {100, 100}, {1601, 1601}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(CalTime::ExpandYear(c.given), c.expanded);
        EXPECT_EQ(CalTime(0, 0, 0, 1, 1, c.given, 0, 0).year, c.expanded);
    }
    // Moving the clock moves the window: in 2026 it runs from 1976 to 2075, so the split now falls
    // between 75 and 76.
    SetNow(2026, 1, 15);
    EXPECT_EQ(CalTime::ExpandYear(75), 2075);
    EXPECT_EQ(CalTime::ExpandYear(76), 1976);
    EXPECT_EQ(CalTime::ExpandYear(26), 2026);
}

TEST_F(CalTimeTest, OutOfRangeFieldsAreRefusedWithTheirOwnCode) {
    struct Case {
        const char* what;
        std::array<int, 7> args; // second, minute, hour, day, month, year, zone
        int code;
        int value;
    } cases[] = {
        {"second 60", {60, 0, 0, 1, 1, 1996, 0}, CTE_SECOND, 60},
        {"second -1", {-1, 0, 0, 1, 1, 1996, 0}, CTE_SECOND, -1},
        {"minute 60", {0, 60, 0, 1, 1, 1996, 0}, CTE_MINUTE, 60},
        {"hour 24", {0, 0, 24, 1, 1, 1996, 0}, CTE_HOUR, 24},
        {"day 0", {0, 0, 0, 0, 1, 1996, 0}, CTE_DAY, 0},
        {"day 32", {0, 0, 0, 32, 1, 1996, 0}, CTE_DAY, 32},
        {"day 31 of April", {0, 0, 0, 31, 4, 1996, 0}, CTE_DAY, 31},
        {"month 0", {0, 0, 0, 1, 0, 1996, 0}, CTE_MONTH, 0},
        {"month 13", {0, 0, 0, 1, 13, 1996, 0}, CTE_MONTH, 13},
        {"year -1", {0, 0, 0, 1, 1, -1, 0}, CTE_YEAR, -1},
        {"zone 12", {0, 0, 0, 1, 1, 1996, 12}, CTE_TIME_ZONE, 12},
        {"zone -14", {0, 0, 0, 1, 1, 1996, -14}, CTE_TIME_ZONE, -14},
        // Several bad fields: the first in the order second, minute, hour, month, year, day,
        // zone is the one reported.
        {"all bad", {60, 60, 24, 32, 13, -1, 12}, CTE_SECOND, 60},
        {"minute and day", {0, 61, 0, 40, 1, 1996, 0}, CTE_MINUTE, 61},
        {"day and month", {0, 0, 0, 40, 13, 1996, 0}, CTE_MONTH, 13},
        {"day and year", {0, 0, 0, 40, 1, -5, 0}, CTE_YEAR, -5},
        {"zone and day", {0, 0, 0, 40, 1, 1996, 99}, CTE_DAY, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearErrors();
        const auto& a = c.args;
        CalTime t(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 0);
        // Exactly one report is expected even when several fields are bad, so checking has to stop
        // at the first failure.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0].code, c.code);
        EXPECT_EQ(Errors()[0].value, c.value);
        EXPECT_EQ(Fields(t), (std::array<int, 8>{})); // nothing stored
    }
}

// Zones count hours west of Greenwich as positive, so 11 is the western limit and -13 the eastern
// one. The values one step beyond, 12 and -14, are among the refused cases above.
TEST_F(CalTimeTest, ZoneLimitsAreElevenWestAndThirteenEast) {
    EXPECT_EQ(CalTime(0, 0, 0, 1, 1, 1996, 11, 0).zone, 11);
    EXPECT_EQ(CalTime(0, 0, 0, 1, 1, 1996, -13, 0).zone, -13);
    EXPECT_TRUE(Errors().empty());
}

// A failed constructor has no earlier value to keep and leaves zeros, whereas a failed conversion
// into an existing object must not touch any field.
TEST_F(CalTimeTest, AFailedRebuildLeavesTheValueAsItWas) {
    CalTime t = Date(5, 3, 1996, 9, 7, 3);
    std::array<int, 8> before = Fields(t);
    // Zero initialisation makes the month January, so the second set below is the only field that
    // can be refused.
    std::tm bad{};
    bad.tm_sec = 60; // a leap second is not a valid second here
    bad.tm_mday = 1;
    bad.tm_year = 96;
    t.FromTm(bad);
    EXPECT_EQ(Fields(t), before);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, CTE_SECOND);
}

TEST_F(CalTimeTest, JulianDatesMoveToTheGregorianCalendar) {
    struct Case {
        int day, month, year;
        int gDay, gMonth, gYear;
    } cases[] = {
        {3, 9, 1752, 14, 9, 1752},   // Britain's switch
        {5, 10, 1582, 15, 10, 1582}, // the first switch
        {10, 3, 1500, 10, 3, 1500},  // before 1582: unchanged
        {28, 2, 1700, 10, 3, 1700},  // still ten days in February 1700
        {1, 3, 1700, 12, 3, 1700},   // eleven from March 1700
        {1, 1, 1900, 13, 1, 1900},   // twelve up to February 1900
        {1, 3, 1900, 14, 3, 1900},   // thirteen from March 1900
        {25, 12, 1990, 7, 1, 1991},  // carried into the next year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        // The flag marks the given fields as a Julian date, and the object then holds the
        // Gregorian one. For 28 February 1700 the ten days give day 38, and as that February has
        // 28 days in the Gregorian calendar the result is 10 March.
        CalTime t(0, 0, 0, c.day, c.month, c.year, 0, 0, CalTime::Julian::Yes);
        EXPECT_EQ(t.day, c.gDay);
        EXPECT_EQ(t.month, c.gMonth);
        EXPECT_EQ(t.year, c.gYear);
    }
    EXPECT_TRUE(Errors().empty());
}

// A day taken from the clock is not checked against the month, unlike an explicit one: 31 April is
// refused above, but the current day 31 is stored with February.
TEST_F(CalTimeTest, CurrentDayIsTakenEvenWhenTheMonthIsShorter) {
    SetNow(1996, 1, 31);
    CalTime t(0, 0, 0, CT_CURRENT, 2, 1996, 0, 0);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.month, 2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeTest, DayOfWeekAndDayOfYear) {
    struct Case {
        int day, month, year;
        int weekday, dayOfYear, week;
    } cases[] = {
        {1, 1, 1996, 1, 1, 1},   {1, 1, 2000, 6, 1, 1},      {1, 3, 2000, 3, 61, 9},
        {5, 3, 1996, 2, 65, 10}, {31, 12, 1996, 2, 366, 53}, {31, 12, 1997, 3, 365, 53},
        {7, 1, 1997, 2, 7, 1},   {8, 1, 1997, 3, 8, 2},      {14, 9, 1752, 4, 258, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year);
        CalTime t = Date(c.day, c.month, c.year);
        // Weekdays run from 0 for Sunday, so Monday 1 January 1996 gives 1 and Saturday 1 January
        // 2000 gives 6.
        EXPECT_EQ(t.DayOfWeek(), c.weekday);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        // Without a start day, weeks are blocks of seven days from 1 January, whatever its
        // weekday: day 61 falls in week 60 / 7 + 1 = 9.
        EXPECT_EQ(t.WeekOfYear(), c.week);
        // The extreme values 127 and -128 name no weekday and give the same seven-day blocks as
        // the call without an argument.
        EXPECT_EQ(t.WeekOfYear(127), c.week);
        EXPECT_EQ(t.WeekOfYear(-128), c.week);
        EXPECT_EQ(t.WeekOfMonth(), (c.day - 1) / 7 + 1);
    }
}

// With a start day the first week may be short: it runs from the first of the year or month to the
// day before that weekday next comes round.
TEST_F(CalTimeTest, WeekStartDayStartsWeeksOnThatWeekday) {
    // 1 January 1996 is a Monday. With weeks starting on Sunday, Sunday the 7th opens week 2.
    EXPECT_EQ(Date(6, 1, 1996).WeekOfYear(0), 1);
    EXPECT_EQ(Date(7, 1, 1996).WeekOfYear(0), 2);
    // The year itself opens on the start day here, and that must not push 1 January into week 2.
    EXPECT_EQ(Date(1, 1, 1996).WeekOfYear(1), 1);
    EXPECT_EQ(Date(8, 1, 1996).WeekOfYear(1), 2);
    // March 1996 starts on a Friday: Saturday the 2nd opens week 2 when weeks start Saturday.
    EXPECT_EQ(Date(1, 3, 1996).WeekOfMonth(6), 1);
    EXPECT_EQ(Date(2, 3, 1996).WeekOfMonth(6), 2);
    // The 31st is the fifth Sunday of the month, after the 3rd, 10th, 17th and 24th. Each opens a
    // new week after the short first one, which gives 6.
    EXPECT_EQ(Date(31, 3, 1996).WeekOfMonth(0), 6);
}

TEST_F(CalTimeTest, DaysInMonthUsesTheObjectForMarkersAndRefusesBadMonths) {
    CalTime t = Date(10, 2, 1996);
    EXPECT_EQ(t.DaysInMonth(), 29);
    // The marker takes February from the object while the year is explicit, so the result is 28
    // and not the 29 of the object's own year.
    EXPECT_EQ(t.DaysInMonth(CT_CURRENT, 1997), 28);
    EXPECT_EQ(t.DaysInMonth(4, CT_DEFAULT), 30);
    EXPECT_EQ(t.DaysInMonth(12, 1997), 31);
    EXPECT_EQ(t.IsLeapYear(), 1);
    EXPECT_EQ(t.DaysInYear(), 366);
    EXPECT_TRUE(Errors().empty());

    // A bad argument returns -1, which cannot be mistaken for a length or a yes/no answer, and
    // adds one report for each call.
    EXPECT_EQ(t.DaysInMonth(13, 1996), -1);
    EXPECT_EQ(t.IsLeapYear(-4), -1);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[0].code, CTE_MONTH);
    EXPECT_EQ(Errors()[0].value, 13);
    EXPECT_EQ(Errors()[1].code, CTE_YEAR);
    EXPECT_EQ(Errors()[1].value, -4);
}

TEST_F(CalTimeTest, ToGmtMovesByTheZone) {
    CalTime late = Date(31, 12, 1996, 23, 30, 0, 1);
    CalTime gmt = late.ToGMT();
    // GMT is local time plus the zone, so 23:30 in zone 1 becomes 00:30 and carries through day,
    // month and year. The zone field still reads 1 afterwards and does not show that the value was
    // converted.
    EXPECT_EQ(Fields(gmt), (std::array<int, 8>{0, 30, 0, 1, 1, 1997, 1, 0}));

    CalTime pacific = Date(5, 3, 1996, 10, 0, 0, 8);
    EXPECT_EQ(Fields(pacific.ToGMT()), (std::array<int, 8>{0, 0, 18, 5, 3, 1996, 8, 0}));

    // Zone 0 without daylight is an exact copy, even of fields out of range.
    CalTime odd = Date(5, 3, 1996);
    odd.day = 40;
    // Day 40 survives, so this path neither normalises nor validates the fields.
    EXPECT_EQ(Fields(odd.ToGMT()), Fields(odd));
}

TEST_F(CalTimeTest, ComparisonsAreMadeInGmt) {
    CalTime pacific = Date(5, 3, 1996, 10, 0, 0, 8);
    CalTime london = Date(5, 3, 1996, 18, 0, 0, 0);
    // 10:00 in zone 8 is 18:00 GMT, so the two are equal although their hour and zone fields
    // differ.
    EXPECT_TRUE(pacific.IsEqual(london));
    EXPECT_FALSE(pacific.IsEarlier(london));
    CalTime later = Date(5, 3, 1996, 18, 0, 1, 0);
    EXPECT_TRUE(pacific.IsEarlier(later));
    EXPECT_FALSE(later.IsEarlier(pacific));
    EXPECT_FALSE(later.IsEqual(pacific));
}

TEST_F(CalTimeTest, DifferenceIsBuiltFromDaysAndSeconds) {
    CalTime newYear = Date(1, 1, 1997);
    CalTime before = Date(31, 12, 1996, 23, 59, 30);
    RelTime d = newYear.Difference(before);
    // The parts may have opposite signs. One day is 24 hours, and the times of day differ by
    // -86370 seconds, or -23 hours and -3570 seconds. That leaves 1 hour and -3570 seconds,
    // together 30 seconds.
    EXPECT_EQ(d.hours, 1);
    EXPECT_EQ(d.seconds, -3570);
    EXPECT_EQ(d.months, 0);
    EXPECT_DOUBLE_EQ(d.InUnits(TU_SECOND), 30.0);

    RelTime back = before.Difference(newYear);
    EXPECT_DOUBLE_EQ(back.InUnits(TU_SECOND), -30.0);

    // Across several years and zones: 1 January 2000 00:00 GMT is 8 hours after 31 December
    // 1999 16:00 in the Pacific zone.
    RelTime zones = Date(1, 1, 2000).Difference(Date(31, 12, 1999, 16, 0, 0, 8));
    // 16:00 in zone 8 converts to midnight GMT on the following day, so both values name one
    // instant.
    EXPECT_DOUBLE_EQ(zones.InUnits(TU_SECOND), 0.0);
    RelTime years = Date(1, 3, 2000).Difference(Date(1, 3, 1996));
    // The span is four times 365 days plus the one leap day of 29 February 2000.
    EXPECT_DOUBLE_EQ(years.InUnits(TU_DAY), 1461.0);
}

TEST_F(CalTimeTest, MonthStepsClampToTheMonthEnd) {
    struct Case {
        int day, month, year, months, hours;
        int rDay, rMonth, rYear;
    } cases[] = {
        {31, 1, 1996, 1, 0, 29, 2, 1996},    {31, 1, 1997, 1, 0, 28, 2, 1997},
        {31, 3, 1996, -1, 0, 29, 2, 1996},   {15, 1, 1997, -12, 0, 15, 1, 1996},
        {28, 2, 1997, 1, 0, 28, 3, 1997},    {31, 12, 1996, 2, 0, 28, 2, 1997},
        {31, 1, 1996, 1, 1, 2, 3, 1996},     {31, 1, 1997, 1, 1, 3, 3, 1997},
        {15, 1, 1996, -25, 0, 15, 12, 1993}, {31, 5, 1996, 13, 0, 30, 6, 1997},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "." << c.month << "." << c.year << " + "
                                        << c.months << " months " << c.hours << " hours");
        CalTime t = Date(c.day, c.month, c.year, 10);
        RelTime step;
        step.FromUnits(TU_MONTH, c.months);
        RelTime hours;
        hours.FromUnits(TU_HOUR, c.hours);
        // The clamp applies to a pure month step only. With an hour added, the surplus days carry
        // over instead: 31 January 1996 plus a month is day 31 of a 29-day February, hence 2
        // March, and in 1997 it is 3 March.
        t.Add(step + hours);
        EXPECT_EQ(t.day, c.rDay);
        EXPECT_EQ(t.month, c.rMonth);
        EXPECT_EQ(t.year, c.rYear);
        // Starting at 10:00 keeps the added hour clear of midnight, so a changed day comes from
        // the month step alone.
        EXPECT_EQ(t.hour, 10 + c.hours);
    }
}

TEST_F(CalTimeTest, NormalizeCarriesEveryFieldIntoRange) {
    CalTime t = Date(1, 1, 1996);
    // Direct writes to the fields bypass the constructor's range checks, which is the only way to
    // get these values in.
    t.second = 75;
    t.minute = -1;
    t.hour = 25;
    t.day = 0;
    t.month = 14;
    t.Normalize();
    // Month 14 of 1996 is February 1997; 25:-1:75 is one day and 01:00:15, and the day
    // carried in turns day 0 into the 1st.
    EXPECT_EQ(Fields(t), (std::array<int, 8>{15, 0, 1, 1, 2, 1997, 0, 0}));
}

TEST_F(CalTimeTest, TimeTAndTmConversionsRoundTrip) {
    std::time_t when = caltimetest::LocalInstant(1996, 7, 4, 21, 30, 15);
    CalTime t;
    t.FromTimeT(when);
    EXPECT_EQ(Fields(t), (std::array<int, 8>{15, 30, 21, 4, 7, 1996, 8, 1}));
    // The daylight flag stored by the first conversion is needed to get back to the same instant,
    // as the same clock time read as standard time would be an hour later.
    EXPECT_EQ(t.ToTimeT(), when);

    std::tm* tm = t.ToTm();
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->tm_wday, 4); // a Thursday
    // Days of the year count from 0 in this structure: 182 days precede July 1996, so the 4th is
    // number 185.
    EXPECT_EQ(tm->tm_yday, 185);
    EXPECT_EQ(tm->tm_mon, 6);
    EXPECT_EQ(tm->tm_year, 96);
    EXPECT_EQ(tm->tm_isdst, 1);

    CalTime copy(0, 0, 0, 1, 1, 2000, 0, 0);
    copy.FromTm(*tm);
    // The copy began with zone 0 and no daylight time, so equality shows that the conversion
    // replaces those two fields as well.
    EXPECT_EQ(Fields(copy), Fields(t));
}

// Every day from 1 January 1601 to 31 December 2400 against an independent day count: weekday,
// day of the year, month length, leap year, the next day by adding 24 hours, and month steps
// against the month-end clamp rule.
TEST_F(CalTimeTest, EveryDayFrom1601To2400AgreesWithADayCount) {
    int mismatches = 0;
    auto check = [&](bool ok, const char* what, int y, int m, int d) {
        // The counter grows only on a failed check, and just the first ten are printed, so a
        // systematic error does not flood the output. The total is still tested at the end.
        if (!ok && ++mismatches <= 10) {
            ADD_FAILURE() << what << " differs on " << y << "-" << m << "-" << d;
        }
    };
    RelTime oneDay;
    oneDay.FromUnits(TU_DAY, 1);
    RelTime stepForward;
    stepForward.FromUnits(TU_MONTH, 1);
    RelTime stepBack;
    stepBack.FromUnits(TU_MONTH, -1);
    RelTime yearBack;
    yearBack.FromUnits(TU_YEAR, -1);

    // Takes the length as the distance between two firsts of the month, so the expected value uses
    // no month table. December needs the January of the next year.
    auto monthLength = [](int y, int m) {
        int ny = m == 12 ? y + 1 : y;
        int nm = m == 12 ? 1 : m + 1;
        return static_cast<int>(DaysFromCivil(ny, nm, 1) - DaysFromCivil(y, m, 1));
    };
    auto clampedStep = [&](int y, int m, int d, int months, int* ry, int* rm, int* rd) {
        // Months are numbered in one running count, so crossing a year needs no special case:
        // January 1996 is 23952, and one month back, 23951, splits into 1995 and remainder 11,
        // December.
        int index = y * 12 + (m - 1) + months;
        *ry = index / 12;
        *rm = index % 12 + 1;
        *rd = std::min(d, monthLength(*ry, *rm));
    };

    // Supplies midnight, zone 0 and no daylight time for each copy. Only the date is then
    // overwritten, so no constructor call is needed for each day.
    const CalTime base = Date(1, 1, 1601);
    for (int y = 1601; y <= 2400; ++y) {
        bool leap = DaysFromCivil(y + 1, 1, 1) - DaysFromCivil(y, 1, 1) == 366;
        for (int m = 1; m <= 12; ++m) {
            int length = monthLength(y, m);
            for (int d = 1; d <= length; ++d) {
                CalTime t = base;
                t.day = static_cast<int16_t>(d);
                t.month = static_cast<int8_t>(m);
                t.year = static_cast<int16_t>(y);
                int64_t days = DaysFromCivil(y, m, d);
                // Day 0 of the count, 1 January 1970, was a Thursday, weekday 4.
                check(t.DayOfWeek() == FloorMod(days + 4, 7), "DayOfWeek", y, m, d);
                check(t.DayOfYear() == days - DaysFromCivil(y, 1, 1) + 1, "DayOfYear", y, m, d);
                check(t.DaysInMonth() == length, "DaysInMonth", y, m, d);
                check(t.IsLeapYear() == (leap ? 1 : 0), "IsLeapYear", y, m, d);

                CalTime next = t;
                next.Add(oneDay);
                int64_t nextDays = DaysFromCivil(next.year, next.month, next.day);
                // Comparing day counts rather than fields needs no separate rule for the ends of
                // months and years.
                check(nextDays == days + 1, "next day", y, m, d);

                int ry, rm, rd;
                // The year step is expected to behave as twelve months, so 29 February moves back
                // to the 28th of the year before.
                for (auto [step, months] : {std::pair{&stepForward, 1}, std::pair{&stepBack, -1},
                                            std::pair{&yearBack, -12}}) {
                    CalTime moved = t;
                    moved.Add(*step);
                    clampedStep(y, m, d, months, &ry, &rm, &rd);
                    check(moved.year == ry && moved.month == rm && moved.day == rd, "month step", y,
                          m, d);
                }
                // Subtracting a month must clamp just as adding minus one month does: 31 March
                // goes to the end of February.
                CalTime back = t;
                back.Subtract(stepForward);
                clampedStep(y, m, d, -1, &ry, &rm, &rd);
                check(back.year == ry && back.month == rm && back.day == rd, "Subtract", y, m, d);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Steps at both ends leave the tested range, into 1600 and 2401, and must not raise a report
    // either.
    EXPECT_TRUE(Errors().empty());
}

} // namespace
