/*
 * Does arithmetic on an amount held as seconds, hours and months. FromUnits builds a value from a
 * count; Add, Subtract and Negate work field by field and share one scheme: compute the seconds
 * first, carry whole hours into hours and keep the remainder. Sums and products that can outgrow a
 * field are computed in a wider type and then cut by Wrap32 or Wrap16. Months are not converted to
 * hours, so InUnits leaves them out.
 */
#include "caltime/RelTime.h"

#include "caltime/CalTimeError.h"

namespace {

// The amounts wrap on overflow instead of being undefined: compute wide, keep the low bits.
int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

int16_t Wrap16(int64_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value)));
}

} // namespace

RelTime& RelTime::Clear() {
    *this = RelTime();
    return *this;
}

RelTime& RelTime::FromUnits(int unit, int32_t count) {
    // Checked before Clear, so that a bad unit leaves the old value.
    if (unit < TU_SECOND || unit > TU_YEAR) {
        ReportCalTimeError(CTE_TIME_UNIT, unit);
        return *this;
    }
    Clear();
    switch (unit) {
    case TU_SECOND:
        seconds = static_cast<int16_t>(count % 3600);
        hours = count / 3600;
        break;
    case TU_MINUTE:
        seconds = static_cast<int16_t>((count % 60) * 60);
        hours = count / 60;
        break;
    case TU_HOUR:
        hours = count;
        break;
    case TU_DAY:
        hours = Wrap32(int64_t{24} * count);
        break;
    case TU_WEEK:
        hours = Wrap32(int64_t{168} * count);
        break;
    case TU_MONTH:
        months = Wrap16(count);
        break;
    case TU_YEAR:
        // 3000 years are 36000 months, which wrap to -29536.
        months = Wrap16(int64_t{12} * count);
        break;
    }
    return *this;
}

RelTime& RelTime::FromSeconds(int32_t count) {
    if (count == 0) {
        return Clear();
    }
    return FromUnits(TU_SECOND, count);
}

double RelTime::InUnits(int unit) const {
    // Each unit's factor is a constant multiplied in rather than a divisor.
    static constexpr double kFactor[] = {1.0, 1.0 / 60.0, 1.0 / 3600.0, 1.0 / 86400.0,
                                         1.0 / 604800.0};
    // Stops at the week, the last entry of kFactor; a month has no fixed length.
    if (unit < TU_SECOND || unit > TU_WEEK) {
        ReportCalTimeError(CTE_TIME_UNIT, unit);
        return -1.0;
    }
    double total = hours * 3600.0 + seconds;
    return unit == TU_SECOND ? total : total * kFactor[unit];
}

RelTime& RelTime::Add(const RelTime& other) {
    // The seconds sum is taken in 16 bits; two in-range values always fit.
    int16_t sum = Wrap16(int32_t{seconds} + other.seconds);
    // 3000 s plus 1800 s gives 4800: one hour is carried and 1200 s stay.
    hours = Wrap32(int64_t{hours} + sum / 3600 + other.hours);
    seconds = static_cast<int16_t>(sum % 3600);
    months = Wrap16(int32_t{months} + other.months);
    return *this;
}

RelTime& RelTime::Subtract(const RelTime& other) {
    int16_t difference = Wrap16(int32_t{seconds} - other.seconds);
    // The remainder keeps its sign: 2 h 600 s less 1800 s gives 2 h and -1200 s.
    hours = Wrap32(int64_t{hours} + difference / 3600 - other.hours);
    seconds = static_cast<int16_t>(difference % 3600);
    months = Wrap16(int32_t{months} - other.months);
    return *this;
}

RelTime& RelTime::Negate() {
    // The empty value minus this, worked out field by field: the result carries the empty
    // value's (absent) target.
    int16_t difference = Wrap16(-int32_t{seconds});
    hours = Wrap32(difference / 3600 - int64_t{hours});
    seconds = static_cast<int16_t>(difference % 3600);
    months = Wrap16(-int32_t{months});
    targetKind = kNoTargetKind;
    targetMonth = kNoTargetMonth;
    targetWeekday = kNoTargetWeekday;
    targetNumber = kNoTargetNumber;
    return *this;
}

bool RelTime::IsEqual(const RelTime& other) const {
    // Compares fields, not lengths: 1 h with -1200 s differs from 0 h with 2400 s.
    return seconds == other.seconds && hours == other.hours && months == other.months &&
           targetKind == other.targetKind;
}
