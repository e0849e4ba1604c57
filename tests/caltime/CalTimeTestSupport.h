// Shared fixture pieces of the date and time library's tests: a fixed time zone, a fixed "now"
// on the headless clock, and a log of the library's error reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "caltime/CalTimeError.h"
#include "platform/backend/headless/Headless.h"

namespace caltimetest {

// US Pacific time with the daylight rules of 1996, spelled out so that no zone database is
// needed: standard offset 8 hours west of Greenwich.
inline constexpr const char* kPacific = "PST8PDT,M4.1.0,M10.5.0";

inline std::vector<CalTimeErrorRecord>& ErrorRecords() {
    static std::vector<CalTimeErrorRecord> s_records;
    return s_records;
}

inline void RecordError(const CalTimeErrorRecord* record) {
    ErrorRecords().push_back(*record);
}

// The calendar time of a local date and time in the current zone.
inline std::time_t LocalInstant(int year, int month, int day, int hour = 12, int minute = 0,
                                int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

inline void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

// Sets the headless clock's local time to the given local date and time.
inline void SetNow(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    headless::SetLocalTime(LocalInstant(year, month, day, hour, minute, second));
}

// A fresh desktop, the Pacific zone, the C locale, "now" at 5 March 1996 09:07:03, and every
// error report logged for the test to inspect.
class CalTimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_hadZone = tz != nullptr;
        m_savedZone = tz != nullptr ? tz : "";
        headless::ResetDesktop();
        setenv("LC_ALL", "C", 1);
        SetZone(kPacific);
        SetNow(1996, 3, 5, 9, 7, 3);
        ErrorRecords().clear();
        m_previousHandler = SetCalTimeErrorHandler(&RecordError);
    }

    void TearDown() override {
        SetCalTimeErrorHandler(m_previousHandler);
        if (m_hadZone) {
            setenv("TZ", m_savedZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    static const std::vector<CalTimeErrorRecord>& Errors() { return ErrorRecords(); }
    static void ClearErrors() { ErrorRecords().clear(); }

private:
    CalTimeErrorHandler m_previousHandler = nullptr;
    bool m_hadZone = false;
    std::string m_savedZone;
};

} // namespace caltimetest
