/*
 * Checks the string class from its storage up to its place in the object system. The first tests
 * fix the buffer rules on which the later ones rest: empty strings share one text, copies own
 * their buffers, and growth allocates exactly what is needed. Searching, slicing, replacing and
 * formatting follow, mostly as tables whose rows hold the odd inputs: null, empty, negative and
 * out of range. The last tests load from the string table, for which a fixture registers records
 * before each test and removes them afterwards.
 */
#include "mlib/MString.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fw/AfxExceptions.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WinConst.h"

namespace {

// One row for Left, Right or Mid; start is used by the Mid table alone and is 0 in the others.
struct SliceCase {
    const char* text;
    int start;
    int count;
    const char* expected;
};

TEST(MStringTest, EmptyStringsShareOneStaticText) {
    MString a;
    MString b(static_cast<const char*>(nullptr));
    MString c("");
    // The pointers are compared, not the texts: null, "" and the default constructor must lead to
    // the same address. The capacity of 0 tells that no buffer is owned.
    EXPECT_EQ(a.GetString(), b.GetString());
    EXPECT_EQ(a.GetString(), c.GetString());
    EXPECT_STREQ(a, "");
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
    MString copy(a);
    EXPECT_EQ(copy.GetString(), a.GetString());
}

TEST(MStringTest, CopiesNeverShareBuffers) {
    MString a("hello");
    MString b(a);
    EXPECT_NE(a.GetString(), b.GetString());
    EXPECT_EQ(b, "hello");
    EXPECT_EQ(b.GetCapacity(), 5);
}

// A shorter text reuses the buffer, so the address and the capacity of 6 stay. Ten characters do
// not fit and bring a new buffer of capacity 10, and assigning an empty string afterwards does not
// give it back.
TEST(MStringTest, AssignmentKeepsBufferWhenItSuffices) {
    MString s("abcdef");
    const char* buffer = s.GetString();
    s = "xy";
    EXPECT_EQ(s.GetString(), buffer);
    EXPECT_EQ(s, "xy");
    EXPECT_EQ(s.GetCapacity(), 6);
    s = "0123456789";
    EXPECT_EQ(s, "0123456789");
    EXPECT_EQ(s.GetCapacity(), 10); // exactly the needed size
    s = MString("");
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 10);
}

TEST(MStringTest, AssignmentFromItsOwnText) {
    MString s("abcdef");
    // The source points into the string's own buffer, so the assignment must cope with overlapping
    // source and target.
    s = s.GetString() + 2;
    EXPECT_EQ(s, "cdef");
    s = s;
    EXPECT_EQ(s, "cdef");
    MString t("ab");
    t += t;
    EXPECT_EQ(t, "abab");
    // Growing from 4 to 7 characters needs a larger buffer while the source still lies in the old
    // one. The old text must therefore stay readable until "bab" has been copied behind "abab".
    t += t.GetString() + 1;
    EXPECT_EQ(t, "ababbab");
}

TEST(MStringTest, AppendGrowsToExactlyTheNewLength) {
    MString s("ab");
    s += "cde";
    EXPECT_EQ(s, "abcde");
    EXPECT_EQ(s.GetCapacity(), 5);
    // Appending a zero character is ignored; otherwise the length would count a character that
    // ends the text for C functions.
    s += '\0';
    EXPECT_EQ(s.GetLength(), 5);
    s += 'f';
    EXPECT_EQ(s, "abcdef");
    s += MString("g");
    // A null pointer appends nothing, so the capacity below is the 7 that "g" needed.
    s += static_cast<const char*>(nullptr);
    EXPECT_EQ(s, "abcdefg");
    EXPECT_EQ(s.GetCapacity(), 7);
}

TEST(MStringTest, Concatenation) {
    MString a("foo");
    EXPECT_EQ(a + MString("bar"), "foobar");
    EXPECT_EQ(a + "baz", "foobaz");
    EXPECT_EQ("pre" + a, "prefoo");
    EXPECT_EQ(a, "foo");
}

