// Constants shared by the date and time library: field markers, the "no week-start" value,
// time unit codes and error codes.
#pragma once

#include <cstdint>

// Field markers. Any integer argument that names a field of a CalTime accepts either marker
// instead of a real value. In the constructor a marker takes the field from the current local
// time; in DaysInMonth, IsLeapYear and DaysInYear it takes the field from the object itself.
constexpr int CT_CURRENT = -32767;
constexpr int CT_DEFAULT = -32768;

// Week-start argument meaning "no week-start day". The byte values 127 and -128 mean the same.
constexpr int8_t CT_NONE = -127;

inline constexpr bool IsCalTimeMarker(int value) {
    return value == CT_CURRENT || value == CT_DEFAULT;
}

// Unit codes of RelTime::FromUnits and RelTime::InUnits, in the order of the unit words of the
// string table.
enum TimeUnit : int {
    TU_SECOND = 0,
    TU_MINUTE = 1,
    TU_HOUR = 2,
    TU_DAY = 3,
    TU_WEEK = 4,
    TU_MONTH = 5,
    TU_YEAR = 6,
};

// Codes of the error records passed to the error handler (see CalTimeError.h). Entry
// 93 + code of the string table holds each code's message.
enum CalTimeErrorCode : int32_t {
    CTE_SECOND = 0,
    CTE_MINUTE = 1,
    CTE_HOUR = 2,
    CTE_DAY = 3,
    CTE_WEEK = 4,
    CTE_MONTH = 5,
    CTE_YEAR = 6,
    CTE_WEEKDAY = 7,
    CTE_TIME_ZONE = 8,
    CTE_TIME_UNIT = 9,
    CTE_FORMAT_DIRECTIVE = 10,
    CTE_POINTER = 11,
    CTE_FORMAT_OVERFLOW = 12,
    CTE_TARGET_CONFLICT = 13,
    CTE_COUNT_OVERFLOW = 14,
    CTE_ASSERTION = 15,
    CTE_INTERNAL = 16,
    CTE_INITIALIZE = 17,
};
