// CalTime::Format: rendering a value by a format of % directives.
//
// A directive is '%', an optional modifier ('l' long or two-digit form, 'o' ordinal suffix;
// repeating one is harmless, combining both is invalid) and a letter:
//   %%  a percent sign              %s %n %H  second, minute, hour 0..23
//   %h  hour on the 12-hour clock   %d %m %w  day, month, week of the year
//   %y  two-digit year (l: four)    %j        era year (year - 1988)
//   %J  era name                    %M %W     month and weekday name (l: full, else short)
//   %Z  zone name                   %p        AM or PM text (l: preceded by a space)
//   %D  the user's date format (l: long)      %T  the user's time format (l: with seconds)
// Numbers take leading zeros to two digits with l (four for %ly); with o they take the ordinal
// suffix ("5th"). Every write is bounded by the space left, so the text never passes `size`.
#include <cstring>

#include "caltime/CalTime.h"
#include "caltime/CalTimeError.h"
#include "caltime/CalTimeLibrary.h"
#include "caltime/CalTimeRef.h"
#include "caltime/TimeStrings.h"

namespace {

enum class Modifier { None, Long, Ordinal };

constexpr int kScratchSize = 64;

// The era name Heisei in Shift-JIS.
constexpr char kEraName[] = "\x95\xBD\x90\xAC";
constexpr int kEraLength = 4;
constexpr int kEraBase = 1988;

// Copies `text` into dest with room for `space` characters, at most space - 1 of them (as names
// are copied), zero-terminated. Returns the number copied.
int CopyName(char* dest, int space, const char* text) {
    if (space <= 0) {
        return 0;
    }
    int length = static_cast<int>(strnlen(text, static_cast<size_t>(space - 1)));
    std::memcpy(dest, text, static_cast<size_t>(length));
    dest[length] = '\0';
    return length;
}

// Writes `count` bytes of `text`, cut to `space`. Returns the number written.
int CopyCut(char* dest, int space, const char* text, int count) {
    int length = count < space ? count : space;
    std::memcpy(dest, text, static_cast<size_t>(length > 0 ? length : 0));
    return length > 0 ? length : 0;
}

// The ordinal suffix entry of n (st, nd, rd, th), taken on the magnitude of a negative n.
int OrdinalEntry(long n) {
    if (n < 0) {
        n = -n;
    }
    if (n % 100 / 10 != 1) {
        n %= 10;
    }
    switch (n) {
    case 1:
        return TS_SUFFIX_ST;
    case 2:
        return TS_SUFFIX_ST + 1;
    case 3:
        return TS_SUFFIX_ST + 2;
    default:
        return TS_SUFFIX_ST + 3;
    }
}

// Decimal digits of `value` with at least `minDigits` digits (leading zeros, a minus sign in
// front), like "%.*d". Returns the length written into out (room for 12 + minDigits).
int PutDecimal(char* out, long value, int minDigits) {
    char digits[24];
    int count = 0;
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (value < 0) {
        out[length++] = '-';
    }
    for (int pad = count; pad < minDigits; ++pad) {
        out[length++] = '0';
    }
    while (count > 0) {
        out[length++] = digits[--count];
    }
    return length;
}

} // namespace

int CalTime::Format(char* buffer, int size, const char* format) const {
    return FormatNested(buffer, size, format, 0);
}

