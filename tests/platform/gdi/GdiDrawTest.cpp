/*
 * Checks the drawing calls pixel by pixel: fills, frames, lines, ellipses, blits with stretching
 * and mirroring, raster operations, and clipping at the bitmap's edges. A test draws on a small
 * Canvas and then reads single pixels, or takes the ink box, the bounds of what differs from the
 * background. The blit tests mostly copy from a picture whose pixels all have different colours,
 * so a pixel taken from the wrong place shows up. Pens and brushes created here are deselected, or
 * their canvas is given another object, before they are deleted.
 */
#include <gtest/gtest.h>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/Win.h"

using gditest::Canvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255),
                   kBlack = RGB(0, 0, 0), kGreen = RGB(0, 255, 0);

// A distinct colour for every pixel of a source picture.
COLORREF Tag(int x, int y) {
    // Tag(1, 2) is RGB(30, 50, 77). The channels stay within a byte up to x or y = 12, and the
    // fixed blue of 77 keeps a tag from being mistaken for the white background.
    return RGB(10 + x * 20, 10 + y * 20, 77);
}

// A source canvas whose pixel (x, y) is Tag(x, y).
struct Source {
    Canvas canvas;
    Source(int w, int h) : canvas(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(canvas.dc(), x, y, Tag(x, y));
    }
};

TEST(GdiDrawTest, FillRectExcludesRightAndBottomAndClipsAtEveryEdge) {
    Canvas canvas(10, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    struct Case {
        RECT rect;
        RECT covered; // clipped to the bitmap
    };
    // The last two cases are an empty and an inverted rectangle: FillRect still returns 1 but
    // touches nothing, which the ink box reports as all zeros.
    const Case cases[] = {
        {{2, 3, 5, 7}, {2, 3, 5, 7}},     {{-5, -5, 2, 2}, {0, 0, 2, 2}},
        {{8, 8, 50, 50}, {8, 8, 10, 10}}, {{-3, 4, 30, 5}, {0, 4, 10, 5}},
        {{5, 5, 5, 9}, {0, 0, 0, 0}},     {{6, 6, 4, 4}, {0, 0, 0, 0}},
    };
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT all{0, 0, 10, 10};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect);
        // The cases share one canvas, so the previous fill has to be wiped out first.
        FillRect(canvas.dc(), &all, white);
        EXPECT_EQ(FillRect(canvas.dc(), &c.rect, red), 1);
        EXPECT_EQ(canvas.InkBox(all, kWhite), c.covered);
    }
    DeleteObject(red);
}

TEST(GdiDrawTest, SystemColourBrushesFill) {
    Canvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    // FillRect accepts a system colour index plus one in place of a brush handle; the added one
    // keeps index 0 apart from a null handle.
    EXPECT_EQ(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1)), 1);
    EXPECT_EQ(canvas.At(3, 3), GetSysColor(COLOR_BTNSHADOW));
}

