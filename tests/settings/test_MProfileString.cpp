/*
 * Checks text settings against the INI file: the default, the 254-character limit on reading, and
 * text that must come back byte for byte. Several checks write with one object and read with a new
 * one, so the answer comes from the file and not from memory.
 */
#include "settings/MProfileString.h"

#include <gtest/gtest.h>

#include "TempProfile.h"

namespace {

class MProfileStringTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string m_path = m_folder.File("string.ini");
    MProfile m_profile{m_path.c_str()};
};

TEST_F(MProfileStringTest, DefaultWhenMissingAndTextWhenPresent) {
    EXPECT_EQ(MProfileString(m_profile, "S", "K", "Random").Read(), "Random");
    EXPECT_EQ(MProfileString(m_profile, "S", "K").Read(), "");
    WriteWholeFile(m_path, "[S]\nK=Bounce\nE=\n");
    EXPECT_EQ(MProfileString(m_profile, "S", "K", "Random").Read(), "Bounce");
    // A present but empty key beats the default.
    EXPECT_EQ(MProfileString(m_profile, "S", "E", "Random").Read(), "");
}

TEST_F(MProfileStringTest, LongTextIsStoredWholeAndReadAs254) {
    const std::string text(300, 'm');
    MProfileString writer(m_profile, "S", "Message");
    writer.Write(text.c_str());
    EXPECT_NE(ReadWholeFile(m_path).find("Message=" + text), std::string::npos);
    MProfileString reader(m_profile, "S", "Message");
    // GetLength loads the text itself; the 300 characters in the file are cut to 254 in the
    // reader.
    EXPECT_EQ(reader.GetLength(), 254);
    EXPECT_EQ(reader.Read(), text.substr(0, 254).c_str());
}

TEST_F(MProfileStringTest, WritesUnchangedAndUnquoted) {
    MProfileString value(m_profile, "S", "K");
    const char* text = "C:\\Pictures\\My \"best\" one, really.bmp";
    value.Write(text);
    EXPECT_EQ(FileLines(m_path), (std::vector<std::string>{"[S]", std::string("K=") + text}));
    EXPECT_EQ(MProfileString(m_profile, "S", "K").Read(), text);
    // Handing the object its own value must not damage the text while it is being replaced.
    value.Write(value.Read()); // its own text
    EXPECT_EQ(value.Read(), text);
}

TEST_F(MProfileStringTest, Utf8SurvivesWriteAndRead) {
    const char* text = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF "
                       "\xC3\xA5\xC3\xA4\xC3\xB6";
    MProfileString(m_profile, "S", "K").Write(text);
    EXPECT_EQ(MProfileString(m_profile, "S", "K").Read(), text);
}

} // namespace
