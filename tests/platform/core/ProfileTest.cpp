// Profile files with the platform's semantics.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/Win.h"

namespace {

std::string Dir() {
    char d[MAX_PATH];
    GetWindowsDirectoryA(d, sizeof d);
    return d;
}

void WriteRaw(const std::string& name, const std::string& text) {
    std::string path = Dir() + "/" + name;
    WritePrivateProfileStringA("x", "y", "z", name.c_str()); // makes the directory
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadRaw(const std::string& name) {
    std::ifstream f(Dir() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Get(const char* section, const char* key, const char* def, const char* file,
                DWORD size = 256) {
    std::string buf(size, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file);
    return buf.substr(0, n);
}

TEST(ProfileTest, ReadingFollowsThePlatformRules) {
    WriteRaw("read.ini", "; comment\r\n[Main]\r\nName = Some value  \r\nEmpty=\r\n"
                         "Quoted=\"  padded  \"\r\nNumber=-42x\r\nWord=abc\r\n\r\n[Other]\r\n"
                         "Name=other\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string want;
    } cases[] = {
        {"Main", "Name", "d", "Some value"}, // blanks around the value go
        {"MAIN", "name", "d", "Some value"}, // names compare case-blind
        {"Main", "Empty", "d", ""},          // present but empty is not missing
        {"Main", "Quoted", "d", "  padded  "},
        {"Main", "Missing", "dflt  ", "dflt"}, // trailing blanks of the default go
        {"Nope", "Name", "d", "d"},
        {"Other", "Name", "d", "other"},
        {"Main", "Missing", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.def, "read.ini"), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(Get("Main", "Name", "d", "no-such-file.ini"), "d");
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Number", 5, "read.ini"), static_cast<UINT>(-42));
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Word", 5, "read.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Missing", 5, "read.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Empty", 5, "read.ini"), 0u) << "present but empty";
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Missing", CW_USEDEFAULT, "read.ini"),
              0x80000000u);
}

TEST(ProfileTest, LongValuesAreTruncatedToTheBuffer) {
    std::string value(300, 'v');
    WritePrivateProfileStringA("S", "Long", value.c_str(), "long.ini");
    std::string got = Get("S", "Long", "", "long.ini", 255);
    EXPECT_EQ(got.size(), 254u);
    EXPECT_EQ(got, value.substr(0, 254));
}

TEST(ProfileTest, AWriteCreatesFileSectionAndKeyAndKeepsEverythingElse) {
    remove((Dir() + "/new.ini").c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("VELK Orvane Screen Saver", "Timeout", "30", "new.ini"));
    EXPECT_EQ(ReadRaw("new.ini"), "[VELK Orvane Screen Saver]\nTimeout=30\n");

    std::string original = "; keep me\r\n[A]\r\nx = 1   ; odd spacing\r\n\r\n[B]\r\ny=2\r\n";
    WriteRaw("keep.ini", original);
    ASSERT_TRUE(WritePrivateProfileStringA("a", "NEW", "3", "keep.ini"));
    EXPECT_EQ(ReadRaw("keep.ini"),
              "; keep me\r\n[A]\r\nx = 1   ; odd spacing\r\nNEW=3\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("B", "Y", "20", "keep.ini"));
    EXPECT_EQ(Get("B", "y", "", "keep.ini"), "20");
    ASSERT_TRUE(WritePrivateProfileStringA("B", "y", nullptr, "keep.ini"));
    EXPECT_EQ(Get("B", "y", "gone", "keep.ini"), "gone");
    ASSERT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, "keep.ini"));
    EXPECT_EQ(ReadRaw("keep.ini"), "; keep me\r\n[B]\r\n");
}

TEST(ProfileTest, ValuesAreBytesAndStayOnOneLine) {
    ASSERT_TRUE(WritePrivateProfileStringA("S", "Text", "Grüße\nsecond", "bytes.ini"));
    EXPECT_EQ(Get("S", "Text", "", "bytes.ini"), "Grüße second");
    EXPECT_EQ(Get("S", "second", "none", "bytes.ini"), "none");
}

TEST(ProfileTest, SectionAndKeyListings) {
    WriteRaw("list.ini", "[One]\na=1\nb=2\n[Two]\n");
    char buf[64];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, "list.ini");
    EXPECT_EQ(std::string(buf, n), std::string("One\0Two\0", 8));
    n = GetPrivateProfileStringA("one", nullptr, "", buf, sizeof buf, "list.ini");
    EXPECT_EQ(std::string(buf, n), std::string("a\0b\0", 4));
}

TEST(ProfileTest, WinIniLivesInTheWindowsDirectory) {
    ASSERT_TRUE(WriteProfileStringA("intl", "sShortDate", "dd.MM.yyyy"));
    char buf[32];
    GetProfileStringA("Intl", "sShortDate", "", buf, sizeof buf);
    EXPECT_STREQ(buf, "dd.MM.yyyy");
    EXPECT_NE(ReadRaw("win.ini").find("sShortDate=dd.MM.yyyy"), std::string::npos);
    EXPECT_NE(Dir().find("/velk"), std::string::npos);
}

} // namespace
