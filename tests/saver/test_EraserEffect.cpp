/*
 * Checks an effect that moves a picture over the old screen contents and leaves a trail in the
 * background colour. The picture sits on a canvas with a 2-pixel margin of that colour, and the
 * margin does the wiping. The tests drive it with Step and read both the screen and GetPosition,
 * which already holds the place of the next frame. The headless clock controls when the background
 * colour changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SaverTestSupport.h"
#include "saver/EraserEffect.h"

namespace {

using namespace savertest;

class EraserEffectTest : public SaverTest {
protected:
    // What the screen showed before the saver: all green.
    void PaintOldScreen() {
        HDC screen = GetDC(nullptr);
        const RECT all{0, 0, 640, 480};
        HBRUSH green = CreateSolidBrush(kGreen);
        FillRect(screen, &all, green);
        DeleteObject(green);
        ReleaseDC(nullptr, screen);
    }
};

TEST_F(EraserEffectTest, TheOldScreenStaysVisibleWithAThinBlackBorder) {
    PaintOldScreen();
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    FullScreen<EraserEffect>();
    Screen shot;
    for (int i : {0, 100, 300, 479}) {
        EXPECT_EQ(shot.At(0, i), kBlack) << i;
        EXPECT_EQ(shot.At(639, i), kBlack) << i;
    }
    for (int i : {0, 320, 639}) {
        EXPECT_EQ(shot.At(i, 0), kBlack) << i;
        EXPECT_EQ(shot.At(i, 479), kBlack) << i;
    }
    EXPECT_TRUE(shot.All(kGreen, RECT{2, 2, 638, 478}));
    EXPECT_EQ(shot.Count(kBlue), 0);
    // A lower bound that leaves room for the border; the exact check is the one on the inner
    // rectangle above.
    EXPECT_GT(shot.Count(kGreen), 630 * 470);
}

TEST_F(EraserEffectTest, ThePictureStartsInTheCornerAndWipesATrail) {
    PaintOldScreen();
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 60, kRed); // canvas 104 x 64
    auto* effect = FullScreen<EraserEffect>();
    effect->Step(0);
    // The canvas is at (0, 0), so its margin puts the picture at (2, 2).
    EXPECT_RECT(Screen().BoxOf(kRed), 2, 2, 102, 62);
    Steps(effect, 50); // the 51st frame is at (50, 50)
    Screen shot;
    EXPECT_RECT(shot.BoxOf(kRed), 52, 52, 152, 112);
    EXPECT_EQ(shot.At(10, 40), kBlue);   // wiped where the picture passed
    EXPECT_EQ(shot.At(200, 20), kGreen); // untouched elsewhere
    EXPECT_EQ(shot.At(20, 200), kGreen);
}

TEST_F(EraserEffectTest, EachAxisTurnsWithoutOvershoot) {
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<EraserEffect>();
    // The canvas fits from x = 0 to 536 and y = 0 to 416.
    int maxX = 0;
    int maxY = 0;
    // The position moves one pixel per step and starts at 0, so going to 536 and back takes 1072
    // steps; 1200 cover both turns of x and those of y.
    for (int i = 0; i < 1200; ++i) {
        effect->Step(i);
        const POINT p = effect->GetPosition();
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x, 536);
        ASSERT_LE(p.y, 416);
        maxX = std::max<int>(maxX, p.x);
        maxY = std::max<int>(maxY, p.y);
    }
    // Together with the limits checked in the loop this shows that the turn comes exactly at the
    // edge, neither past it nor short of it.
    EXPECT_EQ(maxX, 536);
    EXPECT_EQ(maxY, 416);
}

TEST_F(EraserEffectTest, ACanvasWiderThanTheWindowStaysAtColumnZero) {
    // The canvas is 704 wide in a 640 window, so x has no room to move while y goes on by itself.
    UseSolidPicture(700, 40, kRed);
    auto* effect = FullScreen<EraserEffect>();
    for (int i = 1; i <= 6; ++i) {
        effect->Step(i);
        EXPECT_EQ(effect->GetPosition().x, 0) << i;
        EXPECT_EQ(effect->GetPosition().y, i) << i;
    }
}

TEST_F(EraserEffectTest, AfterMoreThanFifteenMinutesTheColourChanges) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<EraserEffect>();
    effect->Step(0);
    headless::AdvanceClock(16 * 60 * 1000 - 1); // 15 whole minutes and 59.999 seconds
    effect->Step(1);
    EXPECT_EQ(effect->GetBackgroundColor(), kBlue);
    headless::AdvanceClock(1);
    // Draws the expected components in the order green, blue, red. The same seed is then set again
    // so that the effect gets the same three numbers; any other use of rand in between would break
    // the match.
    std::srand(99);
    const int green = std::rand() % 255;
    const int blue = std::rand() % 255;
    const int red = std::rand() % 255;
    std::srand(99);
    effect->Step(2);
    const COLORREF expected = RGB(red, green, blue);
    EXPECT_EQ(effect->GetBackgroundColor(), expected);
    // The canvas was rebuilt in it: its margin shows the new colour at once.
    const POINT p = effect->GetPosition();
    Screen shot;
    // One step back is the canvas's top left corner, which lies in its margin and not in the
    // picture. This holds because both axes are still moving away from 0.
    EXPECT_EQ(shot.At(p.x - 1, p.y - 1), expected); // the frame just drawn, one step back
    EXPECT_EQ(SaverSettings::Color().Read(), static_cast<int32_t>(kBlue)); // not saved
}

TEST_F(EraserEffectTest, NewColoursHaveEveryComponentBelow255) {
    UseSolidPicture(10, 10, kRed);
    auto* effect = FullScreen<EraserEffect>();
    for (unsigned seed = 0; seed < 40; ++seed) {
        // Sixteen whole minutes per round, so that each single step picks a new colour.
        headless::AdvanceClock(16 * 60 * 1000);
        std::srand(seed);
        effect->Step(0);
        const COLORREF c = effect->GetBackgroundColor();
        EXPECT_LT(GetRValue(c), 255);
        EXPECT_LT(GetGValue(c), 255);
        EXPECT_LT(GetBValue(c), 255);
    }
}

TEST_F(EraserEffectTest, ARepaintDrawsOnlyTheBorder) {
    PaintOldScreen();
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<EraserEffect>();
    Steps(effect, 20);
    const int red = Screen().Count(kRed);
    // Asks for an erase as well, so a repaint that cleared the window would lower the count of red
    // pixels.
    effect->Invalidate(TRUE);
    headless::PumpUntilIdle();
    EXPECT_EQ(Screen().Count(kRed), red);
}

} // namespace
