// System facts (metrics, colours, version), characters and rectangles, errors, global atoms and
// system-wide hot keys.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/core/BackendDriver.h"
#include "platform/core/DisplayDensity.h"
#include "platform/core/Monitors.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::WindowSystem;

namespace {
// The last error, the atom table and the hot-key list used below all live in the one WindowSystem,
// fetched anew on each call; the only data held here is the constant colour table. Atoms and hot
// keys also have a side in the backend, so the calls that change them keep both in step: a name or
// key combination is claimed there when its record is made and given up when the record goes.
WindowSystem& WS() { return WindowSystem::Get(); }
} // namespace

// ---- Metrics, colours, version ----------------------------------------------------------------

int GetSystemMetrics(int index) {
    // Sizes of things drawn are designed at 96 dpi and follow the display's density; lines (the
    // borders, frames and 3-D edges) stay one pixel per line, as pointer distances stay pixels.
    SIZE s = platform::Backend().ScreenSize();
    // Screen size, monitor layout and density are asked for on each call, so an answer is only as
    // lasting as the display's present set-up.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return s.cx;
    case SM_CYSCREEN:
        return s.cy;
    case SM_XVIRTUALSCREEN:
        // The left and top of the virtual screen need not be 0, so a position within it must be
        // offset by them.
        return platform::VirtualScreenRect().left;
    case SM_YVIRTUALSCREEN:
        return platform::VirtualScreenRect().top;
    case SM_CXVIRTUALSCREEN: {
        const RECT r = platform::VirtualScreenRect();
        return r.right - r.left;
    }
    case SM_CYVIRTUALSCREEN: {
        const RECT r = platform::VirtualScreenRect();
        return r.bottom - r.top;
    }
    case SM_CMONITORS:
        return static_cast<int>(platform::MonitorLayout().size());
    case SM_CYFULLSCREEN:
        // The height left under one caption bar, using the same scaled 18 as SM_CYCAPTION: a
        // 768-pixel screen at 96 dpi gives 750. The two figures must change together.
        return s.cy - platform::ScaleForDpi(18);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return platform::ScaleForDpi(16);
    case SM_CYCAPTION:
    case SM_CYMENU:
    case SM_CXSIZE:
    case SM_CYSIZE:
        return platform::ScaleForDpi(18);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
        return platform::ScaleForDpi(32);
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        // The pointer's shapes come from the display's own cursor theme.
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return platform::ScaleForDpi(16);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXMIN:
        return platform::ScaleForDpi(112);
    case SM_CYMIN:
        return platform::ScaleForDpi(27);
    case SM_CMOUSEBUTTONS:
        return 3;
    }
    // An index not listed above yields 0, which a caller cannot tell from a metric that really is
    // 0, such as the left of a virtual screen starting at the origin.
    return 0;
}

DWORD GetSysColor(int index) {
    // The classic grey scheme.
    static const COLORREF colours[21] = {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128),   // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(192, 192, 192), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    };
    // Indices 21 to 24 lie past the end of the 21-entry table, so they are answered before the
    // range check that would turn them into 0.
    switch (index) {
    case 21: // COLOR_3DDKSHADOW
        return RGB(0, 0, 0);
    case 22: // COLOR_3DLIGHT
        return RGB(192, 192, 192);
    case 23: // COLOR_INFOTEXT
        return RGB(0, 0, 0);
    case 24: // COLOR_INFOBK
        return RGB(255, 255, 225);
    }
    // Guards the array access: negative indices and those from 25 up get 0, the same value as
    // black.
    if (index < 0 || index > 20)
        return 0;
    return colours[index];
}

// Callers take the low word apart: its low byte 0x03 is the major number and its high byte 0x5F,
// 95 in decimal, the minor one.
DWORD GetVersion() {
    // Version 3.95 in the low word (major in the low byte), as that generation of the platform
    // reports; never 3.0.
    return 0xC0005F03;
}

// ---- Characters ------------------------------------------------------------------------------

