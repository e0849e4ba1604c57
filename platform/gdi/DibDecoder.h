// Decoding of packed device-independent bitmaps (a .BMP file without its 14-byte file header)
// from an untrusted block of known size. Nothing outside the block is ever read; any header,
// colour table, pixel data or RLE run that does not fit, and any absurd size, gives nothing.
//
// Accepted: the 12-byte core header and the 40-byte information header with its later versions
// (52, 56, 108, 124 bytes or any size of at least 40); 1, 4, 8, 16, 24 and 32 bits per pixel;
// BI_RGB, BI_BITFIELDS (16 and 32 bits), BI_RLE8 (8 bits), BI_RLE4 (4 bits); bottom-up and
// top-down rows (compressed bitmaps are bottom-up only); rows padded to 4 bytes. The colour
// table holds biClrUsed entries, or 2^bits when that is 0; an index past the table is black.
// Pixels an RLE stream skips are black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::gdi {

// Little-endian fields of bitmap and icon files, read without alignment assumptions.
inline uint32_t Read32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint16_t Read16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

struct DibLayout {
    int width = 0;
    int height = 0; // rows of the image (for icon images: half the header's height)
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;
    size_t headerSize = 0;
    size_t tableOffset = 0;           // where the colour table starts in the block
    size_t tableEntries = 0;          // entries present in the block (as declared)
    size_t entrySize = 4;             // 3 for the core header
    size_t bitsOffset = 0;            // where the pixel data of a packed DIB starts
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha (BI_BITFIELDS)
    uint32_t sizeImage = 0;
};

struct DecodedDib {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // top-down, 0x00RRGGBB
    std::vector<uint8_t> alpha;   // 32-bit images only: the fourth byte (or the alpha mask)
};

class DibDecoder {
public:
    // Reads and checks the header of `block`. `iconImage`: the header's height counts the image
    // and the AND mask below it.
    static std::optional<DibLayout> ParseHeader(const uint8_t* block, size_t size,
                                                bool iconImage = false);
    // Decodes the pixels that start at `bitsOffset` within the block.
    static std::optional<DecodedDib> DecodePixels(const uint8_t* block, size_t size,
                                                  const DibLayout& layout, size_t bitsOffset);
    // Header, table and pixels in sequence (a resource or a file after its file header).
    static std::optional<DecodedDib> DecodePacked(const uint8_t* block, size_t size);
    // Size in bytes of one padded row of `width` pixels at `bitCount` bits.
    static uint64_t RowBytes(int width, int bitCount) {
        return ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    }
};

} // namespace platform::gdi