TEST(GdiDrawTest, RectangleFramesWithThePenAndFillsWithTheBrush) {
    Canvas canvas(12, 12, kRed);
    HDC dc = canvas.dc();
    // Default objects: black pen, white brush.
    Rectangle(dc, 2, 2, 8, 6);
    const RECT all{0, 0, 12, 12};
    EXPECT_EQ(canvas.InkBox(all, kRed), (RECT{2, 2, 8, 6}));
    // The right and bottom edges are exclusive, so the frame for 2, 2, 8, 6 lies on columns 2 and
    // 7 and rows 2 and 5, with white on columns 3 to 6 between them.
    EXPECT_TRUE(canvas.RowIs(2, 2, 8, kBlack));
    EXPECT_TRUE(canvas.RowIs(5, 2, 8, kBlack));
    EXPECT_EQ(canvas.At(2, 3), kBlack);
    EXPECT_EQ(canvas.At(7, 3), kBlack);
    EXPECT_TRUE(canvas.RowIs(3, 3, 7, kWhite));
    EXPECT_TRUE(canvas.RowIs(4, 3, 7, kWhite));

    // With the null pen the filled area is one pixel smaller on the right and bottom.
    Canvas bare(12, 12, kRed);
    SelectObject(bare.dc(), GetStockObject(NULL_PEN));
    Rectangle(bare.dc(), 2, 2, 8, 6);
    EXPECT_EQ(bare.InkBox(all, kRed), (RECT{2, 2, 7, 5}));

    // A wide pen is centred on the frame; a null brush leaves the inside.
    Canvas wide(20, 20, kRed);
    HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
    SelectObject(wide.dc(), pen);
    SelectObject(wide.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(wide.dc(), 5, 5, 15, 15);
    // The frame's left line is on column 5 and its right line on column 14. Three pixels of pen
    // widen these to 4 to 6 and 13 to 15, so the ink ends at an exclusive 16.
    EXPECT_EQ(wide.InkBox(RECT{0, 0, 20, 20}, kRed), (RECT{4, 4, 16, 16}));
    EXPECT_EQ(wide.At(6, 10), kBlue);
    EXPECT_EQ(wide.At(7, 10), kRed);
    // Takes the created pen out of the device context so that it can be deleted.
    SelectObject(wide.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(GdiDrawTest, LinesIncludeTheFirstPointAndExcludeTheLast) {
    struct Case {
        POINT from, to;
        std::vector<POINT> on;
        std::vector<POINT> off;
    };
    // The lists hold points that must be drawn and points that must stay white. The lines run both
    // ways along the axes and diagonals, since the end to leave out depends on the direction. The
    // last case has equal ends and draws nothing at all.
    const Case cases[] = {
        {{1, 1}, {6, 1}, {{1, 1}, {5, 1}}, {{6, 1}, {0, 1}}},
        {{6, 2}, {1, 2}, {{6, 2}, {2, 2}}, {{1, 2}, {7, 2}}},
        {{3, 0}, {3, 5}, {{3, 0}, {3, 4}}, {{3, 5}}},
        {{0, 0}, {5, 5}, {{0, 0}, {2, 2}, {4, 4}}, {{5, 5}, {1, 0}}},
        {{5, 0}, {0, 5}, {{5, 0}, {1, 4}}, {{0, 5}}},
        {{2, 2}, {2, 2}, {}, {{2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        Canvas canvas(8, 8);
        MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
        EXPECT_TRUE(LineTo(canvas.dc(), c.to.x, c.to.y));
        for (POINT p : c.on)
            EXPECT_EQ(canvas.At(p.x, p.y), kBlack) << p.x << "," << p.y;
        for (POINT p : c.off)
            EXPECT_EQ(canvas.At(p.x, p.y), kWhite) << p.x << "," << p.y;
        // The current position moves to the end point even though that pixel is not drawn, so a
        // following LineTo starts there and fills it.
        POINT now;
        GetCurrentPositionEx(canvas.dc(), &now);
        EXPECT_EQ(now.x, c.to.x);
        EXPECT_EQ(now.y, c.to.y);
    }
}

TEST(GdiDrawTest, WidePensHaveRoundEnds) {
    Canvas canvas(24, 24);
    HPEN pen = CreatePen(PS_SOLID, 5, kBlue);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 5, 10, nullptr);
    LineTo(canvas.dc(), 15, 10);
    // A width of 5 reaches two pixels to each side of the centre line. Rows 8 to 12 are covered,
    // and the round ends extend columns 5 to 15 to 3 to 17.
    EXPECT_EQ(canvas.InkBox(RECT{0, 0, 24, 24}, kWhite), (RECT{3, 8, 18, 13}));
    EXPECT_EQ(canvas.At(3, 8), kWhite); // rounded corner
    EXPECT_EQ(canvas.At(3, 9), kBlue);
    EXPECT_EQ(canvas.At(5, 8), kBlue);
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}

TEST(GdiDrawTest, BitBltCopiesExactlyAndClipsAtEveryEdge) {
    Source src(4, 4);
    struct Case {
        int x, y, w, h, sx, sy;
    };
    const Case cases[] = {
        {2, 3, 4, 4, 0, 0},   // whole
        {-2, -1, 4, 4, 0, 0}, // past the top-left of the destination
        {7, 8, 4, 4, 0, 0},   // past the bottom-right of the destination
        {3, 3, 4, 4, -2, -1}, // source partly before the source bitmap
        {3, 3, 4, 4, 2, 3},   // source partly past the source bitmap
        {1, 1, 2, 3, 1, 0},   // a part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " from " << c.sx << "," << c.sy);
        Canvas dst(10, 10);
        EXPECT_TRUE(BitBlt(dst.dc(), c.x, c.y, c.w, c.h, src.canvas.dc(), c.sx, c.sy, SRCCOPY));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // Maps a destination pixel back to its source. With the copy at (3, 3) from (-2,
                // -1), pixel (5, 4) comes from (0, 0), while (4, 4) would come from column -1 and
                // so stays white.
                const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                const bool inDest = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                const bool inSrc = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                const COLORREF expected = inDest && inSrc ? Tag(sx, sy) : kWhite;
                ASSERT_EQ(dst.At(x, y), expected) << x << "," << y;
            }
    }
}

TEST(GdiDrawTest, OverlappingBitBltWithinOneBitmapScrolls) {
    Source src(4, 4);
    // The directions differ because the order of copying matters when source and destination
    // overlap. Moving by (1, 1) from the top left onwards would read pixels already overwritten
    // and smear (0, 0) down the diagonal.
    for (POINT d : {POINT{1, 1}, POINT{-1, -1}, POINT{1, -1}, POINT{-1, 0}}) {
        Canvas canvas(4, 4);
        BitBlt(canvas.dc(), 0, 0, 4, 4, src.canvas.dc(), 0, 0, SRCCOPY);
        BitBlt(canvas.dc(), d.x, d.y, 4, 4, canvas.dc(), 0, 0, SRCCOPY);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int sx = x - d.x, sy = y - d.y;
                const bool moved = sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                // Pixels uncovered by the move have no source inside the bitmap and keep their old
                // colour.
                ASSERT_EQ(canvas.At(x, y), moved ? Tag(sx, sy) : Tag(x, y))
                    << d.x << "," << d.y << " at " << x << "," << y;
            }
    }
}

TEST(GdiDrawTest, StretchBltScalesByNearestNeighbour) {
    Source src(3, 2);
    Canvas dst(10, 10);
    StretchBlt(dst.dc(), 1, 2, 6, 4, src.canvas.dc(), 0, 0, 3, 2, SRCCOPY);
    // Doubling both ways turns a source pixel into a 2 x 2 block, hence the halved coordinates.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst.At(1 + x, 2 + y), Tag(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(dst.InkBox(RECT{0, 0, 10, 10}, kWhite), (RECT{1, 2, 7, 6}));
    // Shrinking samples the source pixel under each destination pixel's centre.
    Source big(6, 6);
    Canvas small(3, 3);
    StretchBlt(small.dc(), 0, 0, 3, 3, big.canvas.dc(), 0, 0, 6, 6, SRCCOPY);
    // The scale is 2, so the centre of destination pixel 0 is at 0.5 * 2 = 1 in the source. For
    // (2, 1) the centres are at 5 and 3.
    EXPECT_EQ(small.At(0, 0), Tag(1, 1));
    EXPECT_EQ(small.At(2, 1), Tag(5, 3));
}

TEST(GdiDrawTest, MirroringCoversExactlyTheDestinationRectangle) {
    Source src(4, 3);
    struct Case {
        bool mirrorX, mirrorY;
        int scale;
    };
    const Case cases[] = {
        {true, false, 1}, {false, true, 1}, {true, true, 1}, {true, false, 2}, {true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mirrorX << c.mirrorY << " x" << c.scale);
        Canvas plain(20, 20), mirrored(20, 20);
        const int x = 3, y = 4, w = 4 * c.scale, h = 3 * c.scale;
        StretchBlt(plain.dc(), x, y, w, h, src.canvas.dc(), 0, 0, 4, 3, SRCCOPY);
        // A negative extent starts at the far edge and runs back. With x = 3 and w = 4 the call
        // passes 7 and -4, and it must cover columns 3 to 6, the same as the plain copy, not one
        // column to the side.
        StretchBlt(mirrored.dc(), c.mirrorX ? x + w : x, c.mirrorY ? y + h : y, c.mirrorX ? -w : w,
                   c.mirrorY ? -h : h, src.canvas.dc(), 0, 0, 4, 3, SRCCOPY);
        EXPECT_EQ(mirrored.InkBox(RECT{0, 0, 20, 20}, kWhite), (RECT{x, y, x + w, y + h}));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                // The unmirrored copy is the reference, so the scaling needs no formula of its
                // own: column i must equal column w - 1 - i of the plain picture.
                const int pi = c.mirrorX ? w - 1 - i : i, pj = c.mirrorY ? h - 1 - j : j;
                ASSERT_EQ(mirrored.At(x + i, y + j), plain.At(x + pi, y + pj)) << i << "," << j;
            }
    }
    // A negative source extent mirrors as well; both negative do not.
    Canvas both(10, 10);
    // Destination and source are both walked from right to left over columns 3 to 0, so the two
    // reversals cancel out.
    StretchBlt(both.dc(), 4, 0, -4, 3, src.canvas.dc(), 4, 0, -4, 3, SRCCOPY);
    EXPECT_EQ(both.At(0, 0), Tag(0, 0));
    EXPECT_EQ(both.At(3, 2), Tag(3, 2));
}

TEST(GdiDrawTest, MirroredBlitClipsAtTheEdges) {
    Source src(4, 4);
    Canvas dst(4, 4);
    // The mirrored picture at (-2, 0): columns 2, 3 of it (source columns 1, 0) land at 0, 1.
    StretchBlt(dst.dc(), 2, 0, -4, 4, src.canvas.dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), Tag(1, 0));
    EXPECT_EQ(dst.At(1, 3), Tag(0, 3));
    // The copy ends before column 2, where the call's x lies.
    EXPECT_EQ(dst.At(2, 0), kWhite);
}

// Same-size mirrored blits of rows of every length around the vector widths, placed at odd
// positions and cut by a clip rectangle and by the bitmap's edges: each drawn row is the source
// row reversed, and nothing outside the clip or the destination changes.
TEST(GdiDrawTest, WideMirroredBlitsReverseEveryRowAndStopAtTheClip) {
    // Gives the pixels of a picture different values. The largest is 3 * 4096 + 77, far below
    // white, so a drawn pixel cannot pass for the background.
    auto tag = [](int x, int y) { return static_cast<COLORREF>((y * 4096 + x + 1) & 0xFFFFFF); };
    struct Case {
        int width; // of the picture and of the mirrored copy
        int x;     // where the copy starts in the 80-pixel-wide destination
        RECT clip; // clip rectangle of the destination
    };
    const Case cases[] = {
        {1, 5, {0, 0, 80, 4}},   {3, 0, {0, 0, 80, 4}},   {4, 7, {0, 0, 80, 4}},
        {5, 2, {3, 0, 80, 4}},   {8, 1, {0, 0, 6, 4}},    {16, 9, {10, 1, 20, 3}},
        {17, 3, {0, 0, 80, 4}},  {31, 40, {0, 0, 80, 4}}, {32, 11, {12, 0, 41, 4}},
        {33, 50, {0, 0, 80, 4}}, {64, 8, {0, 0, 80, 4}},  {65, 30, {0, 0, 80, 4}},
        {70, -9, {0, 0, 80, 4}}, {77, 1, {5, 0, 79, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " at " << c.x);
        Canvas src(c.width, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < c.width; ++x)
                SetPixel(src.dc(), x, y, tag(x, y));
        Canvas dst(80, 4);
        // The clip belongs to the destination and must be set before the blit.
        IntersectClipRect(dst.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        StretchBlt(dst.dc(), c.x + c.width, 0, -c.width, 4, src.dc(), 0, 0, c.width, 4, SRCCOPY);
        SelectClipRgn(dst.dc(), nullptr); // GetPixel reads only inside the clip
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 80; ++x) {
                // A pixel is drawn only if it lies in both the copy and the clip. The copy of
                // width 70 at -9 covers columns 0 to 60 of the bitmap, and column 0 shows source
                // column 70 - 1 - 9 = 60.
                const bool drawn = x >= c.x && x < c.x + c.width && x >= c.clip.left &&
                                   x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                const COLORREF expected =
                    drawn ? tag(c.width - 1 - (x - c.x), y) : RGB(255, 255, 255);
                ASSERT_EQ(dst.At(x, y), expected) << x << "," << y;
            }
    }
}

// Solid fills of every length around the vector widths, from odd columns, in a bitmap wider
// than the fill and under a clip rectangle: exactly the clipped rectangle takes the colour.
TEST(GdiDrawTest, SolidFillsOfAnyWidthCoverExactlyTheirClippedRectangle) {
    const COLORREF colour = RGB(0x12, 0x34, 0x56);
    HBRUSH brush = CreateSolidBrush(colour);
    for (int width : {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 65, 77})
        for (int left : {0, 1, 3})
            for (bool clipped : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "width " << width << " from " << left << " clipped " << clipped);
                Canvas canvas(80, 5);
                // The bottom equals the canvas height, so this clip cuts only on the left, the top
                // and the right; the check below leaves the bottom out for that reason.
                const RECT clip{2, 1, 40, 5};
                if (clipped)
                    IntersectClipRect(canvas.dc(), clip.left, clip.top, clip.right, clip.bottom);
                // Row 4 lies below the fill and must stay white. The widest fill, 77 from column
                // 3, ends exactly at the bitmap's edge of 80.
                const RECT fill{left, 0, left + width, 4};
                EXPECT_EQ(FillRect(canvas.dc(), &fill, brush), 1);
                SelectClipRgn(canvas.dc(), nullptr);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 80; ++x) {
                        // The top of the fill is row 0, so y needs no lower bound here.
                        bool inside = x >= fill.left && x < fill.right && y < fill.bottom;
                        if (clipped)
                            inside = inside && x >= clip.left && x < clip.right && y >= clip.top;
                        ASSERT_EQ(canvas.At(x, y), inside ? colour : RGB(255, 255, 255))
                            << x << "," << y;
                    }
            }
    DeleteObject(brush);
}

