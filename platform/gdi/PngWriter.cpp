/*
 * Copies the visible part of a surface into packed RGB rows and has libpng write them to a file.
 * The pixels are converted before the file is opened, so a null path or an empty rectangle leaves
 * an existing file untouched. PngFile owns the handles and releases them on every return from
 * Write.
 */
#include "platform/gdi/PngWriter.h"

#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/core/Region.h"

namespace platform::gdi {
namespace {

// libpng reports errors by longjmp; everything that needs freeing is set up before it and
// released by the caller, so no C++ object is skipped over.
struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Also runs after a partial setup, so each handle is tested; `info` may still be null when
    // `png` is not.
    ~PngFile() {
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file)
            std::fclose(file);
    }
};

bool WriteRows(PngFile& f, int width, int height, std::vector<png_bytep>& rows) {
    // An error in any libpng call below jumps back here with a nonzero value. This must be set
    // before the first of them, and no local with a destructor may be added after it.
    if (setjmp(png_jmpbuf(f.png)))
        return false;
    png_init_io(f.png, f.file);
    png_set_IHDR(f.png, f.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(f.png, f.info);
    png_write_image(f.png, rows.data());
    png_write_end(f.png, nullptr);
    return true;
}

} // namespace

bool PngWriter::Write(const Surface& surface, const RECT& rect, const char* path) {
    if (!path || !surface.pixels)
        return false;
    const RECT r = IntersectRects(rect, RECT{0, 0, surface.width, surface.height});
    if (RectIsEmpty(r))
        return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::vector<png_byte> bytes(static_cast<size_t>(width) * height * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep out = bytes.data() + static_cast<size_t>(y) * width * 3;
        // libpng gets pointers into `bytes`, so that vector must neither be resized nor destroyed
        // before WriteRows returns.
        rows[static_cast<size_t>(y)] = out;
        const uint32_t* in = surface.Row(r.top + y) + r.left;
        for (int x = 0; x < width; ++x) {
            // 0x00FF8000 becomes the bytes FF, 80, 00.
            out[3 * x] = static_cast<png_byte>(in[x] >> 16);
            out[3 * x + 1] = static_cast<png_byte>(in[x] >> 8);
            out[3 * x + 2] = static_cast<png_byte>(in[x]);
        }
    }
    PngFile f;
    f.file = std::fopen(path, "wb");
    if (!f.file)
        return false;
    f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!f.png)
        return false;
    f.info = png_create_info_struct(f.png);
    if (!f.info)
        return false;
    if (!WriteRows(f, width, height, rows))
        return false;
    // Pushes out what stdio still buffers, so that a full disk is reported here; the destructor's
    // fclose has no way to return an error.
    return std::fflush(f.file) == 0;
}

} // namespace platform::gdi
