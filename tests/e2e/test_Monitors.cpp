// A screen shown on several monitors: the monitors RandR reports (`xrandr --setmonitor`, as a
// desktop of two monitors side by side or a laptop's lid makes them) and the Xinerama heads of a
// server of several X screens. A program sees them and hears when they change; the saver shows
// its picture whole in the middle of each monitor, and a running saver is laid out again when
// the monitors change.
#include <gtest/gtest.h>

#include "tests/e2e/support/DesktopClients.h"
#include "tests/e2e/support/WatchHostTest.h"

namespace e2e {
namespace {

// The saver's background colour (magenta, as a colour reference and as a screenshot pixel).
constexpr const char* kBackgroundSetting = "16711935";
constexpr uint32_t kBackground = 0xFF00FF;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
    bool Empty() const { return right <= left; }
};

// The bounding box of the pixels in the area that are not the background.
Box PictureIn(const Screenshot& shot, int left, int top, int right, int bottom) {
    Box box{right, bottom, left, top};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (shot.At(x, y) != kBackground) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Whether a picture narrower than `areaWidth` lies centred at (x, y). A monitor not painted yet
// shows something other than the background all over, which is centred too but not a picture.
bool CentredAt(const Box& box, int x, int y, int areaWidth) {
    return !box.Empty() && box.right - box.left < areaWidth && std::abs(box.CentreX() - x) <= 1 &&
           std::abs(box.CentreY() - y) <= 1;
}

class MonitorsTest : public WatchHostTest {
protected:
    // Runs xrandr on the test's display; false (and a failure) when it fails.
    bool Xrandr(const std::vector<std::string>& args) {
        return DesktopClients(ProgramEnvironment()).Run("xrandr", args).has_value();
    }
    // The screen as two monitors of different height side by side: 512 x 768 on the left (it
    // takes the server's one output), 512 x 600 on the right.
    bool SplitScreen() {
        return Xrandr({"--setmonitor", "left", "512/135x768/203+0+0", "screen"}) &&
               Xrandr({"--setmonitor", "right", "512/135x600/159+512+0", "none"});
    }
};

TEST_F(MonitorsTest, AProgramSeesTheMonitorsAndHearsWhenTheyChange) {
    ChildProcess& driver = StartDriver();
    ASSERT_EQ(Ask(driver, "window", "WINDOW").rfind("WINDOW", 0), 0u) << driver.Output();
    EXPECT_EQ(Ask(driver, "monitors", "MONITORS"), "MONITORS 1 0,0,1024,768");

    ASSERT_TRUE(SplitScreen());
    EXPECT_TRUE(driver.WaitForLine("DISPLAYCHANGE 1024 768", 5000)) << driver.Output();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Ask(driver, "monitors", "MONITORS") == "MONITORS 2 0,0,512,768 512,0,1024,600";
        },
        5000))
        << driver.Output();

    ASSERT_TRUE(Xrandr({"--delmonitor", "right"}));
    EXPECT_TRUE(driver.WaitForLine("DISPLAYCHANGE 1024 768", 5000)) << driver.Output();
    EXPECT_TRUE(WaitUntil(
        [&] { return Ask(driver, "monitors", "MONITORS") == "MONITORS 1 0,0,512,768"; }, 5000))
        << driver.Output();
}

TEST_F(MonitorsTest, TheSaverCentresItsPictureOnEachMonitorAndFollowsTheirChange) {
    ASSERT_TRUE(SplitScreen());
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Centered"}, {"Color", kBackgroundSetting}});
    ChildProcess& host = StartHost();
    ASSERT_NE(WaitForSaver(12000), 0u) << host.Output();
    ASSERT_TRUE(host.WaitForLine("SAVER STARTED", 2000));

    // The picture whole in the middle of each monitor; nothing below the shorter one.
    Box left, right, below;
    const bool laidOut = WaitUntil(
        [&] {
            const Screenshot shot = m_x.TakeScreenshot();
            left = PictureIn(shot, 0, 0, 512, 768);
            right = PictureIn(shot, 512, 0, 1024, 600);
            below = PictureIn(shot, 512, 600, 1024, 768);
            return CentredAt(left, 256, 384, 512) && CentredAt(right, 768, 300, 512) &&
                   below.Empty() && right.right - right.left == left.right - left.left;
        },
        5000);
    EXPECT_TRUE(laidOut) << "left centre " << left.CentreX() << "," << left.CentreY()
                         << " right centre " << right.CentreX() << "," << right.CentreY()
                         << " widths " << left.right - left.left << ", "
                         << right.right - right.left;

    // The right monitor goes (the left one keeps the server's output): the saver, still
    // running, shows the picture in the middle of what is left.
    ASSERT_TRUE(Xrandr({"--delmonitor", "right"}));
    Box only, gone;
    const bool followed = WaitUntil(
        [&] {
            const Screenshot shot = m_x.TakeScreenshot();
            only = PictureIn(shot, 0, 0, 512, 768);
            gone = PictureIn(shot, 512, 0, 1024, 768);
            return CentredAt(only, 256, 384, 512) && gone.Empty();
        },
        5000);
    EXPECT_TRUE(followed) << "centre " << only.CentreX() << "," << only.CentreY();
    EXPECT_NE(Saver(), 0u);
    EXPECT_FALSE(host.WaitForLine("SAVER ENDED", 200)) << host.Output();

    // The saver made again still ends on input.
    EXPECT_TRUE(DismissByMoving(host)) << host.Output();
}

// Two X screens joined by Xinerama. Xvfb puts both at the origin, so the smaller one shows the
// top-left part of the larger: one picture, in the middle of the whole screen.
class XineramaTest : public MonitorsTest {
protected:
    std::vector<std::string> XvfbArguments() const override {
        // Without RandR the program has only Xinerama to tell it of the heads.
        return {"+xinerama", "-extension", "RANDR", "-screen", "1", "512x600x24"};
    }
};

TEST_F(XineramaTest, TheHeadsAreReadAndAMirroredOneAddsNoMonitor) {
    ChildProcess& driver = StartDriver();
    ASSERT_EQ(Ask(driver, "window", "WINDOW").rfind("WINDOW", 0), 0u) << driver.Output();
    EXPECT_EQ(Ask(driver, "monitors", "MONITORS"), "MONITORS 1 0,0,1024,768");

    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Centered"}, {"Color", kBackgroundSetting}});
    ChildProcess& host = StartHost();
    ASSERT_NE(WaitForSaver(12000), 0u) << host.Output();
    Box whole;
    EXPECT_TRUE(WaitUntil(
        [&] {
            whole = PictureIn(m_x.TakeScreenshot(), 0, 0, 1024, 768);
            return CentredAt(whole, 512, 384, 1024);
        },
        5000))
        << "centre " << whole.CentreX() << "," << whole.CentreY();
}

} // namespace
} // namespace e2e