TEST(GdiDrawTest, RasterOperationsCombineSourcePatternAndDestination) {
    // The bits of the three colours cover all eight combinations of pattern, source and
    // destination between them, so an operation with one wrong entry in its truth table gives a
    // wrong colour.
    const COLORREF d = RGB(0x0F, 0xF0, 0x55), s = RGB(0x33, 0x3C, 0x0F), p = RGB(0xA0, 0x0A, 0xFF);
    // Complementing a COLORREF also sets its unused top byte, which has to be removed before the
    // comparison.
    auto mask = [](COLORREF c) { return c & 0xFFFFFF; };
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    // The last operation takes the destination where the source bit is 1 and the pattern where it
    // is 0. For red, with p = 0xA0, s = 0x33 and d = 0x0F, that is 0x80 | 0x03 = 0x83.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCAND", SRCAND, s & d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"SRCERASE", SRCERASE, mask(s & ~d)},
        {"NOTSRCCOPY", NOTSRCCOPY, mask(~s)},
        {"NOTSRCERASE", NOTSRCERASE, mask(~(s | d))},
        {"MERGECOPY", MERGECOPY, p & s},
        {"MERGEPAINT", MERGEPAINT, mask(~s | d)},
        {"PATCOPY", PATCOPY, p},
        {"PATPAINT", PATPAINT, mask(p | ~s | d)},
        {"PATINVERT", PATINVERT, p ^ d},
        {"DSTINVERT", DSTINVERT, mask(~d)},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"0xB8074A (PSDPxax)", 0x00B8074A, ((p ^ d) & s) ^ p},
    };
    Canvas src(2, 2, s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dst(2, 2, d);
        HBRUSH brush = CreateSolidBrush(p);
        // The selected brush is the pattern that operations such as PATCOPY and MERGECOPY read.
        HGDIOBJ old = SelectObject(dst.dc(), brush);
        EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, c.rop));
        EXPECT_EQ(dst.At(1, 1), c.expected);
        SelectObject(dst.dc(), old);
        DeleteObject(brush);
    }
}

