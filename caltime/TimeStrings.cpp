/*
 * Copies one entry of the library's string table into the caller's buffer and adds the terminator
 * that the stored bytes lack.
 */
#include "caltime/TimeStrings.h"

#include <cstring>

#include "caltime/CalTimeError.h"
#include "caltime/CalTimeLibrary.h"
#include "caltime/TimeStringsBlock.h"

int CalTimeString(char* buffer, int size, int entry, TruncateText truncate) {
    if (size <= 0 || buffer == nullptr) {
        return 0;
    }
    buffer[0] = '\0';
    const CalTimeLibrary& library = CalTimeLibrary::Instance();
    const unsigned char* table = library.ReadableTable();
    if (table == nullptr || entry < 0 || entry >= TS_ENTRY_COUNT) {
        ReportCalTimeError(CTE_INTERNAL, 0);
        return 0;
    }
    std::string_view text = timestrings::Entry(table, library.ReadableTableSize(), entry);
    size_t length = text.size();
    // One byte stays free for the terminator: with size 4, "January" is cut to "Jan" and 3 is
    // returned. Without truncation the buffer keeps the empty string set above.
    if (length > static_cast<size_t>(size - 1)) {
        if (truncate == TruncateText::No) {
            return 0;
        }
        length = static_cast<size_t>(size - 1);
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
