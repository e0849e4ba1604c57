// The command line of orvane-render: the window mode and its defaults, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tools/orvane-render/RenderOptions.h"

namespace {

std::optional<RenderOptions> Parse(std::vector<const char*> args, std::string* error) {
    args.insert(args.begin(), "orvane-render");
    return ParseRenderOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(RenderOptionsTest, AWindowDefaultsToA640x480ScreenAndOneSecond) {
    std::string error;
    const auto options = Parse({"--window", "setup", "--out", "s.png"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->mode, RenderOptions::Mode::Window);
    EXPECT_EQ(options->window, "setup");
    EXPECT_EQ(options->width, 640);
    EXPECT_EQ(options->height, 480);
    EXPECT_EQ(options->atMs, 1000);
    EXPECT_TRUE(options->iniFile.empty());
}

TEST(RenderOptionsTest, AWindowTakesSizeTimeAndSettingsFile) {
    std::string error;
    const auto options = Parse(
        {"--window", "main", "--size", "800x600", "--at", "0", "--ini", "my.ini", "--out", "m.png"},
        &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_EQ(options->atMs, 0);
    EXPECT_EQ(options->iniFile, "my.ini");
}

// --dpi sets the desktop's density; the default screen keeps its size in inches.
TEST(RenderOptionsTest, AWindowAtAnotherDensityGetsALargerDefaultScreen) {
    struct Case {
        const char* dpi;
        int width, height;
    };
    const Case cases[] = {{"96", 640, 480}, {"120", 800, 600}, {"192", 1280, 960}};
    for (const Case& c : cases) {
        std::string error;
        const auto options = Parse({"--window", "main", "--dpi", c.dpi, "--out", "m.png"}, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->dpi, std::atoi(c.dpi));
        EXPECT_EQ(options->width, c.width);
        EXPECT_EQ(options->height, c.height);
    }
    std::string error;
    const auto sized =
        Parse({"--window", "main", "--dpi", "192", "--size", "800x600", "--out", "m.png"}, &error);
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->width, 800);
    for (const char* bad : {"71", "481", "1e2", "big"}) {
        EXPECT_FALSE(Parse({"--window", "main", "--dpi", bad, "--out", "m.png"}, &error)) << bad;
        EXPECT_EQ(error, "--dpi needs dots per inch from 72 to 480");
    }
}

TEST(RenderOptionsTest, BadWindowCommandLinesAreRefused) {
    const std::vector<std::vector<const char*>> cases = {
        {"--window", "main"},                                                  // no --out
        {"--window"},                                                          // no name
        {"--window", "main", "--ini"},                                         // no file
        {"--window", "main", "--ini", "a", "--config", "d", "--out", "x.png"}, // both
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(RenderOptionsTest, EffectRendersStillNeedTheirSize) {
    std::string error;
    EXPECT_FALSE(Parse({"--effect", "Bounce", "--out", "b.png"}, &error));
    EXPECT_EQ(error, "--size is required");
}

} // namespace
