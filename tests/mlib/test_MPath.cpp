// Splitting paths at either directory separator.
#include <gtest/gtest.h>

#include "mlib/MPath.h"

namespace {

struct Case {
    const char* path;
    // Zero-based index of the last separator of either kind, or -1: in "pics/sub\sun.bmp" the
    // backslash at 8 wins over the slash at 4.
    int32_t last;
    const char* directory; // Directory()
    // Keeps the closing separator, which Directory() leaves off. With the separator at index 0 or
    // absent, both browse parts are empty, the name included.
    const char* browseDir; // SplitForBrowse
    const char* browseName;
};

const Case kCases[] = {
    {"C:\\PICS\\SUN.BMP", 7, "C:\\PICS", "C:\\PICS\\", "SUN.BMP"},
    {"/home/ann/pics/sun.bmp", 14, "/home/ann/pics", "/home/ann/pics/", "sun.bmp"},
    {"pics/sub\\sun.bmp", 8, "pics/sub", "pics/sub\\", "sun.bmp"},
    {"pics\\sub/sun.bmp", 8, "pics\\sub", "pics\\sub/", "sun.bmp"},
    {"SUN.BMP", -1, "", "", ""},
    {"\\SUN.BMP", 0, "", "", ""},
    {"/sun.bmp", 0, "", "", ""},
    {"C:\\PICS\\", 7, "C:\\PICS", "C:\\PICS\\", ""},
    {"", -1, "", "", ""},
};

TEST(MPathTest, SplitsAtTheLastBackslashOrSlash) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.last, MPath::LastSeparator(c.path));
        EXPECT_STREQ(c.directory, MPath::Directory(c.path));
        // Filled beforehand, to show that the split overwrites both strings even when it finds no
        // parts.
        MString dir("old"), name("old");
        MPath::SplitForBrowse(c.path, &dir, &name);
        EXPECT_STREQ(c.browseDir, dir);
        EXPECT_STREQ(c.browseName, name);
    }
}

// Null is treated like an empty path, and the output strings are still cleared.
TEST(MPathTest, ANullPathHasNoParts) {
    EXPECT_EQ(-1, MPath::LastSeparator(nullptr));
    EXPECT_TRUE(MPath::Directory(nullptr).IsEmpty());
    MString dir("x"), name("y");
    MPath::SplitForBrowse(nullptr, &dir, &name);
    EXPECT_TRUE(dir.IsEmpty());
    EXPECT_TRUE(name.IsEmpty());
}

} // namespace
