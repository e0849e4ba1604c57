/*
 * Checks the texts in the string table of the running test program against expected wording, ids
 * and lengths. The helpers look in the module that started the process, so the strings have to be
 * linked into the test executable itself. One helper returns the text for exact comparison, the
 * other only tells whether an id yields at least one character. The id ranges of the tests
 * interlock: fixed texts, computed key names, texts checked by shape alone, and the gaps between
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/WinKernel.h"

namespace {

// `room` counts the terminating null, so the default of 256 returns at most 255 characters and
// cuts anything longer. An id with no string gives an empty result.
std::string Load(UINT id, int room = 256) {
    std::string buffer(static_cast<size_t>(room), '\0');
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer.data(), room);
    // Clamping at zero keeps a negative length from turning into a huge size_t.
    buffer.resize(static_cast<size_t>(length > 0 ? length : 0));
    return buffer;
}

bool Exists(UINT id) {
    // Eight bytes are enough, because a text cut to seven characters still returns a positive
    // length.
    char buffer[8];
    return LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer) > 0;
}

TEST(StringTableTest, FixedTexts) {
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {2, "VELK Orvane Screen Saver"},
        {257, "REVURU.INI"},
        {258, "Version 1.03 for Windows 95"},
        {268, "Close Screen Saver."},
        {270, "Display the Screen Saver Help file."},
        {271, "Search the Screen Saver Help topics."},
        {272, "Trouble shooting Help topics."},
        {273, "Information about the VELK Software products."},
        {275, "Help on using the Windows Help application."},
        {276, "Copyright and version information."},
        {277, "Display the VELK Software Order Form."},
        {280, "Display System Status information."},
        {281, "Resize this window."},
        {282, "Move this window."},
        {283, "Minimize this window."},
        {284, "Maximize this window."},
        {285, "Move to next window."},
        {286, "Move to previous window."},
        {287, "Close this window."},
        {288, "Restore this window."},
        {289, "Access the Tasklist."},
        {291, " "},
        {292, "ScreenSaver"},
        {293, "Timeout"},
        {294, "Color"},
        {295, "OnTop"},
        {296, "Bitmap"},
        {297, "Bitmaps (*.bmp)|*.bmp|"},
        {298, "Select Bitmap"},
        {299, "Setup Screen Saver."},
        {300, "RestoreDosApps"},
        {301, "Speed"},
        {302, "FreeResources"},
        {303, "Message"},
        {304, "MessageFont"},
        {305, "SleepHotkey"},
        {306, "BMPDirectory"},
        {307, "The Active and Inactive mouse activation corners cannot be the same."},
        {308, "ActiveCorner"},
        {309, "InactiveCorner"},
        {310, "The file %s cannot be located."},
        {312, "HideIcon"},
        {313, "VELK Screen Saver Sleep Hotkey"},
        {1024, "Random"},
        {1025, "Blank Screen"},
        {1026, "Calendar (Month)"},
        {1027, "Calendar (Three Month)"},
        {1028, "Calendar (Year)"},
        {1029, "Bounce"},
        {1030, "Eraser"},
        {1031, "Wallpaper"},
        {1032, "Slider - Left to right"},
        {1033, "Slider - Right to left"},
        {1034, "Centered"},
        {1035, "Blinds - Horizontal"},
        {1036, "Message"},
        {1037, "Reflection - Horizontal"},
        {1038, "Blinds - Vertical"},
        {1039, "Center expanding outward"},
        {1040, "Reflection - Vertical"},
        {20904, "About "},
        {20951, "None"},
        {20952, "Backspace"},
        {20953, "Caps Lock"},
        {20954, "Down"},
        {20955, "End"},
        {20956, "Enter"},
        {20957, "Home"},
        {20958, "Insert"},
        {20959, "Left"},
        {20960, "Num Lock"},
        {20961, "Page Down"},
        {20962, "Page Up"},
        {20963, "Right"},
        {20964, "Space"},
        {20965, "Tab"},
        {20966, "Up"},
        {20991, " "},
    };
    for (const auto& c : cases) {
        // A missing id loads as "", which matches no row, not even the single spaces at 291 and
        // 20991.
        EXPECT_EQ(Load(c.id), c.text) << c.id;
    }
}

TEST(StringTableTest, FunctionKeyNames) {
    for (UINT n = 1; n <= 24; ++n) {
        // The ids run on from 20966 ("Up"): n = 1 reads 20967 as "F1", and n = 24 reads 20990 as
        // "F24".
        EXPECT_EQ(Load(20966 + n), "F" + std::to_string(n));
    }
}

TEST(StringTableTest, TextsLeftToUsAreOneLineAndFitTheirRoom) {
    for (UINT id : {311u, 20905u, 20906u}) {
        const std::string text = Load(id);
        EXPECT_FALSE(text.empty()) << id;
        // Load can return 255 characters, so a text over the limit fails here instead of being cut
        // down to a passing length.
        EXPECT_LE(text.size(), 254u) << id; // loaded into room for 254 characters
        EXPECT_EQ(text.find('\n'), std::string::npos) << id;
    }
    // The notice is the two parts joined directly: the first ends where the second goes on.
    EXPECT_EQ(Load(20905).back(), ' ');
}

TEST(StringTableTest, UnnamedIdsHaveNoText) {
    // These ids lie in or beside the used ranges, such as 1023 and 1041 around 1024 to 1040.
    for (UINT id : {0u, 1u, 269u, 274u, 278u, 279u, 290u, 314u, 1023u, 1041u, 20950u, 20992u}) {
        EXPECT_FALSE(Exists(id)) << id;
    }
}

} // namespace
