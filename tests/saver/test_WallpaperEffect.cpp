/*
 * Checks how a picture is tiled over the window, by counting pixels and probing the corners of
 * tiles. Each test sets up its picture and colour first, because the wallpaper is painted once the
 * window is up. The last two cover pictures that cannot be tiled and must leave the background as
 * it is.
 */
#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/WallpaperEffect.h"

namespace {

using namespace savertest;

class WallpaperEffectTest : public SaverTest {};

TEST_F(WallpaperEffectTest, TilesFromTheTopLeftAndCutsTheLastColumnAndRow) {
    headless::ResetDesktop(250, 250);
    BmpSpec spec;
    spec.width = 100;
    spec.height = 100;
    spec.pixel = [](int x, int y) { return x == 0 && y == 0 ? kGreen : kRed; };
    UsePicture(spec);
    FullScreen<WallpaperEffect>();
    Screen shot;
    // 250 / 100 needs three tiles each way, the third cut to 50 pixels. Each of the 9 tiles shows
    // its one green corner.
    EXPECT_EQ(shot.Count(kGreen), 9);
    for (int y : {0, 100, 200})
        for (int x : {0, 100, 200})
            EXPECT_EQ(shot.At(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(shot.Count(kRed), 250 * 250 - 9);
}

TEST_F(WallpaperEffectTest, APreviewTilesTheScaledPicture) {
    BmpSpec spec;
    spec.width = 128;
    spec.height = 96;
    // At a quarter of the size the 4 x 4 green block shrinks to the single top left pixel of a
    // tile.
    spec.pixel = [](int x, int y) { return x < 4 && y < 4 ? kGreen : kRed; };
    UsePicture(spec);
    HWND panel = Panel(0, 0, 300, 200);
    Preview<WallpaperEffect>(panel, RECT{0, 0, 160, 120}); // tiles of 32 x 24
    Screen shot;
    EXPECT_EQ(shot.At(32, 24), kGreen);
    // 4 * 32 and 4 * 24: the start of the last of five tiles each way.
    EXPECT_EQ(shot.At(128, 96), kGreen);
    EXPECT_EQ(shot.At(31, 23), kRed);
    EXPECT_EQ(shot.Count(kRed, RECT{0, 0, 160, 120}) + shot.Count(kGreen, RECT{0, 0, 160, 120}),
              160 * 120);
}

TEST_F(WallpaperEffectTest, ATileScaledToNothingLeavesTheBackground) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(3, 200, kRed); // 3 x 100 / 640 = 0 columns wide in the preview
    HWND panel = Panel(0, 0, 300, 200);
    // Tiling in steps of 0 columns would never get across the window, so such a tile must be
    // skipped.
    Preview<WallpaperEffect>(panel, RECT{0, 0, 100, 100});
    EXPECT_TRUE(Screen().All(kBlue, RECT{0, 0, 100, 100}));
}

TEST_F(WallpaperEffectTest, APictureWithoutABitmapLeavesTheBackground) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    std::vector<uint8_t> file = MakeBmp(BmpSpec{});
    Set32(file, 14 + 4, 0x40000000);
    WriteBytes(Path("odd.bmp"), file);
    SaverSettings::Bitmap().Write(Path("odd.bmp").c_str());
    FullScreen<WallpaperEffect>();
    EXPECT_TRUE(Screen().All(kBlue, RECT{0, 0, 640, 480}));
}

} // namespace
