#include "caltime/CalTime.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "caltime/CalTimeError.h"
#include "platform/core/Clock.h"

namespace {

int FloorDiv(int a, int b) {
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int FloorMod(int a, int b) {
    return a - FloorDiv(a, b) * b;
}

int16_t Wrap16(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(value)));
}

int8_t Wrap8(int value) {
    return static_cast<int8_t>(static_cast<uint8_t>(static_cast<unsigned>(value)));
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The current local time through the platform's clock (virtual in tests) and the C runtime's
// zone. False when the runtime cannot convert it.
bool CurrentLocalTime(std::tm* out) {
    std::time_t now = platform::CurrentTime();
    return localtime_r(&now, out) != nullptr;
}

// The C runtime's standard offset of local time west of Greenwich, in whole hours (truncated).
int RuntimeZoneHours() {
    tzset();
    return static_cast<int>(timezone / 3600);
}

// Leap-year rule for an explicit year, with IsLeapYear's checks: a negative year reports error
// 6 and gives -1, a year below 100 is expanded first.
int LeapYearOf(int year) {
    if (year < 0) {
        ReportCalTimeError(CTE_YEAR, year);
        return -1;
    }
    if (year < 100) {
        year = CalTime::ExpandYear(year);
    }
    return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0;
}

// Length of an explicit month 1..12 of an explicit year (no marker handling).
int LengthOfMonth(int month, int year) {
    static constexpr int8_t kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        return LeapYearOf(year) != 0 ? 29 : 28;
    }
    return kLength[month - 1];
}

int LengthOfYear(int year) {
    return LeapYearOf(year) != 0 ? 366 : 365;
}

// Days the Gregorian calendar is ahead of the Julian one on a Julian date in `month` of `year`.
int JulianShift(int month, int year) {
    if (year < 1582) {
        return 0;
    }
    bool beforeMarch = month <= 2;
    if (year < 1700 || (year == 1700 && beforeMarch)) {
        return 10;
    }
    if (year < 1800 || (year == 1800 && beforeMarch)) {
        return 11;
    }
    if (year < 1900 || (year == 1900 && beforeMarch)) {
        return 12;
    }
    return 13;
}

} // namespace

CalTime::CalTime(int second, int minute, int hour, int day, int month, int year, int zone, int dst,
                 Julian julian) {
    Construct(second, minute, hour, day, month, year, zone, dst, julian);
}

void CalTime::Construct(int second, int minute, int hour, int day, int month, int year, int zone,
                        int dst, Julian julian) {
    // Without a current time (a runtime that cannot convert the clock) a marker has nothing to
    // resolve to: the construction then fails without a report, as there is no code for it.
    std::tm now{};
    bool haveNow = CurrentLocalTime(&now);

    if (IsCalTimeMarker(second)) {
        if (!haveNow) {
            return;
        }
        second = std::min(now.tm_sec, 59); // a leap second reads as the last one
    } else if (second < 0 || second > 59) {
        ReportCalTimeError(CTE_SECOND, second);
        return;
    }
    if (IsCalTimeMarker(minute)) {
        if (!haveNow) {
            return;
        }
        minute = now.tm_min;
    } else if (minute < 0 || minute > 59) {
        ReportCalTimeError(CTE_MINUTE, minute);
        return;
    }
    if (IsCalTimeMarker(hour)) {
        if (!haveNow) {
            return;
        }
        hour = now.tm_hour;
    } else if (hour < 0 || hour > 23) {
        ReportCalTimeError(CTE_HOUR, hour);
        return;
    }
    if (IsCalTimeMarker(month)) {
        if (!haveNow) {
            return;
        }
        month = now.tm_mon + 1;
    } else if (month < 1 || month > 12) {
        ReportCalTimeError(CTE_MONTH, month);
        return;
    }
    if (IsCalTimeMarker(year)) {
        if (!haveNow) {
            return;
        }
        year = now.tm_year + 1900;
    } else if (year < 0) {
        ReportCalTimeError(CTE_YEAR, year);
        return;
    } else if (year < 100) {
        year = ExpandYear(year);
    }
    if (IsCalTimeMarker(day)) {
        // Today's day number, deliberately not checked against the resolved month.
        if (!haveNow) {
            return;
        }
        day = now.tm_mday;
    } else {
        if (day < 1 || day > LengthOfMonth(month, year)) {
            ReportCalTimeError(CTE_DAY, day);
            return;
        }
        if (julian == Julian::Yes) {
            day += JulianShift(month, year);
        }
    }
    if (IsCalTimeMarker(zone)) {
        zone = RuntimeZoneHours();
    } else if (zone < -13 || zone > 11) {
        ReportCalTimeError(CTE_TIME_ZONE, zone);
        return;
    }
    if (IsCalTimeMarker(dst)) {
        if (!haveNow) {
            return;
        }
        dst = now.tm_isdst;
    }

    this->second = static_cast<int8_t>(second);
    this->minute = static_cast<int8_t>(minute);
    this->hour = static_cast<int8_t>(hour);
    this->day = static_cast<int16_t>(day);
    this->month = static_cast<int8_t>(month);
    this->year = Wrap16(year);
    this->zone = Wrap8(zone);
    this->dst = Wrap8(dst);
    if (julian == Julian::Yes) {
        Normalize();
    }
}

