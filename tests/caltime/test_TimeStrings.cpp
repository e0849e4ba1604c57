// The string table: its stored form as compiled into the program, and CalTimeString.
#include "caltime/TimeStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CalTimeTestSupport.h"
#include "caltime/CalTimeLibrary.h"
#include "caltime/CalTimeRef.h"
#include "caltime/TimeStringsBlock.h"
#include "caltime/TimeStringsEntries.h"
#include "caltime/TimeStringsResource.h"
#include "platform/core/WinKernel.h"

using caltimetest::CalTimeFixture;

namespace {

// The offset counts bytes, not words. Reading goes through the library's own GetWord, so the test
// and the program decode the block alike.
uint32_t Word(const unsigned char* block, size_t offset) {
    return timestrings::GetWord(block + offset);
}

class TimeStringsTest : public CalTimeFixture {};

// The block is two header words, then a length and offset pair for each of 111 entries, then the
// texts. The pairs therefore end at 8 + 8 * 111 = 896, where the texts begin.
TEST_F(TimeStringsTest, StoredFormIsTheDocumentedLayout) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), "TimeStrings");
    ASSERT_NE(found, nullptr);
    // The size is asserted first because the checks below read at fixed offsets up to the last
    // byte.
    ASSERT_EQ(SizeofResource(module, found), 2044u);
    auto* block = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(block, nullptr);
    size_t compiledSize = 0;
    // Both routes must give the same address, so the library reads the resource in place and not
    // from a copy.
    EXPECT_EQ(CompiledTimeStrings(&compiledSize), block);
    EXPECT_EQ(compiledSize, 2044u);

    EXPECT_EQ(Word(block, 0), 0x7FFFFFFFu);
    EXPECT_EQ(Word(block, 4), 111u);
    // Lengths and offsets of every entry, the texts packed back to back from offset 896.
    uint32_t expectedOffset = 0;
    for (uint32_t i = 0; i < 111; ++i) {
        SCOPED_TRACE(i);
        // Entry offsets count from the start of the texts, not of the block. The texts have no
        // terminator between them, so the stored length is the only thing that marks where one
        // ends.
        uint32_t length = Word(block, 8 + 8 * i);
        uint32_t offset = Word(block, 12 + 8 * i);
        EXPECT_EQ(length, kTimeStringsEntries[i].size());
        EXPECT_EQ(offset, expectedOffset);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + 896 + offset, length),
                  kTimeStringsEntries[i]);
        expectedOffset += length;
    }
    // The texts fill 1145 bytes and end at 2041. Three zero bytes then bring the block to 2044, a
    // multiple of four.
    EXPECT_EQ(896 + expectedOffset, 2041u);
    for (size_t pad = 2041; pad < 2044; ++pad) {
        EXPECT_EQ(block[pad], 0);
    }
}

// Entries are looked up by position, so inserting or reordering one would shift the text that
// every later number returns.
TEST_F(TimeStringsTest, EntriesThatCarryMeaning) {
    struct Case {
        int entry;
        const char* text;
    } cases[] = {
        {0, "January"},
        {11, "December"},
        {12, "Jan"},
        {24, "Sunday"},
        {37, "Sat"},
        {38, ","},
        {39, "st"},
        {42, "th"},
        {45, "of the"},
        {62, "AM"},
        {63, "PM"},
        {67, "%lM %d, %ly"},
        {68, "GMT+12"},
        {80, "GMT"},
        {91, "Bering"},
        {92, "Duzovazo Zara Zodivez"},
        {103, "Invalid format directive: %%%c."},
        {108, "Assertion failure in Duzovazo Zara Zodivez:\n\r%.*s"},
        {110, "Failure to initialize Duzovazo Zara Zodivez."},
    };
    // The reference has to outlive the loop, as the table is readable only while one that keeps it
    // exists.
    CalTimeRef reference(CalTimeRef::KeepTable::Yes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        char buffer[128];
        // Cutting is not allowed here, so a text too long for the buffer would come back empty and
        // fail the check.
        EXPECT_EQ(CalTimeString(buffer, sizeof buffer, c.entry, TruncateText::No),
                  static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
    }
    EXPECT_TRUE(Errors().empty());
}

// The size includes the terminator. Entry 8, "September", has nine letters and needs 10 bytes;
// with 9 it becomes "Septembe" when cutting is allowed and an empty string when it is not. The
// return value is the length actually written.
TEST_F(TimeStringsTest, CalTimeStringCutsOnlyWhenAllowed) {
    CalTimeRef reference(CalTimeRef::KeepTable::Yes);
    struct Case {
        int size;
        TruncateText truncate;
        const char* text;
    } cases[] = {
        {10, TruncateText::No, "September"}, {10, TruncateText::Yes, "September"},
        {9, TruncateText::No, ""},           {9, TruncateText::Yes, "Septembe"},
        {4, TruncateText::Yes, "Sep"},       {1, TruncateText::Yes, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[16];
        // The filler makes a write beyond the given size visible. The buffer must stay larger than
        // the largest case size, because the byte at that index is read.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(CalTimeString(buffer, c.size, 8, c.truncate),
                  static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'x'); // nothing past size
    }
    char untouched = 'x';
    // With size 0 there is no room even for a terminator, so nothing is written.
    EXPECT_EQ(CalTimeString(&untouched, 0, 8, TruncateText::Yes), 0);
    EXPECT_EQ(untouched, 'x');
    EXPECT_TRUE(Errors().empty());
}

// Valid entries run from 0 to 110, so 111 is the first one past the end. A failed lookup returns 0
// and empties the buffer, so a caller never sees the earlier text.
TEST_F(TimeStringsTest, BadEntriesAndAMissingTableAreInternalErrors) {
    char buffer[16];
    {
        // The inner scope ends this reference before the last lookup, which needs the table to be
        // gone.
        CalTimeRef reference(CalTimeRef::KeepTable::Yes);
        for (int entry : {-1, 111, 1000}) {
            std::strcpy(buffer, "previous");
            EXPECT_EQ(CalTimeString(buffer, sizeof buffer, entry, TruncateText::Yes), 0);
            EXPECT_STREQ(buffer, "");
        }
    }
    // No reference keeps the table readable now.
    std::strcpy(buffer, "previous");
    EXPECT_EQ(CalTimeString(buffer, sizeof buffer, 0, TruncateText::Yes), 0);
    EXPECT_STREQ(buffer, "");
    // Three bad entries and one lookup without a table make four records.
    ASSERT_EQ(Errors().size(), 4u);
    for (const CalTimeErrorRecord& record : Errors()) {
        EXPECT_EQ(record.code, CTE_INTERNAL);
        EXPECT_EQ(record.value, 0);
    }
}

} // namespace
