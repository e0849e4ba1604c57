/*
 * Checks the screen saver's named settings from end to end: file location, defaults, key names and
 * text forms, and the rules for timeout, speed, sleep hotkey and corners. The accessors of
 * SaverSettings hand out fresh setting objects, so a new access reads the file again, while a kept
 * object holds on to what it loaded. The fixture redirects XDG_CONFIG_HOME to a temporary folder
 * and calls Initialize after each change of the variable. The hotkey and corner rules work on
 * plain numbers and need no fixture.
 */
#include "settings/SaverSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "TempProfile.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"

namespace {

const char* kSection = "VELK Orvane Screen Saver";

// Each test gets a configuration folder of its own that does not exist yet, as on a fresh
// installation, and points the settings file at it.
class SaverSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Remembered apart from the text, because an unset variable and an empty one are restored
        // differently.
        m_hadConfigHome = old != nullptr;
        // Copied now, since the pointer from getenv may no longer be valid after setenv.
        m_oldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        // Must follow setenv, so that the settings file is placed under the temporary folder.
        SaverSettings::Initialize();
    }
    void TearDown() override {
        if (m_hadConfigHome) {
            setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        // Initialised again, so that later tests don't keep using a path in this test's folder.
        SaverSettings::Initialize();
    }

    std::string SettingsFile() const { return m_folder.File("velk/REVURU.INI"); }
    void StoreRaw(const std::string& key, const std::string& value) {
        // Bypasses the setting classes and their formatting, so malformed or out-of-range text can
        // be planted.
        WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), SettingsFile().c_str());
    }
    std::vector<std::string> Lines() const { return FileLines(SettingsFile()); }

    TempFolder m_folder;
    bool m_hadConfigHome = false;
    std::string m_oldConfigHome;
};

TEST_F(SaverSettingsTest, FileLivesInTheConfigurationFolder) {
    EXPECT_EQ(SaverSettings::File().GetPath(), SettingsFile().c_str());
    EXPECT_EQ(SaverSettings::SettingsPath(), SettingsFile().c_str());
    EXPECT_EQ(SaverSettings::SectionName(), kSection);
}

TEST_F(SaverSettingsTest, FreshConfigurationGivesEveryDefault) {
    EXPECT_EQ(SaverSettings::ScreenSaver().Read(), "Random");
    EXPECT_EQ(SaverSettings::TimeoutText().Read(), "30");
    EXPECT_EQ(SaverSettings::Timeout().Read(), 30);
    // The default of 30 minutes times 60.
    EXPECT_EQ(SaverSettings::ReadTimeoutSeconds(), 1800);
    EXPECT_EQ(SaverSettings::Color().Read(), 0);
    EXPECT_TRUE(SaverSettings::OnTop().Read());
    EXPECT_EQ(SaverSettings::Bitmap().Read(), "");
    EXPECT_TRUE(SaverSettings::RestoreDosApps().Read());
    EXPECT_EQ(SaverSettings::Speed().Read(), 0);
    EXPECT_FALSE(SaverSettings::FreeResources().Read());
    EXPECT_EQ(SaverSettings::Message().Read(), "");
    EXPECT_EQ(SaverSettings::MessageFont().GetRecordLength(), 0);
    EXPECT_EQ(SaverSettings::SleepHotkey().Read(), 0);
    EXPECT_EQ(SaverSettings::BMPDirectory().Read(), "");
    EXPECT_EQ(SaverSettings::ActiveCorner().Read(), 0);
    EXPECT_EQ(SaverSettings::InactiveCorner().Read(), 0);
    EXPECT_FALSE(SaverSettings::HideIcon().Read());
    EXPECT_EQ(SaverSettings::WindowPos().ReadTop(), CW_USEDEFAULT);
    EXPECT_EQ(SaverSettings::WindowPos().ReadLeft(), CW_USEDEFAULT);
    EXPECT_EQ(SaverSettings::ReadSpeedForSetup(), 0);
    EXPECT_EQ(SaverSettings::ReadSpeedForEffect(), 0);
    // Reading never creates anything.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "velk"));
}

