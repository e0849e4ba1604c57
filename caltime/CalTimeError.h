// Error reporting of the date and time library.
//
// Operations that find a bad argument or a broken state report one record (code and value) and
// then return their documented failure result; they never throw and never show anything. The
// record goes to the handler in the slot below, if one is installed; the program installs none,
// so by default a report has no effect. Tests install a handler to observe the reports.
#pragma once

#include <cstdint>

#include "caltime/CalTimeDefs.h"

struct CalTimeErrorRecord {
    int32_t code;  // a CalTimeErrorCode
    int32_t value; // the offending number or character, or a count, depending on the code
};

// A handler receives a pointer to the record, valid for the duration of the call.
typedef void (*CalTimeErrorHandler)(const CalTimeErrorRecord* record);

// Installs `handler` (nullptr removes it) and returns the previously installed one.
CalTimeErrorHandler SetCalTimeErrorHandler(CalTimeErrorHandler handler);
CalTimeErrorHandler GetCalTimeErrorHandler();

// Passes {code, value} to the installed handler; does nothing when none is installed.
void ReportCalTimeError(int32_t code, int32_t value);

// Writes the message of `record` into buffer (at most size - 1 characters, zero-terminated):
// string-table entry 93 + code with the value put in place of its conversion. The message
// text only decides where the value goes, never how many arguments are read, so a replaced
// table cannot make this read anything but the record. Returns the length; 0 with an empty
// buffer when the code has no entry or the string table is not readable (hold a CalTimeRef
// that keeps the table for the call).
int CalTimeErrorText(const CalTimeErrorRecord& record, char* buffer, int size);
