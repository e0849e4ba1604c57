/*
 * Checks how a line of delimited text becomes a list of fields, and how such a list is searched
 * and compared. Split honours quotes and reports whether a quoted field is still open, in which
 * case a second call can continue it with the next line; SplitPlain treats quotes as ordinary
 * characters. Both append to the list, so most tests start with a new one. A helper turns the list
 * into a vector, so that count, order and contents are compared at once.
 */
#include "mlib/MStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// The loop stays below GetCount because GetText returns null outside the list, and a std::string
// cannot be made from null.
Fields Texts(const MStringList& list) {
    Fields texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        texts.push_back(list.GetText(i));
    }
    return texts;
}

// The field open is the result expected from Split: true when the text ends inside a quoted field.
// The name becomes part of the test name, so it must be unique and free of blanks.
struct SplitCase {
    const char* name;
    const char* text;
    char delimiter;
    Fields expected;
    bool open;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsWithQuoteRules) {
    const SplitCase& c = GetParam();
    MStringList list;
    EXPECT_EQ(list.Split(c.text, c.delimiter), c.open);
    EXPECT_EQ(Texts(list), c.expected);
}

// A delimiter at the end adds no empty field, so "a,b," gives two and "," gives a single empty
// one. Quotes count only when they open a field: a"b stays as it is, while "a""b" loses its outer
// pair and its doubled quote becomes one. Line breaks inside quotes are kept, but a CR LF at the
// very end is dropped. An unclosed field keeps its opening quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(SplitCase{"EmptyMiddle", "a,,b", ',', {"a", "", "b"}, false},
                      SplitCase{"NoTrailingEmpty", "a,b,", ',', {"a", "b"}, false},
                      SplitCase{"QuotedComma", "\"x,y\",z", ',', {"x,y", "z"}, false},
                      SplitCase{"QuoteInsideUnquoted", "a\"b", ',', {"a\"b"}, false},
                      SplitCase{"UnclosedQuote", "\"x", ',', {"\"x"}, true},
                      SplitCase{"QuotedWord", "\"a\"", ',', {"a"}, false},
                      SplitCase{"DoubledQuotes", "\"a\"\"b\",c", ',', {"a\"b", "c"}, false},
                      SplitCase{"EmptyQuoted", "\"\",b", ',', {"", "b"}, false},
                      SplitCase{"OnlyQuotedQuote", "\"\"\"\"", ',', {"\""}, false},
                      SplitCase{"QuoteThenText", "\"ab\"c,d", ',', {"ab\"c", "d"}, false},
                      SplitCase{"LeadingEmpty", ",a", ',', {"", "a"}, false},
                      SplitCase{"OnlyDelimiter", ",", ',', {""}, false},
                      SplitCase{"Empty", "", ',', {}, false},
                      SplitCase{"QuotedLineBreak", "\"a\r\nb\",c", ',', {"a\r\nb", "c"}, false},
                      SplitCase{"QuoteBeforeLineEnd", "\"a\"\r\n", ',', {"a"}, false},
                      SplitCase{"FinalCrLfRemoved", "a\r\n", ',', {"a"}, false},
                      SplitCase{"OtherDelimiter", "a;\"b;c\";d", ';', {"a", "b;c", "d"}, false},
                      SplitCase{"Utf8",
                                "\"Gr\xC3\xBC\xC3\x9F"
                                "e\",\xE2\x82\xAC",
                                ',',
                                {"Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 "\xE2\x82\xAC"},
                                false},
                      SplitCase{"FontRecord",
                                "-27,0,0,0,700,0,0,0,0,3,2,1,34,\"Arial\",255,Bold,20",
                                ',',
                                {"-27", "0", "0", "0", "700", "0", "0", "0", "0", "3", "2", "1",
                                 "34", "Arial", "255", "Bold", "20"},
                                false}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(MStringListTest, ContinueCompletesAnOpenQuotedField) {
    MStringList list;
    EXPECT_TRUE(list.Split("\"x", ','));
    EXPECT_EQ(Texts(list), Fields{"\"x"});
    // The open field still begins with its quote, so the new text is joined to it and the whole is
    // read as "xy" in quotes, giving xy. Without Continue::Yes the text would start a field of its
    // own.
    EXPECT_FALSE(list.Split("y\"", ',', MStringList::Continue::Yes));
    EXPECT_EQ(Texts(list), Fields{"xy"});
}

TEST(MStringListTest, ContinueAcrossLinesKeepsLaterFields) {
    MStringList list;
    // The CR LF at the end is kept here because it lies inside the open quotes, so it reappears in
    // the middle of the finished field.
    EXPECT_TRUE(list.Split("a,\"first line\r\n", ','));
    EXPECT_FALSE(list.Split("second\",b", ',', MStringList::Continue::Yes));
    EXPECT_EQ(Texts(list), (Fields{"a", "first line\r\nsecond", "b"}));
}

TEST(MStringListTest, SplitAppendsToWhatIsThere) {
    MStringList list;
    list.Split("a,b", ',');
    list.Split("c", ',');
    EXPECT_EQ(Texts(list), (Fields{"a", "b", "c"}));
}

TEST(MStringListTest, SplitPlain) {
    // Quotes do not protect a delimiter here: "x,y" is split at the comma and both halves keep
    // their quote. Trailing delimiters behave as in Split.
    struct Case {
        const char* text;
        char delimiter;
        Fields expected;
    } cases[] = {
        {"a,,b", ',', {"a", "", "b"}},        {"a,b,", ',', {"a", "b"}},
        {"\"x,y\"", ',', {"\"x", "y\""}},     {"", ',', {}},
        {"one\ntwo\n", '\n', {"one", "two"}}, {",", ',', {""}},
    };
    for (const auto& c : cases) {
        MStringList list;
        EXPECT_EQ(list.SplitPlain(c.text, c.delimiter), static_cast<int>(c.expected.size()));
        EXPECT_EQ(Texts(list), c.expected) << c.text;
    }
    MStringList list;
    list.AddString("first");
    // The result is the count of the whole list, 1 string already there plus 2 new ones, not just
    // the fields added.
    EXPECT_EQ(list.SplitPlain("a,b", ','), 3);
}

// The final CR LF goes first, since otherwise the closing quote in "abc" followed by CR LF would
// not be last. A leading quote is removed even without a partner, but a trailing one only when the
// field also began with one. Pairs of quotes that remain are then reduced repeatedly, so four in a
// row end as one. A lone CR is not a line end and stays.
TEST(MStringListTest, PostProcessField) {
    struct Case {
        const char* field;
        const char* expected;
    } cases[] = {
        {"\"a\"", "a"}, {"\"a,b\"", "a,b"}, {"\"\"hi\"\"", "\"hi\""}, {"\"a", "a"},
        {"a\"", "a\""}, {"abc\r\n", "abc"}, {"\"abc\"\r\n", "abc"},   {"a\"\"\"\"b", "a\"b"},
        {"\r", "\r"},   {"", ""},
    };
    for (const auto& c : cases) {
        MString field(c.field);
        MStringList::PostProcessField(field);
        EXPECT_EQ(field, c.expected) << c.field;
    }
}

TEST(MStringListTest, GetTextAndFind) {
    MStringList list;
    list.AddString("alpha");
    list.AddString("beta");
    EXPECT_STREQ(list.GetText(1), "beta");
    EXPECT_EQ(list.GetText(2), nullptr);
    EXPECT_EQ(list.GetText(-1), nullptr);
    MString probe("beta");
    // The probe is a separate object, so a search by address would not find it.
    EXPECT_EQ(list.Find(&probe), 1); // elements match by text
    MString missing("gamma");
    EXPECT_EQ(list.Find(&missing), -1);
    EXPECT_EQ(list.ClassOf(), &MArray::s_runtimeClass);
    EXPECT_FALSE(list.IsSorted());
}

TEST(MStringListTest, EqualListsCompareByText) {
    MStringList a, b;
    a.Split("x,y", ',');
    b.Split("x,y", ',');
    EXPECT_TRUE(a.IsEqual(&b));
    b.AddString("z");
    EXPECT_FALSE(a.IsEqual(&b));
    // The first two elements are equal, so the shorter list comes first.
    EXPECT_LT(a.Compare(&b), 0);
}

} // namespace
