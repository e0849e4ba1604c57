// RelTime: an amount of time as seconds below one hour, whole hours and whole months.
//
// Months stand apart from hours because a month's length depends on the date it is added to
// (CalTime::Add). The length in seconds is seconds + 3600 * hours; `seconds` may have a sign
// different from that of `hours`. Days and weeks are stored as 24 and 168 hours, a year as 12
// months. The target fields describe a calendar target ("the last Friday of ..."); nothing in
// this program sets one, so they stay at their "none" values and are carried along unchanged.
//
// A plain value stored packed, field after field (read and assign the fields; do not take their
// addresses). Overflow of `hours` or `months` is not detected: the fields wrap.
#pragma once

#include <cstdint>

#include "caltime/CalTimeDefs.h"

class __attribute__((packed)) RelTime {
public:
    static constexpr uint8_t kNoTargetKind = 127;
    static constexpr int8_t kNoTargetMonth = -127;
    static constexpr int8_t kNoTargetWeekday = -127;
    static constexpr int16_t kNoTargetNumber = -32767;

    // The empty value: no amount, no target.
    RelTime() = default;

    // Makes this the empty value.
    RelTime& Clear();

    // Makes this `count` units of `unit` (a TimeUnit). A unit outside 0..6 reports error 9 with
    // the unit and leaves the value unchanged. Seconds and minutes are split into hours and a
    // remainder below one hour, both truncated toward zero (-5000 s is -1 h and -1400 s).
    RelTime& FromUnits(int unit, int32_t count);

    // The empty value when `count` is 0, else FromUnits(TU_SECOND, count).
    RelTime& FromSeconds(int32_t count);

    // The length in `unit` (0..4, second to week), months not counted: a year has length 0.
    // Another unit reports error 9 and gives -1.0.
    double InUnits(int unit) const;

    // this += other, this -= other, this = empty - this. A seconds total of an hour or more
    // moves into `hours` with its own sign. The target fields stay as they are.
    RelTime& Add(const RelTime& other);
    RelTime& Subtract(const RelTime& other);
    RelTime& Negate();

    // Equal amounts (seconds, hours, months) and target kind.
    bool IsEqual(const RelTime& other) const;

    int16_t seconds = 0;
    int32_t hours = 0;
    int16_t months = 0;
    uint8_t targetKind = kNoTargetKind;
    int8_t targetMonth = kNoTargetMonth;
    int8_t targetWeekday = kNoTargetWeekday;
    int16_t targetNumber = kNoTargetNumber;
};

static_assert(sizeof(RelTime) == 13, "RelTime is stored packed");

// Copies of the first operand with the other added or taken away.
inline RelTime operator+(RelTime a, const RelTime& b) {
    return a.Add(b);
}
inline RelTime operator-(RelTime a, const RelTime& b) {
    return a.Subtract(b);
}