TEST(MStringTest, LeftRightMid) {
    // A count beyond the length gives the whole text, and a negative count gives an empty string.
    const SliceCase lefts[] = {
        {"abc", 0, 2, "ab"}, {"abc", 0, 5, "abc"}, {"abc", 0, -1, ""},
        {"abc", 0, 0, ""},   {"", 0, 3, ""},
    };
    for (const auto& c : lefts) {
        EXPECT_EQ(MString(c.text).Left(c.count), c.expected) << c.text << " " << c.count;
    }
    const SliceCase rights[] = {
        {"abc", 0, 2, "bc"},
        {"abc", 0, 5, "abc"},
        {"abc", 0, -1, ""},
        {"abc", 0, 0, ""},
    };
    for (const auto& c : rights) {
        EXPECT_EQ(MString(c.text).Right(c.count), c.expected) << c.text << " " << c.count;
    }
    // A start equal to the length is allowed and gives an empty string. A negative start gives an
    // empty string too; it is not moved up to 0.
    const SliceCase mids[] = {
        {"abc", 1, 10, "bc"}, {"abc", 3, 1, ""},  {"abc", 0, 3, "abc"}, {"abc", 1, 1, "b"},
        {"abc", -1, 2, ""},   {"abc", 1, -1, ""}, {"abc", 2, 0, ""},    {"", 0, 1, ""},
    };
    for (const auto& c : mids) {
        EXPECT_EQ(MString(c.text).Mid(c.start, c.count), c.expected)
            << c.text << " " << c.start << " " << c.count;
    }
    EXPECT_EQ(MString("abc").Mid(1), "bc");
    EXPECT_EQ(MString("abc").Mid(3), "");
    EXPECT_EQ(MString("abc").Mid(-2), "");
}

TEST(MStringTest, Find) {
    // Empty search text is found where the search starts, up to and including the end: in "abc"
    // from 3 it gives 3. In an empty string it is never found, and a start that is negative or
    // past the end gives -1.
    struct Case {
        const char* text;
        const char* find;
        int from;
        int expected;
    } cases[] = {
        {"", "", 0, -1},        {"", "a", 0, -1},        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4}, {"abcabc", "bc", 5, -1}, {"abc", "x", 0, -1},
        {"abc", "c", 7, -1},    {"abc", "", 1, 1},       {"abc", "", 3, 3},
        {"abc", "a", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MString(c.text).Find(c.find, c.from), c.expected)
            << "'" << c.text << "' '" << c.find << "' " << c.from;
    }
    EXPECT_EQ(MString("abc").Find(nullptr), -1);
}

TEST(MStringTest, ReverseFind) {
    EXPECT_EQ(MString("a/b/c").ReverseFind('/'), 3);
    EXPECT_EQ(MString("abc").ReverseFind('/'), -1);
    // The terminator is not part of the text, so searching for it fails instead of giving the
    // length.
    EXPECT_EQ(MString("abc").ReverseFind('\0'), -1);
    EXPECT_EQ(MString().ReverseFind('a'), -1);
}

TEST(MStringTest, ReplaceFirst) {
    MString s("one two two");
    EXPECT_TRUE(s.ReplaceFirst("two", "2"));
    EXPECT_EQ(s, "one 2 two");
    EXPECT_FALSE(s.ReplaceFirst("three", "3"));
    EXPECT_EQ(s, "one 2 two");
    // Empty search text is refused, while a null replacement below counts as empty and removes the
    // match.
    EXPECT_FALSE(s.ReplaceFirst("", "x"));
    EXPECT_TRUE(s.ReplaceFirst("one ", nullptr));
    EXPECT_EQ(s, "2 two");
}