LPSTR CharUpperA(LPSTR text) {
    // The argument may be a single character in place of a pointer, recognised by a value too
    // small to be an address. It must not be dereferenced then: 'a' (0x61) comes back as 0x41 in
    // the pointer's own bits. A null pointer takes this path too and comes back null.
    if (IS_INTRESOURCE(text)) {
        ULONG_PTR c = reinterpret_cast<ULONG_PTR>(text) & 0xFF;
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(toupper(static_cast<int>(c))));
    }
    // Converts in place, so the text must be writable. The cast to unsigned char matters because
    // toupper is undefined for negative values other than EOF, which bytes above 0x7F become where
    // char is signed.
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    return text;
}

LPSTR CharLowerA(LPSTR text) {
    // Tells a character from a pointer as CharUpperA does; only the low byte of a character
    // argument is used.
    if (IS_INTRESOURCE(text)) {
        ULONG_PTR c = reinterpret_cast<ULONG_PTR>(text) & 0xFF;
        return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(tolower(static_cast<int>(c))));
    }
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    return text;
}

// Stays on the terminator once there, so a loop that steps with it cannot run past the end of the
// string. A character is one byte here.
LPSTR CharNextA(LPCSTR text) { return const_cast<LPSTR>(*text ? text + 1 : text); }

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
    // Never steps before `start`; at the start it returns `start` itself.
    return const_cast<LPSTR>(current > start ? current - 1 : start);
}

BOOL IsCharAlphaA(CHAR ch) { return isalpha(static_cast<unsigned char>(ch)) ? TRUE : FALSE; }

BOOL IsCharAlphaNumericA(CHAR ch) {
    return isalnum(static_cast<unsigned char>(ch)) ? TRUE : FALSE;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    // The platform's formatter writes at most 1024 characters.
    va_list args;
    va_start(args, format);
    // The size passed counts the terminator, hence 1025 for 1024 characters. The caller's buffer
    // size is unknown here, so it must have room for the whole result up to that limit.
    int n = vsnprintf(buffer, 1025, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, so a cut result is reported as
    // the 1024 characters actually written. A negative result, meaning a formatting error, passes
    // through.
    return n > 1024 ? 1024 : n;
}

int lstrlenA(LPCSTR text) { return text ? static_cast<int>(strlen(text)) : 0; }
// A null string compares as an empty one, here and in lstrcmpiA, so null and "" are equal.
int lstrcmpA(LPCSTR a, LPCSTR b) { return strcmp(a ? a : "", b ? b : ""); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return strcasecmp(a ? a : "", b ? b : ""); }
LPSTR lstrcpyA(LPSTR dest, LPCSTR src) { return strcpy(dest, src ? src : ""); }

LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int maxLength) {
    if (!dest || maxLength <= 0)
        return dest;
    int i = 0;
    // `maxLength` counts the terminator: "hello" with 4 gives "hel". A null source skips the loop
    // and leaves an empty string.
    for (; src && i < maxLength - 1 && src[i]; ++i)
        dest[i] = src[i];
    dest[i] = 0;
    return dest;
}

// ---- Rectangles ------------------------------------------------------------------------------

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(LPRECT d, const RECT* s) {
    if (!d || !s)
        return FALSE;
    *d = *s;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* r) {
    // A null, zero-sized or inverted rectangle is empty; the set operations below rely on this
    // test.
    return (!r || r->right <= r->left || r->bottom <= r->top) ? TRUE : FALSE;
}
BOOL PtInRect(const RECT* r, POINT p) {
    // The left and top edges belong to the rectangle, the right and bottom ones do not:
    // (0,0,10,10) holds (9,9) but not (10,9). Adjacent rectangles therefore never both claim a
    // point.
    return (r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom) ? TRUE
                                                                                       : FALSE;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    // Each side moves by the given amount, so the width changes by 2*dx and the height by 2*dy;
    // negative values shrink and may leave the rectangle inverted, which counts as empty.
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    // Worked out in a local first, so `d` may be the same rectangle as `a` or `b`. It is written
    // even when nothing overlaps and FALSE is returned.
    RECT r = platform::IntersectRects(*a, *b);
    *d = r;
    return IsRectEmpty(&r) ? FALSE : TRUE;
}
BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    // An empty rectangle adds nothing, wherever it lies; otherwise an empty one at the origin
    // would stretch the union to (0,0). When both are empty, `d` receives `b` and the result is
    // FALSE.
    if (IsRectEmpty(a)) {
        *d = *b;
    } else if (IsRectEmpty(b)) {
        *d = *a;
    } else {
        *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                  std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(d) ? FALSE : TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return (a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
            a->bottom == b->bottom)
               ? TRUE
               : FALSE;
}

