/*
 * Feeds byte strings to TextLayout and checks the decoded code points, the lines it makes and
 * their widths. Lay gets its character widths from the Advance function here, so the expected
 * widths are plain sums that depend on no font. Texts turns the laid-out lines back into strings,
 * with an underscore before an underlined character, so that a whole result compares at once.
 */
#include "platform/gdi/TextLayout.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/Win.h"

using platform::gdi::TextLayout;
using platform::gdi::TextLine;

namespace {

TEST(TextLayoutTest, DecodesUtf8AndFallsBackToWindows1252PerByte) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // In Windows-1252 the byte 0x80 is the euro sign and 0x82 a low quote, which is why the
    // refused surrogate ends in U+20AC and the cut-off sequence in U+201A.
    const Case cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80", U"\u20AC"},       // a lone Windows-1252 euro sign
        {"caf\xE9", U"caf\u00E9"}, // Latin-1 e-acute, not UTF-8
        {"\xE9t\xE9", U"\u00E9t\u00E9"},
        {"\xC0\xAF", U"\u00C0\u00AF"},           // overlong form: each byte alone
        {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"}, // a surrogate is not UTF-8
        {"\xE2\x82", U"\u00E2\u201A"},           // cut short
        {"\x93quoted\x94", U"\u201Cquoted\u201D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto decoded = TextLayout::Decode(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), c.expected);
    }
}

// Every character 10 wide, spaces 5, control characters nothing (as the font engine has it).
int Advance(char32_t c) {
    // With 0 for control characters, the line feed kept by DT_SINGLELINE adds no width: "a\nb"
    // measures 20.
    return c < 0x20 ? 0 : (c == U' ' ? 5 : 10);
}

std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string s;
        for (const auto& c : line.chars) {
            if (c.underline)
                s += '_';
            // The cast keeps one byte, which is enough for the ASCII texts laid out here.
            s += static_cast<char>(c.codepoint);
        }
        out.push_back(s);
    }
    return out;
}

TEST(TextLayoutTest, PrefixesUnderlineTheNextCharacter) {
    struct Case {
        std::string text;
        UINT format;
        std::string expected;
    };
    const Case cases[] = {
        {"&File", 0, "_File"}, {"Save &As", 0, "Save _As"}, {"Fish && Chips", 0, "Fish & Chips"},
        {"end&", 0, "end"},    {"&&&x", 0, "&_x"},          {"&File", DT_NOPREFIX, "&File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // DT_SINGLELINE and the width of 1000 rule out breaks, so only the prefix handling shows.
        // In "&&&x" the first pair gives a literal ampersand and the third underlines the x.
        auto lines = TextLayout::Lay(c.text.data(), c.text.size(), c.format | DT_SINGLELINE, 1000,
                                     Advance, 80);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Texts(lines)[0], c.expected);
    }
}

TEST(TextLayoutTest, LineBreaksAndWordWrapping) {
    struct Case {
        std::string text;
        UINT format;
        int width;
        std::vector<std::string> lines;
        std::vector<int> widths;
    };
    // At width 55 "aa bb" takes 45 and adding " cc" would make 70, so "cc" wraps; at 44 the same
    // "aa bb" is 1 too wide. Spaces at a wrap count for neither line, leading ones do count. A
    // word wider than the limit stays whole, a final line break adds no empty line, and empty text
    // still gives one line.
    const Case cases[] = {
        {"a\r\nbb\rccc\nd", 0, 1000, {"a", "bb", "ccc", "d"}, {10, 20, 30, 10}},
        {"ab\r\n", 0, 1000, {"ab"}, {20}},
        {"a\r\n\r\nb", 0, 1000, {"a", "", "b"}, {10, 0, 10}},
        {"a\nb", DT_SINGLELINE, 1000, {"a\nb"}, {20}},
        {"aa bb cc", DT_WORDBREAK, 55, {"aa bb", "cc"}, {45, 20}},
        {"aa bb cc", DT_WORDBREAK, 44, {"aa", "bb", "cc"}, {20, 20, 20}},
        {"aa   bb", DT_WORDBREAK, 30, {"aa", "bb"}, {20, 20}},
        {"giantword x", DT_WORDBREAK, 30, {"giantword", "x"}, {90, 10}},
        {"  lead", DT_WORDBREAK, 100, {"  lead"}, {50}},
        {"one two\nthree", DT_WORDBREAK, 35, {"one", "two", "three"}, {30, 30, 50}},
        {"", 0, 100, {""}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = TextLayout::Lay(c.text.data(), c.text.size(), c.format | DT_NOPREFIX, c.width,
                                     Advance, 80);
        EXPECT_EQ(Texts(lines), c.lines);
        std::vector<int> widths;
        for (const auto& l : lines)
            widths.push_back(l.width);
        EXPECT_EQ(widths, c.widths);
    }
}

// A caller that measures text and then draws it into the measured box depends on this: a line
// exactly as wide as the limit must still fit.
TEST(TextLayoutTest, WrappingAtTheMeasuredWidthGivesTheSameLines) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    // At 40 the word "quick" overflows with 50, so the second pass there gets a wider limit than
    // the first and must still not join any words.
    for (int width : {40, 77, 120, 200}) {
        auto first = TextLayout::Lay(text.data(), text.size(), DT_WORDBREAK, width, Advance, 80);
        int widest = 0;
        for (const auto& l : first)
            widest = std::max(widest, l.width);
        auto second = TextLayout::Lay(text.data(), text.size(), DT_WORDBREAK, widest, Advance, 80);
        EXPECT_EQ(Texts(first), Texts(second)) << width;
    }
}

TEST(TextLayoutTest, TabsExpandToStops) {
    const std::string text = "a\tb";
    auto lines = TextLayout::Lay(text.data(), text.size(), DT_EXPANDTABS, 1000, Advance, 80);
    ASSERT_EQ(lines.size(), 1u);
    // The tab moves the position from 10 to the stop at 80, and the b adds 10.
    EXPECT_EQ(lines[0].width, 90);
}

} // namespace
