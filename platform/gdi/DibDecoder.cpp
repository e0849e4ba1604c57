/*
 * Turns an untrusted packed bitmap into top-down 0x00RRGGBB pixels in two stages. The header stage
 * validates sizes, format, masks and colour table, and records them in a DibLayout; the pixel
 * stage relies on those checks and tests only what is left, namely that the pixel data fits.
 * Packed input takes its pixel offset from the layout, while other callers may pass an offset of
 * their own to DecodePixels. Compressed data goes through a checked run decoder, everything else
 * through a loop over padded rows. Each failure yields an empty result, never a partly decoded
 * image.
 */
#include "platform/gdi/DibDecoder.h"

#include <cstring>

#include "platform/gdi/GdiObjects.h"

namespace platform::gdi {
namespace {


// One colour channel from a bit-field mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // A zero mask leaves max at 0, which Get answers with 0; the early return also keeps the loop
    // below from running forever. Mask 0x7C00 gives shift 10 and max 31.
    explicit Channel(uint32_t m) : mask(m) {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    uint32_t Get(uint32_t pixel) const {
        if (!max)
            return 0;
        // The product needs 64 bits because a mask may cover all 32. Adding half of max rounds to
        // nearest: with max 31, a value of 16 gives (4080 + 15) / 31 = 132 and 31 gives exactly
        // 255.
        const uint64_t v = (pixel & mask) >> shift;
        return static_cast<uint32_t>((v * 255 + max / 2) / max);
    }
};

class Palette {
public:
    // Reads without bounds checks of its own: ParseHeader has already made sure that tableEntries
    // entries lie inside the block. Above 8 bits the palette stays empty, as pixels then carry
    // their colour directly.
    Palette(const uint8_t* block, const DibLayout& layout) {
        const size_t n =
            std::min<size_t>(layout.tableEntries, size_t{1} << std::min(layout.bitCount, 8));
        if (layout.bitCount > 8)
            return;
        m_colors.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* e = block + layout.tableOffset + i * layout.entrySize;
            // Entries are stored blue, green, red. A fourth byte, where entrySize is 4, is skipped
            // by the stride and not read.
            m_colors[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
        }
    }
    uint32_t operator[](size_t index) const {
        return index < m_colors.size() ? m_colors[index] : 0;
    }

private:
    std::vector<uint32_t> m_colors;
};

// Both sides are bounded before they are multiplied, so the product cannot overflow. A height of
// 0, such as a halved icon height of 1, is refused here.
bool SaneSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

// Decodes an RLE8 or RLE4 stream into bottom-up rows. Every write and read is checked.
bool DecodeRle(const uint8_t* data, size_t size, const DibLayout& layout, const Palette& palette,
               DecodedDib& out) {
    const bool four = layout.compression == 2;
    const int w = layout.width, h = layout.height;
    int x = 0, y = 0; // y counts from the bottom row
    size_t i = 0;
    // Writes one pixel and steps right. It does not wrap at the end of a row: a run longer than
    // the rest of its row fails the whole image, and x moves to a new row only through an
    // end-of-line or delta code.
    auto put = [&](uint32_t index) -> bool {
        if (x >= w || y >= h)
            return false;
        out.pixels[static_cast<size_t>(h - 1 - y) * w + x] = palette[index];
        ++x;
        return true;
    };
    // Each pass consumes at least the two bytes of a code pair, so the loop ends on any input.
    while (true) {
        if (i + 2 > size)
            // The stream may end without its end mark once every row has been ended.
            return y >= h;
        const uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k) {
                // An RLE4 run alternates the two nibbles, high one first: count 3 with value 0x12
                // writes indexes 1, 2, 1.
                const uint32_t index = four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value;
                if (!put(index))
                    return false;
            }
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            // y may reach h, since the last row can have its own end mark, but not go beyond. In
            // that state put refuses every pixel.
            ++y;
            if (y > h)
                return false;
            break;
        case 1: // end of bitmap
            return true;
        case 2: { // delta
            if (i + 2 > size)
                return false;
            x += data[i];
            y += data[i + 1];
            i += 2;
            // x == w is a legal resting place after a full row. Past the last row only column 0 is
            // accepted, the same position an end-of-line code leaves behind.
            if (x > w || y > h || (y == h && x > 0))
                return false;
            break;
        }
        default: { // absolute run of `value` pixels, padded to a 16-bit boundary
            // Values 0 to 2 are taken by the codes above, so a literal run has at least 3 pixels.
            // Five pixels take 3 bytes in RLE4, padded to 4, and 5 bytes in RLE8, padded to 6.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t{1};
            if (i + padded > size)
                return false;
            for (int k = 0; k < value; ++k) {
                const uint8_t b = data[i + (four ? k / 2 : k)];
                const uint32_t index = four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b;
                if (!put(index))
                    return false;
            }
            i += padded;
            break;
        }
        }
    }
}

} // namespace

