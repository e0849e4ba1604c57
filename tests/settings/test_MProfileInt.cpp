/*
 * Checks integer settings: how text becomes a number, that the value is fetched on the first Read
 * and then kept, and that Write updates object and file together.
 */
#include "settings/MProfileInt.h"

#include <gtest/gtest.h>

#include "TempProfile.h"

namespace {

class MProfileIntTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string m_path = m_folder.File("int.ini");
    MProfile m_profile{m_path.c_str()};
};

TEST_F(MProfileIntTest, ReadsTheLeadingNumberOrTheDefault) {
    WriteWholeFile(m_path, "[S]\nA=30\nB=-5\nC=2.5\nD=\nE=abc\nF=12abc\nG=-2147483648\n");
    struct Case {
        const char* key;
        int32_t expected;
    } cases[] = {
        {"A", 30}, {"B", -5}, {"C", 2},         {"D", 0},
        {"E", 0},  {"F", 12}, {"G", INT32_MIN}, {"Missing", -1},
    };
    for (const auto& c : cases) {
        // The default of -1 tells a missing key from a present one without digits: D= and E=abc
        // give 0. Parsing stops at the first character that doesn't fit, so 2.5 gives 2.
        MProfileInt value(m_profile, "S", c.key, -1);
        EXPECT_FALSE(value.IsLoaded());
        EXPECT_EQ(value.Read(), c.expected) << c.key;
        EXPECT_TRUE(value.IsLoaded());
    }
}

TEST_F(MProfileIntTest, ReadsOnceAndKeepsTheValue) {
    MProfileInt value(m_profile, "S", "K", 7);
    // The default is kept like a value from the file, so the later 42 goes unseen.
    EXPECT_EQ(value.Read(), 7);
    MProfileInt other(m_profile, "S", "K", 0);
    other.Write(42);
    EXPECT_EQ(value.Read(), 7); // loaded before the other write
    EXPECT_EQ(MProfileInt(m_profile, "S", "K", 0).Read(), 42);
}

TEST_F(MProfileIntTest, WriteStoresAndWritesAtOnce) {
    MProfileInt value(m_profile, "S", "K", 7);
    value.Write(-5);
    EXPECT_TRUE(value.IsLoaded());
    EXPECT_EQ(value.Read(), -5);
    EXPECT_EQ(FileLines(m_path), (std::vector<std::string>{"[S]", "K=-5"}));
}

} // namespace
