// The 111 texts of the library's string table, by entry number. The stored form that the
// program carries as its "TimeStrings" resource is built from this list at compile time (see
// TimeStringsBlock.h and TimeStringsResource.cpp); nothing else holds a copy of the texts.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 111> kTimeStringsEntries = {
    // 0..11 full month names
    "January",   // 0
    "February",  // 1
    "March",     // 2
    "April",     // 3
    "May",       // 4
    "June",      // 5
    "July",      // 6
    "August",    // 7
    "September", // 8
    "October",   // 9
    "November",  // 10
    "December",  // 11
    // 12..23 short month names
    "Jan", // 12
    "Feb", // 13
    "Mar", // 14
    "Apr", // 15
    "May", // 16
    "Jun", // 17
    "Jul", // 18
    "Aug", // 19
    "Sep", // 20
    "Oct", // 21
    "Nov", // 22
    "Dec", // 23
    // 24..30 full weekday names, Sunday first
    "Sunday",    // 24
    "Monday",    // 25
    "Tuesday",   // 26
    "Wednesday", // 27
    "Thursday",  // 28
    "Friday",    // 29
    "Saturday",  // 30
    // 31..37 short weekday names
    "Sun", // 31
    "Mon", // 32
    "Tue", // 33
    "Wed", // 34
    "Thu", // 35
    "Fri", // 36
    "Sat", // 37
    // 38 separator, 39..42 ordinal suffixes
    ",",  // 38
    "st", // 39
    "nd", // 40
    "rd", // 41
    "th", // 42
    // 43..47 words of calendar targets
    "of",       // 43
    "the",      // 44
    "of the",   // 45
    "last",     // 46
    "the last", // 47
    // 48..54 unit words, plural; 55..61 singular
    "seconds", // 48
    "minutes", // 49
    "hours",   // 50
    "days",    // 51
    "weeks",   // 52
    "months",  // 53
    "years",   // 54
    "second",  // 55
    "minute",  // 56
    "hour",    // 57
    "day",     // 58
    "week",    // 59
    "month",   // 60
    "year",    // 61
    // 62..63 before and after noon
    "AM", // 62
    "PM", // 63
    // 64..67 built-in formats: short time, long time, short date, long date
    "%h:%ln",      // 64
    "%h:%ln:%ls",  // 65
    "%m/%d/%y",    // 66
    "%lM %d, %ly", // 67
    // 68..91 zone names; entry 80 + zone, the zone counted in hours west of Greenwich
    "GMT+12",   // 68
    "GMT+11",   // 69
    "GMT+10",   // 70
    "GMT+9",    // 71
    "GMT+8",    // 72
    "GMT+7",    // 73
    "GMT+6",    // 74
    "GMT+5",    // 75
    "GMT+4",    // 76
    "GMT+3",    // 77
    "GMT+2",    // 78
    "GMT+1",    // 79
    "GMT",      // 80
    "GMT-1",    // 81
    "GMT-2",    // 82
    "GMT-3",    // 83
    "Atlantic", // 84
    "Eastern",  // 85
    "Central",  // 86
    "Mountain", // 87
    "Pacific",  // 88
    "Yukon",    // 89
    "Hawaii",   // 90
    "Bering",   // 91
    // 92 the library's name
    "Duzovazo Zara Zodivez", // 92
    // 93..110 error messages, entry 93 + error code
    "Invalid second parameter: %ld.",                                              // 93
    "Invalid minute parameter: %ld.",                                              // 94
    "Invalid hour parameter: %ld.",                                                // 95
    "Invalid day parameter: %ld.",                                                 // 96
    "Invalid week parameter: %ld.",                                                // 97
    "Invalid month parameter: %ld.",                                               // 98
    "Invalid year parameter: %ld.",                                                // 99
    "Invalid weekday parameter: %ld.",                                             // 100
    "Invalid time zone parameter: %ld.",                                           // 101
    "Invalid time unit parameter: %ld.",                                           // 102
    "Invalid format directive: %%%c.",                                             // 103
    "Invalid pointer parameter: %p.",                                              // 104
    "Format buffer overflow after %ld characters.",                                // 105
    "Conflicting target date added to RelTime object %p.",                         // 106
    "The value %ld overflowed week or day count when adding two RelTime objects.", // 107
    "Assertion failure in Duzovazo Zara Zodivez:\n\r%.*s",                         // 108
    "Internal error in Duzovazo Zara Zodivez: %ld.",                               // 109
    "Failure to initialize Duzovazo Zara Zodivez.",                                // 110
};
