/*
 * Checks that a picture is drawn in the middle of its window, whether smaller than the window,
 * larger or scaled for a preview. Each test writes its settings and picture before it starts the
 * effect, then reads the result from the screen by colour.
 */
#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/CenteredEffect.h"

namespace {

using namespace savertest;

class CenteredEffectTest : public SaverTest {};

TEST_F(CenteredEffectTest, ThePictureStandsInTheMiddle) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(101, 61, kRed);
    auto* effect = FullScreen<CenteredEffect>();
    EXPECT_FALSE(effect->Step(0));
    Screen shot;
    // Odd remainders round down: (640 - 101) / 2 = 269 and (480 - 61) / 2 = 209.
    EXPECT_RECT(shot.BoxOf(kRed), 269, 209, 370, 270);
    EXPECT_EQ(shot.Count(kBlue), 640 * 480 - 101 * 61);
}

TEST_F(CenteredEffectTest, APictureLargerThanTheWindowShowsItsMiddle) {
    BmpSpec spec;
    spec.width = 801;
    spec.height = 601;
    // One green pixel marks the picture's middle, so its place on the screen shows which part is
    // visible.
    spec.pixel = [](int x, int y) { return x == 400 && y == 300 ? kGreen : kRed; };
    UsePicture(spec);
    FullScreen<CenteredEffect>();
    Screen shot;
    // Placed at ((640 - 801) / 2, (480 - 601) / 2) = (-80, -60).
    EXPECT_RECT(shot.BoxOf(kGreen), 320, 240, 321, 241);
    EXPECT_EQ(shot.Count(kRed), 640 * 480 - 1);
}

TEST_F(CenteredEffectTest, APreviewShowsTheScaledPictureInItsMiddle) {
    UseSolidPicture(320, 240, kRed);
    HWND panel = Panel(0, 0, 400, 300);
    Preview<CenteredEffect>(panel, RECT{10, 10, 170, 130});
    // 80 x 60 in a 160 x 120 preview at (10, 10): at (40, 30) inside it.
    EXPECT_RECT(Screen().BoxOf(kRed), 50, 40, 130, 100);
}

TEST_F(CenteredEffectTest, ItRedrawsWhenUncovered) {
    UseSolidPicture(100, 100, kRed);
    auto* effect = FullScreen<CenteredEffect>();
    HDC screen = GetDC(nullptr);
    const RECT spot{300, 220, 340, 260};
    HBRUSH green = CreateSolidBrush(kGreen);
    // Paints straight onto the screen over the picture, so only a real redraw removes the green.
    FillRect(screen, &spot, green);
    DeleteObject(green);
    ReleaseDC(nullptr, screen);
    InvalidateRect(effect->GetSafeHwnd(), &spot, TRUE);
    headless::PumpUntilIdle();
    EXPECT_EQ(Screen().Count(kGreen), 0);
}

} // namespace
