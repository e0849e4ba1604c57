// Fuzz harness: rendering dates and times by % formats, turning the user's date pictures into
// formats, and the [Intl] settings they come from.
//
// The first byte picks the case:
//   0  a value (10 bytes of fields, any values), a size (2 bytes) and a format: the text fits
//      the size and is terminated; a failure leaves it empty.
//   1  a capacity (1 byte) and a date picture: the format made of it fits the capacity, and
//      rendering it never meets an invalid directive; the same for the time formats.
//   2  [Intl] settings (sShortDate, sLongDate, sTime, s1159, s2359, iTime, iTLZero, separated by
//      0x1F) written to win.ini and read by the library: its formats fit their room and render
//      without an invalid directive. The settings are removed again afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "caltime/CalTime.h"
#include "caltime/CalTimeError.h"
#include "caltime/CalTimeLibrary.h"
#include "caltime/CalTimeRef.h"
#include "caltime/IntlFormats.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<int32_t> g_errors;

void Record(const CalTimeErrorRecord* record) {
    g_errors.push_back(record->code);
}

bool SawError(int32_t code) {
    for (int32_t e : g_errors)
        if (e == code)
            return true;
    return false;
}

std::string g_winIni;

CalTime SomeTime() {
    return CalTime(3, 7, 9, 5, 3, 1996, 8, 0);
}

// Formats into a block of exactly size + 1 bytes and checks the result's shape.
int CheckedFormat(const CalTime& time, int size, const char* format) {
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size) + 1]);
    std::memset(buffer.get(), 'x', static_cast<size_t>(size) + 1);
    const int n = time.Format(buffer.get(), size, format);
    FUZZ_CHECK(n >= 0 && n <= size);
    FUZZ_CHECK(std::strlen(buffer.get()) == static_cast<size_t>(n));
    return n;
}

void CheckConvertedPicture(const std::string& picture, int capacity) {
    std::unique_ptr<char[]> out(new char[static_cast<size_t>(capacity) + 1]);
    const int n = ConvertDatePicture(picture.c_str(), out.get(), capacity);
    FUZZ_CHECK(n >= 0 && n <= capacity);
    FUZZ_CHECK(std::strlen(out.get()) == static_cast<size_t>(n));
    g_errors.clear();
    CheckedFormat(SomeTime(), 255, out.get());
    FUZZ_CHECK(!SawError(CTE_FORMAT_DIRECTIVE));
}

void CheckFormatsRender() {
    const IntlFormats& intl = CalTimeLibrary::Instance().Formats();
    FUZZ_CHECK(std::strlen(intl.amText) <= IntlFormats::kAmPmCapacity);
    FUZZ_CHECK(std::strlen(intl.pmText) <= IntlFormats::kAmPmCapacity);
    FUZZ_CHECK(std::strlen(intl.shortDate) <= IntlFormats::kShortDateCapacity);
    FUZZ_CHECK(std::strlen(intl.longDate) <= IntlFormats::kLongDateCapacity);
    FUZZ_CHECK(std::strlen(intl.shortTime) <= IntlFormats::kTimeFormatCapacity);
    FUZZ_CHECK(std::strlen(intl.longTime) <= IntlFormats::kTimeFormatCapacity);
    g_errors.clear();
    for (int size : {0, 5, 255})
        CheckedFormat(SomeTime(), size, "%D|%lD|%T|%lT|%p|%lp");
    FUZZ_CHECK(!SawError(CTE_FORMAT_DIRECTIVE));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    g_winIni = fuzzsupport::Folder() + "/velk/win.ini";
    // The program holds the library for its whole run; so does the harness.
    static CalTimeRef s_library(CalTimeRef::KeepTable::No);
    SetCalTimeErrorHandler(&Record);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        if (size < 12)
            return 0;
        CalTime time = SomeTime();
        time.second = static_cast<int8_t>(data[0]);
        time.minute = static_cast<int8_t>(data[1]);
        time.hour = static_cast<int8_t>(data[2]);
        time.day = static_cast<int16_t>(data[3] | data[4] << 8);
        time.month = static_cast<int8_t>(data[5]);
        time.year = static_cast<int16_t>(data[6] | data[7] << 8);
        time.zone = static_cast<int8_t>(data[8]);
        time.dst = static_cast<int8_t>(data[9]);
        const int room = (data[10] | data[11] << 8) % 300;
        std::string format(reinterpret_cast<const char*>(data + 12), size - 12);
        format = format.substr(0, format.find('\0'));
        g_errors.clear();
        const int n = CheckedFormat(time, room, format.c_str());
        // An invalid directive fails the whole call. (An overflow report does not tell: a %D or
        // %T whose user format does not fit reports one, contributes nothing, and the outer
        // format goes on.)
        if (SawError(CTE_FORMAT_DIRECTIVE))
            FUZZ_CHECK(n == 0);
        return 0;
    }
    if (mode == 1) {
        if (size < 1)
            return 0;
        const int capacity = data[0] % 64;
        std::string picture(reinterpret_cast<const char*>(data + 1), size - 1);
        picture = picture.substr(0, picture.find('\0'));
        CheckConvertedPicture(picture, capacity);
        CheckConvertedPicture(picture, IntlFormats::kShortDateCapacity);
        CheckConvertedPicture(picture, IntlFormats::kLongDateCapacity);
        for (int flags = 0; flags < 8; ++flags) {
            char out[IntlFormats::kTimeFormatCapacity + 1];
            const char separator = picture.empty() ? ':' : picture[0];
            BuildTimeFormat(flags & 1, flags & 2, flags & 4, separator, out);
            g_errors.clear();
            CheckedFormat(SomeTime(), 255, out);
            FUZZ_CHECK(!SawError(CTE_FORMAT_DIRECTIVE));
        }
        return 0;
    }
    static const char* const kKeys[] = {"sShortDate", "sLongDate", "sTime",  "s1159",
                                        "s2359",      "iTime",     "iTLZero"};
    constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
    std::vector<std::string> values = fuzzsupport::SplitInput(data, size, kKeyCount);
    std::string ini = "[Intl]\n";
    for (size_t i = 0; i < kKeyCount; ++i) {
        std::string value = values[i].substr(0, values[i].find_first_of(std::string("\n\0", 2)));
        if (!value.empty())
            ini += std::string(kKeys[i]) + "=" + value + "\n";
    }
    fuzzsupport::WriteWholeFile(g_winIni, ini);
    ReReadIntlSettings();
    CheckFormatsRender();
    std::remove(g_winIni.c_str());
    ReReadIntlSettings();
    return 0;
}
