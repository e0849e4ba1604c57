/*
 * Checks that the blank effect paints its whole window in the background colour and nothing
 * outside it, full screen and as a preview.
 */
#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/BlankScreenEffect.h"

namespace {

using namespace savertest;

class BlankScreenEffectTest : public SaverTest {};

TEST_F(BlankScreenEffectTest, ShowsOnlyTheBackgroundColourAndLoadsNoPicture) {
    SaverSettings::Color().Write(static_cast<int32_t>(RGB(12, 34, 56)));
    auto* effect = FullScreen<BlankScreenEffect>();
    EXPECT_EQ(effect->GetPicture(), nullptr);
    EXPECT_FALSE(effect->Step(0));
    EXPECT_TRUE(Screen().All(RGB(12, 34, 56), RECT{0, 0, 640, 480}));
}

TEST_F(BlankScreenEffectTest, InAPreviewOnlyItsOwnAreaIsFilled) {
    auto* panel = Panel(0, 0, 300, 200);
    HDC dc = GetDC(panel);
    const RECT all{0, 0, 300, 200};
    // White makes the preview's black stand out from the panel. The panel sits at the screen's
    // origin, so preview and screen coordinates agree.
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(panel, dc);
    Preview<BlankScreenEffect>(panel, RECT{10, 20, 110, 90});
    Screen shot;
    EXPECT_RECT(shot.BoxOf(kBlack, RECT{0, 0, 300, 200}), 10, 20, 110, 90);
}

} // namespace
