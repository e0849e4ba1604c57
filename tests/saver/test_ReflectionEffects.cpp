#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/ReflectionEffects.h"

namespace {

using namespace savertest;

class ReflectionEffectsTest : public SaverTest {};

TEST_F(ReflectionEffectsTest, HorizontalShowsThePictureBesideItsMirrorFromTheSeamOut) {
    BmpSpec spec;
    spec.width = 20;
    spec.height = 10;
    spec.pixel = [](int x, int) { return x < 10 ? kRed : kGreen; };
    UsePicture(spec);
    auto* effect = FullScreen<HorizontalReflectionEffect>();
    effect->Step(0); // s = 2: the two columns at the seam
    EXPECT_EQ(effect->GetCanvasWidth(), 40);
    Screen first;
    EXPECT_RECT(first.BoxOf(kGreen), 319, 235, 321, 245);
    EXPECT_EQ(first.Count(kRed), 0);
    Steps(effect, 20); // s = 40: both whole
    Screen whole;
    EXPECT_TRUE(effect->IsHolding());
    EXPECT_RECT(whole.BoxOf(kGreen), 310, 235, 330, 245);
    EXPECT_TRUE(whole.All(kRed, RECT{300, 235, 310, 245}));
    EXPECT_TRUE(whole.All(kRed, RECT{330, 235, 340, 245}));
}

TEST_F(ReflectionEffectsTest, VerticalShowsThePictureAboveItsUpsideDownMirror) {
    BmpSpec spec;
    spec.width = 10;
    spec.height = 20;
    spec.pixel = [](int, int y) { return y < 10 ? kRed : kGreen; };
    UsePicture(spec);
    auto* effect = FullScreen<VerticalReflectionEffect>();
    Steps(effect, 20);
    Screen whole;
    EXPECT_EQ(effect->GetCanvasHeight(), 40);
    EXPECT_TRUE(whole.All(kRed, RECT{315, 220, 325, 230}));
    EXPECT_TRUE(whole.All(kGreen, RECT{315, 230, 325, 250}));
    EXPECT_TRUE(whole.All(kRed, RECT{315, 250, 325, 260}));
}

TEST_F(ReflectionEffectsTest, TheBuiltInPictureRevealsTo628AndBackWithHolds) {
    auto* effect = FullScreen<HorizontalReflectionEffect>();
    std::vector<int> drawn;
    for (int i = 0; i < 314; ++i) {
        drawn.push_back(effect->GetRevealed());
        effect->Step(i);
    }
    EXPECT_EQ(drawn.front(), 2);
    EXPECT_EQ(drawn.back(), 628);
    EXPECT_TRUE(effect->IsHolding());
    EXPECT_EQ(effect->GetRevealed(), 626);
    headless::AdvanceClock(5000);
    for (int i = 0; i < 314; ++i)
        effect->Step(i);
    EXPECT_TRUE(effect->IsHolding()); // the s = 0 frame: nothing but the background
    EXPECT_EQ(Screen().BoxNot(kBlack).right, 0);
    EXPECT_EQ(effect->GetRevealed(), 2);
}

TEST_F(ReflectionEffectsTest, ATwiceTooWidePictureIsCutByTheWindow) {
    UseSolidPicture(400, 100, kRed);
    auto* effect = FullScreen<HorizontalReflectionEffect>();
    Steps(effect, 400);
    EXPECT_RECT(Screen().BoxOf(kRed), 0, 190, 640, 290);
}

TEST_F(ReflectionEffectsTest, APreviewMirrorsTheScaledPicture) {
    UseSolidPicture(320, 240, kRed);
    HWND panel = Panel(0, 0, 300, 200);
    auto* effect = Preview<HorizontalReflectionEffect>(panel, RECT{0, 0, 160, 120});
    Steps(effect, 80);
    EXPECT_EQ(effect->GetCanvasWidth(), 160);
    EXPECT_EQ(effect->GetCanvasHeight(), 60);
    EXPECT_RECT(Screen().BoxOf(kRed), 0, 30, 160, 90);
}

} // namespace