// ---- Errors ----------------------------------------------------------------------------------

DWORD GetLastError() { return WS().lastError; }
void SetLastError(DWORD error) { WS().lastError = error; }

// ---- Global atoms ----------------------------------------------------------------------------
// String atoms live in 0xC000..0xFFFF; "#123" names the integer atom 123. A name held by
// another process is found too (the backend knows the names held across the display).

namespace {

// Returns whether the name has the integer form, not whether it is valid: the callers stop on true
// and hand on `atom`, where 0 means failure. The pointer test comes first because such a name
// cannot be read as text.
bool IntegerAtom(LPCSTR name, ATOM* atom) {
    if (IS_INTRESOURCE(name)) {
        *atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        return true;
    }
    if (name[0] == '#' && isdigit(static_cast<unsigned char>(name[1]))) {
        // "#123" gives 123, while "#0" and "#49152" (0xC000) are out of range and give 0. "#abc"
        // has no digit after the sign and is an ordinary string name.
        long v = strtol(name + 1, nullptr, 10);
        *atom = (v > 0 && v < 0xC000) ? static_cast<ATOM>(v) : 0;
        return true;
    }
    return false;
}

ATOM FindLocalAtom(LPCSTR name) {
    // Names match without regard to case, so "Clock" and "CLOCK" share one atom, under the
    // spelling first added.
    for (auto& [atom, rec] : WS().atoms)
        if (strcasecmp(rec.name.c_str(), name) == 0)
            return atom;
    return 0;
}

// An atom number for a name held elsewhere: stable for the name, outside what we hand out
// ourselves first.
ATOM ForeignAtom(LPCSTR name) {
    uint32_t h = 2166136261u;
    // An FNV-1a hash over the lower-cased bytes, so spellings that differ only in case get the
    // same number, as they do in the local table.
    for (const char* p = name; *p; ++p)
        h = (h ^ static_cast<uint32_t>(tolower(static_cast<unsigned char>(*p)))) * 16777619u;
    // The result lies in 0xE000..0xFFFE, while local atoms count up from 0xC000, so the ranges
    // meet only after 8192 local atoms. Two names can share a hash, and the number has no entry in
    // the table: it says that a name is held, and GlobalGetAtomNameA cannot turn it back into
    // text.
    return static_cast<ATOM>(0xE000 + (h % 0x1FFF));
}

} // namespace

ATOM GlobalAddAtomA(LPCSTR name) {
    if (!name)
        return 0;
    ATOM a;
    if (IntegerAtom(name, &a))
        return a;
    if (!*name || strlen(name) > 255)
        return 0;
    WindowSystem& ws = WS();
    if (ATOM existing = FindLocalAtom(name)) {
        // Each add of a known name counts as one more reference and needs its own
        // GlobalDeleteAtom.
        ++ws.atoms[existing].references;
        return existing;
    }
    platform::Backend().HoldName(name);
    ATOM next = 0xC000;
    // Takes the lowest free number, so a deleted atom's number is used again. Stopping at 0xFFFF
    // keeps the 16-bit counter from wrapping to 0; the check after the loop then tells whether
    // that last number is free.
    while (ws.atoms.count(next) && next < 0xFFFF)
        ++next;
    if (ws.atoms.count(next))
        return 0;
    ws.atoms[next] = platform::AtomRecord{name, 1};
    return next;
}

