// CalTime::Format: directives, the user's [Intl] formats, limits of the output buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "CalTimeTestSupport.h"
#include "caltime/CalTime.h"
#include "caltime/CalTimeLibrary.h"
#include "caltime/CalTimeRef.h"
#include "platform/core/WinKernel.h"

using caltimetest::CalTimeFixture;

namespace {

// The program holds a reference to the library for its whole run; so do these tests, with the
// [Intl] section of win.ini emptied first so that every default applies.
class CalTimeFormatTest : public CalTimeFixture {
protected:
    void SetUp() override {
        CalTimeFixture::SetUp();
        WriteProfileStringA("Intl", nullptr, nullptr);
        m_programReference.emplace(CalTimeRef::KeepTable::No);
    }

    void TearDown() override {
        m_programReference.reset();
        WriteProfileStringA("Intl", nullptr, nullptr);
        CalTimeFixture::TearDown();
    }

    // Formats into a heap buffer of exactly size + 1 bytes, so that the sanitizers catch any
    // write past it, and checks that the result is the text's length.
    static std::string Format(const CalTime& t, const char* format, int size = 255) {
        auto buffer = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
        std::memset(buffer.get(), 'x', static_cast<size_t>(size) + 1);
        int length = t.Format(buffer.get(), size, format);
        EXPECT_LE(length, size);
        EXPECT_EQ(static_cast<size_t>(length), strnlen(buffer.get(), size + 1u));
        return std::string(buffer.get(), static_cast<size_t>(std::max(length, 0)));
    }

    static void SetIntl(const char* key, const char* value) {
        WriteProfileStringA("Intl", key, value);
        ReReadIntlSettings();
    }

    // 5 March 1996 09:07:03, a Tuesday, in the Pacific zone.
    const CalTime m_sample{3, 7, 9, 5, 3, 1996, 8, 0};

private:
    std::optional<CalTimeRef> m_programReference;
};

TEST_F(CalTimeFormatTest, DirectivesWithTheDefaultSettings) {
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"%m/%d/%y", "3/5/96"},
        {"%lm/%ld/%ly", "03/05/1996"},
        {"%D", "3/5/96"},
        {"%lD", "Tuesday, March 5, 1996"},
        {"%T %p", "9:07 AM"},
        {"%lT", "9:07:03"},
        {"%od", "5th"},
        {"%W %M", "Tue Mar"},
        {"%Z", "Pacific"},
        {"%lW %lM", "Tuesday March"},
        {"%oW %oM %oZ", "Tue Mar Pacific"},
        {"%s %ls %os", "3 03 3rd"},
        {"%n %ln %on", "7 07 7th"},
        {"%H %lH %oH %h %lh %oh", "9 09 9th 9 09 9th"},
        {"%d %ld %m %lm %om", "5 05 3 03 3rd"},
        {"%w %lw %ow", "10 10 10th"},
        {"%j %lj %oj", "8 08 8th"},
        {"%y %ly %oy", "96 1996 96th"},
        {"%J", "\x95\xBD\x90\xAC"},
        {"%lJ%oJ", "\x95\xBD\x90\xAC\x95\xBD\x90\xAC"},
        {"%p|%lp|%op", "AM| AM|AM"},
        {"%oD %oT", "3/5/96 9:07"},
        {"%% %l% %o%", "% % %"},
        {"%llm %ood %lllD", "03 5th Tuesday, March 5, 1996"},
        {"plain text, no directive", "plain text, no directive"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(m_sample, c.format), c.text);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeFormatTest, TwelveHourClockAndAmPm) {
    struct Case {
        int hour, minute;
        const char* text; // "%h %lh %p %H"
    } cases[] = {
        {0, 30, "12 12 AM 0"},  {1, 0, "1 01 AM 1"},   {11, 59, "11 11 AM 11"},
        {12, 0, "12 12 PM 12"}, {13, 5, "1 01 PM 13"}, {23, 0, "11 11 PM 23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        CalTime t(0, c.minute, c.hour, 5, 3, 1996, 8, 0);
        EXPECT_EQ(Format(t, "%h %lh %p %H"), c.text);
    }
    EXPECT_EQ(Format(CalTime(0, 5, 13, 5, 3, 1996, 8, 0), "%h:%ln"), "1:05");
}

TEST_F(CalTimeFormatTest, TwentyFourHourClockWithEmptyAmPmTexts) {
    SetIntl("iTime", "1");
    SetIntl("s1159", "");
    SetIntl("s2359", "");
    EXPECT_EQ(Format(m_sample, "%T %p"), "9:07 ");
    EXPECT_EQ(Format(m_sample, "%T%lp"), "9:07");
    CalTime evening(0, 7, 21, 5, 3, 1996, 8, 0);
    EXPECT_EQ(Format(evening, "%T"), "21:07");
    EXPECT_EQ(Format(evening, "%lT"), "21:07:00");

    // On a 24-hour clock the PM text is shown all day.
    SetIntl("s2359", "Uhr");
    EXPECT_EQ(Format(m_sample, "%T %p"), "9:07 Uhr");
    EXPECT_EQ(Format(m_sample, "%T%lp"), "9:07 Uhr");
}

TEST_F(CalTimeFormatTest, UserFormatsFromIntl) {
    SetIntl("sShortDate", "dd'.'MM'.'yyyy");
    SetIntl("sLongDate", "dddd d MMMM yyyy");
    SetIntl("iTLZero", "1");
    SetIntl("sTime", ".");
    EXPECT_EQ(Format(m_sample, "%D"), "05.03.1996");
    EXPECT_EQ(Format(m_sample, "%lD"), "Tuesday 5 March 1996");
    EXPECT_EQ(Format(m_sample, "%T %lT"), "09.07 09.07.03");
    SetIntl("sTime", "%");
    EXPECT_EQ(Format(m_sample, "%T"), "09%07");
    SetIntl("sShortDate", "d%M");
    EXPECT_EQ(Format(m_sample, "%D"), "5%3");
}

TEST_F(CalTimeFormatTest, InvalidDirectivesGiveAnEmptyText) {
    struct Case {
        const char* format;
        int offending;
    } cases[] = {
        {"%lo", 'o'}, {"%ol", 'l'},  {"%q", 'q'}, {"%", 0},       {"abc%", 0},
        {"%l", 0},    {"%lol", 'o'}, {"%S", 'S'}, {"%d %k", 'k'}, {"%lD%x", 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ClearErrors();
        char buffer[256];
        std::strcpy(buffer, "previous");
        EXPECT_EQ(m_sample.Format(buffer, 255, c.format), 0);
        EXPECT_STREQ(buffer, "");
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0].code, CTE_FORMAT_DIRECTIVE);
        EXPECT_EQ(Errors()[0].value, c.offending);
    }
}

