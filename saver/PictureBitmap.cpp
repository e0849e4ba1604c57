/*
 * Turns a packed bitmap block, or a program resource, into a screen-compatible bitmap and keeps
 * its size. LoadFromFile reads and checks the file, then builds the palette and, with it, the
 * bitmap. Both builders get the positions of colour table and pixels from DescribeBlock, and each
 * checks those positions against the block's size itself. The old picture is dropped only once the
 * new file is in memory.
 */
#include "saver/PictureBitmap.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kMaskBytes = 12; // red, green and blue masks of BI_BITFIELDS

// Assembled byte by byte, lowest first, so the field needs no alignment within the block.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before the shift; a promoted int shifted by 24 could run into the sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Two to the power of the bit count; other depths, such as 24, get 0, meaning no table is implied.
uint32_t TableSizeForBits(uint16_t bitCount) {
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

// Closes a C file at the end of a scope.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

PictureBitmap::~PictureBitmap() {
    Clear();
}

void PictureBitmap::Clear() {
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_palette)
        DeleteObject(m_palette);
    m_bitmap = nullptr;
    m_palette = nullptr;
    m_width = 0;
    m_height = 0;
}

// Measured from the bitmap actually made, not from the file's header, so a failed conversion gives
// 0 x 0.
void PictureBitmap::TakeSizeOfBitmap() {
    BITMAP info{};
    if (m_bitmap && GetObjectA(m_bitmap, sizeof info, &info)) {
        m_width = info.bmWidth;
        m_height = info.bmHeight;
    } else {
        m_width = 0;
        m_height = 0;
    }
}

// Only the header fields are checked against size here. The table and the pixels may still be
// claimed to lie beyond the block, so callers must compare the offsets. The output is written only
// on success.
bool PictureBitmap::DescribeBlock(const uint8_t* block, size_t size, BlockLayout* layout) {
    if (!block || size < 4)
        return false;
    BlockLayout out;
    out.headerSize = ReadU32(block);
    // Every header from the 40-byte information header on (the later versions only add
    // fields at the end) has the same layout up to offset 40.
    out.infoHeader = out.headerSize >= kInfoHeaderSize;
    if (out.infoHeader) {
        if (size < kInfoHeaderSize)
            return false;
        const uint32_t used = ReadU32(block + 32);
        // A stated count wins over the one implied by the depth: 8 bits with 0 colours used gives
        // 256 entries, with 16 used gives 16.
        out.colorCount = used != 0 ? used : TableSizeForBits(ReadU16(block + 14));
        out.entrySize = 4;
    } else {
        if (size < kCoreHeaderSize)
            return false;
        out.colorCount = TableSizeForBits(ReadU16(block + 10));
        out.entrySize = 3;
    }
    // Summed in 64 bits, since a huge colour count times 4 would wrap in 32. An 8-bit picture with
    // a 40-byte header and a full table has its pixels at 40 + 256 * 4 = 1064; a 4-bit core one at
    // 12 + 16 * 3 = 60.
    out.bitsOffset = static_cast<uint64_t>(out.headerSize) +
                     static_cast<uint64_t>(out.colorCount) * out.entrySize;
    // The masks of BI_BITFIELDS are part of the later headers but follow a 40-byte one.
    if (out.headerSize == kInfoHeaderSize && ReadU32(block + 16) == BI_BITFIELDS)
        out.bitsOffset += kMaskBytes;
    *layout = out;
    return true;
}

uint32_t PictureBitmap::ColorCountOf(const uint8_t* block, size_t size) {
    BlockLayout layout;
    return DescribeBlock(block, size, &layout) ? layout.colorCount : 0;
}

HPALETTE PictureBitmap::CreateDibPalette(const uint8_t* block, size_t size) {
    BlockLayout layout;
    if (!DescribeBlock(block, size, &layout) || layout.colorCount == 0)
        return nullptr;
    // Compared with the block's size before any entry is read; ending exactly at the block's end
    // is allowed.
    const uint64_t tableEnd = static_cast<uint64_t>(layout.headerSize) +
                              static_cast<uint64_t>(layout.colorCount) * layout.entrySize;
    // A colour count that claims more entries than the block holds (or than a palette can
    // have) is a damaged header: no palette rather than a read past the block.
    if (tableEnd > size || layout.colorCount > 0xFFFF)
        return nullptr;

    // LOGPALETTE already contains one entry, hence the minus one. The count is at least 1 here
    // because 0 was turned away above, so the subtraction cannot wrap.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) +
                                 sizeof(PALETTEENTRY) * (layout.colorCount - 1));
    auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = static_cast<WORD>(layout.colorCount);
    const uint8_t* entry = block + layout.headerSize;
    for (uint32_t i = 0; i < layout.colorCount; ++i, entry += layout.entrySize) {
        // The file stores blue, green, red; a fourth byte, if present, is skipped by the entrySize
        // stride.
        palette->palPalEntry[i].peRed = entry[2];
        palette->palPalEntry[i].peGreen = entry[1];
        palette->palPalEntry[i].peBlue = entry[0];
        palette->palPalEntry[i].peFlags = 0;
    }
    return CreatePalette(palette);
}

HBITMAP PictureBitmap::CreateDdbFromDib(const uint8_t* block, size_t size, HPALETTE palette) {
    BlockLayout layout;
    // At least one byte must follow the headers and table, so a block that ends at its table gives
    // no bitmap.
    if (!DescribeBlock(block, size, &layout) || layout.bitsOffset >= size)
        return nullptr;
    const uint8_t* bits = block + layout.bitsOffset;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return nullptr;
    HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
    RealizePalette(screen);
    HBITMAP bitmap =
        CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(block), CBM_INIT, bits,
                       reinterpret_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS, size);
    // The palette must be out of the context before it is released, because the caller owns it and
    // deletes it later.
    if (previous)
        SelectPalette(screen, previous, FALSE);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

bool PictureBitmap::LoadFromFile(const char* path) {
    if (!path || !*path)
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file.get());
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;

    uint8_t fileHeader[kFileHeaderSize];
    // A file shorter than 14 bytes fails here, which keeps the subtraction below from wrapping.
    if (std::fread(fileHeader, 1, kFileHeaderSize, file.get()) != kFileHeaderSize ||
        fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return false;

    const size_t blockSize = static_cast<size_t>(length) - kFileHeaderSize;
    // A file of exactly 14 bytes leaves an empty block, for which one byte is allocated. If memory
    // runs out, the result is null and the load fails without an exception.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockSize ? blockSize : 1]());
    if (!block)
        return false;
    if (std::fread(block.get(), 1, blockSize, file.get()) + kFileHeaderSize !=
        static_cast<size_t>(length))
        return false;

    // Nothing before this point touches the members, so every failed return above keeps the old
    // picture.
    Clear();
    m_palette = CreateDibPalette(block.get(), blockSize);
    m_bitmap = CreateDdbFromDib(block.get(), blockSize, m_palette);
    TakeSizeOfBitmap();
    // True even with a null bitmap; SaverEffect::LoadPicture then keeps the empty picture and does
    // not turn to the built-in one.
    return true;
}

bool PictureBitmap::LoadFromResource(UINT id) {
    Clear();
    m_bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    if (!m_bitmap)
        return false;
    TakeSizeOfBitmap();
    return true;
}
