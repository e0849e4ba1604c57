// IntlFormats: the library's cache of the user's [Intl] locale settings, and the conversions
// that turn them into formats of the library's own % directives.
//
// Each key is read from the [Intl] section of win.ini; a key missing there is derived from the
// user's POSIX LC_TIME locale where that says something about it (PosixTimeLocale.h), and
// otherwise takes the documented default. The library holds one instance, filled when it starts
// and again on every [Intl] change (CalTimeLibrary.h).
#pragma once

#include "caltime/PosixTimeLocale.h"

struct IntlFormats {
    // Capacities in characters, not counting the terminating zero.
    static constexpr int kAmPmCapacity = 14;
    static constexpr int kShortDateCapacity = 15;
    static constexpr int kLongDateCapacity = 31;
    static constexpr int kTimeFormatCapacity = 15;
    // How much of a date picture is read from the settings.
    static constexpr int kPictureLength = 45;

    bool is24Hour = false;                                     // "iTime" non-zero
    char amText[kAmPmCapacity + 1] = "AM";                     // "s1159"
    char pmText[kAmPmCapacity + 1] = "PM";                     // "s2359"
    char shortDate[kShortDateCapacity + 1] = "%m/%d/%y";       // "sShortDate", converted
    char longDate[kLongDateCapacity + 1] = "%lW, %lM %d, %ly"; // "sLongDate", converted
    char shortTime[kTimeFormatCapacity + 1] = "%h:%ln";        // hours and minutes
    char longTime[kTimeFormatCapacity + 1] = "%h:%ln:%ls";     // with seconds

    // Refills every item, in this order (later items depend on the clock): "iTime"; "s1159" and
    // "s2359" (defaults "AM" and "PM" on a 12-hour clock, empty on a 24-hour clock);
    // "sShortDate" (default "M/d/yy") and "sLongDate" (default "dddd, MMMM d, yyyy") through
    // ConvertDatePicture; the short and the long time format through BuildTimeFormat.
    void Read(const PosixTimeLocale& locale);
};

// Turns a Windows date picture into a format of this library, writing at most `capacity`
// characters plus a terminating zero into `out`, and returns the length. Runs of the pattern
// letters d, M, y, w, W, G and n become directives (d %d, dd %ld, ddd %W, dddd %lW; M %m,
// MM %lm, MMM %M, MMMM %lM; y..yyy %y, yyyy %ly; w %W; G %J, GG nothing, GGGG %lJ; n %j,
// nn %lj); a quote switches literal copying on and off; other characters are copied, a '%' as
// "%%" so that it stays a literal. Copying stops when the capacity is used up; when a directive
// no longer fits, the whole output is empty.
int ConvertDatePicture(const char* picture, char* out, int capacity);

// The time format for the given clock, hour leading zero flag ("iTLZero") and separator (the
// first character of "sTime"): %h or %H (with l when leadingZero), the separator, %ln, and with
// seconds the separator again and %ls. An empty separator is taken as ':' and '%' is written
// as "%%". `out` holds IntlFormats::kTimeFormatCapacity + 1 characters.
void BuildTimeFormat(bool withSeconds, bool is24Hour, bool leadingZero, char separator, char* out);
