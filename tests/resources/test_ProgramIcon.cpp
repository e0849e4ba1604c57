// Icon resource 2: the program's icon loads, is drawn at 32 x 32, and is crisp there: its
// straight edges fall on whole pixels.
#include <gtest/gtest.h>

#include "platform/Win.h"

namespace {

TEST(ProgramIconTest, TheIconLoadsAndDrawsWithCrispEdges) {
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2));
    ASSERT_NE(icon, nullptr);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF magenta = RGB(255, 0, 255);
    HBRUSH back = CreateSolidBrush(magenta);
    const RECT all{0, 0, 32, 32};
    FillRect(dc, &all, back);
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    // Transparent outside the monitor: the background shows in the corners and beside the foot.
    EXPECT_EQ(GetPixel(dc, 0, 0), magenta);
    EXPECT_EQ(GetPixel(dc, 31, 31), magenta);
    EXPECT_EQ(GetPixel(dc, 3, 28), magenta);
    // The case's straight edges: column 2 and row 3 are the outline, fully opaque and dark, and
    // the pixel beside them is background.
    const COLORREF outline = RGB(30, 32, 54);
    for (int y = 6; y < 22; ++y) {
        EXPECT_EQ(GetPixel(dc, 2, y), outline) << y;
        EXPECT_EQ(GetPixel(dc, 1, y), magenta) << y;
        EXPECT_EQ(GetPixel(dc, 29, y), outline) << y;
        EXPECT_EQ(GetPixel(dc, 30, y), magenta) << y;
    }
    for (int x = 6; x < 26; ++x) {
        EXPECT_EQ(GetPixel(dc, x, 3), outline) << x;
        EXPECT_EQ(GetPixel(dc, x, 2), magenta) << x;
    }
    // The screen's dark rim at its top left, and a white star in whole pixels.
    EXPECT_EQ(GetPixel(dc, 5, 10), RGB(70, 70, 92));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteObject(back);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
