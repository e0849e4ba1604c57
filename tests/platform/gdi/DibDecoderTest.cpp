/*
 * Checks that packed DIB blocks of many formats decode to the right pixels and that malformed ones
 * are refused. Block assembles the bytes, and the case functions pair each block with the offset
 * where its pixel bits begin. Blocks then take two routes: Create hands them to CreateDIBitmap
 * with that offset, and DecodePacked has to find the bits by itself. The valid cases serve three
 * times: for their pixels, for their layout, and cut short as further malformed input. Live object
 * counts show that refused blocks leave nothing behind.
 */
#include "platform/gdi/DibDecoder.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/Win.h"

using platform::gdi::DibDecoder;

namespace {

// Builds packed DIB blocks byte by byte.
class Block {
public:
    Block& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    // Low byte first, as the DIB format stores its numbers; U32 builds on this with its low half
    // first.
    Block& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Block& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Block& Bytes(std::initializer_list<uint8_t> bytes) {
        m_bytes.insert(m_bytes.end(), bytes);
        return *this;
    }
    // A 40-byte information header.
    Block& Info(int32_t w, int32_t h, uint16_t bpp, uint32_t compression = BI_RGB,
                uint32_t clrUsed = 0, uint32_t sizeImage = 0) {
        // A negative height passes through the cast unchanged in its bits and marks a top-down
        // image. The fixed values are one plane, 2835 pixels per metre (about 72 dpi) and no count
        // of important colours.
        return U32(40)
            .U32(static_cast<uint32_t>(w))
            .U32(static_cast<uint32_t>(h))
            .U16(1)
            .U16(bpp)
            .U32(compression)
            .U32(sizeImage)
            .U32(2835)
            .U32(2835)
            .U32(clrUsed)
            .U32(0);
    }
    // Colour table entries are stored blue first and end in a reserved byte, so each takes 4
    // bytes.
    Block& Rgb(uint8_t r, uint8_t g, uint8_t b) { return U8(b).U8(g).U8(r).U8(0); }
    size_t Size() const { return m_bytes.size(); }
    // Gives write access, which some malformed cases use to overwrite header bytes after building
    // a valid header.
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Decodes a block through CreateDIBitmap, as a picture loader does: pixel bits start at
// `bitsOffset`, the block has exactly its bytes (so the sanitizers see any read past it).
HBITMAP Create(const std::vector<uint8_t>& bytes, size_t bitsOffset) {
    std::vector<uint8_t> exact(bytes); // exact capacity: reads past the end are caught
    exact.shrink_to_fit();
    auto* info = reinterpret_cast<const BITMAPINFO*>(exact.data());
    HDC screen = GetDC(nullptr);
    // Header, colour table and bits all point into `exact`, so it has to live until the call
    // returns. The last argument is not part of the Win32 function: it tells how many bytes the
    // block has.
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, exact.data() + bitsOffset,
                                    info, DIB_RGB_COLORS, exact.size());
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The pixels of a bitmap, row by row.
std::vector<std::vector<COLORREF>> Pixels(HBITMAP bitmap) {
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<std::vector<COLORREF>> rows(static_cast<size_t>(bm.bmHeight));
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x)
            rows[static_cast<size_t>(y)].push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows;
}

using Rows = std::vector<std::vector<COLORREF>>;

// `bitsOffset` is noted while building, right after the header, masks and table are written.
// `expected` lists the top row first, so for bottom-up blocks its order is the reverse of the
// data.
struct FormatCase {
    const char* name;
    Block block;
    size_t bitsOffset;
    Rows expected;
};

std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    {
        // 1 bit, bottom-up, rows padded to 4 bytes.
        Block b;
        b.Info(3, 2, 1).Rgb(255, 0, 0).Rgb(0, 0, 255);
        size_t bits = b.Size();
        // The highest bit is the leftmost pixel. 010 gives red, blue, red for the bottom row and
        // 101 gives blue, red, blue for the top one; the other bits of each row are padding.
        b.Bytes({0b01000000, 0, 0, 0}).Bytes({0b10100000, 0, 0, 0});
        cases.push_back({"1bpp", b, bits, {{kBlue, kRed, kBlue}, {kRed, kBlue, kRed}}});
    }
    {
        // 4 bits with three colours used: the table has three entries and the bits follow.
        Block b;
        b.Info(3, 1, 4, BI_RGB, 3).Rgb(255, 0, 0).Rgb(0, 255, 0).Rgb(0, 0, 255);
        size_t bits = b.Size();
        // The high half of a byte is the left pixel, so 0x21 0x00 reads as indexes 2, 1, 0: blue,
        // green, red.
        b.Bytes({0x21, 0x00, 0, 0});
        cases.push_back({"4bpp colours used", b, bits, {{kBlue, kGreen, kRed}}});
    }
    {
        // 8 bits, top-down; an index past the table is black.
        Block b;
        // The negative height makes the first stored row the top one. The table has entries 0 and
        // 1, so index 7 has no colour.
        b.Info(2, -2, 8, BI_RGB, 2).Rgb(255, 0, 0).Rgb(0, 255, 0);
        size_t bits = b.Size();
        b.Bytes({0, 1, 0, 0}).Bytes({1, 7, 0, 0});
        cases.push_back({"8bpp top-down", b, bits, {{kRed, kGreen}, {kGreen, kBlack}}});
    }
    {
        // 16 bits 5-5-5.
        Block b;
        b.Info(2, 1, 16);
        size_t bits = b.Size();
        // Five bits each for red, green and blue from the top: 0x7C00 is full red and 0x001F full
        // blue.
        b.U16(0x7C00).U16(0x001F);
        cases.push_back({"16bpp 555", b, bits, {{kRed, kBlue}}});
    }
    {
        // 16 bits 5-6-5 through bit fields after a 40-byte header.
        Block b;
        // The three masks stand between header and pixels, so the bits begin at 40 + 12 = 52.
        // Green has six bits here, which makes 0x07E0 full green.
        b.Info(2, 1, 16, BI_BITFIELDS).U32(0xF800).U32(0x07E0).U32(0x001F);
        size_t bits = b.Size();
        b.U16(0x07E0).U16(0xFFFF);
        cases.push_back({"16bpp 565 bitfields", b, bits, {{kGreen, kWhite}}});
    }
    {
        // 24 bits, 3 pixels = 9 bytes padded to 12, bottom-up.
        Block b;
        b.Info(3, 2, 24);
        size_t bits = b.Size();
        b.Bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0});
        // Bytes run blue, green, red, so 10, 20, 30 becomes RGB(30, 20, 10). The last three bytes
        // fill the row up to 12.
        b.Bytes({255, 255, 255, 0, 0, 0, 10, 20, 30, 0, 0, 0});
        cases.push_back(
            {"24bpp", b, bits, {{kWhite, kBlack, RGB(30, 20, 10)}, {kRed, kGreen, kBlue}}});
    }
    {
        // 32 bits BGRX.
        Block b;
        b.Info(2, 1, 32);
        size_t bits = b.Size();
        // The fourth byte of a pixel is 0xFF in one and 0 in the other, and neither changes the
        // colour.
        b.Bytes({1, 2, 3, 0xFF, 0xFF, 0, 0, 0});
        cases.push_back({"32bpp", b, bits, {{RGB(3, 2, 1), kBlue}}});
    }
    {
        // 32 bits with bit fields inside a 108-byte (version 4) header: R and B swapped.
        Block b;
        b.U32(108)
            .U32(2)
            .U32(1)
            .U16(1)
            .U16(32)
            .U32(BI_BITFIELDS)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(0);
        // These masks belong to the header, starting at its byte 40, so the pixels follow at 108
        // and no masks come after it. Red sits in the low byte, so 0x000000FF is red instead of
        // blue.
        b.U32(0x000000FF).U32(0x0000FF00).U32(0x00FF0000).U32(0xFF000000);
        while (b.Size() < 108)
            b.U8(0);
        size_t bits = b.Size();
        b.U32(0x000000FF).U32(0x00FF0000);
        cases.push_back({"32bpp v4 bitfields", b, bits, {{kRed, kBlue}}});
    }
    {
        // The 12-byte core header with 3-byte colour entries.
        Block b;
        // This header has 16-bit sizes and no field for the number of colours, so an 8-bit image
        // has all 256 entries. At 3 bytes each the bits begin at 12 + 768 = 780.
        b.U32(12).U16(2).U16(1).U16(1).U16(8);
        for (int i = 0; i < 256; ++i)
            b.U8(static_cast<uint8_t>(i == 1 ? 255 : 0))
                .U8(0)
                .U8(static_cast<uint8_t>(i == 2 ? 255 : 0));
        size_t bits = b.Size();
        b.Bytes({1, 2, 0, 0});
        cases.push_back({"core header", b, bits, {{kBlue, kRed}}});
    }
    {
        // RLE8: a run, an absolute run (padded), end of line, a delta, end of bitmap. Rows are
        // bottom-up; skipped pixels are black.
        Block b;
        b.Info(4, 3, 8, BI_RLE8, 3).Rgb(255, 0, 0).Rgb(0, 255, 0).Rgb(0, 0, 255);
        size_t bits = b.Size();
        b.Bytes({3, 1, 0, 0});       // bottom row: 3 x green, end of line
        b.Bytes({0, 3, 2, 0, 1, 0}); // middle row: absolute blue red green (+ pad)
        // No end of line comes before the delta, so x is still 3 after the absolute run and the
        // one blue pixel lands in the last column of the top row.
        b.Bytes({0, 2, 0, 1});       // delta: up 1 (top row, still at x = 3)
        b.Bytes({1, 2, 0, 1});       // 1 x blue, end of bitmap
        cases.push_back({"rle8",
                         b,
                         bits,
                         {{kBlack, kBlack, kBlack, kBlue},
                          {kBlue, kRed, kGreen, kBlack},
                          {kGreen, kGreen, kGreen, kBlack}}});
    }
    {
        // RLE4: alternating run and an absolute run of 3 nibbles padded to a 16-bit boundary.
        Block b;
        b.Info(5, 2, 4, BI_RLE4, 3).Rgb(255, 0, 0).Rgb(0, 255, 0).Rgb(0, 0, 255);
        size_t bits = b.Size();
        // A run repeats the two halves of its byte in turn, high half first: indexes 1, 2, 1, 2, 1
        // are green, blue, green, blue, green.
        b.Bytes({5, 0x12, 0, 0});          // bottom: 1 2 1 2 1
        // Three indexes take two bytes, 0x20 and 0x10, with the last half unused. The bitmap then
        // ends with two pixels of the row unset, and these are black.
        b.Bytes({0, 3, 0x20, 0x10, 0, 1}); // top: absolute 2 0 1, end of bitmap
        cases.push_back(
            {"rle4",
             b,
             bits,
             {{kBlue, kRed, kGreen, kBlack, kBlack}, {kGreen, kBlue, kGreen, kBlue, kGreen}}});
    }
    return cases;
}