TEST_F(SaverSettingsTest, FirstWriteCreatesTheFolderFileSectionAndKey) {
    SaverSettings::Speed().Write(10);
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"[VELK Orvane Screen Saver]", "Speed=10"}));
}

TEST_F(SaverSettingsTest, EveryKeyIsWrittenUnderItsNameInItsForm) {
    LOGFONTA font{};
    font.lfHeight = -27;
    font.lfWeight = 700;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 34;
    std::strcpy(font.lfFaceName, "Arial");
    struct Case {
        // Each write is wrapped in a function so that it runs in the loop and not while the table
        // is built.
        std::function<void()> write;
        const char* line;
    } cases[] = {
        {[] { SaverSettings::ScreenSaver().Write("Bounce"); }, "ScreenSaver=Bounce"},
        {[] { SaverSettings::TimeoutText().Write("15"); }, "Timeout=15"},
        {[] { SaverSettings::Color().Write(16711680); }, "Color=16711680"},
        {[] { SaverSettings::OnTop().Write(false); }, "OnTop=No"},
        {[] { SaverSettings::Bitmap().Write("/home/u/Pictures/a.bmp"); },
         "Bitmap=/home/u/Pictures/a.bmp"},
        {[] { SaverSettings::RestoreDosApps().Write(true); }, "RestoreDosApps=Yes"},
        {[] { SaverSettings::Speed().Write(250); }, "Speed=250"},
        {[] { SaverSettings::FreeResources().Write(true); }, "FreeResources=Yes"},
        {[] { SaverSettings::Message().Write("Back soon"); }, "Message=Back soon"},
        {[&] { SaverSettings::MessageFont().Store(font, 255, "Bold", 20); },
         "MessageFont=-27,0,0,0,700,0,0,0,0,3,2,1,34,\"Arial\",255,Bold,20"},
        {[] {
             // F12 is 0x7B, and Ctrl with Alt adds 0x50000 to the bit 0x10000000: 0x1005007B is
             // 268763259.
             SaverSettings::SleepHotkey().Write(
                 SaverSettings::PackSleepHotkey(VK_F12, true, false, true));
         },
         "SleepHotkey=268763259"},
        {[] { SaverSettings::BMPDirectory().Write("/home/u/Pictures/"); },
         "BMPDirectory=/home/u/Pictures/"},
        {[] { SaverSettings::ActiveCorner().Write(2); }, "ActiveCorner=2"},
        {[] { SaverSettings::InactiveCorner().Write(4); }, "InactiveCorner=4"},
        {[] { SaverSettings::HideIcon().Write(true); }, "HideIcon=Yes"},
    };
    // Grows in step with the file: the section line first, then the keys in the order they were
    // written, since new keys are appended.
    std::vector<std::string> expected{"[VELK Orvane Screen Saver]"};
    for (const auto& c : cases) {
        c.write();
        expected.push_back(c.line);
    }
    // Every write kept the keys written before it.
    EXPECT_EQ(Lines(), expected);
}

TEST_F(SaverSettingsTest, ReadersSeeWritesAtTheirNextRead) {
    // Kept on purpose: its first Read loads the default 0, and the later 500 doesn't reach this
    // object.
    MProfileInt kept = SaverSettings::Speed();
    EXPECT_EQ(kept.Read(), 0);
    SaverSettings::Speed().Write(500);
    EXPECT_EQ(SaverSettings::Speed().Read(), 500); // a fresh value reads the file
    EXPECT_EQ(kept.Read(), 0);                     // a loaded one keeps what it read
}