TEST_F(CalTimeFormatTest, OutputStopsAtTheGivenSize) {
    CalTime wednesday(0, 0, 9, 6, 3, 1996, 8, 0);
    struct Case {
        const CalTime* value;
        const char* format;
        int size;
        const char* text;
        int overflowAfter; // -1: no overflow reported
    } cases[] = {
        {&wednesday, "%lW", 5, "Wedn", -1},   {&m_sample, "%ly", 3, "199", -1},
        {&m_sample, "%ly.", 3, "", 3},        {&m_sample, "%ly", 2, "19", -1},
        {&m_sample, "", 0, "", -1},           {&m_sample, "a", 0, "", 0},
        {&m_sample, "abc", 3, "abc", -1},     {&m_sample, "abcd", 3, "", 3},
        {&m_sample, "%W", 1, "", -1}, // a name leaves the last place free
        {&m_sample, "%W", 3, "Tu", -1},       {&m_sample, "%W!", 3, "Tu!", -1},
        {&m_sample, "%J", 2, "\x95\xBD", -1}, {&m_sample, "%od", 2, "5t", -1},
        {&m_sample, "%lp", 1, "", -1}, // the blank is taken back when no text fits
        {&m_sample, "%lp", 2, "", -1},        {&m_sample, "%lp", 3, " A", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " in " << c.size);
        ClearErrors();
        EXPECT_EQ(Format(*c.value, c.format, c.size), c.text);
        if (c.overflowAfter < 0) {
            EXPECT_TRUE(Errors().empty());
        } else {
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_EQ(Errors()[0].code, CTE_FORMAT_OVERFLOW);
            EXPECT_EQ(Errors()[0].value, c.overflowAfter);
        }
    }
}

TEST_F(CalTimeFormatTest, ANestedFormatThatDoesNotFitContributesNothing) {
    // The long date needs 22 characters; in 10 the nested call overflows and renders nothing,
    // and the outer text goes on after it.
    EXPECT_EQ(Format(m_sample, "%lD!", 10), "!");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].code, CTE_FORMAT_OVERFLOW);
    EXPECT_EQ(Errors()[0].value, 10);
}

