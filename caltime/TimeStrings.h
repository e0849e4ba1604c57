// Reading the library's string table ("TimeStrings"), by entry number 0..110.
#pragma once

// Entry numbers that carry meaning for the library's own operations.
enum TimeStringEntry : int {
    TS_FULL_MONTH = 0,     // 0..11 "January" .. "December"
    TS_SHORT_MONTH = 12,   // 12..23 "Jan" .. "Dec"
    TS_FULL_WEEKDAY = 24,  // 24..30 "Sunday" .. "Saturday"
    TS_SHORT_WEEKDAY = 31, // 31..37 "Sun" .. "Sat"
    TS_SUFFIX_ST = 39,     // 39..42 "st", "nd", "rd", "th"
    TS_AM = 62,
    TS_PM = 63,
    TS_ZONE_GMT = 80,     // 80 + zone names a zone of -12..11
    TS_LIBRARY_NAME = 92, // "Duzovazo Zara Zodivez"
    TS_FIRST_ERROR = 93,  // 93 + error code
    TS_ENTRY_COUNT = 111,
};

// Whether CalTimeString may cut an entry that does not fit.
enum class TruncateText : bool { No, Yes };

// Copies entry `entry` as a zero-terminated string into buffer, at most size - 1 characters,
// and returns its length. An entry that does not fit is cut with TruncateText::Yes, and gives
// an empty string and 0 with TruncateText::No. With size 0 nothing is written. An entry number
// outside 0..110, or no readable table (see CalTimeRef), gives an empty string and reports
// error 16 with the value 0.
int CalTimeString(char* buffer, int size, int entry, TruncateText truncate);
