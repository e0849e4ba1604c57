// The display's density: how a desktop's setting is read, and what follows it (the scaled
// pixel sizes and the system metrics). At 96 dpi every size is the one it was designed at.
#include "platform/core/DisplayDensity.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/headless/Headless.h"
#include "platform/core/WinUser.h"

namespace {

TEST(DisplayDensityTest, ASettingIsRoundedAndAnUnusableOneIgnored) {
    struct Case {
        const char* text;
        std::optional<int> dpi;
    };
    const Case cases[] = {
        {"96", 96},
        {"192", 192},
        {"144.0", 144},
        {" 120.5 ", 121},
        {"120.49", 120},
        {"71.5", 72},
        {"72", 72},
        {"480", 480},
        {"480.5", std::nullopt},
        {"71.4", std::nullopt},
        {"0", std::nullopt},
        {"-96", std::nullopt},
        {"1e3", std::nullopt},
        {"96dpi", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // The text is quoted in the failure message so that the empty and the space-padded cases can
    // be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(platform::ParseDpiSetting(c.text), c.dpi) << '"' << c.text << '"';
}

class DensityTest : public ::testing::Test {
protected:
    // Reset on both sides, so a density set by one test does not reach the next, nor other tests
    // in the same program.
    void SetUp() override { headless::ResetDesktop(); }
    void TearDown() override { headless::ResetDesktop(); }
};

TEST_F(DensityTest, SizesDesignedAt96FollowTheDensity) {
    // Pixel sizes scale by dpi / 96 and points by dpi / 72, both rounded to nearest with halves
    // going up. At 120 dpi the caption is 18 * 120 / 96 = 22.5, so 23, and 8 points are 13.33, so
    // 13.
    struct Case {
        int dpi;
        int scaled16, scaled13, points8, points10;
        int scrollBar, caption, icon, smallIcon;
    };
    const Case cases[] = {
        {96, 16, 13, 11, 13, 16, 18, 32, 16},
        {120, 20, 16, 13, 17, 20, 23, 40, 20},
        {144, 24, 20, 16, 20, 24, 27, 48, 24},
        {192, 32, 26, 21, 27, 32, 36, 64, 32},
    };
    for (const Case& c : cases) {
        headless::ResetDesktop();
        // Must follow the reset, since a fresh desktop chooses its density anew.
        headless::SetDpi(c.dpi);
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(platform::LogicalDpi(), c.dpi);
        EXPECT_EQ(platform::ScaleForDpi(16), c.scaled16);
        EXPECT_EQ(platform::ScaleForDpi(13), c.scaled13);
        EXPECT_EQ(platform::PointsToPixels(8), c.points8);
        EXPECT_EQ(platform::PointsToPixels(10), c.points10);
        EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), c.scrollBar);
        EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), c.scrollBar);
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), c.caption);
        EXPECT_EQ(GetSystemMetrics(SM_CYMENU), c.caption);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), c.icon);
        EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), c.smallIcon);
        // Lines stay lines, and what the pointer does stays in pixels.
        EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
        EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
        EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
        EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    }
}

TEST_F(DensityTest, AFreshDesktopTakesItsDensityFromTheEnvironment) {
    struct Case {
        const char* value;
        int dpi;
    };
    // The last two are unusable, one out of range and one not a number, and both fall back to 96.
    const Case cases[] = {{"144", 144}, {"119.6", 120}, {"4000", 96}, {"big", 96}};
    for (const Case& c : cases) {
        // Set before the reset, because the variable is read when the desktop is made.
        setenv(headless::kDpiVariable, c.value, 1);
        headless::ResetDesktop();
        EXPECT_EQ(platform::LogicalDpi(), c.dpi) << c.value;
    }
    // Removed before the final reset; otherwise that desktop, and those of later tests, would
    // still take the last value.
    unsetenv(headless::kDpiVariable);
    headless::ResetDesktop();
    EXPECT_EQ(platform::LogicalDpi(), 96);
}

// Unlike the text setting, which is ignored when out of range, a number given to SetDpi is moved
// to the nearest limit.
TEST_F(DensityTest, AScriptedDensityIsKeptInRange) {
    headless::SetDpi(1000);
    EXPECT_EQ(platform::LogicalDpi(), platform::kMaxDpi);
    headless::SetDpi(10);
    EXPECT_EQ(platform::LogicalDpi(), platform::kMinDpi);
}

} // namespace
