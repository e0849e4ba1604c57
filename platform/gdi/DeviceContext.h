// A device context: where drawing goes (a memory bitmap, a window's client area or whole
// rectangle, or the screen), its selected objects, attributes, coordinate mapping and clipping,
// and a stack of saved states.
//
// Window and screen DCs do not keep pixels or geometry: every drawing call asks the window
// system for the current draw target, so a DC kept across a move, a covering window or the
// window's destruction draws where the window is now, or nothing.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/DrawTarget.h"
#include "platform/core/Region.h"
#include "platform/core/Surface.h"
#include "platform/gdi/GdiObjects.h"

namespace platform::gdi {

struct PageDevice;

struct DcState {
    HBITMAP bitmap = nullptr; // memory DCs only
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT position{0, 0};       // logical
    POINT brushOrg{0, 0};       // device
    std::optional<Region> clip; // device coordinates; none: only the visible area clips
};

// What one drawing call draws into: a surface, where the DC's device (0, 0) lies on it, and the
// rectangles (surface coordinates) that may be touched.
struct RenderTarget {
    Surface* surface = nullptr;
    POINT origin{0, 0};
    std::vector<RECT> clip;
    RECT bounds{0, 0, 0, 0}; // of clip
    bool mono = false;
    bool window = false;
    DrawTarget draw; // for NotifyDrawn (window DCs)

    bool Empty() const { return clip.empty(); }
    bool Visible(int x, int y) const; // surface coordinates
};

class DeviceContext : public GdiObject {
public:
    // Page: a printer DC drawing on its page device.
    enum class Type { Memory, Window, Page };

    DeviceContext();
    ~DeviceContext() override;

    // A new DC holding the default objects (each selection counted).
    static std::unique_ptr<DeviceContext> CreateMemory();
    static std::unique_ptr<DeviceContext> CreateWindow(HWND hwnd, bool client);
    static std::unique_ptr<DeviceContext> CreatePage(std::unique_ptr<PageDevice> page);

    Type type = Type::Memory;
    HDC self = nullptr;
    HWND hwnd = nullptr;
    bool client = true;
    std::optional<Region> paintClip;  // paint DCs: the update region, device coordinates
    std::unique_ptr<PageDevice> page; // page DCs only
    DcState state;
    std::vector<DcState> saved;

    // Resolves the current draw target with every clip applied. False when nothing can be
    // drawn (a window that is gone); an empty clip is still true.
    bool Resolve(RenderTarget* target) const;
    // Tells the window system that `rect` (surface coordinates) of a window target changed.
    static void Notify(const RenderTarget& target, const RECT& rect);
    // The monochrome/colour nature of what is drawn into, without resolving a window.
    bool IsMono() const;

    // Coordinate mapping between logical and device units.
    POINT ToDevice(int x, int y) const;
    POINT ToLogical(int x, int y) const;
    RECT ToDeviceRect(const RECT& r) const; // normalised
    // Corners mapped as they are: a rectangle that is not well ordered in device units is
    // empty for the filling calls.
    RECT ToDeviceCorners(const RECT& r) const;
    RECT ToLogicalRect(const RECT& r) const; // normalised
    int ScaleXToDevice(int length) const;    // absolute value
    void SetMapMode(int mode);

    // Selection bookkeeping: counts `handle` as held by one more (or one fewer) state.
    static void Hold(HGDIOBJ handle, HDC owner);
    static void Release(HGDIOBJ handle);
    static void HoldState(const DcState& state, HDC owner);
    static void ReleaseState(const DcState& state);

    // Colour references resolved against the selected palette, as surface pixels.
    uint32_t PixelOf(COLORREF color) const;
};

DeviceContext* FindDc(const void* handle);

// Device coordinates are kept within +-2^28, far beyond any surface, so that sums and
// products of coordinates never overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 28;
int Clamp(int64_t value);

} // namespace platform::gdi
