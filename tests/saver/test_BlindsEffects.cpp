#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/BlindsEffects.h"

namespace {

using namespace savertest;

class BlindsEffectsTest : public SaverTest {
protected:
    // Red pixels in one column (horizontal blinds) or row (vertical) across the picture.
    static int RedAcross(bool horizontal) {
        Screen shot;
        return horizontal ? shot.Count(kRed, RECT{320, 0, 321, 480})
                          : shot.Count(kRed, RECT{0, 240, 640, 241});
    }
};

// The picture is 100 x 78 (or 78 x 100): a canvas of 80 rows (columns) with its margin, so a
// slat pitch of 10. The red rows across the picture are 8 x the opening, at most the 78 rows.
class BlindsCycleTest : public BlindsEffectsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BlindsCycleTest, OpensAndClosesWithAFiveSecondHoldAtEachEnd) {
    const bool horizontal = GetParam();
    if (horizontal)
        UseSolidPicture(100, 78, kRed);
    else
        UseSolidPicture(78, 100, kRed);
    SaverEffect* effect = horizontal
                              ? static_cast<SaverEffect*>(FullScreen<HorizontalBlindsEffect>())
                              : FullScreen<VerticalBlindsEffect>();
    auto* blinds = static_cast<BlindsEffect*>(effect);
    for (int opening : {2, 4, 6, 8, 10}) {
        effect->Step(0);
        EXPECT_EQ(RedAcross(horizontal), std::min(8 * opening, 78)) << opening;
        headless::AdvanceClock(4);
    }
    EXPECT_TRUE(blinds->IsHolding());
    headless::AdvanceClock(4990); // 4.994 s into the hold
    effect->Step(0);
    EXPECT_EQ(RedAcross(horizontal), 78);
    headless::AdvanceClock(6);
    for (int opening : {8, 6, 4, 2, 0}) {
        effect->Step(0);
        EXPECT_EQ(RedAcross(horizontal), 8 * opening) << opening;
        headless::AdvanceClock(4);
    }
    EXPECT_TRUE(blinds->IsHolding());
    headless::AdvanceClock(5000);
    effect->Step(0);
    EXPECT_EQ(RedAcross(horizontal), 16);
}

INSTANTIATE_TEST_SUITE_P(Directions, BlindsCycleTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Horizontal" : "Vertical"; });

TEST_F(BlindsEffectsTest, SlatsSitOnTheirCentresAndThePictureIsCentred) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 78, kRed);
    auto* effect = FullScreen<HorizontalBlindsEffect>();
    effect->Step(0);
    EXPECT_EQ(effect->GetPosition().x, 269);
    EXPECT_EQ(effect->GetPosition().y, 200);
    Screen shot;
    // Opening 2: slat i covers canvas rows 5 + 10 i - 1 and 5 + 10 i.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shot.At(300, 200 + 4 + 10 * i), kRed) << i;
        EXPECT_EQ(shot.At(300, 200 + 5 + 10 * i), kRed) << i;
        EXPECT_NE(shot.At(300, 200 + 6 + 10 * i), kRed) << i;
    }
    EXPECT_RECT(shot.BoxOf(kRed), 270, 204, 370, 276);
}

TEST_F(BlindsEffectsTest, ARepaintDuringAHoldDoesNotEndIt) {
    UseSolidPicture(100, 78, kRed);
    auto* effect = FullScreen<HorizontalBlindsEffect>();
    Steps(effect, 5); // opens fully and holds
    ASSERT_TRUE(effect->IsHolding());
    headless::AdvanceClock(2000);
    effect->Invalidate(TRUE);
    headless::PumpUntilIdle();
    EXPECT_TRUE(effect->IsHolding());
    EXPECT_EQ(RedAcross(true), 0); // the repaint showed only the background
    effect->Step(0);
    EXPECT_EQ(RedAcross(true), 0); // and the hold still keeps the steps from drawing
    headless::AdvanceClock(3000);
    effect->Step(0);
    EXPECT_EQ(RedAcross(true), 64); // opening 8
}

TEST_F(BlindsEffectsTest, AVeryLowCanvasAlwaysShowsTheWholePicture) {
    UseSolidPicture(60, 5, kRed); // canvas 62 x 7: a pitch of 1
    auto* effect = FullScreen<HorizontalBlindsEffect>();
    for (int round = 0; round < 4; ++round) {
        effect->Step(0);
        EXPECT_EQ(RedAcross(true), 5) << round;
        EXPECT_TRUE(effect->IsHolding());
        EXPECT_GE(effect->GetOpening(), 2);
        headless::AdvanceClock(5000);
    }
}

TEST_F(BlindsEffectsTest, AnOddPitchOpensOnePixelWider) {
    UseSolidPicture(100, 79, kRed); // canvas 81 rows: pitch 11
    auto* effect = FullScreen<HorizontalBlindsEffect>();
    Steps(effect, 5); // 2, 4, 6, 8, 10
    EXPECT_FALSE(effect->IsHolding());
    effect->Step(0); // 12: all slats meet
    EXPECT_TRUE(effect->IsHolding());
    EXPECT_EQ(RedAcross(true), 79);
}

} // namespace