ATOM GlobalFindAtomA(LPCSTR name) {
    if (!name)
        return 0;
    ATOM a;
    if (IntegerAtom(name, &a))
        return a;
    // This program's own atom wins over a name held elsewhere, so a find after an add returns the
    // number the add gave. Finding does not change the reference count.
    if (ATOM local = FindLocalAtom(name))
        return local;
    if (platform::Backend().IsNameHeldElsewhere(name))
        return ForeignAtom(name);
    return 0;
}

ATOM GlobalDeleteAtom(ATOM atom) {
    WindowSystem& ws = WS();
    auto it = ws.atoms.find(atom);
    // Zero means success and the atom itself means failure. Integer atoms are not stored or
    // counted, so deleting one succeeds without effect.
    if (it == ws.atoms.end())
        return atom < 0xC000 ? 0 : atom;
    if (--it->second.references <= 0) {
        // Only the last reference gives up the name on the display, and it does so before the
        // erase, since the name lives in the entry.
        platform::Backend().ReleaseName(it->second.name);
        ws.atoms.erase(it);
    }
    return 0;
}

UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    std::string name;
    auto it = WS().atoms.find(atom);
    if (it != WS().atoms.end())
        name = it->second.name;
    else if (atom > 0 && atom < 0xC000)
        name = "#" + std::to_string(atom);
    else
        return 0;
    // One byte is kept for the terminator and longer names are cut: "Clock" with size 4 gives
    // "Clo" and returns 3.
    size_t n = std::min(name.size(), static_cast<size_t>(size) - 1);
    memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return static_cast<UINT>(n);
}

// ---- Hot keys --------------------------------------------------------------------------------

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtKey) {
    WindowSystem& ws = WS();
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Other flag bits are dropped before comparing and storing, so the same keys with a stray flag
    // still count as a duplicate, and the later ungrab passes exactly what was grabbed.
    modifiers &= MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;
    for (const auto& h : ws.hotKeys) {
        // The window and id pair must be unique because UnregisterHotKey removes the first match.
        // The next test refuses a combination already taken by any window of this table.
        if (h.hwnd == hwnd && h.id == id) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
        if (h.modifiers == modifiers && h.virtKey == virtKey) {
            SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
            return FALSE;
        }
    }
    // Asked before grabbing so that a combination the display cannot deliver gets its own error,
    // distinct from one that is already taken.
    if (!platform::Backend().HotKeyReachable(modifiers, virtKey)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (!platform::Backend().GrabHotKey(modifiers, virtKey)) {
        SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
        return FALSE;
    }
    // Recorded only after the grab succeeded, so each record stands for a grab that
    // UnregisterHotKey must release.
    ws.hotKeys.push_back(platform::HotKeyRecord{hwnd, id, modifiers, virtKey});
    return TRUE;
}

namespace platform {

bool IsHotKeyReachable(UINT modifiers, UINT virtKey) {
    // Masks the modifiers as RegisterHotKey does, so both put the same question to the backend.
    // Nothing is grabbed, and a true answer does not mean that the combination is free.
    return Backend().HotKeyReachable(modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN),
                                     virtKey);
}

} // namespace platform

BOOL UnregisterHotKey(HWND hwnd, int id) {
    WindowSystem& ws = WS();
    for (auto it = ws.hotKeys.begin(); it != ws.hotKeys.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            // The ungrab reads the record, so it comes before the erase. The erase invalidates the
            // iterator, and the immediate return keeps the loop from using it again.
            platform::Backend().UngrabHotKey(it->modifiers, it->virtKey);
            ws.hotKeys.erase(it);
            return TRUE;
        }
    SetLastError(ERROR_HOTKEY_NOT_REGISTERED);
    return FALSE;
}
