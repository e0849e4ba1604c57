/*
 * Checks the long integer setting: leading blanks, trailing text and overflow when reading, and
 * that written numbers come back equal both here and through GetPrivateProfileIntA.
 */
#include "settings/MProfileLong.h"

#include <gtest/gtest.h>

#include "TempProfile.h"
#include "platform/core/WinKernel.h"

namespace {

class MProfileLongTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string m_path = m_folder.File("long.ini");
    MProfile m_profile{m_path.c_str()};
};

TEST_F(MProfileLongTest, ConvertsLikeTheCLibrary) {
    WriteWholeFile(m_path,
                   "[S]\nA=12abc\nB=abc\nC=\nD=  -42\nE=16711680\nF=268763259\nG=99999999999\n");
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {
        {"A", 12},       {"B", 0},         {"C", 0},         {"D", -42},
        {"E", 16711680}, {"F", 268763259}, {"G", INT32_MAX}, {"Missing", 77},
    };
    for (const auto& c : cases) {
        // 99999999999 is held at INT32_MAX and not wrapped.
        MProfileLong value(m_profile, "S", c.key, 77);
        EXPECT_EQ(value.Read(), c.expected) << c.key;
    }
}

TEST_F(MProfileLongTest, WriteThenReadGivesTheSameNumberAsTheIntegerReader) {
    // The minimum is written as a subtraction because 2147483648 doesn't fit in int, and a braced
    // list needs one element type.
    for (int32_t n : {0, 1, -1, 255, 16777215, -2147483647 - 1, 2147483647}) {
        MProfileLong(m_profile, "S", "K").Write(n);
        EXPECT_EQ(MProfileLong(m_profile, "S", "K", 5).Read(), n);
        // The API returns an unsigned value; the cast brings back the sign.
        EXPECT_EQ(static_cast<int32_t>(GetPrivateProfileIntA("S", "K", 5, m_path.c_str())), n);
    }
}

} // namespace