TEST(GdiDrawTest, PatBltUsesTheBrushAndRefusesSourceOperations) {
    Canvas canvas(6, 6);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_TRUE(PatBlt(canvas.dc(), 4, 4, -3, -2, PATCOPY)); // a negative extent is normalised
    // From (4, 4), an extent of -3 by -2 covers columns 1 to 3 and rows 2 and 3.
    EXPECT_EQ(canvas.InkBox(RECT{0, 0, 6, 6}, kWhite), (RECT{1, 2, 4, 4}));
    // PatBlt has no source device context, so an operation that reads a source fails. It must also
    // leave the pixels alone: (0, 0) is still white, which is why the inversion below turns it
    // black.
    EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 6, 6, DSTINVERT));
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_EQ(canvas.At(1, 2), RGB(255, 0, 255));
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

TEST(GdiDrawTest, MonochromeBlitsUseTextAndBackgroundColours) {
    // 1 = white, 0 = black in a monochrome bitmap: 10 / 01.
    const uint8_t bits[] = {0x80, 0, 0x40, 0};
    // Rows of a CreateBitmap buffer are padded to 16 bits, so each row has a second, unused byte.
    // The highest bit is the leftmost pixel: 0x80 sets column 0 of the first row and 0x40 column 1
    // of the second.
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, bits);
    ASSERT_NE(mono, nullptr);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMono = SelectObject(monoDc, mono);
    Canvas color(2, 2);
    // The colours are taken from the destination's device context when a monochrome source is
    // copied to colour.
    SetTextColor(color.dc(), kRed);
    SetBkColor(color.dc(), kBlue);
    BitBlt(color.dc(), 0, 0, 2, 2, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(color.At(0, 0), kBlue); // white pixel: background colour
    EXPECT_EQ(color.At(1, 0), kRed);  // black pixel: text colour
    EXPECT_EQ(color.At(1, 1), kBlue);

    // Colour to monochrome: the source's background colour becomes white, the rest black.
    Canvas picture(2, 1, kGreen);
    SetPixel(picture.dc(), 1, 0, kRed);
    // In this direction it is the source's device context whose background colour decides, so it
    // is set on the picture.
    SetBkColor(picture.dc(), kGreen);
    BitBlt(monoDc, 0, 0, 2, 1, picture.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(monoDc, 1, 0), kBlack);
    // The monochrome bitmap has to leave its device context before either is deleted.
    SelectObject(monoDc, oldMono);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST(GdiDrawTest, PixelsOutsideTheBitmapAreInvalid) {
    Canvas canvas(3, 3);
    EXPECT_EQ(SetPixel(canvas.dc(), 2, 2, kRed), kRed);
    EXPECT_EQ(canvas.At(2, 2), kRed);
    // One point past each edge of the 3 x 3 bitmap, whose valid coordinates are 0 to 2.
    for (POINT p : {POINT{-1, 0}, POINT{3, 0}, POINT{0, 3}, POINT{0, -1}}) {
        EXPECT_EQ(SetPixel(canvas.dc(), p.x, p.y, kRed), CLR_INVALID);
        EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), CLR_INVALID);
    }
}

