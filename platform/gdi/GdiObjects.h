// The GDI objects behind the handles, and the one table that owns them.
//
// Every object (device contexts included) lives in one generation-checked table. A public handle
// is the table handle with a tag bit set, so a window handle or a small integer passed where a
// GDI handle belongs never finds an object. Objects in use by a DC (selected into its current or
// a saved state) count their selections; DeleteObject refuses them, so no DC ever refers to a
// deleted object. Stock objects and shared icons are permanent: DeleteObject leaves them alone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/core/PaintServices.h"
#include "platform/core/Region.h"
#include "platform/core/Surface.h"
#include "platform/gdi/WinGdi.h"

namespace platform::gdi {

class FontInstance;

enum class ObjectKind : uint8_t { Dc, Bitmap, Brush, Pen, Font, Palette, Region, Icon };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;

    ObjectKind kind;
    bool permanent = false; // stock objects and shared icons
    int selections = 0;     // DC states (current and saved) that hold it
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
    OwnedSurface surface;
    bool mono = false;   // pixels are only 0x000000 and 0xFFFFFF
    HDC owner = nullptr; // the DC it is selected into (a bitmap is in at most one DC)
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(ObjectKind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    OwnedSurface pattern; // BS_PATTERN: the tile
    bool patternMono = false;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(ObjectKind::Pen) {}
    int style = PS_SOLID;
    int width = 0; // logical units; 0 means one pixel
    COLORREF color = 0;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(ObjectKind::Font) {}
    LOGFONTA logFont{};
    FontInstance* instance = nullptr; // resolved on first use; owned by the font engine
};

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(ObjectKind::Region) {}
    Region region;
};

// An icon image: straight (not premultiplied) alpha per pixel, plus pixels that invert what is
// under them (the AND = 1, XOR != 0 case of mask icons).
struct IconObject : GdiObject {
    IconObject() : GdiObject(ObjectKind::Icon) {}
    int width = 0;
    int height = 0;
    std::vector<uint32_t> color; // 0x00RRGGBB
    std::vector<uint8_t> alpha;  // 0 transparent .. 255 opaque
    std::vector<uint8_t> invert; // 1: the destination is XORed with `color`
    // Every image an icon resource holds at its own size, for the display's window icons;
    // empty when only the drawn picture above exists.
    std::vector<platform::IconPicture> pictures;
};

class ObjectTable {
public:
    static ObjectTable& Get();

    HGDIOBJ Add(std::unique_ptr<GdiObject> object);
    GdiObject* Find(const void* handle) const;
    template <class T> T* Find(const void* handle, ObjectKind kind) const {
        GdiObject* object = Find(handle);
        return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
    }
    std::unique_ptr<GdiObject> Remove(const void* handle);
    size_t LiveCount() const { return m_table.Count() - m_permanent; }
    void MarkPermanent(const void* handle);

private:
    HandleTable<GdiObject> m_table;
    size_t m_permanent = 0;
};

inline BitmapObject* FindBitmap(const void* h) {
    return ObjectTable::Get().Find<BitmapObject>(h, ObjectKind::Bitmap);
}
inline BrushObject* FindBrush(const void* h) {
    return ObjectTable::Get().Find<BrushObject>(h, ObjectKind::Brush);
}
inline PenObject* FindPen(const void* h) {
    return ObjectTable::Get().Find<PenObject>(h, ObjectKind::Pen);
}
inline FontObject* FindFont(const void* h) {
    return ObjectTable::Get().Find<FontObject>(h, ObjectKind::Font);
}
inline PaletteObject* FindPalette(const void* h) {
    return ObjectTable::Get().Find<PaletteObject>(h, ObjectKind::Palette);
}
inline RegionObject* FindRegion(const void* h) {
    return ObjectTable::Get().Find<RegionObject>(h, ObjectKind::Region);
}
inline IconObject* FindIcon(const void* h) {
    return ObjectTable::Get().Find<IconObject>(h, ObjectKind::Icon);
}

// The stock objects (created on first use) and the default 1 x 1 monochrome bitmap of new
// memory DCs.
HGDIOBJ StockObject(int index);
HBITMAP DefaultBitmap();

// Largest bitmap accepted anywhere (pixels), so a hostile size cannot exhaust memory.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;
constexpr int kMaxBitmapSide = 65535;

// A new bitmap object of the given size (zeroed, black), or null when the size is not sane.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, bool mono);

} // namespace platform::gdi
