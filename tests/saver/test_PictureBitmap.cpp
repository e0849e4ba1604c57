/*
 * Checks how PictureBitmap turns BMP files and built-in resources into a bitmap and, for pictures
 * with a colour table, a palette. Most cases describe a picture in a BmpSpec, have MakeBmp build
 * its bytes, write these to the test's folder and load them, then compare pixels and palette
 * entries with the spec. The layout cases skip the disk and hand the bytes after the 14-byte file
 * header straight to the header parser. The rest pin down what a load leaves behind when the input
 * is missing, damaged or cut short, and that Clear gives back the GDI handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SaverTestSupport.h"
#include "saver/PictureBitmap.h"

namespace {

using savertest::BmpSpec;
using savertest::MakeBmp;
using savertest::WriteBytes;

// The colour at (x, y) of a bitmap.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF c = GetPixel(dc, x, y);
    // The bitmap must leave the DC before the DC is deleted: a bitmap can be selected into only
    // one DC at a time, and the next call selects the same one again.
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
    // GetObjectA stores a palette's entry count as a 16-bit WORD. Starting at 0 makes the result
    // an empty list when nothing is written, as for a null handle.
    WORD count = 0;
    GetObjectA(palette, sizeof count, &count);
    std::vector<PALETTEENTRY> entries(count);
    if (count)
        GetPaletteEntries(palette, 0, count, entries.data());
    return entries;
}

class PictureBitmapTest : public savertest::SaverTest {
protected:
    // Cases that leave out the name share one path in the test's folder. The returned string is a
    // temporary in most callers, which lasts until the end of the full expression, so its c_str()
    // stays valid during the load.
    std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "p.bmp") {
        const std::string path = Path(name);
        WriteBytes(path, bytes);
        return path;
    }
};

// ---- Depths and headers ------------------------------------------------------------------------

struct DepthCase {
    const char* name;
    int bits;
    // 12 selects the old core header, whose colour table has 3-byte entries; the larger headers
    // have 4-byte ones.
    uint32_t headerSize;
    // Empty for 24-bit pictures, which then expect 0 palette entries.
    std::vector<COLORREF> table;
    size_t paletteEntries;
};

class PictureDepthTest : public PictureBitmapTest,
                         public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PictureDepthTest, LoadsThePixelsAndThePaletteOfTheTable) {
    const DepthCase& c = GetParam();
    BmpSpec spec;
    spec.width = 7;
    spec.height = 5;
    spec.bits = c.bits;
    spec.headerSize = c.headerSize;
    spec.table = c.table;
    // Must outlive every use of spec.pixel, which holds it by reference and is called again in the
    // comparison below.
    const std::vector<COLORREF> colours =
        c.table.empty() ? std::vector<COLORREF>{RGB(10, 20, 30), RGB(200, 100, 50)} : c.table;
    // Neighbouring pixels alternate between the first and the last colour, so a table read short
    // or with the wrong entry size shows up in the pixels. The odd width of 7 also makes rows need
    // padding to 4 bytes: at 24 bits, 21 bytes become 24.
    spec.pixel = [&](int x, int y) { return colours[(x + y) % 2 ? colours.size() - 1 : 0]; };
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(Write(MakeBmp(spec)).c_str()));
    ASSERT_NE(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 7);
    EXPECT_EQ(picture.GetHeight(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(PixelOf(picture.GetBitmap(), x, y), spec.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(EntriesOf(picture.GetPalette()).size(), c.paletteEntries);
    if (c.paletteEntries) {
        const PALETTEENTRY last = EntriesOf(picture.GetPalette()).back();
        EXPECT_EQ(RGB(last.peRed, last.peGreen, last.peBlue), c.table.back());
    }
}

std::vector<COLORREF> Table(size_t n) {
    std::vector<COLORREF> table;
    // Green runs down from 255 by one per entry, so no two of up to 256 entries are equal and a
    // wrong index cannot pass as the right colour.
    for (size_t i = 0; i < n; ++i)
        table.push_back(RGB(i * 7 % 256, 255 - i % 256, i * 13 % 256));
    return table;
}

INSTANTIATE_TEST_SUITE_P(Depths, PictureDepthTest,
                         ::testing::Values(DepthCase{"OneBit", 1, 40, Table(2), 2},
                                           DepthCase{"FourBit", 4, 40, Table(16), 16},
                                           DepthCase{"EightBit", 8, 40, Table(256), 256},
                                           DepthCase{"TwentyFourBit", 24, 40, {}, 0},
                                           DepthCase{"CoreFourBit", 4, 12, Table(16), 16},
                                           DepthCase{"CoreEightBit", 8, 12, Table(256), 256},
                                           DepthCase{"CoreOneBit", 1, 12, Table(2), 2},
                                           DepthCase{"V5EightBit", 8, 124, Table(256), 256},
                                           DepthCase{"V4TwentyFourBit", 24, 108, {}, 0}),
                         [](const auto& info) { return info.param.name; });

// ---- Where the colour table and the bits lie -------------------------------------------------

struct LayoutCase {
    const char* name;
    BmpSpec spec;
    uint32_t colorCount;
    // Counted from the start of the information header, not of the file; the file position is 14
    // more.
    uint64_t bitsOffset;
};

class PictureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayoutTest, ComputesTheTableAndTheBitsFromTheHeader) {
    const LayoutCase& c = GetParam();
    const std::vector<uint8_t> file = MakeBmp(c.spec);
    PictureBitmap::BlockLayout layout;
    // The parser takes the block as it follows the 14-byte file header, with its length, so both
    // the pointer and the size move by 14.
    ASSERT_TRUE(PictureBitmap::DescribeBlock(file.data() + 14, file.size() - 14, &layout));
    EXPECT_EQ(layout.colorCount, c.colorCount);
    EXPECT_EQ(layout.bitsOffset, c.bitsOffset);
    // The separate colour count must agree with the one in the full layout.
    EXPECT_EQ(PictureBitmap::ColorCountOf(file.data() + 14, file.size() - 14), c.colorCount);
}

BmpSpec Spec(int bits, uint32_t headerSize, size_t tableSize, uint32_t colorsUsed = 0,
             uint32_t compression = 0) {
    BmpSpec spec;
    spec.bits = bits;
    spec.headerSize = headerSize;
    spec.table = Table(tableSize);
    spec.colorsUsed = colorsUsed;
    spec.compression = compression;
    spec.pixel = [](int, int) { return RGB(0, 255, 255); };
    // Puts the one colour that pixel returns into the table, so an indexed picture can represent
    // it.
    if (!spec.table.empty())
        spec.table[0] = RGB(0, 255, 255);
    return spec;
}

// The offset is header size plus table, plus any masks outside the header. 20 used colours take 20
// * 4 = 80 bytes, while 16 core colours take 16 * 3 = 48. A used count of 0 at 8 bits means all
// 256. A 24-bit picture may still carry a table, which has to be skipped: 3 * 4 = 12. Bit field
// masks add three 4-byte values after a 40-byte header but nothing after a 124-byte one, which
// contains them.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureLayoutTest,
    ::testing::Values(
        LayoutCase{"EightBitAllColours", Spec(8, 40, 256), 256, 40 + 1024},
        LayoutCase{"EightBitTwentyUsed", Spec(8, 40, 20, 20), 20, 40 + 80},
        LayoutCase{"TwentyFourBitNoTable", Spec(24, 40, 0), 0, 40},
        LayoutCase{"TwentyFourBitWithUsedColours", Spec(24, 40, 3, 3), 3, 40 + 12},
        LayoutCase{"CoreFourBit", Spec(4, 12, 16), 16, 12 + 48},
        LayoutCase{"CoreTwentyFourBit", Spec(24, 12, 0), 0, 12},
        LayoutCase{"V5HeaderIsAnInformationHeader", Spec(8, 124, 256), 256, 124 + 1024},
        LayoutCase{"V4HeaderWithUsedColours", Spec(4, 108, 5, 5), 5, 108 + 20},
        LayoutCase{"BitFieldsMasksFollowA40ByteHeader", Spec(16, 40, 0, 0, BI_BITFIELDS), 0,
                   40 + 12},
        LayoutCase{"BitFieldsMasksInsideAV5Header", Spec(32, 124, 0, 0, BI_BITFIELDS), 0, 124}),
    [](const auto& info) { return info.param.name; });

TEST_F(PictureBitmapTest, TheTwentyColourFileGetsATwentyEntryPalette) {
    BmpSpec spec = Spec(8, 40, 20, 20);
    spec.width = 6;
    spec.height = 3;
    const auto table = spec.table;
    // Columns 0 to 5 use entries 10 to 15, so the last column must come out as entry 15. Assuming
    // a full 256-entry table would look for the pixels 236 * 4 = 944 bytes too far on.
    spec.pixel = [table](int x, int) { return table[x + 10]; };
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(Write(MakeBmp(spec)).c_str()));
    EXPECT_EQ(EntriesOf(picture.GetPalette()).size(), 20u);
    EXPECT_EQ(PixelOf(picture.GetBitmap(), 5, 2), table[15]);
}

TEST_F(PictureBitmapTest, BitFieldsPicturesAreReadAfterTheirMasks) {
    for (int bits : {16, 32}) {
        BmpSpec spec = Spec(bits, 40, 0, 0, BI_BITFIELDS);
        spec.width = 5;
        spec.height = 2;
        // At 32 bits, taking the 12 bytes of masks for pixels would shift the picture by three
        // columns and swap red with blue. Full and empty channels are used because 16-bit pixels
        // hold fewer bits per channel.
        spec.pixel = [](int x, int) { return x % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); };
        PictureBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(Write(MakeBmp(spec)).c_str())) << bits;
        ASSERT_NE(picture.GetBitmap(), nullptr) << bits;
        EXPECT_EQ(PixelOf(picture.GetBitmap(), 1, 0), RGB(255, 0, 0)) << bits;
        EXPECT_EQ(PixelOf(picture.GetBitmap(), 4, 1), RGB(0, 0, 255)) << bits;
    }
}

// The position of the bits has to come from the header alone. The picture has 3 rows of 9 bytes
// padded to 12, so the file ends at 54 + 36 = 90 and the stored 200 lies beyond it.
TEST_F(PictureBitmapTest, TheStoredOffsetIsIgnored) {
    BmpSpec spec = Spec(24, 40, 0);
    spec.width = 3;
    spec.height = 3;
    spec.pixel = [](int x, int y) { return RGB(x * 80, y * 80, 7); };
    spec.storedOffset = 200; // wrong: the bits start at 54
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(Write(MakeBmp(spec)).c_str()));
    EXPECT_EQ(PixelOf(picture.GetBitmap(), 2, 1), RGB(160, 80, 7));
}

// ---- Files that are not pictures -------------------------------------------------------------

TEST_F(PictureBitmapTest, FilesThatCannotBeReadAreRefused) {
    PictureBitmap picture;
    EXPECT_FALSE(picture.LoadFromFile(nullptr));
    EXPECT_FALSE(picture.LoadFromFile(""));
    EXPECT_FALSE(picture.LoadFromFile(Path("missing.bmp").c_str()));
    EXPECT_FALSE(picture.LoadFromFile(Write({'B', 'M', 1, 2, 3}).c_str())); // shorter than 14
    // Long enough for a file header, so the refusal has to come from the missing "BM" at the
    // start.
    std::vector<uint8_t> text(200, 'x');
    EXPECT_FALSE(picture.LoadFromFile(Write(text, "notes.txt").c_str()));
    EXPECT_FALSE(picture.LoadFromFile(m_folder.c_str())); // a folder
    EXPECT_EQ(picture.GetBitmap(), nullptr);
}

TEST_F(PictureBitmapTest, AFailedLoadLeavesThePictureAsItWas) {
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromResource(101));
    // Comparing the handle itself shows that the old bitmap was kept, not reloaded. A failed
    // resource load behaves differently and empties the picture.
    HBITMAP before = picture.GetBitmap();
    EXPECT_FALSE(picture.LoadFromFile(Path("missing.bmp").c_str()));
    EXPECT_EQ(picture.GetBitmap(), before);
    EXPECT_EQ(picture.GetWidth(), 314);
}

TEST_F(PictureBitmapTest, AFileReadWholeButUndecodableGivesAnEmptyPicture) {
    std::vector<uint8_t> file = MakeBmp(Spec(24, 40, 0));
    file.resize(30); // header cut short: "BM" and part of a header
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromResource(101));
    // The result tells that the file was read, not that it was decoded: here only 16 bytes follow
    // the file header, yet the load succeeds and replaces the old picture with nothing. Callers
    // need GetBitmap to know whether there is a picture.
    EXPECT_TRUE(picture.LoadFromFile(Write(file).c_str()));
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 0);
    EXPECT_EQ(picture.GetHeight(), 0);
}

// Damaged headers: each is read without touching memory outside the file's block, and gives
// no bitmap.
struct HostileCase {
    const char* name;
    // Changes the bytes of a well-formed 8-bit file in place, either overwriting a header field or
    // shortening the file.
    std::function<void(std::vector<uint8_t>&)> damage;
};

class PictureHostileTest : public PictureBitmapTest,
                           public ::testing::WithParamInterface<HostileCase> {};

TEST_P(PictureHostileTest, NeverReadsOutsideTheFile) {
    std::vector<uint8_t> file = MakeBmp(Spec(8, 40, 256));
    GetParam().damage(file);
    PictureBitmap picture;
    EXPECT_TRUE(picture.LoadFromFile(Write(file).c_str()));
    EXPECT_EQ(picture.GetBitmap(), nullptr);
}

// Offsets are 14 for the file header plus the field's place: 0 header size, 4 width, 32 colours
// used. Several values are chosen to overflow 32-bit sums: 0xFFFFFFF0 colours * 4 bytes wraps to
// 0xFFFFFFC0, and a width of 0x40000000 at 8 bits a pixel is 2^33 bits, which wraps to 0. As a
// signed width 0xFFFFFFF0 is -16. The short table keeps 100 of its 1024 bytes, 25 entries.
INSTANTIATE_TEST_SUITE_P(
    Damage, PictureHostileTest,
    ::testing::Values(
        HostileCase{"HugeColoursUsed", [](auto& f) { savertest::Set32(f, 14 + 32, 0xFFFFFFF0); }},
        HostileCase{"HugeHeaderSize", [](auto& f) { savertest::Set32(f, 14, 0x7FFFFFF0); }},
        HostileCase{"HeaderSizeOfTheWholeBlock",
                    [](auto& f) { savertest::Set32(f, 14, static_cast<uint32_t>(f.size() - 14)); }},
        HostileCase{"TruncatedPixels", [](auto& f) { f.resize(f.size() - 3); }},
        HostileCase{"TableCutShort", [](auto& f) { f.resize(14 + 40 + 100); }},
        HostileCase{"HugeWidth", [](auto& f) { savertest::Set32(f, 14 + 4, 0x40000000); }},
        HostileCase{"NegativeWidth", [](auto& f) { savertest::Set32(f, 14 + 4, 0xFFFFFFF0); }},
        HostileCase{"ZeroHeaderSize", [](auto& f) { savertest::Set32(f, 14, 0); }}),
    [](const auto& info) { return info.param.name; });

// ---- Resources -------------------------------------------------------------------------------

TEST_F(PictureBitmapTest, TheBuiltInPictureIs314By233WithoutAPalette) {
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromResource(101));
    EXPECT_EQ(picture.GetWidth(), 314);
    EXPECT_EQ(picture.GetHeight(), 233);
    EXPECT_EQ(picture.GetPalette(), nullptr);
    // Sixteen colours at most.
    std::vector<COLORREF> seen;
    // Every third row and column gives 78 * 105 = 8190 samples, each through a DC of its own in
    // PixelOf.
    for (int y = 0; y < 233; y += 3)
        for (int x = 0; x < 314; x += 3) {
            const COLORREF c = PixelOf(picture.GetBitmap(), x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
        }
    EXPECT_LE(seen.size(), 16u);
    EXPECT_GE(seen.size(), 8u); // a picture, not a blank
}

TEST_F(PictureBitmapTest, TheAboutPictureExists) {
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromResource(100));
    EXPECT_GT(picture.GetWidth(), 0);
    EXPECT_GT(picture.GetHeight(), 0);
}

TEST_F(PictureBitmapTest, AMissingResourceEmptiesThePicture) {
    PictureBitmap picture;
    ASSERT_TRUE(picture.LoadFromResource(101));
    // Unlike a file that cannot be read, a resource that is not found drops the picture already
    // held.
    EXPECT_FALSE(picture.LoadFromResource(4321));
    EXPECT_EQ(picture.GetBitmap(), nullptr);
    EXPECT_EQ(picture.GetWidth(), 0);
}

TEST_F(PictureBitmapTest, ClearingDeletesBothHandles) {
    // An 8-bit picture is needed here, as a 24-bit one has no palette and would add only one
    // object.
    BmpSpec spec = Spec(8, 40, 256);
    PictureBitmap picture;
    const size_t before = headless::LiveGdiObjectCount();
    ASSERT_TRUE(picture.LoadFromFile(Write(MakeBmp(spec)).c_str()));
    // Exactly the bitmap and the palette remain, so any DC or other object used while loading must
    // already be released.
    EXPECT_EQ(headless::LiveGdiObjectCount(), before + 2);
    picture.Clear();
    EXPECT_EQ(headless::LiveGdiObjectCount(), before);
}

} // namespace