TEST(GdiDrawTest, EllipseStaysInsideItsRectangle) {
    Canvas canvas(20, 20, kRed);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    Ellipse(canvas.dc(), 2, 3, 18, 15);
    // The outline touches all four sides, with the right and bottom excluded as for Rectangle.
    EXPECT_EQ(canvas.InkBox(RECT{0, 0, 20, 20}, kRed), (RECT{2, 3, 18, 15}));
    EXPECT_EQ(canvas.At(10, 9), kGreen);
    // The corner of the bounding rectangle lies outside the curve, while (2, 9) is its leftmost
    // point, on the middle row between 3 and 15, and so takes the black pen.
    EXPECT_EQ(canvas.At(2, 3), kRed);
    EXPECT_EQ(canvas.At(2, 9), kBlack);
    SelectObject(canvas.dc(), old);
    DeleteObject(brush);
}

TEST(GdiDrawTest, FocusRectangleDrawnTwiceLeavesNoTrace) {
    Canvas canvas(10, 10);
    RECT r{1, 1, 9, 8};
    // The frame is drawn by XOR, so the same call repeated with the same rectangle restores the
    // pixels. The inside is not touched.
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_NE(canvas.InkBox(RECT{0, 0, 10, 10}, kWhite), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.InkBox(RECT{0, 0, 10, 10}, kWhite), (RECT{0, 0, 0, 0}));
}

} // namespace