TEST(DibDecoderTest, EveryFormatGivesTheRightPixels) {
    for (FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        HBITMAP bitmap = Create(c.block.Bytes(), c.bitsOffset);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(Pixels(bitmap), c.expected);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(DibDecoderTest, PackedDecodingFindsBitsAfterTheTable) {
    for (FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        auto& bytes = c.block.Bytes();
        auto layout = DibDecoder::ParseHeader(bytes.data(), bytes.size());
        ASSERT_TRUE(layout.has_value());
        // The offset computed from the header must match the one measured while building, for
        // every mix of header, masks and table size.
        EXPECT_EQ(layout->bitsOffset, c.bitsOffset);
        auto dib = DibDecoder::DecodePacked(bytes.data(), bytes.size());
        ASSERT_TRUE(dib.has_value());
        EXPECT_EQ(dib->width, static_cast<int>(c.expected[0].size()));
        // The height comes out positive for the top-down case as well.
        EXPECT_EQ(dib->height, static_cast<int>(c.expected.size()));
    }
}

struct HostileCase {
    const char* name;
    Block block;
    size_t bitsOffset;
};

std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    auto add = [&](const char* name, Block b, size_t bits) { cases.push_back({name, b, bits}); };
    // Gives a complete 40-byte header to which each case adds its own flaw. The offsets below
    // follow from it: 40 without a table, 44 and 48 with one or two colours, 52 with three masks.
    auto header = [](int32_t w, int32_t h, uint16_t bpp, uint32_t comp = BI_RGB,
                     uint32_t used = 0) {
        Block b;
        b.Info(w, h, bpp, comp, used);
        return b;
    };
    {
        Block b;
        b.U32(40).U32(2).U32(2);
        add("truncated header", b, b.Size());
    }
    {
        Block b = header(1, 1, 24);
        // Overwrites the header's first field, its own size, with the largest 32-bit value.
        b.Bytes()[0] = 0xFF, b.Bytes()[1] = 0xFF, b.Bytes()[2] = 0xFF, b.Bytes()[3] = 0xFF;
        b.U32(0);
        add("header size past the block", b, 40);
    }
    {
        Block b = header(1, 1, 24);
        // 20 lies between the 12-byte and the 40-byte header and belongs to neither.
        b.Bytes()[0] = 20;
        b.U32(0);
        add("unknown header size", b, 40);
    }
    for (int32_t w : {0, -5}) {
        Block b = header(w, 1, 24);
        b.U32(0);
        add(w == 0 ? "zero width" : "negative width", b, 40);
    }
    {
        Block b = header(1, 0, 24);
        b.U32(0);
        add("zero height", b, 40);
    }
    {
        // This value has no positive counterpart in an int, so it cannot simply be negated to get
        // the number of rows.
        Block b = header(1, INT_MIN, 24);
        b.U32(0);
        add("most negative height", b, 40);
    }
    {
        Block b = header(100000, 1, 24);
        b.U32(0);
        add("absurd width", b, 40);
    }
    {
        // 60000 * 60000 is 3.6 billion pixels, more than an int can hold. With run lengths two
        // data bytes can claim to describe them all, so the data size is no check on the area.
        Block b = header(60000, 60000, 8, BI_RLE8, 1).Rgb(1, 2, 3);
        b.Bytes({0, 1});
        add("absurd area", b, 44);
    }
    for (uint16_t bpp : {0, 2, 7, 64}) {
        Block b = header(1, 1, bpp);
        // Eight bytes of data are enough even for one 64-bit pixel, so the bit count itself has to
        // be the reason for the refusal.
        b.U32(0).U32(0);
        add("bad bit count", b, 40);
    }
    {
        Block b = header(1, 1, 24, BI_JPEG);
        b.U32(0);
        add("jpeg", b, 40);
    }
    {
        // BI_RLE8 goes with 8-bit pixels; here the header claims 4.
        Block b = header(2, 1, 4, BI_RLE8, 2).Rgb(0, 0, 0).Rgb(1, 1, 1);
        b.Bytes({0, 1});
        add("rle8 with 4 bits", b, 48);
    }
    {
        Block b = header(2, 1, 8, BI_BITFIELDS, 0).U32(0xF800).U32(0x7E0).U32(0x1F);
        b.U32(0);
        add("bitfields with 8 bits", b, 52);
    }
    {
        // Compressed images are bottom-up, so a negative height does not go with run lengths.
        Block b = header(2, -2, 8, BI_RLE8, 1).Rgb(0, 0, 0);
        b.Bytes({0, 1});
        add("top-down rle", b, 44);
    }
    {
        Block b = header(2, 2, 24);
        // A row is 6 bytes padded to 8, so two rows need 16 bytes and there are 15.
        b.Bytes({1, 2, 3, 4, 5, 6, 0, 0, 1, 2, 3, 4, 5, 6, 0});
        add("pixel data one byte short", b, 40);
    }
    {
        // The header announces 256 entries, 1024 bytes, and 400 bytes follow.
        Block b = header(1, 1, 8, BI_RGB, 256);
        for (int i = 0; i < 100; ++i)
            b.Rgb(1, 1, 1);
        add("colour table past the end", b, 40);
    }
    {
        // Four bytes for each of these colours would overflow a 32-bit product, so a size worked
        // out that way could look small.
        Block b = header(1, 1, 8, BI_RGB, 0xFFFFFFFF);
        add("absurd colours used", b, 40);
    }
    {
        Block b = header(4, 1, 8, BI_RLE8, 1).Rgb(9, 9, 9);
        b.Bytes({10, 0, 0, 1});
        add("rle8 run past the row", b, 44);
    }
    {
        Block b = header(4, 2, 8, BI_RLE8, 1).Rgb(9, 9, 9);
        // The delta goes 5 to the right from column 0, past the 4 columns of the image.
        b.Bytes({0, 2, 1, 5, 1, 0, 0, 1});
        add("rle8 delta past the image", b, 44);
    }
    {
        Block b = header(4, 1, 8, BI_RLE8, 1).Rgb(9, 9, 9);
        // Four literal pixels are announced and two bytes remain.
        b.Bytes({0, 4, 0, 0});
        add("rle8 absolute run past the data", b, 44);
    }
    {
        Block b = header(4, 2, 8, BI_RLE8, 1).Rgb(9, 9, 9);
        // The first row is complete; the final 4 is a run length whose colour byte is absent.
        b.Bytes({4, 0, 0, 0, 4});
        add("rle8 stream cut short", b, 44);
    }
    {
        Block b = header(4, 1, 4, BI_RLE4, 1).Rgb(9, 9, 9);
        b.Bytes({9, 0x00, 0, 1});
        add("rle4 run past the row", b, 44);
    }
    {
        Block b = header(4, 4, 8, BI_RLE8, 1).Rgb(9, 9, 9);
        // Five line ends for an image of four rows.
        for (int i = 0; i < 5; ++i)
            b.Bytes({0, 0});
        add("rle8 too many lines", b, 44);
    }
    {
        Block b = header(2, 1, 16, BI_BITFIELDS).U32(0).U32(0).U32(0);
        b.U32(0);
        add("bitfields without masks", b, 52);
    }
    {
        Block b = header(1, 1, 24);
        b.U32(0);
        // The block itself is a valid single pixel of 44 bytes; the offset passed along with it is
        // what lies outside.
        add("bits pointer past the block", b, 400);
    }
    return cases;
}

TEST(DibDecoderTest, HostileBlocksGiveNull) {
    const size_t before = platform::gdi::LiveObjectCount();
    for (HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        auto& bytes = c.block.Bytes();
        if (c.bitsOffset > bytes.size()) {
            // A bits pointer outside the block must be refused without being read.
            std::vector<uint8_t> big(c.bitsOffset + 16, 0);
            std::copy(bytes.begin(), bytes.end(), big.begin());
            auto* info = reinterpret_cast<const BITMAPINFO*>(big.data());
            EXPECT_EQ(CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, big.data() + c.bitsOffset,
                                     info, DIB_RGB_COLORS, bytes.size()),
                      nullptr);
            continue;
        }
        EXPECT_EQ(Create(bytes, c.bitsOffset), nullptr);
        EXPECT_FALSE(DibDecoder::DecodePacked(bytes.data(), bytes.size()).has_value());
    }
    // Every truncation of a valid block is refused too, never read past.
    for (FormatCase& c : FormatCases()) {
        auto& bytes = c.block.Bytes();
        // Moves byte by byte through the first 64 bytes, where the headers and small tables lie,
        // then in steps of 7 to keep the number of runs down. A cut of 0 tries the empty block.
        for (size_t cut = 0; cut + 1 < bytes.size(); cut += (cut < 64 ? 1 : 7)) {
            std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut));
            // Drops spare capacity so that a sanitizer notices a read just past the cut.
            part.shrink_to_fit();
            EXPECT_FALSE(DibDecoder::DecodePacked(part.data(), part.size()).has_value())
                << c.name << " cut at " << cut;
        }
    }
    EXPECT_EQ(platform::gdi::LiveObjectCount(), before);
}

TEST(DibDecoderTest, WithoutInitOnlyTheSizeIsTaken) {
    Block b;
    b.Info(7, 5, 24);
    auto* info = reinterpret_cast<const BITMAPINFO*>(b.Bytes().data());
    HBITMAP bitmap =
        CreateDIBitmap(nullptr, &info->bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS, 40);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(bitmap);
}

} // namespace
