// Fuzz harness: a bitmap file named by the Bitmap setting, loaded the way the picture effects
// load it (file header, colour table into a palette, pixels into a device-dependent bitmap).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Win.h"
#include "saver/PictureBitmap.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The input is put in a memory file and read through its /proc path, as a real file is.
int g_file = -1;
std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    g_file = memfd_create("orvane-fuzz-bitmap", 0);
    if (g_file < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    g_path = "/proc/self/fd/" + std::to_string(g_file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_CHECK(ftruncate(g_file, 0) == 0);
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(g_file, data + done, size - done, static_cast<off_t>(done));
        FUZZ_CHECK(n > 0);
        done += static_cast<size_t>(n);
    }

    const size_t liveBefore = platform::gdi::LiveObjectCount();
    {
        PictureBitmap picture;
        const bool read = picture.LoadFromFile(g_path.c_str());
        FUZZ_CHECK(read == (size >= 14 && data[0] == 'B' && data[1] == 'M'));
        if (picture.GetBitmap()) {
            BITMAP info{};
            FUZZ_CHECK(GetObjectA(picture.GetBitmap(), sizeof info, &info) == sizeof info);
            FUZZ_CHECK(info.bmWidth == picture.GetWidth() && info.bmHeight == picture.GetHeight());
            FUZZ_CHECK(picture.GetWidth() > 0 && picture.GetHeight() > 0);
        } else {
            FUZZ_CHECK(picture.GetWidth() == 0 && picture.GetHeight() == 0);
        }
        // The block layout and palette helpers on the same bytes, as the Setup dialog's
        // preview uses them.
        if (size >= 14) {
            PictureBitmap::BlockLayout layout;
            if (PictureBitmap::DescribeBlock(data + 14, size - 14, &layout))
                FUZZ_CHECK(PictureBitmap::ColorCountOf(data + 14, size - 14) == layout.colorCount);
            if (HPALETTE palette = PictureBitmap::CreateDibPalette(data + 14, size - 14))
                DeleteObject(palette);
        }
    }
    FUZZ_CHECK(platform::gdi::LiveObjectCount() == liveBefore);
    return 0;
}
