/*
 * Checks how profile values turn into text and back, using real files in a temporary folder. The
 * conversions are tested on their own first, then reading and writing through MProfile, with the
 * raw file compared where the stored form matters. A rule that runs through the tests is that a
 * default stands in for a missing key only; a key that is present but empty has a value.
 */
#include "settings/MProfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "TempProfile.h"
#include "platform/core/WinKernel.h"

namespace {

class MProfileTest : public ::testing::Test {
protected:
    // The order of these three matters: the path needs the folder and the profile needs the path.
    // Members are destroyed in reverse, so the folder goes last.
    TempFolder m_folder;
    std::string m_path = m_folder.File("test.ini");
    MProfile m_profile{m_path.c_str()};
};

// Reading skips leading blanks, takes one sign and stops at the first character that is no digit.
// So "0x1F" gives the 0 before the x, and "- 5" gives 0 because a blank follows the sign. Numbers
// beyond 32 bits stop at the nearest limit instead of wrapping.
TEST(MProfileConversionTest, TextToLong) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"30", 30},
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"   42", 42},
        {"\t-3x", -3},
        {"2.5", 2},
        {"- 5", 0},
        {"0x1F", 0},
        {"16777215", 16777215},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MProfile::TextToLong(c.text), c.expected) << "'" << c.text << "'";
    }
    EXPECT_EQ(MProfile::TextToLong(nullptr), 0);
}

// Just a fixed set of words counts as true, in either case. Blanks are not trimmed, so " yes" is
// false, and "o" is false although "y" and "t" will do.
TEST(MProfileConversionTest, TextToBool) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"Yes", true},   {"yes", true},    {"y", true},        {"Y", true},   {"1", true},
        {"true", true},  {"TRUE", true},   {"t", true},        {"on", true},  {"ON", true},
        {"On", true},    {"oN", true},     {"No", false},      {"no", false}, {"n", false},
        {"0", false},    {"false", false}, {"off", false},     {"", false},   {"o", false},
        {" yes", false}, {"2", false},     {"enabled", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MProfile::TextToBool(c.text), c.expected) << "'" << c.text << "'";
    }
    EXPECT_FALSE(MProfile::TextToBool(nullptr));
}

// The cut comes after the last separator of either kind, which stays in the result: "/a/b\c" gives
// "/a/b\". Without a separator there is no directory and the result is empty.
TEST(MProfileConversionTest, DirectoryOf) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/usr/lib/Orvane/orvane", "/usr/lib/Orvane/"},
        {"C:\\VELK\\SAVER.EXE", "C:\\VELK\\"},
        {"/mixed\\dir/file", "/mixed\\dir/"},
        {"/a/b\\c", "/a/b\\"},
        {"file", ""},
        {"", ""},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MProfile::DirectoryOf(c.path), c.expected) << c.path;
    }
}

TEST(MProfileDirectoryTest, DirectoriesEndInSlashAndKeepTheirCase) {
    const MString& windows = MProfile::WindowsDirectory();
    ASSERT_FALSE(windows.IsEmpty());
    EXPECT_EQ(windows[windows.GetLength() - 1], '/');
    char platform[4096] = "";
    GetWindowsDirectoryA(platform, sizeof platform);
    // Just the part the platform returned is compared, because the profile's form may have a slash
    // added at the end.
    EXPECT_EQ(windows.Left(static_cast<int32_t>(strlen(platform))), platform);

    const MString& program = MProfile::ProgramDirectory();
    ASSERT_FALSE(program.IsEmpty());
    EXPECT_EQ(program[program.GetLength() - 1], '/');

    MProfile winIni("win.ini", MProfile::Place::WindowsDirectory);
    EXPECT_EQ(winIni.GetPath(), windows + "win.ini");
}

TEST_F(MProfileTest, MissingFileGivesDefaults) {
    EXPECT_EQ(m_profile.ReadString("S", "K", "dflt"), "dflt");
    EXPECT_EQ(m_profile.ReadString("S", "K"), "");
    EXPECT_EQ(m_profile.ReadLong("S", "K", -17), -17);
    EXPECT_TRUE(m_profile.ReadBool("S", "K", true));
    EXPECT_FALSE(m_profile.ReadBool("S", "K", false));
}

