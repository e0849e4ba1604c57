#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/CenterExpandingEffect.h"

namespace {

using namespace savertest;

class CenterExpandingEffectTest : public SaverTest {};

TEST_F(CenterExpandingEffectTest, GrowsOnePercentPerStepFromTheMiddle) {
    UseSolidPicture(314, 233, kRed);
    auto* effect = FullScreen<CenterExpandingEffect>(); // its first paint is the 0 % frame
    EXPECT_EQ(Screen().Count(kRed), 0);
    EXPECT_EQ(effect->GetPercentage(), 1);
    Steps(effect, 50); // 50 %: 157 x 116
    EXPECT_RECT(Screen().BoxOf(kRed), 241, 182, 398, 298);
    Steps(effect, 50); // 100 %: the whole picture
    EXPECT_RECT(Screen().BoxOf(kRed), 163, 123, 477, 356);
}

TEST_F(CenterExpandingEffectTest, RestsFiveSecondsAtFullSizeThenStartsAgain) {
    UseSolidPicture(100, 100, kRed);
    auto* effect = FullScreen<CenterExpandingEffect>();
    Steps(effect, 100, 1); // 1 % to 100 % (the first paint drew 0 %)
    EXPECT_TRUE(effect->IsHolding());
    EXPECT_EQ(effect->GetPercentage(), 0);
    for (int i = 0; i < 40; ++i) {
        headless::AdvanceClock(100);
        effect->Step(i);
        EXPECT_EQ(Screen().Count(kRed), 100 * 100);
    }
    headless::AdvanceClock(5000);
    effect->Step(0);
    EXPECT_EQ(Screen().Count(kRed), 0);
    EXPECT_EQ(effect->GetPercentage(), 1);
}

TEST_F(CenterExpandingEffectTest, ARepaintDrawsAndAdvancesAFrame) {
    UseSolidPicture(100, 100, kRed);
    auto* effect = FullScreen<CenterExpandingEffect>();
    Steps(effect, 10);
    const int before = effect->GetPercentage();
    effect->Invalidate(TRUE);
    headless::PumpUntilIdle();
    EXPECT_EQ(effect->GetPercentage(), before + 1);
    EXPECT_EQ(Screen().Count(kRed), before * before);
}

} // namespace

namespace {

// However little of each frame is drawn, the window shows at every step of a whole cycle exactly
// the whole frame: the background and the picture at p % in the middle; also after an erase in
// the middle of the growth and across the jump from 100 % back to 0 %.
TEST_F(CenterExpandingEffectTest, EveryStepShowsTheWholeFrame) {
    UseSolidPicture(300, 200, kRed);
    auto* effect = FullScreen<CenterExpandingEffect>();
    for (int step = 0; step < 120; ++step) {
        if (effect->IsHolding())
            headless::AdvanceClock(5000);
        if (step == 37) {
            InvalidateRect(effect->GetSafeHwnd(), nullptr, TRUE);
            headless::PumpUntilIdle(); // a repaint draws and advances a frame of its own
        }
        const int p = effect->GetPercentage();
        effect->Step(step);
        headless::AdvanceClock(4);
        const int width = 300 * p / 100, height = 200 * p / 100;
        const RECT picture{(640 - width) / 2, (480 - height) / 2, (640 - width) / 2 + width,
                           (480 - height) / 2 + height};
        Screen shot;
        SCOPED_TRACE(testing::Message() << "step " << step << " at " << p << " %");
        ASSERT_TRUE(SameRect(shot.BoxNot(kBlack), p ? picture : RECT{0, 0, 0, 0}))
            << Describe(shot.BoxNot(kBlack));
        ASSERT_EQ(shot.Count(kRed), width * height);
    }
}

} // namespace