void CalTime::FromTimeT(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return;
    }
    FromTm(local);
}

void CalTime::FromTm(const std::tm& tm) {
    Construct(tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, ClampToInt(int64_t{tm.tm_mon} + 1),
              ClampToInt(int64_t{tm.tm_year} + 1900), CT_CURRENT, tm.tm_isdst, Julian::No);
}

std::tm* CalTime::ToTm() const {
    std::time_t now = platform::CurrentTime();
    std::tm* tm = std::localtime(&now);
    if (tm == nullptr) {
        return nullptr;
    }
    tm->tm_sec = second;
    tm->tm_min = minute;
    tm->tm_hour = hour;
    tm->tm_mday = day;
    tm->tm_mon = month - 1;
    tm->tm_year = year - 1900;
    tm->tm_wday = DayOfWeek();
    tm->tm_yday = DayOfYear() - 1;
    tm->tm_isdst = dst;
    return tm;
}

std::time_t CalTime::ToTimeT() const {
    std::tm* tm = ToTm();
    return tm != nullptr ? std::mktime(tm) : static_cast<std::time_t>(-1);
}

int CalTime::ExpandYear(int year) {
    if (year >= 100) {
        return year;
    }
    std::tm now{};
    if (!CurrentLocalTime(&now)) {
        return year;
    }
    int current = now.tm_year + 1900;
    int century = current / 100;
    int distance = current % 100 - year;
    if (distance > 50) {
        return (century + 1) * 100 + year;
    }
    if (distance <= -50) {
        return (century - 1) * 100 + year;
    }
    return century * 100 + year;
}

int CalTime::IsLeapYear(int year) const {
    return LeapYearOf(IsCalTimeMarker(year) ? this->year : year);
}

int CalTime::DaysInYear(int year) const {
    return IsLeapYear(year) != 0 ? 366 : 365;
}

int CalTime::DaysInMonth(int month, int year) const {
    if (IsCalTimeMarker(month)) {
        month = this->month;
    }
    if (month < 1 || month > 12) {
        ReportCalTimeError(CTE_MONTH, month);
        return -1;
    }
    return LengthOfMonth(month, IsCalTimeMarker(year) ? this->year : year);
}

int CalTime::DayOfYear() const {
    int total = day;
    for (int m = 1; m < month; ++m) {
        total += DaysInMonth(m, year);
    }
    return total;
}

int CalTime::DayOfWeek() const {
    // Zeller's congruence for the Gregorian calendar, January and February counted as months
    // 13 and 14 of the year before. Its 0 is Saturday; shifting by one gives 0 for Sunday.
    int m = month;
    int y = year;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    int century = y / 100;
    int yearOfCentury = y % 100;
    int s =
        day + (26 * (m + 1)) / 10 + yearOfCentury + yearOfCentury / 4 + century / 4 - 2 * century;
    int r = FloorMod(s, 7);
    if (r == 0) {
        r = 7;
    }
    return r - 1;
}

int CalTime::WeekOfYear(int8_t weekStart) const {
    int dayOfYear = DayOfYear();
    if (weekStart < 0 || weekStart > 6) {
        return (dayOfYear - 1) / 7 + 1;
    }
    int firstWeekday = FloorMod(DayOfWeek() - (dayOfYear - 1), 7);
    int leadingDays = FloorMod(firstWeekday - weekStart, 7);
    return (dayOfYear - 1 + leadingDays) / 7 + 1;
}

int CalTime::WeekOfMonth(int8_t weekStart) const {
    if (weekStart < 0 || weekStart > 6) {
        return (day - 1) / 7 + 1;
    }
    int firstWeekday = FloorMod(DayOfWeek() - (day - 1), 7);
    int leadingDays = FloorMod(firstWeekday - weekStart, 7);
    return (day - 1 + leadingDays) / 7 + 1;
}

