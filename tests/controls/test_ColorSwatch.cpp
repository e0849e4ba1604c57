// ColorSwatch: black until given a colour, painted by its background erase alone.
#include "controls/ColorSwatch.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using ColorSwatchTest = ControlsTest;

TEST_F(ColorSwatchTest, IsBlackUntilGivenAColour) {
    HWND h = MakeControl(kColorSwatchClassName, "", 10, 10, 30, 20);
    ColorSwatch* swatch = ObjectOf<ColorSwatch>(h);
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->GetColor(), 0u);
    EXPECT_EQ(ClientPixel(h, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(ClientPixel(h, 29, 19), RGB(0, 0, 0));
}

TEST_F(ColorSwatchTest, SetColorRepaintsTheWholeSwatch) {
    HWND h = MakeControl(kColorSwatchClassName, "", 10, 10, 30, 20);
    ColorSwatch* swatch = ObjectOf<ColorSwatch>(h);
    ASSERT_TRUE(swatch);
    swatch->SetColor(RGB(0, 128, 255));
    EXPECT_EQ(swatch->GetColor(), RGB(0, 128, 255));
    headless::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(h, 0, 0), RGB(0, 128, 255));
    EXPECT_EQ(ClientPixel(h, 29, 19), RGB(0, 128, 255));
    // The same colour again repaints and shows no change.
    swatch->SetColor(RGB(0, 128, 255));
    RECT update;
    EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
    headless::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(h, 15, 10), RGB(0, 128, 255));
}

TEST_F(ColorSwatchTest, ItsPaintStepDrawsNothing) {
    HWND h = MakeControl(kColorSwatchClassName, "", 10, 10, 30, 20);
    ObjectOf<ColorSwatch>(h)->SetColor(RGB(255, 0, 0));
    headless::PumpUntilIdle();
    // A paint without an erase leaves whatever is there and validates the control.
    HDC dc = GetDC(h);
    RECT r{0, 0, 30, 20};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(h, dc);
    InvalidateRect(h, nullptr, FALSE);
    headless::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(h, 15, 10), RGB(255, 255, 255));
    RECT update;
    EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
    // Uncovering it erases: the colour comes back.
    InvalidateRect(h, nullptr, TRUE);
    headless::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(h, 15, 10), RGB(255, 0, 0));
}

} // namespace
