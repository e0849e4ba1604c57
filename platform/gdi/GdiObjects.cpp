/*
 * Turns objects into tagged handles and back, and builds the shared stock objects on demand. The
 * table owns its objects through unique_ptr; adding one returns its table key with the tag set,
 * and lookups strip the tag before asking the table. Stock objects pass through a helper that
 * marks them permanent before they are added, so the table's permanent count stays right and the
 * live count can leave them out. The stock handles and the default bitmap's handle are cached in
 * statics and checked against the table before they are given out again.
 */
#include "platform/gdi/GdiObjects.h"

#include <cstring>

#include "platform/core/DisplayDensity.h"

namespace platform::gdi {
namespace {

// Public handles carry this bit, far above any table handle, so values that were never GDI
// handles (window handles, small integers, system colour brushes) find nothing.
constexpr uint64_t kTag = uint64_t{1} << 60;

// Strips the tag, or gives 0 for a value without it; callers treat 0 as no object.
// 0x1000000000000005 becomes 5, while a plain 5 becomes 0.
uint64_t TableKey(const void* handle) {
    const uint64_t value = reinterpret_cast<uint64_t>(handle);
    if ((value & kTag) == 0)
        return 0;
    return value & ~kTag;
}

} // namespace

ObjectTable& ObjectTable::Get() {
    // Immortal: static objects of the program may still delete GDI objects while the process
    // ends.
    static ObjectTable* s_table = new ObjectTable();
    return *s_table;
}

HGDIOBJ ObjectTable::Add(std::unique_ptr<GdiObject> object) {
    // The flag is read before the move, which leaves `object` null.
    const bool permanent = object->permanent;
    const uint64_t key = m_table.Add(std::move(object));
    if (key == 0)
        return nullptr;
    if (permanent)
        ++m_permanent;
    return reinterpret_cast<HGDIOBJ>(key | kTag);
}

// The pointer is borrowed: the table keeps ownership, and the object is gone once it is removed
// and the result dropped.
GdiObject* ObjectTable::Find(const void* handle) const {
    const uint64_t key = TableKey(handle);
    return key ? m_table.Get(key) : nullptr;
}

// Passes ownership to the caller, so ignoring the result destroys the object. The permanent count
// falls with a permanent object, or LiveCount would come out too low.
std::unique_ptr<GdiObject> ObjectTable::Remove(const void* handle) {
    const uint64_t key = TableKey(handle);
    if (!key)
        return nullptr;
    auto object = m_table.Remove(key);
    if (object && object->permanent)
        --m_permanent;
    return object;
}

void ObjectTable::MarkPermanent(const void* handle) {
    GdiObject* object = Find(handle);
    // Marking an object twice must not count it twice, since Remove subtracts it only once.
    if (object && !object->permanent) {
        object->permanent = true;
        ++m_permanent;
    }
}

std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, bool mono) {
    // The product is taken in 64 bits because two valid sides can overflow an int. 8192 x 8192 is
    // exactly 2^26 pixels and passes; 65535 x 65535 passes the side limits but fails here.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<int64_t>(width) * height > kMaxBitmapPixels)
        return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->surface.Resize(width, height, 0);
    bitmap->mono = mono;
    return bitmap;
}

namespace {

// Sets the flag before Add, which reads it to keep the permanent count.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> object) {
    object->permanent = true;
    return ObjectTable::Get().Add(std::move(object));
}

HGDIOBJ MakeStockBrush(UINT style, COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->color = color;
    return AddStock(std::move(brush));
}

// The width stays at its default of 0, which means one pixel at any scale.
HGDIOBJ MakeStockPen(int style, COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->color = color;
    return AddStock(std::move(pen));
}

HGDIOBJ MakeStockFont(int height, int weight, BYTE pitchAndFamily, const char* face) {
    auto font = std::make_unique<FontObject>();
    font->logFont.lfHeight = height;
    font->logFont.lfWeight = weight;
    font->logFont.lfCharSet = ANSI_CHARSET;
    font->logFont.lfPitchAndFamily = pitchAndFamily;
    // Copies at most one character less than the field holds; `logFont` starts zeroed, so the name
    // stays terminated.
    std::strncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return AddStock(std::move(font));
}