namespace {

TEST(GdiDrawTest, ExtremeCoordinatesAreSafe) {
    Source src(4, 4);
    Canvas dst(8, 8);
    // Sixteen below 2^31, so big + big does not fit a 32-bit int. Edges computed as position plus
    // extent have to be worked out in a wider type or clipped beforehand.
    const int big = 0x7FFFFFF0;
    // The destination ends at column and row 0, exclusive, so nothing is visible, yet the call
    // succeeds.
    EXPECT_TRUE(StretchBlt(dst.dc(), -big, -big, big, big, src.canvas.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 8, src.canvas.dc(), -big, -big, big, big, SRCCOPY));
    EXPECT_TRUE(BitBlt(dst.dc(), big, big, big, big, src.canvas.dc(), 0, 0, SRCCOPY));
    // Source and destination are the same bitmap, but the source columns end before 0, so there is
    // nothing to copy.
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, big, big, dst.dc(), -big, 1, SRCCOPY));
    RECT huge{-big, -big, big, big};
    EXPECT_EQ(FillRect(dst.dc(), &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    // The rectangle is wider than an int can express, and the far corner shows that it still
    // filled the whole bitmap.
    EXPECT_EQ(dst.At(7, 7), kBlack);
    EXPECT_TRUE(PatBlt(dst.dc(), big, big, big, big, WHITENESS));
    EXPECT_TRUE(Ellipse(dst.dc(), -big, -big, big, big));
    // The origin is added to logical coordinates, so the point below maps to big + big. If that
    // sum wrapped round, it would come out as -32; it must be rejected as outside the bitmap.
    SetViewportOrgEx(dst.dc(), big, big, nullptr);
    EXPECT_EQ(SetPixel(dst.dc(), big, big, kRed), CLR_INVALID);
}

} // namespace

namespace {

TEST(GdiDrawTest, StretchedSourcePartlyOffTheBitmapLeavesTheRestAlone) {
    Source src(2, 2);
    Canvas dst(8, 8);
    // Rows differ underneath, so a copied row would show.
    for (int y = 0; y < 8; ++y)
        SetPixel(dst.dc(), 0, y, RGB(y * 30, 0, 0));
    // Four source columns, -2 to 1, are spread over eight, so destination columns 0 to 3 have no
    // source pixel. Each source row is repeated four times, and a repeat made by copying the whole
    // row above would carry column 0 along with it.
    StretchBlt(dst.dc(), 0, 0, 8, 8, src.canvas.dc(), -2, 0, 4, 2, SRCCOPY);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(dst.At(0, y), RGB(y * 30, 0, 0)) << y; // source column -2: not drawn
        // Column 4 is the first with a source pixel, 4 / 2 - 2 = 0. Rows 0 to 3 show source row 0
        // and rows 4 to 7 show row 1.
        EXPECT_EQ(dst.At(4, y), Tag(0, y / 4)) << y;
    }
}

} // namespace
