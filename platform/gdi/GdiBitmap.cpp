// Device-independent bitmaps, bitmap and icon resources, icon drawing, and PNG export.
#include <map>

#include "platform/core/DrawTarget.h"
#include "platform/core/PaintServices.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WinUser.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/IconImage.h"
#include "platform/gdi/PngWriter.h"
#include "platform/gdi/Raster.h"

using platform::gdi::BitmapObject;
using platform::gdi::DeviceContext;
using platform::gdi::DibDecoder;
using platform::gdi::FindDc;
using platform::gdi::IconImage;
using platform::gdi::ObjectTable;
using platform::gdi::RenderTarget;

namespace {

// The new bitmap takes its size from the DIB and its pixels row by row, without flipping, so row 0
// of the decoded data is row 0 of the surface. The object table owns the result. Null when
// MakeBitmap gives none.
HBITMAP AddBitmap(const platform::gdi::DecodedDib& dib, bool mono) {
    auto bitmap = platform::gdi::MakeBitmap(dib.width, dib.height, mono);
    if (!bitmap)
        return nullptr;
    auto& s = bitmap->surface.Get();
    for (int y = 0; y < dib.height; ++y) {
        // Decoded rows follow each other without padding: in an image 100 wide, row 3 starts at
        // element 300. The cast makes the multiplication run in size_t rather than int.
        const uint32_t* in = dib.pixels.data() + static_cast<size_t>(y) * dib.width;
        uint32_t* out = s.Row(y);
        for (int x = 0; x < dib.width; ++x)
            out[x] = mono ? platform::gdi::raster::MonoOf(in[x]) : in[x];
    }
    return static_cast<HBITMAP>(ObjectTable::Get().Add(std::move(bitmap)));
}

// The end address itself counts as inside, so a true result says nothing about how many bytes
// follow p. Callers still have to pass on the remaining size.
bool Inside(const uint8_t* base, size_t size, const void* p) {
    const auto* q = static_cast<const uint8_t*>(p);
    return q >= base && q <= base + size;
}

} // namespace

// The header, info and bits must lie in one block of blockSize bytes, which starts at info, or at
// header when info is null. A null hdc is accepted and gives a colour bitmap; a handle that names
// no DC fails.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage, size_t blockSize) {
    DeviceContext* dc = hdc ? FindDc(hdc) : nullptr;
    if ((hdc && !dc) || !header)
        return nullptr;
    const bool mono = dc && dc->IsMono();
    const auto* base = reinterpret_cast<const uint8_t*>(info ? static_cast<const void*>(info)
                                                             : static_cast<const void*>(header));
    const auto* head = reinterpret_cast<const uint8_t*>(header);
    if (!Inside(base, blockSize, head))
        return nullptr;
    // The parser gets only what is left after the header's offset: a header 16 bytes into a
    // 1000-byte block leaves 984.
    auto size = DibDecoder::ParseHeader(head, blockSize - static_cast<size_t>(head - base));
    if (!size)
        return nullptr;
    // Without CBM_INIT only the size and the DC's colour kind matter; info, bits and usage are not
    // checked.
    if (!(init & CBM_INIT)) {
        auto bitmap = platform::gdi::MakeBitmap(size->width, size->height, mono);
        return bitmap ? static_cast<HBITMAP>(ObjectTable::Get().Add(std::move(bitmap))) : nullptr;
    }
    if (!info || !bits || usage != DIB_RGB_COLORS || !Inside(base, blockSize, bits))
        return nullptr;
    // The bitmap's size was read from header, but the pixels are decoded by the layout in info, so
    // the two must agree on width and height.
    auto layout = DibDecoder::ParseHeader(base, blockSize);
    if (!layout || layout->width != size->width || layout->height != size->height)
        return nullptr;
    const size_t bitsOffset = static_cast<size_t>(static_cast<const uint8_t*>(bits) - base);
    auto dib = DibDecoder::DecodePixels(base, blockSize, *layout, bitsOffset);
    if (!dib)
        return nullptr;
    return AddBitmap(*dib, mono);
}

