/*
 * Turns icon bytes or a system icon id into an IconObject, which holds colour, alpha and invert
 * arrays with one entry per pixel, top row first. Resource bytes are decoded at the image's own
 * size and then resampled to DrawnSize(); system icons are painted from boxes, discs and glyphs at
 * 32 x 32 and take the same last step. An icon directory also keeps its images unresampled in
 * `pictures`, which Pictures() hands out. Failure shows as a null pointer or an empty vector.
 */
#include "platform/gdi/IconImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/WinUser.h"
#include "platform/gdi/DibDecoder.h"

namespace platform::gdi {
namespace {


std::unique_ptr<IconObject> Blank(int w, int h) {
    auto icon = std::make_unique<IconObject>();
    icon->width = w;
    icon->height = h;
    icon->color.assign(static_cast<size_t>(w) * h, 0);
    icon->alpha.assign(static_cast<size_t>(w) * h, 0);
    icon->invert.assign(static_cast<size_t>(w) * h, 0);
    return icon;
}

// Nearest-neighbour resampling to the size DrawIcon draws.
std::unique_ptr<IconObject> Resampled(std::unique_ptr<IconObject> in, int size) {
    if (in->width == size && in->height == size)
        return in;
    auto out = Blank(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each output pixel takes the source pixel under its centre. From 48 to 32, column 1
            // reads (3 * 48) / 64 = 2 and column 31 reads (63 * 48) / 64 = 47, so the index stays
            // inside the source.
            const size_t from =
                static_cast<size_t>(((2 * y + 1) * in->height) / (2 * size)) * in->width +
                ((2 * x + 1) * in->width) / (2 * size);
            const size_t to = static_cast<size_t>(y) * size + x;
            out->color[to] = in->color[from];
            out->alpha[to] = in->alpha[from];
            out->invert[to] = in->invert[from];
        }
    return out;
}

// One image at its own size.
std::unique_ptr<IconObject> Decode(const uint8_t* data, size_t size) {
    auto layout = DibDecoder::ParseHeader(data, size, true);
    // The mask position below is computed from a fixed row size, which the run-length compressions
    // 1 and 2 do not have. Mask rows are read bottom-up, so a top-down image is refused too.
    if (!layout || layout->compression == 1 || layout->compression == 2 || layout->topDown)
        return nullptr;
    auto image = DibDecoder::DecodePixels(data, size, *layout, layout->bitsOffset);
    if (!image)
        return nullptr;
    const int w = image->width, h = image->height;
    // The AND mask follows the last colour row. DIB rows fill whole 4-byte units, so a 32 x 32
    // image at 4 bits has 16 * 32 = 512 colour bytes before its 4 * 32 = 128 mask bytes.
    const uint64_t maskOffset =
        layout->bitsOffset + DibDecoder::RowBytes(w, layout->bitCount) * static_cast<uint64_t>(h);
    const uint64_t maskStride = DibDecoder::RowBytes(w, 1);
    const bool hasMask = maskOffset + maskStride * h <= size;
    bool anyAlpha = false;
    for (uint8_t a : image->alpha)
        anyAlpha = anyAlpha || a != 0;
    // A single nonzero alpha makes the alpha channel decide and the mask is ignored; otherwise the
    // mask decides. Refusing an image with neither is what lets the loop below read `mask` without
    // a null test.
    if (!hasMask && !anyAlpha)
        return nullptr;
    auto icon = Blank(w, h);
    for (int y = 0; y < h; ++y) {
        // The mask is bottom-up like the image.
        const uint8_t* mask = hasMask ? data + maskOffset + maskStride * (h - 1 - y) : nullptr;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const uint32_t c = image->pixels[i];
            icon->color[i] = c;
            if (anyAlpha) {
                icon->alpha[i] = image->alpha[i];
                continue;
            }
            // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 5. A
            // clear bit makes the pixel opaque. A set bit leaves black transparent and marks any
            // other colour for XOR with the screen, its alpha staying 0.
            const bool andBit = (mask[x >> 3] >> (7 - (x & 7))) & 1;
            if (!andBit)
                icon->alpha[i] = 255;
            else if (c != 0)
                icon->invert[i] = 1;
        }
    }
    return icon;
}

std::unique_ptr<IconObject> FromImage(const uint8_t* data, size_t size) {
    auto icon = Decode(data, size);
    return icon ? Resampled(std::move(icon), IconImage::DrawnSize()) : nullptr;
}

// The picture of an image for the display: inverted pixels, which no window icon can show,
// are left transparent.
platform::IconPicture PictureOf(const IconObject& icon) {
    platform::IconPicture p;
    p.width = icon.width;
    p.height = icon.height;
    p.argb.resize(icon.color.size());
    for (size_t i = 0; i < p.argb.size(); ++i)
        p.argb[i] = (static_cast<uint32_t>(icon.alpha[i]) << 24) | (icon.color[i] & 0xFFFFFF);
    return p;
}

// Simple pictures for the system icons.
void Disc(IconObject& icon, double cx, double cy, double r, uint32_t color) {
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            // Measured from the pixel's centre: with cx = 16 and r = 15, column 1 is 14.5 away and
            // can be covered, column 0 is 15.5 away and cannot.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) {
                const size_t i = static_cast<size_t>(y) * icon.width + x;
                icon.color[i] = color;
                icon.alpha[i] = 255;
            }
        }
}

