/*
 * Checks how a yes/no setting is parsed from an INI file, what text it writes, and when it goes
 * back to the file. Tests plant raw text or write through one object and then read through
 * another, because a loaded object keeps its value until Reload.
 */
#include "settings/MProfileBool.h"

#include <gtest/gtest.h>

#include "TempProfile.h"

namespace {

class MProfileBoolTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the path needs the folder, and the profile needs
    // the path.
    TempFolder m_folder;
    std::string m_path = m_folder.File("bool.ini");
    MProfile m_profile{m_path.c_str()};
};

TEST_F(MProfileBoolTest, SpellingsFromTheFile) {
    struct Case {
        const char* stored; // null: the key is missing
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"on", false, true},    {"ON", false, true},     {"true", false, true},
        {"TRUE", false, true},  {"Y", false, true},      {"y", false, true},
        {"1", false, true},     {"Yes", false, true},    {"off", true, false},
        {"false", true, false}, {"no", true, false},     {"No", true, false},
        {"0", true, false},     {"n", true, false},      {"", true, false},
        {nullptr, true, true},  {nullptr, false, false},
    };
    for (const auto& c : cases) {
        std::string text = "[S]\n";
        if (c.stored) {
            text += std::string("K=") + c.stored + "\n";
        }
        WriteWholeFile(m_path, text);
        // A new object per case, since an earlier one would answer from its loaded value. An empty
        // value counts as false even when the default is true; a missing key gives the default.
        MProfileBool value(m_profile, "S", "K", c.defaultValue);
        EXPECT_EQ(value.Read(), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(MProfileBoolTest, WritesYesOrNo) {
    MProfileBool value(m_profile, "S", "K");
    value.Write(true);
    EXPECT_EQ(FileLines(m_path), (std::vector<std::string>{"[S]", "K=Yes"}));
    value.Write(false);
    EXPECT_EQ(FileLines(m_path), (std::vector<std::string>{"[S]", "K=No"}));
    EXPECT_FALSE(value.Read());
}

TEST_F(MProfileBoolTest, ReloadReadsTheFileAgain) {
    MProfileBool value(m_profile, "S", "K", false);
    EXPECT_FALSE(value.Read());
    // Writes through a second object, so the first one has no part in the change.
    MProfileBool(m_profile, "S", "K").Write(true);
    EXPECT_FALSE(value.Read()); // still the loaded value
    value.Reload(false);
    EXPECT_FALSE(value.IsLoaded());
    EXPECT_TRUE(value.Read());
    // Reload's default applies when the key is missing.
    MProfileBool missing(m_profile, "S", "Other", false);
    EXPECT_FALSE(missing.Read());
    missing.Reload(true);
    EXPECT_TRUE(missing.Read());
}

} // namespace
