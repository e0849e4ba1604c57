// Fuzz harness: decoding a packed device-independent bitmap (a .BMP file after its file
// header, or a bitmap resource), as a picture and as the image of an icon.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/DibDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

using platform::gdi::DecodedDib;
using platform::gdi::DibDecoder;

namespace {

void CheckImage(const DecodedDib& dib) {
    FUZZ_CHECK(dib.width > 0 && dib.height > 0);
    const size_t pixels = static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height);
    FUZZ_CHECK(dib.pixels.size() == pixels);
    FUZZ_CHECK(dib.alpha.empty() || dib.alpha.size() == pixels);
    for (uint32_t p : dib.pixels)
        FUZZ_CHECK((p & 0xFF000000u) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto dib = DibDecoder::DecodePacked(data, size))
        CheckImage(*dib);
    for (bool iconImage : {false, true}) {
        auto layout = DibDecoder::ParseHeader(data, size, iconImage);
        if (!layout)
            continue;
        FUZZ_CHECK(layout->headerSize <= size);
        if (auto dib = DibDecoder::DecodePixels(data, size, *layout, layout->bitsOffset)) {
            CheckImage(*dib);
            FUZZ_CHECK(dib->width == layout->width && dib->height == layout->height);
        }
        // Pixels said to start anywhere in (or just past) the block are never read outside it.
        const size_t anywhere = size == 0 ? 0 : (layout->bitsOffset + data[0]) % (size + 1);
        if (auto dib = DibDecoder::DecodePixels(data, size, *layout, anywhere))
            CheckImage(*dib);
    }
    return 0;
}