TEST_F(CalTimeFormatTest, OrdinalSuffixes) {
    struct Case {
        int year;
        const char* era; // %oj: year - 1988 with its suffix
    } eras[] = {
        {1988, "0th"},   {1989, "1st"},   {1990, "2nd"},   {1991, "3rd"},   {1992, "4th"},
        {1999, "11th"},  {2000, "12th"},  {2001, "13th"},  {2009, "21st"},  {2010, "22nd"},
        {2011, "23rd"},  {2089, "101st"}, {2099, "111th"}, {2100, "112th"}, {1987, "-1st"},
        {1977, "-11th"}, {1966, "-22nd"},
    };
    for (const Case& c : eras) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(Format(CalTime(0, 0, 0, 1, 1, c.year, 0, 0), "%oj"), c.era);
    }
    struct YearCase {
        int year;
        const char* text; // %oy: two digits, the suffix of the whole year
    } years[] = {{1996, "96th"}, {2001, "01st"}, {2011, "11th"},
                 {2012, "12th"}, {2022, "22nd"}, {1903, "03rd"}};
    for (const YearCase& c : years) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(Format(CalTime(0, 0, 0, 1, 1, c.year, 0, 0), "%oy"), c.text);
    }
}

TEST_F(CalTimeFormatTest, ZoneNames) {
    struct Case {
        int zone;
        const char* name;
    } cases[] = {{-13, "GMT+13"}, {-12, "GMT+12"}, {-1, "GMT+1"},  {0, "GMT"},      {3, "GMT-3"},
                 {4, "Atlantic"}, {5, "Eastern"},  {6, "Central"}, {7, "Mountain"}, {8, "Pacific"},
                 {9, "Yukon"},    {10, "Hawaii"},  {11, "Bering"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(Format(CalTime(0, 0, 0, 1, 1, 1996, c.zone, 0), "%Z %lZ"),
                  std::string(c.name) + " " + c.name);
    }
    // A zone set out of range by hand has no name.
    CalTime odd = m_sample;
    odd.zone = 50;
    EXPECT_EQ(Format(odd, "[%Z]"), "[]");
    odd.month = 13;
    EXPECT_EQ(Format(odd, "[%M]"), "[]");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeFormatTest, NestedDateFormatKeepsTheTableReadable) {
    EXPECT_EQ(Format(m_sample, "%lD %lM"), "Tuesday, March 5, 1996 March");
    EXPECT_EQ(Format(m_sample, "%D|%lD|%T|%lT|%W"),
              "3/5/96|Tuesday, March 5, 1996|9:07|9:07:03|Tue");
    EXPECT_TRUE(Errors().empty());
    // Afterwards only the program's reference is held, and it did not ask for the table.
    EXPECT_EQ(CalTimeLibrary::Instance().ReadableTable(), nullptr);
}

// Formats that try to write past the buffer, in every size from 0 to 40, with user settings
// that make the nested formats as long as they can be: nothing may be written past size + 1
// bytes (the sanitizers watch the exact-size heap buffers), and the result is always the length
// of the text.
TEST_F(CalTimeFormatTest, HostileFormatsNeverPassTheBuffer) {
    const char* formats[] = {
        "%lD%lD%lD%lD",
        "%T %p %lT %lp %lp",
        "%J%J%J%J%J",
        "%oy%ly%lw%oj%lj",
        "%%%%%%%%%%",
        "%lW, %lM %od, %ly %lZ",
        "%D %T %lD %lT",
        "%lp%lp%lp%lp",
        "a very long literal text that is longer than the buffer",
        "%",
        "%l",
        "%lo",
        "%oW%oM",
        "x%lDx%lDx",
        "%h%lh%H%lH%n%ln%s%ls%d%ld%m%lm",
    };
    struct Settings {
        const char* am;
        const char* longDate;
        const char* shortDate;
        const char* timeSeparator;
    } settings[] = {
        {nullptr, nullptr, nullptr, nullptr},
        {"ante meridiem text", "dddd dddd dddd MMMM MMMM MMMM yyyy yyyy", "'%%%%%%%%%%%%%%%%%%'",
         "%"},
        {"", "GGGG nn ww 'literal text' d", "d/M/yy d/M/yy d/M/yy", ""},
    };
    for (const Settings& s : settings) {
        SetIntl("s1159", s.am);
        SetIntl("sLongDate", s.longDate);
        SetIntl("sShortDate", s.shortDate);
        SetIntl("sTime", s.timeSeparator);
        for (const char* format : formats) {
            for (int size = 0; size <= 40; ++size) {
                SCOPED_TRACE(testing::Message() << format << " in " << size);
                Format(m_sample, format, size);
            }
        }
    }
}

} // namespace