std::optional<DibLayout> DibDecoder::ParseHeader(const uint8_t* block, size_t size,
                                                 bool iconImage) {
    // Twelve bytes cover the size field and every core header field read below. The longer header
    // gets its own check against the block before its fields are read.
    if (!block || size < 12)
        return std::nullopt;
    DibLayout layout;
    const uint32_t headerSize = Read32(block);
    int64_t width = 0, height = 0;
    uint32_t clrUsed = 0;
    if (headerSize == 12) {
        width = Read16(block + 4);
        height = Read16(block + 6);
        layout.bitCount = Read16(block + 10);
        layout.entrySize = 3;
        if (layout.bitCount != 1 && layout.bitCount != 4 && layout.bitCount != 8 &&
            layout.bitCount != 24)
            return std::nullopt;
    } else if (headerSize >= 40 && headerSize <= size) {
        // Signed 32-bit values are widened to 64 bits, so negating the smallest height further
        // down cannot overflow.
        width = static_cast<int32_t>(Read32(block + 4));
        height = static_cast<int32_t>(Read32(block + 8));
        layout.bitCount = Read16(block + 14);
        layout.compression = Read32(block + 16);
        layout.sizeImage = Read32(block + 20);
        clrUsed = Read32(block + 32);
    } else {
        return std::nullopt;
    }
    layout.headerSize = headerSize;
    if (height < 0) {
        if (headerSize == 12)
            return std::nullopt;
        layout.topDown = true;
        height = -height;
    }
    // Halved after the sign is removed, so a top-down icon header is handled alike. The limits
    // below then apply to the image alone, without its mask.
    if (iconImage)
        height /= 2;
    if (!SaneSize(width, height))
        return std::nullopt;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);

    const int bpp = layout.bitCount;
    switch (layout.compression) {
    case 0: // BI_RGB
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return std::nullopt;
        break;
    // Run-length codes address rows from the bottom, hence no top-down form is accepted.
    case 1: // BI_RLE8
        if (bpp != 8 || layout.topDown)
            return std::nullopt;
        break;
    case 2: // BI_RLE4
        if (bpp != 4 || layout.topDown)
            return std::nullopt;
        break;
    case 3: // BI_BITFIELDS
        if (bpp != 16 && bpp != 32)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }

    uint64_t offset = headerSize;
    if (layout.compression == 3) {
        if (headerSize == 40) {
            // The three masks stand where the colour table would start.
            if (offset + 12 > size)
                return std::nullopt;
            for (int k = 0; k < 3; ++k)
                layout.masks[k] = Read32(block + offset + 4 * k);
            offset += 12;
        } else {
            // A header of more than 40 but fewer than 52 bytes has no room for three masks, and is
            // refused instead of having table bytes read as masks.
            if (headerSize < 52)
                return std::nullopt;
            for (int k = 0; k < 3; ++k)
                layout.masks[k] = Read32(block + 40 + 4 * k);
            if (headerSize >= 56)
                layout.masks[3] = Read32(block + 52);
        }
    } else if (bpp == 16) {
        // Uncompressed 16-bit pixels are 5-5-5 with the top bit unused.
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else if (bpp == 32) {
        layout.masks[0] = 0x00FF0000;
        layout.masks[1] = 0x0000FF00;
        layout.masks[2] = 0x000000FF;
        // The fourth byte is reported as alpha even for plain 32-bit images, so it is up to the
        // caller to decide whether it means anything.
        layout.masks[3] = 0xFF000000;
    }
    if (layout.compression == 3 && (layout.masks[0] | layout.masks[1] | layout.masks[2]) == 0)
        return std::nullopt;

    uint64_t entries = 0;
    if (headerSize == 12)
        entries = bpp <= 8 ? (uint64_t{1} << bpp) : 0;
    else if (clrUsed != 0)
        entries = clrUsed;
    else
        entries = bpp <= 8 ? (uint64_t{1} << bpp) : 0;
    layout.tableOffset = static_cast<size_t>(offset);
    // Only the entries that pixel values can name must be present; a larger declared table
    // still moves the pixel data of a packed DIB.
    const uint64_t needed = bpp <= 8 ? std::min<uint64_t>(entries, uint64_t{1} << bpp) : 0;
    // For 8 bits with 300 declared entries after a 40-byte header, 256 entries must be present (up
    // to byte 1064), yet the pixels start at 40 + 300 * 4 = 1240. The 64-bit sums hold even the
    // largest declared count.
    if (offset + needed * layout.entrySize > size)
        return std::nullopt;
    layout.tableEntries = static_cast<size_t>(needed);
    const uint64_t bitsOffset = offset + entries * layout.entrySize;
    // An offset beyond the block becomes size + 1, which DecodePixels rejects. The header alone
    // still parses, for callers that supply another pixel offset.
    layout.bitsOffset = bitsOffset > size ? size + 1 : static_cast<size_t>(bitsOffset);
    return layout;
}

