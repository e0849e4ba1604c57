/*
 * Follows an error from the call that reports it to the installed handler, and separately from a
 * record to its message text. The fixture installs a recording handler before each test and puts
 * the old one back afterwards, so a test may swap handlers freely. Message texts also depend on a
 * reference object being alive: one test creates it and the last one does without.
 */
#include "caltime/CalTimeError.h"

#include <gtest/gtest.h>

#include <string>

#include "CalTimeTestSupport.h"
#include "caltime/CalTimeRef.h"

using caltimetest::CalTimeFixture;

namespace {

class CalTimeErrorTest : public CalTimeFixture {};

// This outlives a single test, so a test using it has to reset it first.
int s_otherCalls = 0;
void OtherHandler(const CalTimeErrorRecord*) {
    ++s_otherCalls;
}

TEST_F(CalTimeErrorTest, ReportsGoToTheInstalledHandlerOnly) {
    ReportCalTimeError(CTE_DAY, 32);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, CTE_DAY);
    EXPECT_EQ(Errors()[0].value, 32);

    s_otherCalls = 0;
    CalTimeErrorHandler previous = SetCalTimeErrorHandler(&OtherHandler);
    // Installing a handler returns the one it replaces, here the fixture's recorder, which is kept
    // for putting back at the end.
    EXPECT_EQ(previous, &caltimetest::RecordError);
    EXPECT_EQ(GetCalTimeErrorHandler(), &OtherHandler);
    ReportCalTimeError(CTE_MONTH, 13);
    EXPECT_EQ(s_otherCalls, 1);

    // Without a handler a report has no effect at all.
    SetCalTimeErrorHandler(nullptr);
    ReportCalTimeError(CTE_MONTH, 13);
    EXPECT_EQ(s_otherCalls, 1);
    EXPECT_EQ(Errors().size(), 1u);
    SetCalTimeErrorHandler(previous);
}

TEST_F(CalTimeErrorTest, MessagesPutTheValueInTheTableText) {
    struct Case {
        CalTimeErrorRecord record;
        const char* text;
    } cases[] = {
        {{CTE_DAY, 32}, "Invalid day parameter: 32."},
        {{CTE_YEAR, -1}, "Invalid year parameter: -1."},
        {{CTE_FORMAT_DIRECTIVE, 'q'}, "Invalid format directive: %q."},
        {{CTE_FORMAT_OVERFLOW, 3}, "Format buffer overflow after 3 characters."},
        {{CTE_POINTER, 0x1234}, "Invalid pointer parameter: 0x00001234."},
        {{CTE_ASSERTION, 7}, "Assertion failure in Duzovazo Zara Zodivez:\n\r"},
        {{CTE_INITIALIZE, 0}, "Failure to initialize Duzovazo Zara Zodivez."},
        {{18, 0}, ""},
        {{-1, 0}, ""},
    };
    // Has to stay alive while the texts are looked up.
    CalTimeRef reference(CalTimeRef::KeepTable::Yes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.code);
        char buffer[128];
        // The result is the text length without the terminator. Codes 18 and -1 have no text and
        // give 0 with an empty string.
        EXPECT_EQ(CalTimeErrorText(c.record, buffer, sizeof buffer),
                  static_cast<int>(std::string(c.text).size()));
        EXPECT_EQ(std::string(buffer), c.text);
    }
    char small[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut and the written
    // length returned, not the full one.
    EXPECT_EQ(CalTimeErrorText({CTE_DAY, 32}, small, sizeof small), 7);
    EXPECT_EQ(std::string(small), "Invalid");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeErrorTest, MessagesNeedAReadableTable) {
    // The old content shows that a failed lookup still writes an empty string, so callers never
    // see stale text.
    char buffer[64] = "previous";
    EXPECT_EQ(CalTimeErrorText({CTE_DAY, 32}, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "");
    EXPECT_TRUE(Errors().empty());
}

} // namespace
