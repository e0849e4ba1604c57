// What a window is and holds: its relations (parent, children, owner, siblings), finding and
// enumerating windows, its text, window words, enabled state, and update region.
#include <algorithm>

#include "platform/core/BackendDriver.h"
#include "platform/core/ForeignWindows.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/WindowsShared.h"

using platform::AtomOrName;
using platform::NamesEqual;
using platform::Region;
using platform::WindowRecord;
using platform::WindowSystem;

namespace {

// Answers questions about windows and changes their properties straight in the WindowRecords found
// by handle. Relations come from the parent and owner fields and from the child and top-level
// lists, which are ordered from front to back. Text goes through messages to the window procedure,
// while window words are read and written in the record. Functions that call back into program
// code walk copies of the lists and check handles again, because that code may create or destroy
// windows. Update regions gather here as areas to repaint, until UpdateWindow turns them into
// paint messages.
WindowSystem& WS() {
    return WindowSystem::Get();
}

} // namespace

// The desktop counts as a window too, so a TRUE here does not promise that Find returns a record.
BOOL IsWindow(HWND hwnd) {
    return (WS().Find(hwnd) != nullptr || platform::IsDesktopWindow(hwnd)) ? TRUE : FALSE;
}

// Climbs the parent chain, so grandchildren count as well. A window is not its own child, and
// ownership is not followed.
BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = WS().Find(w->parent);
    }
    return FALSE;
}

// A top-level window has no parent, so its owner is given instead, which may be null.
HWND GetParent(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return nullptr;
    return w->parent ? w->parent : w->owner;
}

// Moves a window from one child list to another, or to and from the top-level list, where null or
// the desktop means top level. It lands at the front, above its new siblings. The rectangle is not
// converted, so the same numbers are then measured from the new parent.
HWND SetParent(HWND child, HWND newParent) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(child);
    if (platform::IsDesktopWindow(newParent))
        newParent = nullptr;
    if (!w || (newParent && !ws.Find(newParent)))
        return nullptr;
    HWND old = w->parent;
    if (old == newParent)
        return old;
    // Siblings depends on the current parent, so the window must leave the old list before
    // `parent` is changed.
    std::vector<HWND>& sibs = ws.Siblings(*w);
    sibs.erase(std::remove(sibs.begin(), sibs.end(), child), sibs.end());
    w->parent = newParent;
    if (newParent)
        ws.Find(newParent)->children.insert(ws.Find(newParent)->children.begin(), child);
    else
        ws.topLevels.insert(ws.topLevels.begin(), child);
    InvalidateRect(child, nullptr, TRUE);
    // A window that was top level reports the desktop as its former parent, which tells this case
    // apart from the null of a failure.
    return old ? old : GetDesktopWindow();
}

HWND GetDesktopWindow() {
    return platform::DesktopWindowHandle();
}

// Finds a related window through the front-to-back lists. With siblings A, B, C, the next after B
// is C, beneath it, and the previous is A, above it. Past either end the answer is null, as it is
// for an unknown command.
HWND GetWindow(HWND hwnd, UINT cmd) {
    WindowSystem& ws = WS();
    if (platform::IsDesktopWindow(hwnd))
        return (cmd == GW_CHILD && !ws.topLevels.empty()) ? ws.topLevels.front() : nullptr;
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    const std::vector<HWND>& sibs = ws.Siblings(*w);
    // The end checks below also cover a window that is missing from its list, where stepping the
    // iterator would be invalid.
    auto it = std::find(sibs.begin(), sibs.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return sibs.empty() ? nullptr : sibs.front();
    case GW_HWNDLAST:
        return sibs.empty() ? nullptr : sibs.back();
    case GW_HWNDNEXT:
        return (it == sibs.end() || it + 1 == sibs.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == sibs.end() || it == sibs.begin()) ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd || platform::IsDesktopWindow(hwnd))
        return WS().topLevels.empty() ? nullptr : WS().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT cmd) {
    return GetWindow(hwnd, cmd);
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = WS().Find(dialog);
    if (!w)
        return nullptr;
    // A child keeps its control number in the `menu` field. Only direct children are searched, and
    // if two share a number the front-most one wins.
    for (HWND c : w->children)
        if (WindowRecord* cr = WS().Find(c))
            if (static_cast<int>(reinterpret_cast<LONG_PTR>(cr->menu)) == id)
                return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    // In a top-level window the same field holds a real menu handle, which must not be passed off
    // as a control number.
    if (!w || !w->parent)
        return 0;
    return static_cast<int>(reinterpret_cast<LONG_PTR>(w->menu));
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    return FindWindowExA(nullptr, nullptr, className, windowName);
}