std::optional<DecodedDib> DibDecoder::DecodePixels(const uint8_t* block, size_t size,
                                                   const DibLayout& layout, size_t bitsOffset) {
    if (!block || bitsOffset > size)
        return std::nullopt;
    const uint8_t* data = block + bitsOffset;
    const size_t available = size - bitsOffset;
    const int w = layout.width, h = layout.height, bpp = layout.bitCount;
    DecodedDib out;
    out.width = w;
    out.height = h;
    Palette palette(block, layout);

    if (layout.compression == 1 || layout.compression == 2) {
        // The declared image size may shorten the stream but not extend it past the block.
        size_t length = available;
        if (layout.sizeImage != 0 && layout.sizeImage < length)
            length = layout.sizeImage;
        // Zero-filled first, because delta, end-of-line and end-of-bitmap codes can leave pixels
        // unwritten.
        out.pixels.assign(static_cast<size_t>(w) * h, 0);
        if (!DecodeRle(data, length, layout, palette, out))
            return std::nullopt;
        return out;
    }

    const uint64_t stride = RowBytes(w, bpp);
    // This one check covers all the row reads below. A 24-bit row of 3 pixels is 9 bytes, padded
    // to 12, and even the last row must have its padding.
    if (stride * static_cast<uint64_t>(h) > available)
        return std::nullopt;
    out.pixels.resize(static_cast<size_t>(w) * h);
    if (bpp == 32)
        out.alpha.resize(static_cast<size_t>(w) * h);
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]),
        alpha(layout.masks[3]);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = data + stride * static_cast<uint64_t>(row);
        // With h = 3, the first stored row of a bottom-up image lands in output row 2.
        const int y = layout.topDown ? row : h - 1 - row;
        uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * w;
        switch (bpp) {
        case 1:
            // The leftmost pixel is the highest bit of each byte.
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[src[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                const uint32_t v = Read16(src + 2 * x);
                dst[x] = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = src + 3 * x;
                dst[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            }
            break;
        case 32: {
            uint8_t* a = out.alpha.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) {
                const uint32_t v = Read32(src + 4 * x);
                dst[x] = (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
                a[x] = static_cast<uint8_t>(alpha.Get(v));
            }
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<DecodedDib> DibDecoder::DecodePacked(const uint8_t* block, size_t size) {
    // Runs as an ordinary image, so the header's height is not halved.
    auto layout = ParseHeader(block, size);
    if (!layout)
        return std::nullopt;
    return DecodePixels(block, size, *layout, layout->bitsOffset);
}

} // namespace platform::gdi