// Each call decodes the resource again and adds a separate colour bitmap, unlike LoadIconA, which
// shares its handles.
HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
    // The program is the one module: its bitmap resources are found whatever the instance.
    const platform::ResourceRecord* record = platform::FindResourceRecord(RT_BITMAP, name);
    if (!record || !record->data)
        return nullptr;
    auto dib = DibDecoder::DecodePacked(static_cast<const uint8_t*>(record->data), record->size);
    return dib ? AddBitmap(*dib, false) : nullptr;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    // Loaded icons are shared: the same icon gives the same handle each time.
    static auto* s_shared = new std::map<const void*, HICON>();
    // Both maps are allocated once and not freed, so no destructor runs for them at exit.
    static auto* s_system = new std::map<int, HICON>();
    auto share = [](std::unique_ptr<platform::gdi::IconObject> icon) -> HICON {
        if (!icon)
            return nullptr;
        // DestroyIcon leaves permanent icons in the object table. Without this a program
        // destroying its icon would leave a dead handle in the maps.
        icon->permanent = true;
        // Windows can show the icons of the window system only once one exists.
        platform::Paint().iconPictures = IconImage::Pictures;
        return static_cast<HICON>(ObjectTable::Get().Add(std::move(icon)));
    };
    // A shared icon made for a desktop of another density (a test's) is made again.
    auto fits = [](HICON icon) {
        const auto* object = platform::gdi::FindIcon(icon);
        return object && object->width == IconImage::DrawnSize();
    };
    if (!instance && IS_INTRESOURCE(name)) {
        // An integer resource name carries the id in the pointer value itself, so it is converted
        // and not read as a string.
        const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        auto it = s_system->find(id);
        if (it != s_system->end() && fits(it->second))
            return it->second;
        // An id without a system icon is not remembered, and the search goes on among the
        // program's own resources under the same name.
        HICON icon = share(IconImage::System(id));
        if (icon)
            (*s_system)[id] = icon;
        if (icon)
            return icon;
    }
    const platform::ResourceRecord* record = platform::FindResourceRecord(RT_GROUP_ICON, name);
    if (!record)
        record = platform::FindResourceRecord(RT_ICON, name);
    if (!record || !record->data)
        return nullptr;
    // The key is the record's address, so different names that lead to one record share a handle.
    auto it = s_shared->find(record);
    if (it != s_shared->end() && fits(it->second))
        return it->second;
    HICON icon =
        share(IconImage::FromResource(static_cast<const uint8_t*>(record->data), record->size));
    if (icon)
        (*s_shared)[record] = icon;
    return icon;
}

// The position is in logical units, but the icon's size is not: it covers width by height pixels
// whatever the mapping mode.
BOOL DrawIcon(HDC hdc, int x, int y, HICON handle) {
    DeviceContext* dc = FindDc(hdc);
    auto* icon = platform::gdi::FindIcon(handle);
    RenderTarget t;
    if (!dc || !icon || !dc->Resolve(&t))
        return FALSE;
    const POINT p = dc->ToDevice(x, y);
    // The target's origin turns device coordinates into surface coordinates: device point (10, 10)
    // with origin (100, 50) lands at (110, 60).
    const int sx = p.x + t.origin.x, sy = p.y + t.origin.y;
    platform::gdi::raster::DrawIconImage(t, sx, sy, *icon);
    DeviceContext::Notify(t, RECT{sx, sy, sx + icon->width, sy + icon->height});
    return TRUE;
}

// Destroying a shared icon reports success and leaves it usable; FALSE means only that the handle
// names no icon.
BOOL DestroyIcon(HICON handle) {
    auto* icon = platform::gdi::FindIcon(handle);
    if (!icon)
        return FALSE;
    if (!icon->permanent)
        ObjectTable::Get().Remove(handle);
    return TRUE;
}

namespace platform::gdi {

bool SaveBitmapPng(HBITMAP handle, const char* path) {
    BitmapObject* bitmap = FindBitmap(handle);
    return bitmap && PngWriter::Write(bitmap->surface.Get(), path);
}

// A null hwnd saves the whole screen. Otherwise client chooses between the client area and the
// full window, for the draw target and the measured size alike.
bool SaveWindowPng(HWND hwnd, const char* path, bool client) {
    if (!hwnd)
        return SaveScreenPng(path);
    DrawTarget target;
    RECT size{};
    if (!GetWindowDrawTarget(hwnd, client, &target) || !target.surface)
        return false;
    if (client) {
        if (!GetClientRect(hwnd, &size))
            return false;
    } else {
        RECT w{};
        if (!GetWindowRect(hwnd, &w))
            return false;
        // GetWindowRect answers in screen coordinates, so only the extent is kept: edges at 100
        // and 400 give a width of 300.
        size = RECT{0, 0, w.right - w.left, w.bottom - w.top};
    }
    // The target's origin places the window within its surface, so the rectangle cuts out just
    // this window's part.
    const RECT r{target.origin.x, target.origin.y, target.origin.x + size.right,
                 target.origin.y + size.bottom};
    return PngWriter::Write(*target.surface, r, path);
}

bool SaveScreenPng(const char* path) {
    Surface* screen = ScreenSurface();
    return screen && PngWriter::Write(*screen, path);
}

} // namespace platform::gdi
