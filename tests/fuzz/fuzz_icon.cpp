// Fuzz harness: reading an icon (an .ICO file or one icon image) and drawing it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Win.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconImage.h"
#include "tests/fuzz/FuzzSupport.h"

using platform::gdi::IconImage;
using platform::gdi::IconObject;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<IconObject> icon = IconImage::FromResource(data, size);
    // Input that yields no icon is an accepted outcome, and no handle or DC exists yet to release.
    if (!icon)
        return 0;
    FUZZ_CHECK(icon->width == IconImage::DrawnSize() && icon->height == IconImage::DrawnSize());
    const size_t pixels = static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height);
    FUZZ_CHECK(icon->color.size() == pixels && icon->alpha.size() == pixels &&
               icon->invert.size() == pixels);

    // Counted before the icon enters the object table, so the final comparison covers the icon's
    // handle as well as the DC and bitmap.
    const size_t liveBefore = platform::gdi::LiveObjectCount();
    // The table takes over the icon here; the local pointer is empty afterwards, and only the
    // handle may be used.
    HICON handle = static_cast<HICON>(platform::gdi::ObjectTable::Get().Add(std::move(icon)));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(memory, canvas);
    FUZZ_CHECK(DrawIcon(memory, 4, 4, handle));
    // On the 40 by 40 canvas this starts 20 columns left of the edge and leaves ten rows below y =
    // 30.
    FUZZ_CHECK(DrawIcon(memory, -20, 30, handle)); // partly outside
    // The canvas must be out of the DC before it is deleted, since GDI does not delete a selected
    // bitmap.
    SelectObject(memory, old);
    DeleteObject(canvas);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    FUZZ_CHECK(DestroyIcon(handle));
    FUZZ_CHECK(platform::gdi::LiveObjectCount() == liveBefore);
    return 0;
}
