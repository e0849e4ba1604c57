#include <gtest/gtest.h>

#include <cstdlib>

#include "SaverTestSupport.h"
#include "saver/SliderEffects.h"

namespace {

using namespace savertest;

class SliderEffectsTest : public SaverTest {
protected:
    // The row the next pass takes after std::srand(seed), for a free height.
    static int RowAfterSeed(unsigned seed, int freeHeight) {
        std::srand(seed);
        return freeHeight == 0 ? 0 : std::rand() % freeHeight;
    }
};

TEST_F(SliderEffectsTest, LeftToRightGlidesTwoPixelsPerStepAtARandomRow) {
    UseSolidPicture(100, 60, kRed); // canvas 104 x 64
    auto* effect = FullScreen<SliderLeftToRightEffect>();
    const int row = RowAfterSeed(42, 480 - 64);
    std::srand(42);
    effect->Step(0); // builds the canvas, starts a pass at -104, moves to -102
    EXPECT_EQ(effect->GetPosition().x, -102);
    EXPECT_EQ(effect->GetPosition().y, row);
    EXPECT_EQ(Screen().Count(kRed), 0); // only the margin has come in
    effect->Step(1);                    // -100: two columns of the picture
    EXPECT_RECT(Screen().BoxOf(kRed), 0, row + 2, 2, row + 62);
    Steps(effect, 150); // x = 200
    EXPECT_EQ(effect->GetPosition().x, 200);
    EXPECT_RECT(Screen().BoxOf(kRed), 202, row + 2, 302, row + 62);
    Steps(effect, 200); // x = 600: cut off at the right edge
    EXPECT_RECT(Screen().BoxOf(kRed), 602, row + 2, 640, row + 62);
}

TEST_F(SliderEffectsTest, APassEndsOnlyWhenTheCanvasHasLeftAndTheNextStartsOutside) {
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<SliderLeftToRightEffect>();
    // From -102 to 640 in steps of 2 is 372 frames; the 373rd starts the next pass.
    Steps(effect, 372);
    EXPECT_EQ(effect->GetPosition().x, 640);
    EXPECT_EQ(Screen().Count(kRed), 0);
    effect->Step(0);
    EXPECT_EQ(effect->GetPosition().x, -104);
    EXPECT_EQ(Screen().Count(kRed), 0);
    Steps(effect, 2);
    EXPECT_EQ(effect->GetPosition().x, -100);
    EXPECT_GT(Screen().Count(kRed), 0);
}

TEST_F(SliderEffectsTest, OnePassOfTheBuiltInPictureTakesAbout480Steps) {
    auto* effect = FullScreen<SliderLeftToRightEffect>(); // 314 wide: canvas 318
    effect->Step(0);
    int steps = 1;
    while (effect->GetPosition().x != -318) {
        effect->Step(steps++);
        ASSERT_LT(steps, 1000);
    }
    EXPECT_EQ(steps, (640 + 318 + 2) / 2);
}

TEST_F(SliderEffectsTest, RightToLeftStartsBeyondTheRightEdge) {
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<SliderRightToLeftEffect>();
    const int row = RowAfterSeed(7, 480 - 64);
    std::srand(7);
    effect->Step(0);
    EXPECT_EQ(effect->GetPosition().x, 638);
    EXPECT_EQ(Screen().Count(kRed), 0);
    effect->Step(1); // 636: columns 2 and 3 of the canvas are picture
    EXPECT_RECT(Screen().BoxOf(kRed), 638, row + 2, 640, row + 62);
    Steps(effect, 368); // x = -100
    EXPECT_EQ(effect->GetPosition().x, -100);
    EXPECT_RECT(Screen().BoxOf(kRed), 0, row + 2, 2, row + 62);
    Steps(effect, 2); // -104: gone; a new pass starts at 640
    EXPECT_EQ(effect->GetPosition().x, 640);
}

TEST_F(SliderEffectsTest, ACanvasExactlyAsHighAsTheWindowRunsAtRowZero) {
    UseSolidPicture(100, 476, kRed); // canvas 104 x 480
    auto* effect = FullScreen<SliderLeftToRightEffect>();
    for (int pass = 0; pass < 3; ++pass) {
        Steps(effect, 373);
        EXPECT_EQ(effect->GetPosition().y, 0);
    }
}

TEST_F(SliderEffectsTest, ACanvasHigherThanTheWindowGetsARowWithinTheOverhang) {
    UseSolidPicture(100, 496, kRed); // canvas 104 x 500: 20 rows too high
    auto* effect = FullScreen<SliderLeftToRightEffect>();
    for (int pass = 0; pass < 20; ++pass) {
        Steps(effect, 373);
        EXPECT_GE(effect->GetPosition().y, 0);
        EXPECT_LT(effect->GetPosition().y, 20);
    }
}

TEST_F(SliderEffectsTest, NothingIsDrawnOnRepaint) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<SliderLeftToRightEffect>();
    Steps(effect, 100);
    effect->Invalidate(TRUE);
    headless::PumpUntilIdle();
    EXPECT_TRUE(Screen().All(kBlue, RECT{0, 0, 640, 480}));
}

} // namespace