TEST_F(SaverSettingsTest, TimeoutRules) {
    struct Case {
        const char* stored; // null: missing
        // Minutes are multiplied by 60, so 1440 gives 86400. Zero counts as 5 seconds, which also
        // catches empty and non-numeric text because both convert to 0. A missing key gets the
        // 30-minute default, and 2.5 is cut to 2 before multiplying, giving 120.
        int32_t seconds;
    } cases[] = {
        {nullptr, 1800}, {"", 5},      {"0", 5},     {"abc", 5},
        {"1", 60},       {"2.5", 120}, {"30", 1800}, {"1440", 86400},
    };
    for (const auto& c : cases) {
        // Clears the previous case; it is no error when the file isn't there, as in the first
        // round.
        std::filesystem::remove(SettingsFile());
        if (c.stored) {
            StoreRaw("Timeout", c.stored);
        }
        EXPECT_EQ(SaverSettings::ReadTimeoutSeconds(), c.seconds)
            << (c.stored ? c.stored : "(missing)");
    }
    // A negative count falls back to 30 minutes.
    EXPECT_EQ(SaverSettings::TimeoutSeconds(-1), 1800);
    EXPECT_EQ(SaverSettings::TimeoutSeconds(0), 5);
    EXPECT_EQ(SaverSettings::TimeoutSeconds(2147483647), 2147483647); // held, not overflowed
}

TEST_F(SaverSettingsTest, TimeoutTextIsShownAsStored) {
    StoreRaw("Timeout", "2.5");
    // Both accessors share the Timeout key; the text one keeps the fraction that the number one
    // drops.
    EXPECT_EQ(SaverSettings::TimeoutText().Read(), "2.5");
    EXPECT_EQ(SaverSettings::Timeout().Read(), 2);
}

TEST_F(SaverSettingsTest, SpeedRules) {
    struct Case {
        const char* stored;
        int32_t forSetup;
        const char* afterSetup;
        int32_t forEffect;
        const char* afterEffect;
    } cases[] = {
        {"1234", 1000, "1000", 1234, "1234"},
        {"-20", 0, "0", 0, "0"},
        {"500", 500, "500", 500, "500"},
        {"1000", 1000, "1000", 1000, "1000"},
    };
    for (const auto& c : cases) {
        StoreRaw("Speed", c.stored);
        // The setup read limits the speed to 0 through 1000 and writes the limited value back:
        // 1234 returns 1000 and leaves 1000 in the file.
        EXPECT_EQ(SaverSettings::ReadSpeedForSetup(), c.forSetup) << c.stored;
        EXPECT_EQ(SaverSettings::Speed().Read(), MProfile::TextToLong(c.afterSetup));

        // Stored again because the setup read may have changed the file. The effect read raises
        // negatives to 0 but doesn't stop at 1000, so 1234 comes through and stays stored.
        StoreRaw("Speed", c.stored);
        EXPECT_EQ(SaverSettings::ReadSpeedForEffect(), c.forEffect) << c.stored;
        EXPECT_EQ(SaverSettings::Speed().Read(), MProfile::TextToLong(c.afterEffect));
    }
}

TEST_F(SaverSettingsTest, OnTopSpellings) {
    struct Case {
        const char* stored;
        bool expected;
    } cases[] = {
        {"on", true},   {"TRUE", true}, {"1", true},   {"y", true},
        {"off", false}, {"0", false},   {"No", false}, {"", false},
    };
    for (const auto& c : cases) {
        StoreRaw("OnTop", c.stored);
        // An empty value reads as off, although a missing key reads as on.
        EXPECT_EQ(SaverSettings::OnTop().Read(), c.expected) << c.stored;
    }
}

TEST_F(SaverSettingsTest, ColoursAreDecimalColourReferences) {
    struct Case {
        // Red is in the lowest byte and blue in the third, so pure blue is 255 * 65536 = 16711680.
        COLORREF color;
        const char* line;
    } cases[] = {
        {RGB(255, 0, 0), "Color=255"},
        {RGB(0, 0, 255), "Color=16711680"},
        {RGB(255, 255, 255), "Color=16777215"},
        {RGB(0, 0, 0), "Color=0"},
    };
    for (const auto& c : cases) {
        // The setting holds a signed number; 24-bit colours fit in it without touching the sign.
        SaverSettings::Color().Write(static_cast<int32_t>(c.color));
        // Color is the only key in this file, so it is the last line.
        EXPECT_EQ(Lines().back(), c.line);
        EXPECT_EQ(static_cast<COLORREF>(SaverSettings::Color().Read()), c.color);
    }
}

TEST_F(SaverSettingsTest, LongMessageIsStoredWholeAndReadAs254) {
    const std::string text(300, 'w');
    SaverSettings::Message().Write(text.c_str());
    EXPECT_EQ(Lines().back(), "Message=" + text);
    EXPECT_EQ(SaverSettings::Message().GetLength(), 254);
}

