// Icons: reading the icon resource format (see LoadIconA in WinGdi.h) and the system icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace platform::gdi {

class IconImage {
public:
    // Side of the icons DrawIcon draws: SM_CXICON, 32 at 96 dpi and scaled with the display's
    // density. An icon is made at the size current when it is loaded.
    static int DrawnSize();

    // An icon from the bytes of an .ICO file, or of one icon image (a packed DIB with the
    // AND mask); null when nothing usable is found. Never reads outside the block. Of a file's
    // images the one nearest DrawnSize() is drawn (the larger of two as near, then the deepest),
    // resampled to that size.
    static std::unique_ptr<IconObject> FromResource(const uint8_t* data, size_t size);
    // One of the system icons (IDI_xxx id), or null.
    static std::unique_ptr<IconObject> System(int id);
    // Every picture an icon holds, one per size (the drawn one when it has no others); empty
    // for a handle that is no icon. LoadIconA installs it as the window system's
    // PaintServices::iconPictures.
    static std::vector<platform::IconPicture> Pictures(HICON icon);
};

} // namespace platform::gdi
