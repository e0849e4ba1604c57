#include "caltime/CalTimeError.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "caltime/CalTimeLibrary.h"
#include "caltime/TimeStrings.h"
#include "caltime/TimeStringsBlock.h"

namespace {

CalTimeErrorHandler s_handler = nullptr;

} // namespace

CalTimeErrorHandler SetCalTimeErrorHandler(CalTimeErrorHandler handler) {
    CalTimeErrorHandler previous = s_handler;
    s_handler = handler;
    return previous;
}

CalTimeErrorHandler GetCalTimeErrorHandler() {
    return s_handler;
}

void ReportCalTimeError(int32_t code, int32_t value) {
    if (s_handler != nullptr) {
        CalTimeErrorRecord record{code, value};
        s_handler(&record);
    }
}

int CalTimeErrorText(const CalTimeErrorRecord& record, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    // Read the table directly rather than through CalTimeString: a handler calls this, and
    // CalTimeString reports its own errors, which would call the handler again.
    const CalTimeLibrary& library = CalTimeLibrary::Instance();
    int entry = TS_FIRST_ERROR + record.code;
    if (library.ReadableTable() == nullptr || record.code < 0 || entry >= TS_ENTRY_COUNT) {
        return 0;
    }
    std::string_view text =
        timestrings::Entry(library.ReadableTable(), library.ReadableTableSize(), entry);

    // Put the value in place of the message's conversion; "%%" is a percent sign, and a
    // conversion that takes no record value ("%.*s") shows nothing.
    int length = 0;
    auto put = [&](const char* piece, size_t count) {
        size_t room = static_cast<size_t>(size - 1 - length);
        count = std::min(count, room);
        std::memcpy(buffer + length, piece, count);
        length += static_cast<int>(count);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            put(&text[i], 1);
            continue;
        }
        std::string_view rest = text.substr(i + 1);
        char piece[32] = "";
        size_t skip = 1;
        if (rest.starts_with("%")) {
            std::snprintf(piece, sizeof piece, "%%");
        } else if (rest.starts_with("ld")) {
            std::snprintf(piece, sizeof piece, "%ld", static_cast<long>(record.value));
            skip = 2;
        } else if (rest.starts_with("c")) {
            piece[0] = static_cast<char>(record.value);
            piece[1] = '\0';
        } else if (rest.starts_with("p")) {
            std::snprintf(piece, sizeof piece, "0x%08X", static_cast<unsigned>(record.value));
        } else if (rest.starts_with(".*s")) {
            skip = 3;
        } else {
            skip = 0; // not a conversion: the percent sign stands as it is
            piece[0] = '%';
            piece[1] = '\0';
        }
        put(piece, std::strlen(piece));
        i += skip;
    }
    buffer[length] = '\0';
    return length;
}
