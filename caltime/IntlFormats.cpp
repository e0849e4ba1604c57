#include "caltime/IntlFormats.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/WinKernel.h"

namespace {

constexpr const char* kSection = "Intl";

// A default that no value in a settings file can equal: tells a missing key from a present one.
constexpr const char* kMissing = "\x01\x02missing\x02\x01";

// The value of one [Intl] key: win.ini when the key is there, else what the user's POSIX locale
// says, else nothing.
class IntlSource {
public:
    explicit IntlSource(const PosixTimeLocale& locale) : m_locale(locale) {}

    // Copies the value of `key`, or `defaultValue`, into buffer (size - 1 characters at most).
    void GetText(const char* key, const char* defaultValue, char* buffer, int size) const {
        if (ReadProfile(key, buffer, size)) {
            return;
        }
        const char* derived = m_locale.Value(key);
        CopyTruncated(derived != nullptr ? derived : defaultValue, buffer, size);
    }

    // The number in `key` (read as GetProfileIntA reads it), or `defaultValue`.
    int GetInt(const char* key, int defaultValue) const {
        char probe[2];
        if (ReadProfile(key, probe, sizeof probe)) {
            return static_cast<int>(GetProfileIntA(kSection, key, defaultValue));
        }
        const char* derived = m_locale.Value(key);
        return derived != nullptr ? std::atoi(derived) : defaultValue;
    }

private:
    // True when win.ini has the key; then its value is in buffer.
    static bool ReadProfile(const char* key, char* buffer, int size) {
        char probe[32];
        GetProfileStringA(kSection, key, kMissing, probe, sizeof probe);
        if (std::strcmp(probe, kMissing) == 0) {
            return false;
        }
        GetProfileStringA(kSection, key, "", buffer, static_cast<DWORD>(size));
        return true;
    }

    static void CopyTruncated(const char* text, char* buffer, int size) {
        size_t length = std::min(std::strlen(text), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text, length);
        buffer[length] = '\0';
    }

    const PosixTimeLocale& m_locale;
};

} // namespace

void IntlFormats::Read(const PosixTimeLocale& locale) {
    IntlSource source(locale);

    is24Hour = source.GetInt("iTime", 0) != 0;
    source.GetText("s1159", is24Hour ? "" : "AM", amText, sizeof amText);
    source.GetText("s2359", is24Hour ? "" : "PM", pmText, sizeof pmText);

    char picture[kPictureLength + 1];
    source.GetText("sShortDate", "M/d/yy", picture, sizeof picture);
    ConvertDatePicture(picture, shortDate, kShortDateCapacity);
    source.GetText("sLongDate", "dddd, MMMM d, yyyy", picture, sizeof picture);
    ConvertDatePicture(picture, longDate, kLongDateCapacity);

    bool leadingZero = source.GetInt("iTLZero", 0) != 0;
    char separator[2];
    source.GetText("sTime", ":", separator, sizeof separator);
    BuildTimeFormat(false, is24Hour, leadingZero, separator[0], shortTime);
    BuildTimeFormat(true, is24Hour, leadingZero, separator[0], longTime);
}

int ConvertDatePicture(const char* picture, char* out, int capacity) {
    if (capacity < 0) {
        capacity = 0;
    }
    int length = 0;
    bool literal = false;
    const char* p = picture != nullptr ? picture : "";
    while (*p != '\0') {
        char c = *p;
        if (c == '\'') {
            literal = !literal;
            ++p;
            continue;
        }
        if (!literal && std::strchr("dMywWGn", c) != nullptr) {
            int run = 0;
            while (p[run] == c) {
                ++run;
            }
            p += run;
            bool isLong = (run == 2 && c != 'y') || run >= 4;
            if (capacity - length < (isLong ? 3 : 2)) {
                out[0] = '\0';
                return 0;
            }
            char letter = c;
            switch (c) {
            case 'G':
                letter = run == 2 ? '\0' : 'J';
                break;
            case 'M':
                letter = run <= 2 ? 'm' : 'M';
                break;
            case 'd':
                letter = run >= 3 ? 'W' : 'd';
                break;
            case 'w':
                letter = 'W';
                break;
            case 'n':
                letter = 'j';
                break;
            default: // y and W keep their letter
                break;
            }
            if (letter != '\0') {
                out[length++] = '%';
                if (isLong) {
                    out[length++] = 'l';
                }
                out[length++] = letter;
            }
            continue;
        }
        // A literal '%' is doubled so that the format shows it instead of reading a directive
        // (a picture holding "%D" would otherwise make the date format itself forever).
        int needed = c == '%' ? 2 : 1;
        if (capacity - length < needed) {
            break;
        }
        out[length++] = c;
        if (c == '%') {
            out[length++] = '%';
        }
        ++p;
    }
    out[length] = '\0';
    return length;
}

void BuildTimeFormat(bool withSeconds, bool is24Hour, bool leadingZero, char separator, char* out) {
    if (separator == '\0') {
        separator = ':';
    }
    int length = 0;
    auto putSeparator = [&] {
        out[length++] = separator;
        if (separator == '%') {
            out[length++] = '%';
        }
    };
    out[length++] = '%';
    if (leadingZero) {
        out[length++] = 'l';
    }
    out[length++] = is24Hour ? 'H' : 'h';
    putSeparator();
    out[length++] = '%';
    out[length++] = 'l';
    out[length++] = 'n';
    if (withSeconds) {
        putSeparator();
        out[length++] = '%';
        out[length++] = 'l';
        out[length++] = 's';
    }
    out[length] = '\0';
}
