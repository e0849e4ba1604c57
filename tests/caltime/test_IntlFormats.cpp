// The [Intl] cache: date picture conversion, time formats and reading the settings.
#include "caltime/IntlFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CalTimeTestSupport.h"
#include "platform/core/WinKernel.h"

using caltimetest::CalTimeFixture;

namespace {

// Converts into a heap buffer of exactly capacity + 1 bytes (the sanitizers watch its end).
std::string Convert(const char* picture, int capacity) {
    // The capacity counts text characters only. The extra byte takes the terminating null, so even
    // a capacity of 0 must give a valid empty string.
    auto out = std::make_unique<char[]>(static_cast<size_t>(capacity) + 1);
    int length = ConvertDatePicture(picture, out.get(), capacity);
    EXPECT_LE(length, capacity);
    // The returned length has to agree with the terminated text. If the terminator were missing,
    // strlen would read past the heap block and the sanitizers would report it.
    EXPECT_EQ(static_cast<size_t>(length), std::strlen(out.get()));
    return out.get();
}

// The length of a run of one letter picks the directive, and runs longer than the longest known
// one count as that one: "ddddd" gives %lW like "dddd". A run of two G's gives nothing, but
// conversion goes on after it, so "GGyy" still yields %y.
TEST(ConvertDatePictureTest, PatternRunsBecomeDirectives) {
    struct Case {
        const char* picture;
        const char* format;
    } cases[] = {
        {"d", "%d"},
        {"dd", "%ld"},
        {"ddd", "%W"},
        {"dddd", "%lW"},
        {"M", "%m"},
        {"MM", "%lm"},
        {"MMM", "%M"},
        {"MMMM", "%lM"},
        {"y", "%y"},
        {"yy", "%y"},
        {"yyy", "%y"},
        {"yyyy", "%ly"},
        {"G", "%J"},
        {"GG", ""},
        {"GGG", "%J"},
        {"GGGG", "%lJ"},
        {"n", "%j"},
        {"nn", "%lj"},
        {"w", "%W"},
        {"ww", "%lW"},
        {"W", "%W"},
        {"ddddd", "%lW"},
        {"yyyyy", "%ly"},
        {"dd'.'MM'.'yyyy", "%ld.%lm.%ly"},
        {"d/M/yy", "%d/%m/%y"},
        {"M/d/yy", "%m/%d/%y"},
        {"dddd, MMMM d, yyyy", "%lW, %lM %d, %ly"},
        {"'d'd", "d%d"},         // quoted letters are literals
        {"'it''s' d", "its %d"}, // a quote only switches literal mode
        {"d%M", "%d%%%m"},       // a literal percent sign stays one
        {"GGyy", "%y"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The longest expected format, "%lW, %lM %d, %ly", has 16 characters, so a capacity of 31
        // keeps truncation out of these cases.
        EXPECT_EQ(Convert(c.picture, 31), c.format);
    }
}

// Running out of room has two outcomes. Literal text is cut and what came before it stays, while a
// directive that does not fit empties the whole output. With "d/M/yy", capacity 5 is full after
// "%d/%m" and copying ends there. Capacity 6 also takes the second slash, then has no place left
// for %y, so the result is empty. Capacity 8 holds everything.
TEST(ConvertDatePictureTest, CapacityCutsOrEmptiesTheOutput) {
    struct Case {
        const char* picture;
        int capacity;
        const char* format;
    } cases[] = {
        {"yyyy", 2, ""}, // a directive that does not fit empties everything
        {"yyyy", 3, "%ly"},
        {"d/M/yy", 5, "%d/%m"}, // copying stops at the capacity
        {"d/M/yy", 6, ""},
        {"d/M/yy", 8, "%d/%m/%y"},
        {"abc", 2, "ab"},
        {"a%", 2, "a"}, // an escaped percent sign is not split
        {"d", 0, ""},
        {"x", 0, ""},
        {"dddd, MMMM d, yyyy", 15, ""},
        {"dddd, MMMM d", 11, "%lW, %lM %d"},
        {"dddd, MMMM d", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " in " << c.capacity);
        EXPECT_EQ(Convert(c.picture, c.capacity), c.format);
    }
}

// No expected texts are given, because Convert itself checks length and terminator. Trying each
// capacity from 0 to 40 puts the end of the buffer at many different points within directives,
// escapes and quoted text.
TEST(ConvertDatePictureTest, HostilePicturesNeverPassTheCapacity) {
    const char* pictures[] = {
        "dddd dddd dddd dddd dddd dddd",
        "%%%%%%%%%%%%%%%%%%%%",
        "'unterminated literal",
        "GGGGGGGGGGGGGGGG",
        "yMdwWGn yMdwWGn yMdwWGn",
        "''''''''",
        "d'%'d'%'d'%'d",
        "a long literal picture without pattern letters in it at all",
    };
    for (const char* picture : pictures) {
        for (int capacity = 0; capacity <= 40; ++capacity) {
            SCOPED_TRACE(testing::Message() << picture << " in " << capacity);
            Convert(picture, capacity);
        }
    }
}

// The leading zero setting changes only the hour; minutes and seconds are padded in each case. A
// null separator falls back to a colon. A percent sign as separator has to be doubled, or the
// later formatting would read it as the start of a directive.
TEST(BuildTimeFormatTest, ClockLeadingZeroAndSeparator) {
    struct Case {
        bool withSeconds;
        bool is24Hour;
        bool leadingZero;
        char separator;
        const char* format;
    } cases[] = {
        {false, false, false, ':', "%h:%ln"},     {true, false, false, ':', "%h:%ln:%ls"},
        {false, true, false, ':', "%H:%ln"},      {true, true, true, '.', "%lH.%ln.%ls"},
        {false, false, true, ':', "%lh:%ln"},     {false, false, false, '\0', "%h:%ln"},
        {true, true, true, '%', "%lH%%%ln%%%ls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // BuildTimeFormat is given no capacity, so the buffer must be large enough beforehand. The
        // longest case here, "%lH%%%ln%%%ls", needs 13 characters and the terminator.
        char out[IntlFormats::kTimeFormatCapacity + 1];
        BuildTimeFormat(c.withSeconds, c.is24Hour, c.leadingZero, c.separator, out);
        EXPECT_STREQ(out, c.format);
    }
}

class IntlFormatsTest : public CalTimeFixture {
protected:
    void SetUp() override {
        CalTimeFixture::SetUp();
        // A null key removes the whole section, so each test starts from the defaults and sees
        // only the settings it writes itself.
        WriteProfileStringA("Intl", nullptr, nullptr);
    }
    void TearDown() override {
        WriteProfileStringA("Intl", nullptr, nullptr);
        CalTimeFixture::TearDown();
    }
    static void Expect(const IntlFormats& f, bool is24Hour, const char* am, const char* pm,
                       const char* shortDate, const char* longDate, const char* shortTime,
                       const char* longTime) {
        EXPECT_EQ(f.is24Hour, is24Hour);
        EXPECT_STREQ(f.amText, am);
        EXPECT_STREQ(f.pmText, pm);
        EXPECT_STREQ(f.shortDate, shortDate);
        EXPECT_STREQ(f.longDate, longDate);
        EXPECT_STREQ(f.shortTime, shortTime);
        EXPECT_STREQ(f.longTime, longTime);
    }
};

TEST_F(IntlFormatsTest, DefaultsWithoutSettings) {
    IntlFormats formats;
    // These two fields start with values that differ from the expected ones, so a Read that
    // skipped them would fail the test.
    formats.is24Hour = true; // everything is refilled
    std::strcpy(formats.amText, "x");
    formats.Read(PosixTimeLocale());
    Expect(formats, false, "AM", "PM", "%m/%d/%y", "%lW, %lM %d, %ly", "%h:%ln", "%h:%ln:%ls");
}

// Setting iTime alone changes the hour directive from %h to %H and also empties the default AM and
// PM texts. The date formats do not depend on it.
TEST_F(IntlFormatsTest, TwentyFourHourClockEmptiesTheAmPmDefaults) {
    WriteProfileStringA("Intl", "iTime", "1");
    IntlFormats formats;
    formats.Read(PosixTimeLocale());
    Expect(formats, true, "", "", "%m/%d/%y", "%lW, %lM %d, %ly", "%H:%ln", "%H:%ln:%ls");
}

TEST_F(IntlFormatsTest, SettingsFromWinIni) {
    WriteProfileStringA("Intl", "iTime", "0");
    WriteProfileStringA("Intl", "s1159", "a.m. and more than fourteen");
    // An empty value is still a setting: the PM text stays empty on this 12-hour clock and does
    // not fall back to "PM".
    WriteProfileStringA("Intl", "s2359", "");
    WriteProfileStringA("Intl", "sShortDate", "dd.MM.yyyy");
    // The directives and punctuation up to %ly take 16 characters, the blank makes 17, and "in the
    // year of" fills the remaining 14 of 31. The word after it is dropped, and the text before it
    // is kept because only literal text was cut.
    WriteProfileStringA("Intl", "sLongDate", "dddd, d. MMMM yyyy 'in the year of grace'");
    WriteProfileStringA("Intl", "iTLZero", "1");
    // Only the first character of sTime is used, so the colon does not appear in the time formats.
    WriteProfileStringA("Intl", "sTime", ".:");
    IntlFormats formats;
    formats.Read(PosixTimeLocale());
    // The AM text is cut to 14 characters; the long date is cut where copying reaches 31.
    Expect(formats, false, "a.m. and more ", "", "%ld.%lm.%ly", "%lW, %d. %lM %ly in the year of",
           "%lh.%ln", "%lh.%ln.%ls");
}

TEST_F(IntlFormatsTest, MissingKeysComeFromThePosixLocale) {
    // The locale's %T makes this a 24-hour clock, which in turn empties the AM and PM defaults.
    // Although %T pads the hour, the expected format is %H and not %lH, as the leading zero is not
    // taken from the locale.
    PosixTimeLocale german = PosixTimeLocale::FromLangInfo("%T", "%d.%m.%Y");
    IntlFormats formats;
    formats.Read(german);
    Expect(formats, true, "", "", "%ld.%lm.%ly", "%lW, %d %lM %ly", "%H:%ln", "%H:%ln:%ls");

    // A key present in win.ini wins over the locale.
    WriteProfileStringA("Intl", "iTime", "0");
    WriteProfileStringA("Intl", "sShortDate", "M/d/yy");
    // Each key falls back on its own. The clock and short date now come from win.ini, and the AM
    // and PM defaults return with the 12-hour clock, but sLongDate is still missing and keeps the
    // locale's day-first order.
    formats.Read(german);
    Expect(formats, false, "AM", "PM", "%m/%d/%y", "%lW, %d %lM %ly", "%h:%ln", "%h:%ln:%ls");
}

} // namespace