TEST_F(MProfileTest, WritesInTheStatedTextForms) {
    m_profile.WriteInt("Sec", "Int", -5);
    m_profile.WriteLong("Sec", "Long", 268763259);
    m_profile.WriteBool("Sec", "On", true);
    m_profile.WriteBool("Sec", "Off", false);
    m_profile.WriteString("Sec", "Text", "a, \"quoted\" text");
    // The smallest value has no positive counterpart in 32 bits, so a conversion that drops the
    // sign first would overflow here.
    m_profile.WriteInt("Sec", "Min", INT32_MIN);
    const auto lines = FileLines(m_path);
    const std::vector<std::string> expected = {
        "[Sec]",           "Int=-5", "Long=268763259",
        "On=Yes",          "Off=No", "Text=a, \"quoted\" text",
        "Min=-2147483648",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MProfileTest, ReadsBackWhatItWrote) {
    m_profile.WriteLong("S", "L", -123456);
    m_profile.WriteBool("S", "B", true);
    m_profile.WriteString("S", "T", "hello");
    EXPECT_EQ(m_profile.ReadLong("S", "L", 0), -123456);
    EXPECT_TRUE(m_profile.ReadBool("S", "B", false));
    EXPECT_EQ(m_profile.ReadString("S", "T"), "hello");
    // Section and key names match without regard to case.
    EXPECT_EQ(m_profile.ReadString("s", "t"), "hello");
}

TEST_F(MProfileTest, LenientBooleansAndLongsFromTheFile) {
    WriteWholeFile(m_path, "[S]\nA=on\nB=TRUE\nC=1\nD=y\nE=off\nF=0\nG=No\nH=\n"
                           "L1=12abc\nL2=abc\nL3=\n");
    for (const char* key : {"A", "B", "C", "D"}) {
        EXPECT_TRUE(m_profile.ReadBool("S", key, false)) << key;
    }
    // The default is true, so false must come from the file, even for H, which is present without
    // a value.
    for (const char* key : {"E", "F", "G", "H"}) {
        EXPECT_FALSE(m_profile.ReadBool("S", key, true)) << key;
    }
    EXPECT_EQ(m_profile.ReadLong("S", "L1", 99), 12);
    EXPECT_EQ(m_profile.ReadLong("S", "L2", 99), 0);
    // L3 is there but empty, so it reads as 0 and not as the default 99.
    EXPECT_EQ(m_profile.ReadLong("S", "L3", 99), 0);
    EXPECT_EQ(m_profile.ReadLong("S", "Missing", 99), 99);
}

// The limit applies when reading, not when writing: of 300 characters the file keeps all, and
// ReadString returns the first 254.
TEST_F(MProfileTest, TextsAreReadAsAtMost254Characters) {
    const std::string text(300, 'x');
    m_profile.WriteString("S", "Long", text.c_str());
    EXPECT_NE(ReadWholeFile(m_path).find(text), std::string::npos); // stored whole
    EXPECT_EQ(m_profile.ReadString("S", "Long"), text.substr(0, 254).c_str());
}

TEST_F(MProfileTest, Utf8TextSurvivesUnchanged) {
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the next letter is an e. The text holds characters of two, three and four bytes.
    const char* text = "Gr\xC3\xBC\xC3\x9F"
                       "e aus K\xC3\xB6ln \xE2\x82\xAC \xF0\x9F\x98\x80";
    m_profile.WriteString("S\xC3\xA9", "T", text);
    EXPECT_EQ(m_profile.ReadString("S\xC3\xA9", "T"), text);
}

// Reading drops outer blanks and one pair of quotes around the text, so writing adds a pair where
// something would be lost. "quoted" is stored with two pairs and gets one back. A lone quote or
// one at the start only forms no pair and is stored as it is.
TEST_F(MProfileTest, TextsWithBlanksOrQuotesAroundReadBackUnchanged) {
    struct Case {
        const char* text;
        const char* line; // as it stands in the file
    } cases[] = {
        {"plain", "K=plain"},
        {"  two blanks before", "K=\"  two blanks before\""},
        {"tab after\t", "K=\"tab after\t\""},
        {"\"quoted\"", "K=\"\"quoted\"\""},
        {"'single'", "K=\"'single'\""},
        {"\"open only", "K=\"open only"},
        {"mid \"quote\" here", "K=mid \"quote\" here"},
        {"\"", "K=\""},
        {" ", "K=\" \""},
    };
    for (const auto& c : cases) {
        m_profile.WriteString("S", "K", c.text);
        // Each round rewrites the same key, so its line stays the last one in the file.
        EXPECT_EQ(FileLines(m_path).back(), c.line) << c.text;
        EXPECT_EQ(m_profile.ReadString("S", "K"), c.text) << c.text;
    }
}

TEST_F(MProfileTest, NullTextWritesEmptyAndKeepsTheKey) {
    m_profile.WriteString("S", "K", "value");
    // WritePrivateProfileString would delete the key on null; here the key stays with an empty
    // value, or the read below would return "missing".
    m_profile.WriteString("S", "K", nullptr);
    EXPECT_EQ(m_profile.ReadString("S", "K", "missing"), "");
    EXPECT_FALSE(m_profile.ReadBool("S", "K", true)); // present but empty: false
}

TEST_F(MProfileTest, WritesKeepOtherKeys) {
    m_profile.WriteString("S", "A", "1");
    // A second object on the same file writes between two writes of the first. If the first held
    // an old copy of the file, its last write would lose B and C.
    MProfile other(m_path.c_str());
    other.WriteString("S", "B", "2");
    other.WriteString("T", "C", "3");
    m_profile.WriteString("S", "A", "4");
    EXPECT_EQ(m_profile.ReadString("S", "B"), "2");
    EXPECT_EQ(m_profile.ReadString("T", "C"), "3");
    EXPECT_EQ(m_profile.ReadString("S", "A"), "4");
}

TEST_F(MProfileTest, FailedWriteIsSilentAndNextReadGivesTheDefault) {
    MProfile unwritable((m_folder.File("file-not-folder") + "/x.ini").c_str());
    // The parent of x.ini is now an ordinary file, so the profile can be neither created nor
    // opened. The write reports nothing, and a caller notices only when the value does not come
    // back.
    WriteWholeFile(m_folder.File("file-not-folder"), "not a folder");
    unwritable.WriteString("S", "K", "v");
    EXPECT_EQ(unwritable.ReadString("S", "K", "d"), "d");
}

} // namespace