HGDIOBJ MakeStockPalette() {
    // The 20 static colours of the system palette.
    static const COLORREF kColors[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                         0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
                                         0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00,
                                         0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    auto palette = std::make_unique<PaletteObject>();
    // A COLORREF holds red in its low byte, so 0x000080 becomes the entry red 128, green 0, blue
    // 0.
    for (COLORREF c : kColors)
        palette->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
    return AddStock(std::move(palette));
}

// The stock fonts are sized in points (the system font by its cell height, 16 pixels at 96 dpi),
// so they follow the display's density.
int StockFontHeight(int index) {
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        // In a LOGFONT a negative height means character height and a positive one cell height,
        // hence the sign here and the lack of one for the system font.
        return -platform::PointsToPixels(10);
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        return -platform::PointsToPixels(8);
    default:
        return platform::ScaleForDpi(16);
    }
}

} // namespace

// Returns the cached handle for a stock index, creating the object on first use. Index 9 has no
// stock object and gives null, like an index outside 0 to 17.
HGDIOBJ StockObject(int index) {
    static HGDIOBJ s_objects[18] = {};
    static int s_fontDpi = platform::LogicalDpi();
    if (index < 0 || index >= 18 || index == 9)
        return nullptr;
    if (const int dpi = platform::LogicalDpi(); dpi != s_fontDpi) {
        // A desktop of another density (a test's or a tool's): the stock fonts keep their
        // handles and take the new size.
        s_fontDpi = dpi;
        // Slots that are still empty or hold other kinds of object fail FindFont and are skipped.
        // Clearing `instance` makes the font resolve again at its new height.
        for (int i = 0; i < 18; ++i)
            if (FontObject* font = FindFont(s_objects[i])) {
                font->logFont.lfHeight = StockFontHeight(i);
                font->instance = nullptr;
            }
    }
    // The table is asked too, so a handle whose object has been removed is replaced by a new one
    // instead of being returned stale.
    if (s_objects[index] && ObjectTable::Get().Find(s_objects[index]))
        return s_objects[index];
    HGDIOBJ made = nullptr;
    switch (index) {
    case WHITE_BRUSH:
        made = MakeStockBrush(BS_SOLID, 0xFFFFFF);
        break;
    case LTGRAY_BRUSH:
        made = MakeStockBrush(BS_SOLID, 0xC0C0C0);
        break;
    case GRAY_BRUSH:
        made = MakeStockBrush(BS_SOLID, 0x808080);
        break;
    case DKGRAY_BRUSH:
        made = MakeStockBrush(BS_SOLID, 0x404040);
        break;
    case BLACK_BRUSH:
        made = MakeStockBrush(BS_SOLID, 0x000000);
        break;
    case NULL_BRUSH:
        made = MakeStockBrush(BS_NULL, 0);
        break;
    case WHITE_PEN:
        made = MakeStockPen(PS_SOLID, 0xFFFFFF);
        break;
    case BLACK_PEN:
        made = MakeStockPen(PS_SOLID, 0x000000);
        break;
    case NULL_PEN:
        made = MakeStockPen(PS_NULL, 0);
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        made = MakeStockFont(StockFontHeight(index), FW_NORMAL, FIXED_PITCH | FF_MODERN,
                             "Courier New");
        break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        made = MakeStockFont(StockFontHeight(index), FW_NORMAL, VARIABLE_PITCH | FF_SWISS,
                             "MS Sans Serif");
        break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        made = MakeStockFont(StockFontHeight(index), FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        break;
    case DEFAULT_PALETTE:
        made = MakeStockPalette();
        break;
    default:
        break;
    }
    s_objects[index] = made;
    return made;
}

// One bitmap serves every caller. It is permanent, so DeleteObject leaves it in place, and
// SelectObject lets several DCs hold it at once.
HBITMAP DefaultBitmap() {
    static HGDIOBJ s_bitmap = nullptr;
    if (s_bitmap && ObjectTable::Get().Find(s_bitmap))
        return static_cast<HBITMAP>(s_bitmap);
    auto bitmap = MakeBitmap(1, 1, true);
    s_bitmap = AddStock(std::move(bitmap));
    return static_cast<HBITMAP>(s_bitmap);
}

size_t LiveObjectCount() {
    return ObjectTable::Get().LiveCount();
}

} // namespace platform::gdi