// Searches our own top-level windows from front to back, then those of other programs. A null
// class or title matches anything. To step through several matches, the caller passes the last
// result as `after`.
HWND FindWindowExA(HWND parent, HWND after, LPCSTR className, LPCSTR windowName) {
    if (parent)
        return nullptr;
    WindowSystem& ws = WS();
    std::string cls = className ? AtomOrName(className) : std::string();
    // Our own windows come first; `after` among them or among the others' proxies.
    bool passed = after == nullptr;
    // Tells which list `after` belongs to. It stays false when the handle is not found among our
    // windows, and the handle is then passed on as the starting point for the foreign search.
    bool ours = after == nullptr;
    for (HWND t : ws.topLevels) {
        if (t == after) {
            passed = true;
            ours = true;
            continue;
        }
        WindowRecord* w = ws.Find(t);
        // Windows up to and including `after` are skipped, and so are those already being
        // destroyed, which should no longer be found.
        if (!passed || !w || w->destroying)
            continue;
        if (className && !(w->cls && NamesEqual(w->cls->name, cls.c_str())))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return t;
    }
    // If `after` was one of ours, it means nothing to the foreign search, which then starts from
    // its beginning.
    return platform::FindForeignWindow(className ? cls.c_str() : nullptr, windowName,
                                       ours ? nullptr : after);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    // The callback may create, destroy or restack windows, so a copy is walked. Windows created
    // meanwhile are not reported, and destroyed ones are dropped by the IsWindow check.
    std::vector<HWND> list = WS().topLevels;
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

// Visits each child before that child's own children. False means that the callback asked to stop,
// and it is passed up through all levels to end the whole walk.
static bool EnumChildrenOf(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    WindowRecord* w = WS().Find(parent);
    // Not a stop: the callback may have destroyed the window just before its children were to be
    // visited, and its siblings still have to be reported.
    if (!w)
        return true;
    std::vector<HWND> list = w->children;
    for (HWND h : list) {
        if (!IsWindow(h))
            continue;
        if (!proc(h, lParam))
            return false;
        if (!EnumChildrenOf(h, proc, lParam))
            return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    return EnumChildrenOf(parent, proc, lParam) ? TRUE : FALSE;
}

HWND GetLastActivePopup(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return nullptr;
    if (w->nativeId && w->processId != platform::CurrentProcessId()) {
        // Another program's window: that program knows.
        uint64_t popup = platform::Backend().LastActivePopupForeign(w->nativeId);
        // No popup, or the window itself, both mean that there is nothing newer to report.
        if (!popup || popup == w->nativeId)
            return hwnd;
        auto info = platform::Backend().ReadForeignWindow(popup);
        // The answer is a native id, so it needs a local proxy handle before the caller can use
        // it. If the popup can no longer be read, the window itself is returned.
        HWND proxy = info ? platform::ForeignProxy(*info) : nullptr;
        return proxy ? proxy : hwnd;
    }
    // The remembered popup may have been destroyed or hidden since, so it is checked before use.
    if (w->lastActivePopup && IsWindow(w->lastActivePopup) &&
        (WS().Find(w->lastActivePopup)->style & WS_VISIBLE))
        return w->lastActivePopup;
    return hwnd;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return 0;
    if (processId)
        *processId = w->processId;
    // The process number also serves as the thread number, so both results are the same.
    return w->processId;
}

// ---- Text and window words -------------------------------------------------------------------

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    // Ends the buffer first, so that a caller with a bad handle reads an empty string and not
    // leftover bytes.
    buffer[0] = 0;
    if (!IsWindow(hwnd))
        return 0;
    // The window procedure supplies the text, so a control that handles WM_GETTEXT itself can
    // answer with something other than the record's text.
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    // A null text is sent as an empty string, so handlers of WM_SETTEXT get a valid pointer from
    // here.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                         : FALSE;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // Gives the same answer as GetParent: the parent of a child, or else the owner.
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return reinterpret_cast<LONG_PTR>(w->menu);
    default:
        // Offsets count bytes but the storage is an array of LONG_PTR, so only whole slots can be
        // reached. With 8-byte slots, offset 8 is slot 1, while 4 is refused, as is an offset past
        // the end.
        if (index >= 0 && static_cast<size_t>(index) % sizeof(LONG_PTR) == 0 &&
            static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size())
            return w->extra[index / sizeof(LONG_PTR)];
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Returns the former value. Zero can mean either failure or a former value of zero, so the last
// error is needed to tell them apart.
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before the switch overwrites it.
    LONG_PTR old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        if (!value)
            return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWL_HWNDPARENT:
        // For a child window the request changes nothing here, as its parent is changed through
        // SetParent, which also keeps the child lists in step.
        if (!w->parent)
            w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWL_STYLE: {
        // These bits go with state kept elsewhere, such as list membership, rectangles and what
        // the backend shows, so they are taken from the present style. Writing 0 to a visible
        // child clears its other bits but leaves it a visible child.
        DWORD keep = WS_VISIBLE | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE;
        w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_ID:
        w->menu = reinterpret_cast<HMENU>(value);
        break;
    default:
        if (index >= 0 && static_cast<size_t>(index) % sizeof(LONG_PTR) == 0 &&
            static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size()) {
            w->extra[index / sizeof(LONG_PTR)] = value;
            break;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

// Returns whether the window was disabled before the call. WM_ENABLE is sent only on a real
// change, so repeated calls are silent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // A disabled window must not keep getting keys, and neither may a descendant of it, so the
        // focus is dropped. This comes after the style bit is set and before WM_ENABLE.
        if (WS().focus == hwnd || IsChild(hwnd, WS().focus))
            SetFocus(nullptr);
        if (WS().capture == hwnd)
            ReleaseCapture();
        SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// ---- Update regions --------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowSystem& ws = WS();
    if (!hwnd) {
        // The whole screen: every window repaints.
        SIZE s = platform::Backend().ScreenSize();
        RECT all{0, 0, s.cx, s.cy};
        // With a null window the rectangle is in screen coordinates, and a null rectangle means
        // the full screen.
        ws.ExposeScreenArea(platform::Region(rect ? *rect : all));
        return TRUE;
    }
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    // Only adds to the update region. Painting waits until WM_PAINT is sent, for instance by
    // UpdateWindow.
    ws.InvalidateClient(*w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        w->update.Subtract(*rect);
    else
        w->update.Clear();
    // The erase request belongs to the pending area, so it must not outlive it and carry over to a
    // later invalidation that did not ask for erasing.
    if (w->update.IsEmpty())
        w->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL /*erase*/) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    // Gives the box around the whole region, which can be larger than the region itself:
    // (0,0)-(10,10) and (50,50)-(60,60) together give (0,0)-(60,60).
    RECT b = w->update.Bounds();
    if (rect)
        *rect = b;
    return w->update.IsEmpty() ? FALSE : TRUE;
}

// Paints at once, by sending and not posting: first the frame, then the client area, then the
// children from front to back. Each step looks the window up again, as the paint handlers may
// destroy it.
BOOL UpdateWindow(HWND hwnd) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    if (w->ncDirty) {
        // Cleared before the message, so that a frame change made by the handler marks the window
        // again and is not lost.
        w->ncDirty = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    }
    // A window that is not showing keeps its update region, and can be painted from it once it is
    // shown.
    if ((w = ws.Find(hwnd)) && !w->update.IsEmpty() && ws.IsShown(*w))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    if ((w = ws.Find(hwnd))) {
        // The children are visited even if this window had nothing to paint, since each has an
        // update region of its own.
        std::vector<HWND> children = w->children;
        for (HWND c : children)
            if (IsWindow(c))
                UpdateWindow(c);
    }
    return TRUE;
}
