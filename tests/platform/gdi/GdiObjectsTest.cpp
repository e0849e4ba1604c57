/*
 * Exercises the GDI object calls of the platform layer by making fonts, pens, brushes, bitmaps,
 * palettes and regions and reading their properties back. Each test builds its objects, compares
 * what the API reports with the creation arguments, then deletes what it made, since handles are
 * owned by whoever created them. Selection and stock objects bend that rule: a palette in use by a
 * DC cannot be deleted, while a stock object survives deletion. The palette test draws through a
 * Canvas to show that a selected palette decides real pixel colours.
 */
#include "platform/gdi/GdiObjects.h"

#include <cstring>
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "platform/Win.h"

using gditest::Canvas;

namespace {

TEST(GdiObjectsTest, GetObjectDescribesEachKind) {
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_ROMAN,
                             "Times New Roman");
    LOGFONTA lf{};
    // The return value is the number of bytes written, so a full structure is expected back.
    // Passing no buffer, as done below, asks for the size needed instead.
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof lf));

    HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));

    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));

    HBITMAP bitmap = CreateBitmap(10, 3, 1, 32, nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm - 1, &bm), 0); // too small a buffer
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 3);
    // Rows are 10 pixels of 32 bits each, so the stride is 10 * 4 = 40 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 40);

    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(pen),
                      static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(bitmap)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiObjectsTest, StockObjectsArePermanentAndUncounted) {
    // Taken before any stock object is fetched, so objects created on first use would also show up
    // as a difference if they were counted.
    const size_t before = platform::gdi::LiveObjectCount();
    for (int i : {WHITE_PEN, BLACK_PEN, NULL_PEN, WHITE_BRUSH, BLACK_BRUSH, DKGRAY_BRUSH,
                  NULL_BRUSH, SYSTEM_FONT, DEFAULT_GUI_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ o = GetStockObject(i);
        ASSERT_NE(o, nullptr) << i;
        EXPECT_EQ(GetStockObject(i), o);
        // Deleting a stock object reports success but leaves it in place; the type query on the
        // next line would return 0 if the handle had died.
        EXPECT_TRUE(DeleteObject(o));
        EXPECT_NE(GetObjectType(o), 0u) << i;
    }
    // Index 9 is a gap in the stock numbering, between NULL_PEN (8) and OEM_FIXED_FONT (10), and
    // 99 is past its end. Both must give null.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(platform::gdi::LiveObjectCount(), before);
    LOGBRUSH lb{};
    GetObjectA(GetStockObject(DKGRAY_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(64, 64, 64));
}

TEST(GdiObjectsTest, PalettesAreKeptAndReturned) {
    // LOGPALETTE declares a single-entry array, so this local struct repeats its layout with room
    // for three entries and is cast when passed.
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } lp{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    ASSERT_NE(palette, nullptr);
    WORD count = 0;
    // For a palette GetObject yields just the entry count as a WORD, hence 2 bytes.
    EXPECT_EQ(GetObjectA(palette, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);
    PALETTEENTRY out[3] = {};
    // Five entries are requested from index 1, but only entries 1 and 2 remain, so two are copied.
    // out[0] is therefore palette entry 1, the green one.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, out), 2u);
    EXPECT_EQ(out[0].peGreen, 255);
    // The colour need not be in the palette: (10, 10, 200) is closest to pure blue at index 2.
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(10, 10, 200)), 2u);

    Canvas canvas(2, 2);
    HPALETTE old = SelectPalette(canvas.dc(), palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    EXPECT_FALSE(DeleteObject(palette)); // selected
    // PALETTEINDEX colours come from the selected palette.
    SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 255, 0));
    // Selecting the old palette returns the one it replaces and frees it from the DC, which is
    // what lets the next deletion succeed.
    EXPECT_EQ(SelectPalette(canvas.dc(), old, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(GdiObjectsTest, RegionsCombine) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int type;
        POINT in, out;
        RECT box;
    };
    // Region a covers 0 to 9 and b covers 5 to 14 on both axes, as right and bottom edges are
    // exclusive. Their overlap is the single rectangle 5 to 9. The union, difference and
    // exclusive-or are not rectangles, so they are complex. RGN_COPY takes a alone, which leaves
    // (10, 10) outside.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}, {5, 5, 10, 10}},
        {RGN_OR, COMPLEXREGION, {2, 2}, {2, 12}, {0, 0, 15, 15}},
        {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}, {0, 0, 10, 10}},
        {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}, {0, 0, 15, 15}},
        {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type);
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y));
        EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y));
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box, c.box);
    }
    // The last case left a copy of a in out, so this shift moves a plain rectangle to x 100 to
    // 109. Reordering the cases would change the expected type.
    EXPECT_EQ(OffsetRgn(out, 100, 0), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(out, 100, 0));
    for (HRGN r : {a, b, out})
        EXPECT_TRUE(DeleteObject(r));
}

TEST(GdiObjectsTest, BitmapsTakeAndGiveTheirBits) {
    // Each pixel is stored as blue, green, red and a spare byte. Read as a little-endian 32-bit
    // value, the bytes 0, 0, 255, 0 become 0x00FF0000, which is red.
    const uint8_t bgrx[] = {0, 0, 255, 0, 255, 0, 0, 0};
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, bgrx);
    uint32_t pixels[2] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof pixels, pixels), 8);
    EXPECT_EQ(pixels[0], 0x00FF0000u);
    EXPECT_EQ(pixels[1], 0x000000FFu);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 2, 1, 32, nullptr), nullptr);
    // At 4 bytes a pixel this would need 40,000,000,000 bytes, more than a 32-bit size can
    // express, so creation must fail rather than wrap to a small buffer.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    DeleteObject(bitmap);
}

} // namespace