CalTime CalTime::ToGMT() const {
    CalTime copy = *this;
    if (zone == 0 && dst == 0) {
        return copy;
    }
    RelTime offset;
    offset.FromUnits(TU_HOUR, zone);
    copy.Add(offset);
    return copy;
}

RelTime CalTime::Difference(const CalTime& other) const {
    CalTime a = ToGMT();
    CalTime b = other.ToGMT();
    int low = std::min<int>(a.year, b.year);
    int high = std::max<int>(a.year, b.year);
    int yearDays = 0;
    for (int y = low; y < high; ++y) {
        yearDays += LengthOfYear(y);
    }
    if (b.year > a.year) {
        yearDays = -yearDays;
    }
    int days = yearDays + a.DayOfYear() - b.DayOfYear();
    int secondsApart = ((a.hour - b.hour) * 60 + a.minute - b.minute) * 60 + a.second - b.second;
    RelTime result;
    result.FromUnits(TU_DAY, days);
    RelTime rest;
    rest.FromUnits(TU_SECOND, secondsApart);
    return result.Add(rest);
}

namespace {

// Year, month, day, hour, minute, second of a value, for lexicographic comparison.
struct InstantKey {
    int fields[6];
};

InstantKey KeyOf(const CalTime& t) {
    return {{t.year, t.month, t.day, t.hour, t.minute, t.second}};
}

int CompareInstants(const CalTime& a, const CalTime& b) {
    InstantKey ka = KeyOf(a.ToGMT());
    InstantKey kb = KeyOf(b.ToGMT());
    for (int i = 0; i < 6; ++i) {
        if (ka.fields[i] != kb.fields[i]) {
            return ka.fields[i] < kb.fields[i] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

bool CalTime::IsEqual(const CalTime& other) const {
    return CompareInstants(*this, other) == 0;
}

bool CalTime::IsEarlier(const CalTime& other) const {
    return CompareInstants(*this, other) < 0;
}

void CalTime::Normalize(const RelTime* amount) {
    if (amount != nullptr) {
        NormalizeBy(true, amount->months, amount->hours, amount->seconds);
    } else {
        NormalizeBy(false, 0, 0, 0);
    }
}

void CalTime::NormalizeBy(bool hasAmount, int months, int hours, int seconds) {
    int m = month + months;
    int d = day + hours / 24;
    int s = second + seconds + (hours % 24) * 3600;

    // Months into years: January less twelve months is January of the year before.
    int y = year + FloorDiv(m - 1, 12);
    m = FloorMod(m - 1, 12) + 1;

    // Time of day, carrying whole days into the day number.
    int t = s + hour * 3600 + minute * 60;
    int q = FloorDiv(t, 86400);
    t -= q * 86400;
    d += q;
    hour = static_cast<int8_t>(t / 3600);
    minute = static_cast<int8_t>(t % 3600 / 60);
    second = static_cast<int8_t>(t % 60);

    // A pure month step stays in the month it lands in.
    if (hasAmount && months != 0 && hours == 0 && seconds == 0) {
        d = std::min(d, LengthOfMonth(m, y));
    }

    // Days into months, forward and back, until the day lies inside its month.
    for (;;) {
        int length = LengthOfMonth(m, y);
        if (d > length) {
            d -= length;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        } else if (d < 1) {
            if (--m < 1) {
                m = 12;
                --y;
            }
            d += LengthOfMonth(m, y);
        } else {
            break;
        }
    }
    day = static_cast<int16_t>(d);
    month = static_cast<int8_t>(m);
    year = Wrap16(y);
}

CalTime& CalTime::Add(const RelTime& amount) {
    if (!amount.IsEqual(RelTime())) {
        Normalize(&amount);
    }
    return *this;
}

CalTime& CalTime::Subtract(const RelTime& amount) {
    // Adds the negated amount, worked out here in plain integers rather than in a packed
    // RelTime copy (a month step back then costs what a step forward does).
    int16_t negatedSeconds = Wrap16(-int{amount.seconds});
    int hours = static_cast<int>(static_cast<uint32_t>(negatedSeconds / 3600) -
                                 static_cast<uint32_t>(amount.hours));
    int seconds = negatedSeconds % 3600;
    int months = Wrap16(-int{amount.months});
    if (seconds != 0 || hours != 0 || months != 0) {
        NormalizeBy(true, months, hours, seconds);
    }
    return *this;
}
