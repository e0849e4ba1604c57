/*
 * Steps the bouncing picture and compares the canvas position and the red pixels on screen with
 * worked-out values. The position is that of the canvas, whose 1-pixel margin puts the picture one
 * pixel further right and down. Each step moves one pixel on both axes, so a step count translates
 * directly into a position.
 */
#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/BounceEffect.h"

namespace {

using namespace savertest;

class BounceEffectTest : public SaverTest {};

TEST_F(BounceEffectTest, RunsDiagonallyAndTurnsWhereTheCanvasTouchesAnEdge) {
    UseSolidPicture(100, 60, kRed); // canvas 102 x 62 with its 1-pixel margin
    auto* effect = FullScreen<BounceEffect>();
    struct Case {
        int step;
        int x;
        int y;
    };
    // x turns when x + 102 reaches 640 (x = 538), y when y + 62 reaches 480 (y = 418).
    const Case cases[] = {{1, 1, 1},       {2, 2, 2},       {417, 417, 417},
                          {418, 418, 418}, {419, 419, 417}, {538, 538, 298},
                          {539, 537, 297}, {836, 240, 0},   {837, 239, 1}};
    // Carries over between cases, so each case's step number is a total since the start.
    int done = 0;
    for (const Case& c : cases) {
        for (; done < c.step; ++done)
            effect->Step(done);
        EXPECT_EQ(effect->GetPosition().x, c.x) << c.step;
        EXPECT_EQ(effect->GetPosition().y, c.y) << c.step;
        // The picture sits inside the 1-pixel margin, and no trail is left.
        EXPECT_RECT(Screen().BoxOf(kRed), c.x + 1, c.y + 1, c.x + 101, c.y + 61);
    }
}

// The 702-pixel canvas overhangs the 640-pixel window at either column, so x turns back at every
// step while y keeps advancing.
TEST_F(BounceEffectTest, ACanvasWiderThanTheWindowAlternatesBetweenColumnsOneAndZero) {
    UseSolidPicture(700, 40, kRed);
    auto* effect = FullScreen<BounceEffect>();
    for (int step = 1; step <= 6; ++step) {
        effect->Step(step);
        EXPECT_EQ(effect->GetPosition().x, step % 2) << step;
        EXPECT_EQ(effect->GetPosition().y, step) << step;
    }
}

TEST_F(BounceEffectTest, ARepaintShowsTheBackgroundUntilTheNextStep) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<BounceEffect>();
    Steps(effect, 10);
    EXPECT_GT(Screen().Count(kRed), 0);
    effect->Invalidate(TRUE);
    headless::PumpUntilIdle();
    EXPECT_TRUE(Screen().All(kBlue, RECT{0, 0, 640, 480}));
    effect->Step(0);
    // The repaint leaves the position alone: step 11 puts the canvas at 11 and the picture at 12.
    EXPECT_RECT(Screen().BoxOf(kRed), 12, 12, 112, 72);
}

TEST_F(BounceEffectTest, StartPutsThePictureBackInTheCorner) {
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<BounceEffect>();
    Steps(effect, 30);
    effect->Start();
    headless::PumpUntilIdle();
    effect->Step(0);
    // Without the restart, this step would have been the 31st.
    EXPECT_EQ(effect->GetPosition().x, 1);
    EXPECT_EQ(effect->GetDirection().y, 1);
}

TEST_F(BounceEffectTest, APreviewBouncesTheScaledPicture) {
    UseSolidPicture(320, 240, kRed);
    HWND panel = Panel(100, 100, 300, 200);
    auto* effect = Preview<BounceEffect>(panel, RECT{0, 0, 160, 120}); // a quarter of 640
    effect->Step(0);
    EXPECT_EQ(effect->GetCanvasWidth(), 82); // 80 + 2 x 1
    EXPECT_EQ(effect->GetCanvasHeight(), 62);
    // Panel origin 100, plus one step, plus the 1-pixel margin gives 102.
    EXPECT_RECT(Screen().BoxOf(kRed), 102, 102, 182, 162);
}

} // namespace