// Right and bottom are exclusive. Nothing is clipped, so the box must lie inside the icon.
void Box(IconObject& icon, int l, int t, int r, int b, uint32_t color) {
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const size_t i = static_cast<size_t>(y) * icon.width + x;
            icon.color[i] = color;
            icon.alpha[i] = 255;
        }
}

// A glyph of a 5 x 7 pixel font, drawn with `scale`-pixel dots.
void Glyph(IconObject& icon, const char* rows[7], int left, int top, int scale, uint32_t color) {
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (rows[y][x] == '#')
                Box(icon, left + x * scale, top + y * scale, left + (x + 1) * scale,
                    top + (y + 1) * scale, color);
}

} // namespace

std::unique_ptr<IconObject> IconImage::FromResource(const uint8_t* data, size_t size) {
    if (!data || size < 6)
        return nullptr;
    if (Read16(data) == 0 && Read16(data + 2) == 1) {
        // An icon directory: pick the image closest to the drawn size (the larger of two as
        // close: shrinking loses less than enlarging), then the deepest.
        const size_t count = Read16(data + 4);
        const int drawn = DrawnSize();
        if (count == 0 || 6 + count * 16 > size)
            return nullptr;
        std::unique_ptr<IconObject> best;
        int bestScore = 0;
        // The deepest usable image of each size, for the display.
        std::vector<std::pair<int, platform::IconPicture>> pictures; // (bits, picture)
        for (size_t k = 0; k < count; ++k) {
            const uint8_t* e = data + 6 + k * 16;
            const int w = e[0] ? e[0] : 256;
            const int bits = Read16(e + 6);
            const uint32_t bytes = Read32(e + 8), offset = Read32(e + 12);
            // Testing the offset first keeps size - offset from wrapping below zero, which would
            // let a bad entry through. A bad entry is skipped and the others still count.
            if (offset > size || bytes > size - offset || bytes < 4)
                continue;
            auto image = Decode(data + offset, bytes);
            if (!image)
                continue;
            // Sizes are compared as decoded, not as the directory states them; the depth comes
            // from the directory.
            auto same = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
                return p.second.width == image->width && p.second.height == image->height;
            });
            if (same == pictures.end())
                pictures.emplace_back(bits, PictureOf(*image));
            else if (bits > same->first)
                *same = {bits, PictureOf(*image)};
            // One pixel of distance costs 200, more than the 100 for being larger plus a depth of
            // up to 32. With 40 drawn, a 48-pixel image at 8 bits scores 98508 and a 32-pixel one
            // at 32 bits 98432, so the larger wins. On equal scores the earlier entry stays.
            const int score = 100000 - std::abs(w - drawn) * 200 + (w > drawn ? 100 : 0) + bits;
            if (best && score <= bestScore)
                continue;
            best = Resampled(std::move(image), drawn);
            bestScore = score;
        }
        // Attached only now, because a later entry may have replaced `best` during the loop.
        if (best)
            for (auto& [bits, picture] : pictures)
                best->pictures.push_back(std::move(picture));
        return best;
    }
    const uint32_t headerSize = Read32(data);
    if (headerSize == 12 || headerSize >= 40)
        return FromImage(data, size);
    return nullptr;
}