int CalTime::FormatNested(char* buffer, int size, const char* format, int depth) const {
    if (buffer == nullptr) {
        return 0;
    }
    if (size < 0) {
        size = 0;
    }
    buffer[0] = '\0';

    CalTimeRef reference(CalTimeRef::KeepTable::Yes);
    const CalTimeLibrary& library = CalTimeLibrary::Instance();
    if (library.ReadableTable() == nullptr || format == nullptr) {
        return 0;
    }
    const IntlFormats& intl = library.Formats();

    auto fail = [buffer]() {
        buffer[0] = '\0';
        return 0;
    };

    int written = 0;
    const char* p = format;
    while (*p != '\0' && written < size) {
        if (*p != '%') {
            buffer[written++] = *p++;
            continue;
        }
        ++p;
        Modifier modifier = Modifier::None;
        for (;;) {
            Modifier next = *p == 'l'   ? Modifier::Long
                            : *p == 'o' ? Modifier::Ordinal
                                        : Modifier::None;
            if (next == Modifier::None) {
                break;
            }
            if (modifier != Modifier::None && modifier != next) {
                ReportCalTimeError(CTE_FORMAT_DIRECTIVE, static_cast<unsigned char>(*p));
                return fail();
            }
            modifier = next;
            ++p;
        }
        char letter = *p;
        if (letter == '\0') {
            ReportCalTimeError(CTE_FORMAT_DIRECTIVE, 0);
            return fail();
        }
        ++p;

        char* out = buffer + written;
        int space = size - written;
        bool isNumber = true;
        long number = 0;
        int minDigits = modifier == Modifier::Long ? 2 : 1;
        long ordinalOf = 0; // the number whose suffix %o shows
        switch (letter) {
        case 's':
            number = second;
            break;
        case 'n':
            number = minute;
            break;
        case 'H':
            number = hour;
            break;
        case 'h':
            number = hour % 12 == 0 ? 12 : hour % 12;
            break;
        case 'd':
            number = day;
            break;
        case 'm':
            number = month;
            break;
        case 'w':
            number = WeekOfYear(CT_NONE);
            break;
        case 'j':
            number = year - kEraBase;
            break;
        case 'y':
            if (modifier == Modifier::Long) {
                number = year;
                minDigits = 4;
            } else {
                number = year % 100;
                minDigits = 2;
            }
            ordinalOf = year;
            break;
        default:
            isNumber = false;
            break;
        }
        if (isNumber) {
            if (letter != 'y') {
                ordinalOf = number;
            }
            char scratch[kScratchSize];
            int length = PutDecimal(scratch, number, minDigits);
            if (modifier == Modifier::Ordinal) {
                length += CalTimeString(scratch + length, kScratchSize - length,
                                        OrdinalEntry(ordinalOf), TruncateText::Yes);
            }
            written += CopyCut(out, space, scratch, length);
            continue;
        }

        switch (letter) {
        case '%':
            buffer[written++] = '%';
            break;
        case 'M':
            if (month >= 1 && month <= 12) {
                int first = modifier == Modifier::Long ? TS_FULL_MONTH : TS_SHORT_MONTH;
                written += CalTimeString(out, space, first + month - 1, TruncateText::Yes);
            }
            break;
        case 'W': {
            int first = modifier == Modifier::Long ? TS_FULL_WEEKDAY : TS_SHORT_WEEKDAY;
            written += CalTimeString(out, space, first + DayOfWeek(), TruncateText::Yes);
            break;
        }
        case 'Z':
            if (zone >= -12 && zone <= 11) {
                written += CalTimeString(out, space, TS_ZONE_GMT + zone, TruncateText::Yes);
            } else if (zone == -13) {
                // The table names zones -12..11 only; thirteen hours east is named the same way.
                written += CopyName(out, space, "GMT+13");
            }
            break;
        case 'p': {
            const char* text = (intl.is24Hour || hour >= 12) ? intl.pmText : intl.amText;
            if (modifier == Modifier::Long) {
                // A blank before the text, taken back when no text follows it.
                out[0] = ' ';
                int length = CopyName(out + 1, space - 1, text);
                written += length > 0 ? length + 1 : 0;
            } else {
                written += CopyName(out, space, text);
            }
            break;
        }
        case 'J':
            written += CopyCut(out, space, kEraName, kEraLength);
            break;
        case 'D':
        case 'T': {
            // The user's formats come from pictures in which a '%' is escaped, so they hold no
            // %D or %T; the depth guard keeps a nested format from expanding them regardless.
            if (depth > 0) {
                break;
            }
            const char* chosen =
                letter == 'D' ? (modifier == Modifier::Long ? intl.longDate : intl.shortDate)
                              : (modifier == Modifier::Long ? intl.longTime : intl.shortTime);
            char scratch[kScratchSize];
            std::strncpy(scratch, chosen, kScratchSize - 1);
            scratch[kScratchSize - 1] = '\0';
            if (scratch[0] != '\0') {
                written += FormatNested(out, space, scratch, depth + 1);
            }
            break;
        }
        default:
            ReportCalTimeError(CTE_FORMAT_DIRECTIVE, static_cast<unsigned char>(letter));
            return fail();
        }
    }

    if (*p != '\0') {
        ReportCalTimeError(CTE_FORMAT_OVERFLOW, written);
        return fail();
    }
    buffer[written] = '\0';
    return written;
}