TEST(MStringTest, ReplaceAll) {
    // With rescan, a replacement can form a new match with what follows. Four quotes shrink to
    // three, two and then one, which counts 3; without rescan the two pairs are replaced once
    // each, leaving two quotes and a count of 2.
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        bool rescan;
        const char* expected;
        int count;
    } cases[] = {
        {"\"\"\"\"", "\"\"", "\"", true, "\"", 3},
        {"\"\"\"\"", "\"\"", "\"", false, "\"\"", 2},
        {"a\"\"b\"\"\"c", "\"\"", "\"", true, "a\"b\"c", 3},
        {"aaa", "a", "b", false, "bbb", 3},
        {"abab", "ab", "", false, "", 2},
        {"abc", "x", "y", true, "abc", 0},
        {"", "a", "b", true, "", 0},
        {"abc", "", "x", true, "abc", 0},
        // Without rescan the replacement is not searched again.
        {"aa", "a", "aa", false, "aaaa", 2},
        // A replacement holding the searched text can't be rescanned without end.
        {"aa", "a", "ba", true, "baba", 2},
        {"x.y.z", ".", "::", false, "x::y::z", 2},
    };
    for (const auto& c : cases) {
        MString s(c.text);
        EXPECT_EQ(s.ReplaceAll(c.find, c.replacement, c.rescan), c.count) << c.text;
        EXPECT_EQ(s, c.expected) << c.text;
    }
}

TEST(MStringTest, TruncateAndTrim) {
    MString s("abcdef");
    s.Truncate(10);
    EXPECT_EQ(s, "abcdef");
    // A negative length is ignored, just like one beyond the end; only 0 empties the string.
    s.Truncate(-1);
    EXPECT_EQ(s, "abcdef");
    s.Truncate(3);
    EXPECT_EQ(s, "abc");
    s.Truncate(0);
    EXPECT_EQ(s, "");

    MString t("xxabcxx");
    t.TrimLeft('x');
    EXPECT_EQ(t, "abcxx");
    t.TrimRight('x');
    EXPECT_EQ(t, "abc");
    // Trimming the zero character changes nothing, as it never occurs inside the text.
    t.TrimRight('\0');
    EXPECT_EQ(t, "abc");
    MString all("////");
    all.TrimRight('/');
    EXPECT_EQ(all, "");
    MString empty;
    empty.TrimLeft(' ');
    empty.TrimRight(' ');
    empty.Truncate(0);
    EXPECT_EQ(empty, "");
}

TEST(MStringTest, GetBufferAndReleaseBuffer) {
    MString s("ab");
    char* buffer = s.GetBuffer(10);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(s.GetCapacity(), 10);
    // The size is 11 because a capacity of 10 does not count the terminator, for which the buffer
    // has one more byte.
    std::snprintf(buffer, 11, "%s", "0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "0123456789");
    // An explicit length shortens the text without looking for a terminator.
    s.ReleaseBuffer(4);
    EXPECT_EQ(s, "0123");
    s.ReleaseBuffer(11); // beyond the capacity: ignored
    EXPECT_EQ(s, "0123");

    // A caller that wrote no terminator: the length stops at the capacity.
    MString t;
    char* raw = t.GetBuffer(3);
    raw[0] = 'x';
    raw[1] = 'y';
    raw[2] = 'z';
    // Index 3 is the byte kept for the terminator, so this write stays within the buffer.
    // ReleaseBuffer must put a zero there again to give "xyz".
    raw[3] = 'w';
    t.ReleaseBuffer();
    EXPECT_EQ(t.GetLength(), 3);
    EXPECT_EQ(t, "xyz");

    MString u;
    u.GetBuffer(0);
    u.ReleaseBuffer();
    EXPECT_EQ(u, "");
}

TEST(MStringTest, Format) {
    MString s;
    s.Format("%d-%s", -5, "x");
    EXPECT_EQ(s, "-5-x");
    // The arguments point into the string being formatted, so the result has to be complete before
    // the old text is replaced.
    s.Format("%s%s", s.GetString(), s.GetString());
    EXPECT_EQ(s, "-5-x-5-x");
    s.Format("%s", std::string(2000, 'q').c_str());
    // The output is cut at 1024 characters; 2000 were asked for.
    EXPECT_EQ(s.GetLength(), 1024);
}

TEST(MStringTest, CharacterAtIndex) {
    MString s("ab");
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s[2], '\0');
    EXPECT_EQ(s[99], '\0');
    // An index outside the text, negative ones included, reads as a zero character and does not
    // throw.
    EXPECT_EQ(s[-1], '\0');
}

