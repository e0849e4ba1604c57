/*
 * Checks relative times, which hold seconds, hours and months as separate amounts along with
 * target fields, and checks how a CalTime moves by them. Values are built either by writing the
 * fields directly or through FromUnits and FromSeconds, which split a count into those amounts.
 * Results are then compared as a seconds, hours, months triple, so a wrong carry shows in the
 * field where it happened. Unit errors do not throw: they collect in the fixture's Errors() list,
 * which several tests inspect at the end.
 */
#include "caltime/RelTime.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "CalTimeTestSupport.h"
#include "caltime/CalTime.h"

using caltimetest::CalTimeFixture;

namespace {

// Widens the 16-bit seconds and months to int so that one comparison covers the whole amount. The
// target fields are left out, so equal triples do not prove equal values.
std::array<int, 3> Amount(const RelTime& r) {
    return {r.seconds, r.hours, r.months};
}

// Stores the fields as given, with no carry from seconds into hours. Seconds and months are
// narrowed to 16 bits, so arguments must fit -32768 to 32767 to arrive unchanged.
RelTime Make(int seconds, int hours, int months = 0) {
    RelTime r;
    r.seconds = static_cast<int16_t>(seconds);
    r.hours = hours;
    r.months = static_cast<int16_t>(months);
    return r;
}

class RelTimeTest : public CalTimeFixture {};

TEST_F(RelTimeTest, EmptyValueHasNoAmountAndNoTarget) {
    RelTime r;
    EXPECT_EQ(Amount(r), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(r.targetKind, 127);
    EXPECT_EQ(r.targetMonth, -127);
    EXPECT_EQ(r.targetWeekday, -127);
    EXPECT_EQ(r.targetNumber, -32767);
    RelTime filled = Make(5, 6, 7);
    filled.Clear();
    EXPECT_TRUE(filled.IsEqual(RelTime()));
}

// The split truncates toward zero, so hours and seconds share a sign: -5000 seconds is -1 hour and
// -1400 seconds, not -2 hours and 2200 seconds. Days and weeks become hours, while years become
// months, since months are never turned into hours.
TEST_F(RelTimeTest, FromUnitsSplitsIntoHoursSecondsAndMonths) {
    struct Case {
        int unit;
        int count;
        std::array<int, 3> amount; // seconds, hours, months
    } cases[] = {
        {TU_SECOND, 3599, {3599, 0, 0}},
        {TU_SECOND, 3600, {0, 1, 0}},
        {TU_SECOND, -5000, {-1400, -1, 0}},
        {TU_MINUTE, 90, {1800, 1, 0}},
        {TU_MINUTE, -90, {-1800, -1, 0}},
        {TU_HOUR, 5, {0, 5, 0}},
        {TU_DAY, 1, {0, 24, 0}},
        {TU_DAY, -2, {0, -48, 0}},
        {TU_WEEK, 2, {0, 336, 0}},
        {TU_MONTH, 1, {0, 0, 1}},
        {TU_MONTH, -13, {0, 0, -13}},
        {TU_YEAR, 2, {0, 0, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of unit " << c.unit);
        // Starting from non-zero fields shows that FromUnits replaces all three amounts instead of
        // adding to them.
        RelTime r = Make(11, 22, 33);
        r.FromUnits(c.unit, c.count);
        EXPECT_EQ(Amount(r), c.amount);
    }
    EXPECT_TRUE(Errors().empty());
}

// Ninety minutes is held as 1 hour and 1800 seconds, and InUnits joins them again: 5400 seconds,
// or 1.5 hours. A year is held as 12 months with no hours or seconds, so it measures 0 in every
// unit up to weeks. The loop needs the unit constants from TU_SECOND to TU_WEEK to be consecutive.
TEST_F(RelTimeTest, InUnitsMeasuresHoursAndSecondsOnly) {
    RelTime ninety;
    ninety.FromUnits(TU_MINUTE, 90);
    EXPECT_DOUBLE_EQ(ninety.InUnits(TU_SECOND), 5400.0);
    EXPECT_DOUBLE_EQ(ninety.InUnits(TU_MINUTE), 90.0);
    EXPECT_DOUBLE_EQ(ninety.InUnits(TU_HOUR), 1.5);

    RelTime fortnight;
    fortnight.FromUnits(TU_WEEK, 2);
    EXPECT_DOUBLE_EQ(fortnight.InUnits(TU_DAY), 14.0);
    EXPECT_DOUBLE_EQ(fortnight.InUnits(TU_WEEK), 2.0);

    RelTime year;
    year.FromUnits(TU_YEAR, 1);
    for (int unit = TU_SECOND; unit <= TU_WEEK; ++unit) {
        EXPECT_DOUBLE_EQ(year.InUnits(unit), 0.0);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RelTimeTest, BadUnitsAreReported) {
    RelTime r = Make(1, 2, 3);
    r.FromUnits(7, 10);
    EXPECT_EQ(Amount(r), (std::array<int, 3>{1, 2, 3})); // unchanged
    r.FromUnits(-1, 10);
    // Months and years are valid for FromUnits but cannot be measured in, so InUnits reports them
    // and returns -1. A real length of minus one unit gives the same number, so only the error
    // list tells the two apart.
    EXPECT_EQ(r.InUnits(TU_MONTH), -1.0);
    EXPECT_EQ(r.InUnits(TU_YEAR), -1.0);
    // The size must be asserted before the loop indexes the list. Records are expected in call
    // order, each carrying the rejected unit as its value.
    ASSERT_EQ(Errors().size(), 4u);
    const int expectedValues[] = {7, -1, TU_MONTH, TU_YEAR};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Errors()[i].code, CTE_TIME_UNIT);
        EXPECT_EQ(Errors()[i].value, expectedValues[i]);
    }
}

// A carry happens only when the seconds reach a full hour in either direction: 3000 + 3000 = 6000
// becomes 1 hour and 2400 seconds. Hours and seconds of opposite sign are left as they are, so 1
// hour with -3570 seconds is a valid result.
TEST_F(RelTimeTest, AddAndSubtractCarrySecondsIntoHours) {
    struct Case {
        std::array<int, 3> a, b, sum, difference;
    } cases[] = {
        // 1 day plus -86370 seconds: 30 seconds in all.
        {{0, 24, 0}, {-3570, -23, 0}, {-3570, 1, 0}, {3570, 47, 0}},
        {{3000, 0, 0}, {-1000, 0, 0}, {2000, 0, 0}, {400, 1, 0}},
        {{3000, 0, 1}, {3000, 0, 2}, {2400, 1, 3}, {0, 0, -1}},
        {{-3599, -1, 0}, {-3599, 0, 0}, {-3598, -2, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        RelTime a = Make(c.a[0], c.a[1], c.a[2]);
        RelTime b = Make(c.b[0], c.b[1], c.b[2]);
        EXPECT_EQ(Amount(a + b), c.sum);
        EXPECT_EQ(Amount(a - b), c.difference);
        EXPECT_EQ(Amount(a), c.a); // the operators work on copies
    }
}

TEST_F(RelTimeTest, NegateAndIsEqual) {
    RelTime r = Make(-1400, -1, 5);
    r.Negate();
    EXPECT_EQ(Amount(r), (std::array<int, 3>{1400, 1, -5}));
    EXPECT_TRUE(r.IsEqual(Make(1400, 1, -5)));
    EXPECT_FALSE(r.IsEqual(Make(1400, 1, -4)));
    RelTime targeted = r;
    targeted.targetKind = 1;
    EXPECT_FALSE(r.IsEqual(targeted));
    targeted.targetKind = r.targetKind;
    targeted.targetNumber = 3; // only the kind takes part
    EXPECT_TRUE(r.IsEqual(targeted));
}

// Adding or subtracting an empty value must not even normalize the date, which the impossible day
// 40 makes visible.
TEST_F(RelTimeTest, FromSecondsOfZeroIsEmptyAndChangesNothing) {
    RelTime r = Make(5, 5, 5);
    r.FromSeconds(0);
    EXPECT_TRUE(r.IsEqual(RelTime()));
    CalTime t(0, 0, 0, 1, 1, 1996, 0, 0);
    t.day = 40; // out of range, and left so
    t.Add(r);
    EXPECT_EQ(t.day, 40);
    t.Subtract(r);
    EXPECT_EQ(t.day, 40);
    // A non-zero count splits just as FromUnits does with TU_SECOND.
    r.FromSeconds(-5000);
    EXPECT_EQ(Amount(r), (std::array<int, 3>{-1400, -1, 0}));
}

// Month and year moves keep the day unless the new month is too short, then use its last day: 31
// March 1996 less a month is 29 February. The original day is not remembered, and a month's end
// does not stick, so 28 February 1997 plus a month is 28 March. The other units move by exact time
// and roll over days, months and years.
TEST_F(RelTimeTest, CalTimeMovesByRelTimes) {
    struct Case {
        const char* what;
        std::array<int, 6> from; // day, month, year, hour, minute, second
        int unit;
        int count;
        bool subtract;
        std::array<int, 6> to;
    } cases[] = {
        {"31 Mar 1996 - 1 month",
         {31, 3, 1996, 10, 0, 0},
         TU_MONTH,
         1,
         true,
         {29, 2, 1996, 10, 0, 0}},
        {"31 Jan 1997 + 1 month",
         {31, 1, 1997, 10, 0, 0},
         TU_MONTH,
         1,
         false,
         {28, 2, 1997, 10, 0, 0}},
        {"28 Feb 1997 + 1 month",
         {28, 2, 1997, 10, 0, 0},
         TU_MONTH,
         1,
         false,
         {28, 3, 1997, 10, 0, 0}},
        {"23:30 + 1 hour", {31, 12, 1996, 23, 30, 0}, TU_HOUR, 1, false, {1, 1, 1997, 0, 30, 0}},
        {"+ 86400 s", {28, 2, 1996, 10, 0, 0}, TU_SECOND, 86400, false, {29, 2, 1996, 10, 0, 0}},
        {"- 1 second", {1, 1, 1997, 0, 0, 0}, TU_SECOND, 1, true, {31, 12, 1996, 23, 59, 59}},
        {"+ 2 weeks", {20, 12, 1996, 6, 0, 0}, TU_WEEK, 2, false, {3, 1, 1997, 6, 0, 0}},
        {"- 1 year", {29, 2, 1996, 6, 0, 0}, TU_YEAR, 1, true, {28, 2, 1995, 6, 0, 0}},
        {"+ 90 minutes", {5, 3, 1996, 23, 0, 0}, TU_MINUTE, 90, false, {6, 3, 1996, 0, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor takes second, minute, hour, day, month, year, whereas the case arrays
        // start with the day, hence the shuffled indexes.
        CalTime t(c.from[5], c.from[4], c.from[3], c.from[0], c.from[1], c.from[2], 0, 0);
        RelTime r;
        r.FromUnits(c.unit, c.count);
        if (c.subtract) {
            t.Subtract(r);
        } else {
            t.Add(r);
        }
        EXPECT_EQ((std::array<int, 6>{t.day, t.month, t.year, t.hour, t.minute, t.second}), c.to);
    }
}

TEST_F(RelTimeTest, OverflowWrapsWithoutUndefinedBehaviour) {
    RelTime r;
    r.FromUnits(TU_DAY, INT_MAX);
    // The expected value is worked out in unsigned arithmetic, where wrapping is defined: 24 *
    // (2^31 - 1) modulo 2^32 is 2^32 - 24, which reads as -24 hours.
    EXPECT_EQ(r.hours,
              static_cast<int32_t>(static_cast<uint32_t>(24u * static_cast<uint32_t>(INT_MAX))));
    r.FromUnits(TU_YEAR, 3000);
    // 3000 years is 36000 months, beyond the 16-bit maximum of 32767, so the field holds -29536.
    EXPECT_EQ(r.months, static_cast<int16_t>(36000 - 65536));
    RelTime smallest = Make(0, INT_MIN);
    smallest.Negate();
    // INT_MIN has no positive counterpart in 32 bits, so negating it gives the same value back.
    EXPECT_EQ(smallest.hours, INT_MIN);
}

} // namespace