TEST_F(SaverSettingsTest, ShortFontRecordLeavesTheRestEmpty) {
    // Five of the seventeen fields are given: height, width, escapement, orientation and weight.
    StoreRaw("MessageFont", "-20,0,0,0,400");
    MProfileFont font = SaverSettings::MessageFont();
    EXPECT_EQ(font.GetLogFont().lfHeight, -20);
    EXPECT_EQ(font.GetLogFont().lfWeight, 400);
    EXPECT_STREQ(font.GetLogFont().lfFaceName, "");
    EXPECT_EQ(font.GetColor(), 0u);
    EXPECT_EQ(font.GetStyleName(), "");
    EXPECT_EQ(font.GetPointSize(), 0);
}

TEST_F(SaverSettingsTest, Utf8ValuesSurvive) {
    // Covers sequences of two, three and four bytes; cutting or converting one of them would
    // change the text.
    const char* text = "Sch\xC3\xB6n \xE2\x98\x80 \xF0\x9F\x8C\x99";
    SaverSettings::Message().Write(text);
    SaverSettings::Bitmap().Write("/home/\xC3\xBC/Bild.bmp");
    EXPECT_EQ(SaverSettings::Message().Read(), text);
    EXPECT_EQ(SaverSettings::Bitmap().Read(), "/home/\xC3\xBC/Bild.bmp");
}

TEST_F(SaverSettingsTest, WindowPositionKeysLiveInTheSection) {
    StoreRaw("Top", "100");
    StoreRaw("Left", "-2147483648");
    // Top is still used when Left holds the stored form of CW_USEDEFAULT.
    EXPECT_EQ(SaverSettings::WindowPos().ReadTop(), 100);
    EXPECT_EQ(SaverSettings::WindowPos().ReadLeft(), CW_USEDEFAULT);
}

TEST(SaverSettingsRulesTest, SleepHotkeyLayout) {
    struct Case {
        UINT key;
        bool ctrl, shift, alt;
        // The key code sits in the low bits, the modifiers start at bit 16, and bit 28 is set
        // whenever there is a key. A with Shift is 0x10000000 + 0x20000 + 0x41 = 0x10020041.
        // Without a key the result is 0, whatever the modifiers.
        int32_t packed;
        UINT modifiers;
    } cases[] = {
        {VK_F12, true, false, true, 268763259, MOD_CONTROL | MOD_ALT},
        {'A', false, true, false, 0x10020041, MOD_SHIFT},
        {VK_SPACE, true, true, true, 0x10070020, MOD_CONTROL | MOD_SHIFT | MOD_ALT},
        {VK_F1, false, false, false, 0x10000070, 0},
        {0, true, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        const int32_t packed = SaverSettings::PackSleepHotkey(c.key, c.ctrl, c.shift, c.alt);
        EXPECT_EQ(packed, c.packed) << c.key;
        EXPECT_EQ(SaverSettings::HotkeyVirtualKey(packed), c.key);
        // Shift is stored as 2 counted from bit 16, but MOD_SHIFT is 4, so the modifier bits have
        // to be translated and can't just be shifted down.
        EXPECT_EQ(SaverSettings::HotkeyModifiers(packed), c.modifiers);
    }
    // Bit 28 plays no part in the registration.
    EXPECT_EQ(SaverSettings::HotkeyModifiers(0x0005007B), UINT{MOD_CONTROL | MOD_ALT});
    EXPECT_EQ(SaverSettings::HotkeyVirtualKey(0x0005007B), UINT{VK_F12});
}

TEST(SaverSettingsRulesTest, Corners) {
    // Codes run from 0 to 4, and 0 is the default of both corner settings.
    for (int32_t code : {0, 1, 2, 3, 4}) {
        EXPECT_TRUE(SaverSettings::IsValidCorner(code)) << code;
    }
    for (int32_t code : {-1, 5, 100}) {
        EXPECT_FALSE(SaverSettings::IsValidCorner(code)) << code;
    }
}

} // namespace
