// CalTime: one calendar date with a time of day, a time zone and a daylight-saving flag.
//
// A plain value stored packed as broken-down fields (read and assign them; do not take their
// addresses); the library never keeps a day count or seconds since an epoch. After construction
// from explicit values, or after Normalize, every field is in range and `day` does not pass the end
// of its month. Fields may be set directly; Normalize carries any out-of-range values back into
// range.
//
// The calendar is the Gregorian one for every year (no switch in 1582). All arithmetic is pure
// computation on the fields; only the field markers (CT_CURRENT, CT_DEFAULT), the default zone
// and the daylight flag read the platform's current local time and the C runtime's zone.
//
// Arguments out of range are reported through ReportCalTimeError (CalTimeError.h) with the
// code and the offending value; the operation then returns its documented failure result.
#pragma once

#include <cstdint>
#include <ctime>

#include "caltime/CalTimeDefs.h"
#include "caltime/RelTime.h"

class __attribute__((packed)) CalTime {
public:
    // Whether an explicit day is given in the Julian (Old Style) calendar.
    enum class Julian : bool { No, Yes };

    // Builds the value from its fields, each a value or a field marker (the marker takes the
    // field from the current local time; the zone marker takes the C runtime's standard offset
    // west of Greenwich in whole hours). Fields are checked in the order second (0..59, error
    // 0), minute (0..59, error 1), hour (0..23, error 2), month (1..12, error 5), year
    // (negative: error 6; below 100: ExpandYear), day (1..days in month, error 3; a marker day
    // is not checked against the month), zone (-13..11, error 8); dst is stored as given. The
    // first failure is reported and nothing is stored: the value stays as it was (all fields
    // 0 for a new object). With Julian::Yes an explicit day is moved to the Gregorian calendar
    // and the result normalised.
    explicit CalTime(int second = CT_CURRENT, int minute = CT_CURRENT, int hour = CT_CURRENT,
                     int day = CT_CURRENT, int month = CT_CURRENT, int year = CT_CURRENT,
                     int zone = CT_CURRENT, int dst = CT_CURRENT, Julian julian = Julian::No);

    // Sets this value to the instant `when` in local time; unchanged if the runtime cannot
    // convert it.
    void FromTimeT(std::time_t when);
    // Rebuilds this value through the constructor's checks from the fields of `tm` (zone from
    // the runtime, dst from tm_isdst); on a failure the value stays as it was.
    void FromTm(const std::tm& tm);
    // The C runtime's shared struct tm (the one localtime returns) filled from this value,
    // weekday and day of the year included, the zone not carried; null if the runtime gives no
    // buffer. Valid until the next call to localtime or ToTm.
    std::tm* ToTm() const;
    // mktime of ToTm(): the calendar time of these fields read as local time; -1 on failure.
    std::time_t ToTimeT() const;

    // A two-digit year (below 100) put into the century window around the current year: more
    // than 50 years ahead of the current year's last two digits goes to the previous century,
    // 50 or more behind to the next (with 1996 current: 46 is 1946, 45 is 2045, 99 is 1999).
    // Years of 100 or more, and any year when the current time cannot be read, come back as
    // given.
    static int ExpandYear(int year);

    // 1 for a Gregorian leap year, 0 otherwise; -1 after error 6 (negative year). A marker means
    // this value's year; a year below 100 goes through ExpandYear first.
    int IsLeapYear(int year = CT_CURRENT) const;
    // 366 when IsLeapYear(year) is non-zero, else 365.
    int DaysInYear(int year = CT_CURRENT) const;
    // 28..31; -1 after error 5 (month outside 1..12). Markers mean this value's month and year.
    int DaysInMonth(int month = CT_CURRENT, int year = CT_CURRENT) const;
    // 1..366: days of the months before this one in this year, plus the day.
    int DayOfYear() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Week of the year 1..53 and week of the month 1..5, counted in blocks of seven days from
    // the first day. A week-start day 0..6 (Sunday..Saturday) instead starts a new week on that
    // weekday, the first week being the partial week that holds the first day; any other value
    // means none (CT_NONE, 127, -128).
    int WeekOfYear(int8_t weekStart = CT_NONE) const;
    int WeekOfMonth(int8_t weekStart = CT_NONE) const;

    // A copy moved by `zone` hours (to Greenwich time), normalised; zone and dst kept. An exact
    // copy when zone and dst are both 0.
    CalTime ToGMT() const;
    // The amount from `other` to this value (this - other), both taken in GMT.
    RelTime Difference(const CalTime& other) const;
    // Same instant / strictly earlier instant, comparing the GMT copies field by field (year,
    // month, day, hour, minute, second); zone and dst take no part.
    bool IsEqual(const CalTime& other) const;
    bool IsEarlier(const CalTime& other) const;

    // Carries every field into range, first adding `amount` when given: months are carried
    // into years, hours split into days, seconds carried through the time of day, and the day
    // through the month lengths. A pure month step (months only) that lands past the end of the
    // new month is clamped to its last day, so 31 January plus one month is the end of
    // February.
    void Normalize(const RelTime* amount = nullptr);
    // Moves this value by `amount` (Normalize with it), or leaves it exactly as it is when the
    // amount is empty. Subtract adds the negated amount.
    CalTime& Add(const RelTime& amount);
    CalTime& Subtract(const RelTime& amount);

    // Renders this value by `format` (literal characters and % directives) into buffer, at most
    // `size` characters plus a terminating zero (the buffer holds size + 1 bytes, at least 1).
    // Returns the number of characters written; 0 with an empty buffer after an invalid
    // directive (error 10), when the space runs out before the format ends (error 12) or without
    // a string table. A %D or %T whose user format does not fit the space left contributes
    // nothing and the walk of the outer format goes on; only the outer format running out of
    // space gives 0.
    int Format(char* buffer, int size, const char* format) const;

    int8_t second = 0; // 0..59
    int8_t minute = 0; // 0..59
    int8_t hour = 0;   // 0..23
    int16_t day = 0;   // 1..31
    int8_t month = 0;  // 1 = January .. 12 = December
    int16_t year = 0;  // full year number
    int8_t zone = 0;   // whole hours west of Greenwich, -13..11 (5 is Eastern, -1 one hour east)
    int8_t dst = 0;    // daylight flag as the C runtime reports it; never used in arithmetic

private:
    void Construct(int second, int minute, int hour, int day, int month, int year, int zone,
                   int dst, Julian julian);
    void NormalizeBy(bool hasAmount, int months, int hours, int seconds);
    int FormatNested(char* buffer, int size, const char* format, int depth) const;
};

static_assert(sizeof(CalTime) == 10, "CalTime is stored packed");