std::unique_ptr<IconObject> IconImage::System(int id) {
    static const char* kQuestion[7] = {".###.", "#...#", "....#", "...#.",
                                       "..#..", ".....", "..#.."};
    static const char* kBang[7] = {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."};
    static const char* kInfo[7] = {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."};
    // Drawn at 32 x 32 and resampled to the drawn size.
    auto icon = Blank(32, 32);
    switch (id) {
    case 32512: // IDI_APPLICATION: a window
        Box(*icon, 2, 4, 30, 28, 0x000000);
        Box(*icon, 3, 5, 29, 9, 0x000080);
        Box(*icon, 3, 9, 29, 27, 0xFFFFFF);
        break;
    case 32513: { // IDI_HAND: a red disc with a white cross
        Disc(*icon, 16, 16, 15, 0x000000);
        Disc(*icon, 16, 16, 14, 0xFF0000);
        // Two diagonals, each three pixels wide; 31 - k mirrors the first, so row 9 has them
        // centred on columns 9 and 22.
        for (int k = 9; k < 23; ++k)
            for (int d = -1; d <= 1; ++d) {
                Box(*icon, k + d, k, k + d + 1, k + 1, 0xFFFFFF);
                Box(*icon, 31 - k + d, k, 31 - k + d + 1, k + 1, 0xFFFFFF);
            }
        break;
    }
    case 32514: // IDI_QUESTION
        Disc(*icon, 16, 16, 15, 0x000000);
        Disc(*icon, 16, 16, 14, 0xFFFFFF);
        Glyph(*icon, kQuestion, 9, 6, 3, 0x0000FF);
        break;
    case 32515: // IDI_EXCLAMATION: a yellow triangle
        for (int y = 2; y < 30; ++y) {
            // The triangle widens by one pixel on each side every two rows, from columns 15-16 at
            // y = 2 to columns 2-29 at y = 29. Yellow starts at y = 6, where half reaches 3, and
            // leaves out the last row, so a black outline remains.
            const int half = (y - 2) / 2 + 1;
            Box(*icon, 16 - half, y, 16 + half, y + 1, 0x000000);
            if (half > 2 && y < 29)
                Box(*icon, 16 - half + 1, y, 16 + half - 1, y + 1, 0xFFFF00);
        }
        Glyph(*icon, kBang, 11, 11, 2, 0x000000);
        break;
    case 32516: // IDI_ASTERISK: information
        Disc(*icon, 16, 16, 15, 0x000000);
        Disc(*icon, 16, 16, 14, 0xFFFFFF);
        Glyph(*icon, kInfo, 9, 6, 3, 0x0000FF);
        break;
    case 32517: // IDI_WINLOGO
        Box(*icon, 4, 4, 15, 15, 0xFF0000);
        Box(*icon, 17, 4, 28, 15, 0x00C000);
        Box(*icon, 4, 17, 15, 28, 0x0000FF);
        Box(*icon, 17, 17, 28, 28, 0xFFFF00);
        break;
    default:
        return nullptr;
    }
    return Resampled(std::move(icon), DrawnSize());
}

int IconImage::DrawnSize() {
    return GetSystemMetrics(SM_CXICON);
}

std::vector<platform::IconPicture> IconImage::Pictures(HICON handle) {
    const IconObject* icon = FindIcon(handle);
    if (!icon)
        return {};
    // An icon made from a single image or by System() has no list, so its drawn picture stands for
    // it.
    if (!icon->pictures.empty())
        return icon->pictures;
    return {PictureOf(*icon)};
}

} // namespace platform::gdi