TEST(MStringTest, CompareIsBytewiseUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "abc", 0}, {"abc", "abd", -1},   {"ab", "abc", -1}, {"b", "a", 1},
        {"", "", 0},       {"\xC3\xA9", "z", 1}, // a UTF-8 byte sorts after ASCII
        {"Z", "a", -1},
    };
    for (const auto& c : cases) {
        MString a(c.a);
        MString b(c.b);
        const int order = a.Compare(&b);
        // Reduces the result to -1, 0 or 1, because only the sign of Compare is fixed here, not
        // its size.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(a.IsEqual(&b), c.sign == 0);
    }
}

TEST(MStringTest, ObjectOperations) {
    MString s("text");
    EXPECT_EQ(s.ClassOf(), &MString::s_runtimeClass);
    EXPECT_STREQ(s.ClassOf()->m_className, "MString");
    EXPECT_EQ(s.ClassOf()->m_baseClass, &MObject::s_runtimeClass);
    EXPECT_EQ(s.ClassOf()->m_schema, 0xFFFFu);

    MObject* made = s.New();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassOf(), &MString::s_runtimeClass);
    EXPECT_EQ(*static_cast<MString*>(made), "");
    // The caller owns what New, CreateObject and Clone return and must release it.
    made->Release();

    MObject* byClass = MString::s_runtimeClass.CreateObject();
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(byClass->ClassOf(), &MString::s_runtimeClass);
    byClass->Release();

    EXPECT_EQ(s.Clone(-1), nullptr);
    MObject* clone = s.Clone(0);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &s);
    EXPECT_TRUE(s.IsEqual(clone));
    clone->Release();

    MObject bare;
    // IsEqual answers false for an object of another class or null, whereas Compare has no order
    // to offer for such an object and throws.
    EXPECT_FALSE(s.IsEqual(&bare));
    EXPECT_FALSE(s.IsEqual(nullptr));
    EXPECT_THROW(s.Compare(&bare), CNotSupportedException);
}

TEST(MStringTest, LengthBeyondTheLimitIsOutOfMemory) {
    MString s;
    // The limit is checked before the string changes, so it is still empty and usable after the
    // exception.
    EXPECT_THROW(s.GetBuffer(MString::kMaxLength + 1), CMemoryException);
    EXPECT_EQ(s, "");
}

TEST(MStringTest, Utf8BytesPassUnchanged) {
    // The literal is split because a hex escape takes in following hex digits, and the "e" would
    // join \x9F. Length counts bytes: 2 for "Gr", 2 and 2 for the next letters, 2 for "e" and the
    // blank, and 3 for the last sign, 11 together.
    const char* text = "Gr\xC3\xBC\xC3\x9F"
                       "e \xE2\x82\xAC";
    MString s(text);
    EXPECT_EQ(s.GetLength(), 11);
    EXPECT_EQ(s, text);
    EXPECT_EQ(s.Left(4), "Gr\xC3\xBC");
}

// A string-table record added at run time, as the linked table holds them.
platform::ResourceRecord StringRecord(UINT id, const char* text, size_t length) {
    // The given length leaves out the terminator, so one byte is added for the record.
    return {reinterpret_cast<ULONG_PTR>(RT_STRING), nullptr, id, nullptr, text,
            static_cast<uint32_t>(length + 1),      0};
}

class MStringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AddResource(m_short);
        platform::AddResource(m_long);
    }
    void TearDown() override { platform::RemoveAddedResources(); }

    // Must be declared before m_long: members are initialised in this order, and that record keeps
    // a pointer into this string's buffer.
    std::string m_longText = std::string(300, 'L');
    platform::ResourceRecord m_short = StringRecord(64001, "Loaded text", 11);
    platform::ResourceRecord m_long = StringRecord(64002, m_longText.c_str(), m_longText.size());
};

// The text of 300 characters is cut to 254. For the unknown id 64003 the constructor gives an
// empty string, while LoadString returns false and leaves the present text alone.
TEST_F(MStringTableTest, LoadsAtMost254Characters) {
    EXPECT_EQ(MString(64001u), "Loaded text");
    EXPECT_EQ(MString(64002u).GetLength(), 254);
    EXPECT_EQ(MString(64003u), "");

    MString s("kept");
    EXPECT_FALSE(s.LoadString(64003));
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(s.LoadString(64001));
    EXPECT_EQ(s, "Loaded text");
}

} // namespace
