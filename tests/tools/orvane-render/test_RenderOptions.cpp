// The command line of orvane-render: the window mode and its defaults, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tools/orvane-render/RenderOptions.h"

namespace {

// The parser expects the argument list of main, where entry 0 is the program name, so that name is
// put in front here and the tests list just the options. The list is taken by value, so the
// insertion leaves a caller's own vector as it was, which the table-driven tests below rely on.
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
    // Zero is a valid time and must not be mistaken for a missing --at, which would give 1000.
    EXPECT_EQ(options->atMs, 0);
    EXPECT_EQ(options->iniFile, "my.ini");
}

// --dpi sets the desktop's density; the default screen keeps its size in inches.
TEST(RenderOptionsTest, AWindowAtAnotherDensityGetsALargerDefaultScreen) {
    struct Case {
        const char* dpi;
        int width, height;
    };
    // The default of 640 x 480 belongs to 96 dots per inch and grows in proportion: at 120 the
    // width is 640 * 120 / 96 = 800 and the height 480 * 120 / 96 = 600, and at 192 both double.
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
    // A size given by hand counts in pixels and is not scaled: at 192 the width stays 800 and does
    // not become 1600.
    const auto sized =
        Parse({"--window", "main", "--dpi", "192", "--size", "800x600", "--out", "m.png"}, &error);
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->width, 800);
    // 71 and 481 lie just outside the accepted range. "1e2" begins with a digit, so a parser that
    // stopped at the first odd character would read 1 from it; the whole word has to be a number.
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
        // The argument count names the failing row, since the rows have 2, 1, 3 and 8 entries.
        EXPECT_FALSE(Parse(args, &error)) << args.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(RenderOptionsTest, MonitorsGiveTheScreenItsSizeUnlessASizeIsGiven) {
    struct Case {
        std::vector<const char*> args;
        int width, height;
        size_t monitors;
    };
    // Without --size the screen is the box around the monitors: the second one starts at x 800 and
    // is 800 wide, which gives 1600, and the taller of 600 and 480 gives the height. In the second
    // row --size wins over the monitor's 640, yet the monitor stays in the list.
    const Case cases[] = {
        {{"--monitors", "800x600+0+0,800x480+800+0"}, 1600, 600, 2},
        {{"--monitors", "640x480+0+0", "--size", "1280x480"}, 1280, 480, 1},
        {{"--size", "640x480"}, 640, 480, 0},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args{"--effect", "Centered", "--out", "c.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto options = Parse(args, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->width, c.width);
        EXPECT_EQ(options->height, c.height);
        // This has to stop the test on a mismatch, because monitors[1] is read below and a shorter
        // list would be read past its end.
        ASSERT_EQ(options->monitors.size(), c.monitors);
        if (c.monitors == 2) {
            EXPECT_EQ(options->monitors[1].x, 800);
            EXPECT_EQ(options->monitors[1].height, 480);
        }
    }
    // In turn: no position, a semicolon where a comma separates monitors, a negative width, and a
    // negative offset after the plus sign.
    for (const char* bad : {"800x600", "800x600+0+0;1x1+0+0", "-5x10+0+0", "100x100+-5+0"}) {
        std::string error;
        EXPECT_FALSE(Parse({"--effect", "Centered", "--out", "c.png", "--monitors", bad}, &error))
            << bad;
        // Searching backwards from position 0 can match at the very start alone, so this checks
        // that the message begins with the option's name.
        EXPECT_EQ(error.rfind("--monitors", 0), 0u) << error;
    }
}

// The 640 x 480 default belongs to window mode. An effect gets its screen from --size or, as the
// test above shows, from --monitors, and with neither it is refused.
TEST(RenderOptionsTest, EffectRendersStillNeedTheirSize) {
    std::string error;
    EXPECT_FALSE(Parse({"--effect", "Bounce", "--out", "b.png"}, &error));
    EXPECT_EQ(error, "--size is required");
}

} // namespace
