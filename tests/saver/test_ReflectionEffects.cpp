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

namespace {

// A picture whose every pixel has its own colour, none of them black.
COLORREF PictureColour(int x, int y) {
    return RGB((x * 7) & 0xFF, (y * 11) & 0xFF, 128 + ((x + 3 * y) & 0x7F));
}

struct WholeFrameCase {
    bool horizontal;
    int screenWidth, screenHeight;
    int pictureWidth, pictureHeight;
};

class ReflectionWholeFrameTest : public ReflectionEffectsTest,
                                 public ::testing::WithParamInterface<WholeFrameCase> {};

// However little of each frame is drawn, the window shows at every step exactly the whole frame:
// the background with the middle s columns (rows) of the picture beside its mirror image, the
// part from canvas column (canvas width - s) / 2 on at window column (window width - s) / 2. The
// cases take the revealed part past an odd window size (where that placement slips by a pixel
// against the canvas), and the window is erased half way through a reveal.
TEST_P(ReflectionWholeFrameTest, EveryStepShowsTheWholeFrame) {
    const WholeFrameCase c = GetParam();
    headless::SetScreenSize(c.screenWidth, c.screenHeight);
    BmpSpec spec;
    spec.width = c.pictureWidth;
    spec.height = c.pictureHeight;
    spec.pixel = PictureColour;
    UsePicture(spec);
    SaverEffect* effect = c.horizontal
                              ? static_cast<SaverEffect*>(FullScreen<HorizontalReflectionEffect>())
                              : FullScreen<VerticalReflectionEffect>();
    auto* reflection = static_cast<ReflectionEffect*>(effect);
    const int w = c.pictureWidth, h = c.pictureHeight;
    // The canvas: the picture and its mirror image.
    auto canvas = [&](int cx, int cy) {
        if (c.horizontal)
            return PictureColour(cx < w ? cx : 2 * w - 1 - cx, cy);
        return PictureColour(cx, cy < h ? cy : 2 * h - 1 - cy);
    };
    const int full = c.horizontal ? 2 * w : 2 * h;
    const int cw = c.screenWidth, ch = c.screenHeight;
    int holds = 0;
    for (int step = 0; holds < 2; ++step) {
        ASSERT_LT(step, 4 * full) << "the cycle did not come round";
        if (reflection->IsHolding()) {
            ++holds;
            headless::AdvanceClock(5000);
        }
        if (step == full / 3) {
            InvalidateRect(effect->GetSafeHwnd(), nullptr, TRUE);
            headless::PumpUntilIdle();
        }
        const int s = reflection->GetRevealed();
        effect->Step(step);
        headless::AdvanceClock(4);

        RECT strip{0, 0, 0, 0}; // in the window, and the canvas offset of its first column/row
        int from = 0;
        if (s > 0) {
            from = (full - s) / 2;
            strip = c.horizontal
                        ? RECT{(cw - s) / 2, (ch - h) / 2, (cw - s) / 2 + s, (ch - h) / 2 + h}
                        : RECT{(cw - w) / 2, (ch - s) / 2, (cw - w) / 2 + w, (ch - s) / 2 + s};
        }
        RECT visible{};
        const RECT all{0, 0, cw, ch};
        IntersectRect(&visible, &strip, &all);
        Screen shot;
        SCOPED_TRACE(testing::Message() << "step " << step << " s " << s);
        ASSERT_TRUE(SameRect(shot.BoxNot(kBlack), visible)) << Describe(shot.BoxNot(kBlack));
        for (int y = visible.top; y < visible.bottom; ++y)
            for (int x = visible.left; x < visible.right; ++x) {
                const COLORREF expected = c.horizontal
                                              ? canvas(from + x - strip.left, y - strip.top)
                                              : canvas(x - strip.left, from + y - strip.top);
                ASSERT_EQ(shot.At(x, y), expected) << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReflectionWholeFrameTest,
                         ::testing::Values(WholeFrameCase{true, 640, 480, 21, 9},
                                           WholeFrameCase{true, 641, 200, 330, 6},
                                           WholeFrameCase{false, 640, 480, 9, 21},
                                           WholeFrameCase{false, 200, 241, 6, 130}));

} // namespace
