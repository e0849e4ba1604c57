/*
 * Turns the time and date formats of the user's LC_TIME locale into text values for four [Intl]
 * keys. FromEnvironment picks the locale name and passes its formats to FromLangInfo, which first
 * expands composite conversions and then walks each format one conversion at a time. The time
 * format yields the clock and the separator, the date format a picture that ConvertDatePicture can
 * read. A value that cannot be derived stays an empty string, which Value reports as nullptr so
 * that IntlFormats falls back to its default.
 */
#include "caltime/PosixTimeLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace {

// Skips the flags and modifiers glibc allows between '%' and the conversion character.
const char* SkipConversionFlags(const char* p, bool* unpadded) {
    *unpadded = false;
    while (*p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' || *p == 'E' ||
           *p == 'O') {
        // Both flags drop the leading zero, so %-d becomes the picture "d" where %d becomes "dd".
        if (*p == '-' || *p == '_') {
            *unpadded = true;
        }
        ++p;
    }
    return p;
}

// Replaces the composite conversions (%r, %T, %R, %D, %F) by what they stand for, so that the
// derivations below see only single fields.
std::string ExpandComposites(const char* format) {
    std::string out;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (p[1]) {
        case 'r':
            out += "%I:%M:%S %p";
            break;
        case 'T':
            out += "%H:%M:%S";
            break;
        case 'R':
            out += "%H:%M";
            break;
        case 'D':
            out += "%m/%d/%y";
            break;
        case 'F':
            out += "%Y-%m-%d";
            break;
        // Copying both characters together keeps an escaped percent sign whole: in "%%D" the D is
        // not taken for a composite.
        default:
            out += p[0];
            out += p[1];
            break;
        }
        ++p;
    }
    return out;
}

bool IsPrintableAscii(char c) {
    return c >= 0x20 && c <= 0x7E;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

PosixTimeLocale PosixTimeLocale::FromEnvironment() {
    const char* name = nullptr;
    // An empty variable counts as unset, so the search goes on; after the loop name may still be
    // null or empty.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        name = std::getenv(variable);
        if (name != nullptr && *name != '\0') {
            break;
        }
    }
    if (name == nullptr || *name == '\0' || std::strcmp(name, "C") == 0 ||
        std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0) {
        return {};
    }
    locale_t locale = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return {};
    }
    // The strings nl_langinfo_l returns belong to the locale, so the result must be built before
    // freelocale.
    PosixTimeLocale result =
        FromLangInfo(nl_langinfo_l(T_FMT, locale), nl_langinfo_l(D_FMT, locale));
    freelocale(locale);
    return result;
}

PosixTimeLocale PosixTimeLocale::FromLangInfo(const char* timeFormat, const char* dateFormat) {
    PosixTimeLocale result;

    // The clock and the separator that follows the hour.
    std::string time = ExpandComposites(timeFormat != nullptr ? timeFormat : "");
    for (const char* p = time.c_str(); *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        bool unpadded = false;
        p = SkipConversionFlags(p + 1, &unpadded);
        // Stops here because the loop's ++p would otherwise step past the terminating zero.
        if (*p == '\0') {
            break;
        }
        bool hour24 = *p == 'H' || *p == 'k';
        bool hour12 = *p == 'I' || *p == 'l';
        if (!hour24 && !hour12) {
            continue;
        }
        result.m_iTime.assign(1, hour24 ? '1' : '0');
        // With "%H%M" no literal follows the hour, so sTime stays empty; only the first hour field
        // counts.
        if (p[1] != '\0' && p[1] != '%' && IsPrintableAscii(p[1])) {
            result.m_sTime.assign(1, p[1]);
        }
        break;
    }

    // The short date as a picture, and the order of its fields for the long date.
    std::string date = ExpandComposites(dateFormat != nullptr ? dateFormat : "");
    std::string picture;
    std::string order;
    bool usable = !date.empty();
    for (const char* p = date.c_str(); usable && *p != '\0'; ++p) {
        if (*p != '%') {
            if (!IsPrintableAscii(*p) || *p == '\'') {
                usable = false;
            } else if (IsAsciiLetter(*p)) {
                // Quoted, because ConvertDatePicture would read a bare d, M or y as a field.
                picture += '\'';
                picture += *p;
                picture += '\'';
            } else {
                picture += *p;
            }
            continue;
        }
        bool unpadded = false;
        p = SkipConversionFlags(p + 1, &unpadded);
        char field = 0;
        switch (*p) {
        case 'd':
            picture += unpadded ? "d" : "dd";
            field = 'D';
            break;
        case 'e':
            picture += "d";
            field = 'D';
            break;
        case 'm':
            picture += unpadded ? "M" : "MM";
            field = 'M';
            break;
        case 'b':
        case 'h':
            picture += "MMM";
            field = 'M';
            break;
        case 'B':
            picture += "MMMM";
            field = 'M';
            break;
        case 'y':
            picture += "yy";
            field = 'Y';
            break;
        case 'Y':
            picture += "yyyy";
            field = 'Y';
            break;
        case 'a':
            picture += "ddd";
            break;
        case 'A':
            picture += "dddd";
            break;
        case '%':
            picture += '%';
            break;
        default:
            usable = false;
            break;
        }
        // The default case has already made the picture unusable; leaving now keeps ++p from
        // passing the end.
        if (*p == '\0') {
            break;
        }
        // Records each field at its first appearance: "%d.%m.%Y" gives the order "DMY" and the
        // picture "dd.MM.yyyy". Weekdays leave field at 0 and do not count.
        if (field != 0 && order.find(field) == std::string::npos) {
            order += field;
        }
    }
    // 45 equals IntlFormats::kPictureLength, so a picture kept here is not cut when it is read. An
    // order other than these three, such as a date with no year, leaves sLongDate empty.
    if (usable && picture.size() <= 45) {
        result.m_sShortDate = picture;
        if (order == "MDY") {
            result.m_sLongDate = "dddd, MMMM d, yyyy";
        } else if (order == "DMY") {
            result.m_sLongDate = "dddd, d MMMM yyyy";
        } else if (order == "YMD") {
            result.m_sLongDate = "dddd, yyyy MMMM d";
        }
    }
    return result;
}

const char* PosixTimeLocale::Value(const char* key) const {
    const std::string* value = nullptr;
    if (strcasecmp(key, "iTime") == 0) {
        value = &m_iTime;
    } else if (strcasecmp(key, "sTime") == 0) {
        value = &m_sTime;
    } else if (strcasecmp(key, "sShortDate") == 0) {
        value = &m_sShortDate;
    } else if (strcasecmp(key, "sLongDate") == 0) {
        value = &m_sLongDate;
    }
    // The text belongs to this object and must not be used after it is gone.
    return value != nullptr && !value->empty() ? value->c_str() : nullptr;
}
