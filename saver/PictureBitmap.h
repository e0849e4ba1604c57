// PictureBitmap: a picture as a device-dependent bitmap with its palette and size, read from a
// Windows bitmap file (.BMP) or from a bitmap resource of the program.
//
// The object owns both handles and deletes them when it is cleared, reloaded or destroyed.
// A file is read whole into memory and handed to the drawing layer as one packed block (the
// file without its 14-byte file header) together with the block's size, so a damaged or hostile
// file can at worst give no bitmap; nothing outside the block is ever read.
//
// Where the colour table and the pixel bits lie is worked out from the header itself (the
// offset stored in the file header is ignored): a header of 40 bytes or more is an information
// header with 4-byte colour entries and a colours-used field, any smaller one a 12-byte core
// header with 3-byte entries; with BI_BITFIELDS the three colour masks that follow a 40-byte
// header come before the pixel bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Win.h"

class PictureBitmap {
public:
    // Where the parts of a packed bitmap block lie.
    struct BlockLayout {
        uint32_t headerSize = 0;
        bool infoHeader = false; // 4-byte colour entries (else 3-byte core entries)
        uint32_t colorCount = 0; // entries of the colour table
        uint32_t entrySize = 0;
        uint64_t bitsOffset = 0; // start of the pixel bits within the block
    };

    PictureBitmap() = default;
    ~PictureBitmap();
    PictureBitmap(const PictureBitmap&) = delete;
    PictureBitmap& operator=(const PictureBitmap&) = delete;

    // Reads the bitmap file at `path`. False when the path is empty, the file cannot be opened
    // or read whole, or does not start with "BM"; the picture is then left as it was. True once
    // the file has been read, even when no bitmap could be made of it (the picture is then
    // empty: no bitmap, size 0 x 0).
    bool LoadFromFile(const char* path);
    // Loads bitmap resource `id` of the program (no palette). False when there is none; the
    // picture is emptied first in any case.
    bool LoadFromResource(UINT id);
    // Deletes the bitmap and the palette; the size becomes 0 x 0.
    void Clear();

    HBITMAP GetBitmap() const { return m_bitmap; }
    HPALETTE GetPalette() const { return m_palette; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The layout of a packed block by the rules above; false when the block is too short to
    // hold the header fields the rules read.
    static bool DescribeBlock(const uint8_t* block, size_t size, BlockLayout* layout);
    // The number of colour-table entries of a packed block (0 when it cannot be told).
    static uint32_t ColorCountOf(const uint8_t* block, size_t size);
    // A logical palette of the block's colour table; null when the block has no table or the
    // table does not lie wholly within the block.
    static HPALETTE CreateDibPalette(const uint8_t* block, size_t size);
    // A device-dependent bitmap of the block, decoded with the palette selected into the
    // screen's context; null when it cannot be made.
    static HBITMAP CreateDdbFromDib(const uint8_t* block, size_t size, HPALETTE palette);

private:
    void TakeSizeOfBitmap();

    int m_width = 0;
    int m_height = 0;
    HBITMAP m_bitmap = nullptr;
    HPALETTE m_palette = nullptr;
};
