// PosixTimeLocale: what the user's POSIX LC_TIME locale says about the [Intl] keys that win.ini
// does not set. Only the clock ("iTime"), the date order and separators ("sShortDate",
// "sLongDate") and the time separator ("sTime") are derived; names stay those of the library's
// string table.
#pragma once

#include <string>

class PosixTimeLocale {
public:
    // Derives nothing.
    PosixTimeLocale() = default;

    // The LC_TIME locale the environment names (LC_ALL, else LC_TIME, else LANG). Derives
    // nothing for the C and POSIX locales, which describe no user preference, nor for a locale
    // that is not installed.
    static PosixTimeLocale FromEnvironment();

    // Derives from a locale's time and date formats as nl_langinfo gives them (T_FMT, D_FMT):
    //   clock     24-hour when the hour is %H or %k, 12-hour when it is %I or %l
    //   sTime     the character after the hour conversion ("%H.%M" gives ".")
    //   sShortDate the date format as a picture: %d dd, %e d, %m MM, %y yy, %Y yyyy, %b MMM,
    //             %B MMMM, %a ddd, %A dddd, other characters as literals
    //   sLongDate the full names in the date order: "dddd, MMMM d, yyyy" (month first),
    //             "dddd, d MMMM yyyy" (day first) or "dddd, yyyy MMMM d" (year first)
    // A format with conversions or characters outside these derives nothing for its keys.
    static PosixTimeLocale FromLangInfo(const char* timeFormat, const char* dateFormat);

    // The derived text of an [Intl] key (compared without regard to case), or nullptr.
    const char* Value(const char* key) const;

private:
    std::string m_iTime;
    std::string m_sTime;
    std::string m_sShortDate;
    std::string m_sLongDate;
};
