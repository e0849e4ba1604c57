// Focus, activation, the foreground window and mouse capture.
//
// The active window is a top-level window of this process; the focus is the active window or
// one of its descendants. Activating a window sends WM_NCACTIVATE and WM_ACTIVATE to the one
// losing activation, then to the one gaining it (whose default handling gives itself the focus).
// Windows of other programs take part only as the foreground window.
#include "platform/core/BackendDriver.h"
#include "platform/core/ForeignWindows.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::WindowRecord;
using platform::WindowSystem;

namespace {

WindowSystem& WS() { return WindowSystem::Get(); }

bool IsOurs(const WindowRecord& w) { return !w.nativeId; }

void NoteActivePopup(HWND hwnd) {
    // Every owner up the chain remembers this window as its last active popup.
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    HWND owner = w ? w->owner : nullptr;
    while (owner) {
        WindowRecord* o = ws.Find(owner);
        if (!o)
            break;
        o->lastActivePopup = hwnd;
        owner = o->owner;
    }
}

// Our active window, if any, loses the activation to `other`, a window of another program.
void DeactivateOurs(HWND other) {
    WindowSystem& ws = WS();
    HWND old = ws.active;
    if (!old)
        return;
    ws.active = nullptr;
    if (IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)),
                     reinterpret_cast<LPARAM>(other));
    }
    if (ws.focus && (ws.focus == old || IsChild(old, ws.focus))) {
        HWND lost = ws.focus;
        ws.focus = nullptr;
        if (IsWindow(lost))
            SendMessageA(lost, WM_KILLFOCUS, 0, 0);
    }
}

} // namespace

HWND SetActiveWindow(HWND hwnd) {
    WindowSystem& ws = WS();
    HWND old = ws.active;
    if (hwnd) {
        WindowRecord* w = ws.Find(hwnd);
        if (!w)
            return nullptr;
        hwnd = ws.TopLevelOf(hwnd);
        w = ws.Find(hwnd);
        if (!IsOurs(*w)) {
            // Another program's window becomes active: none of ours stays active, or the
            // backend would give ours the focus back.
            const uint64_t nativeId = w->nativeId;
            DeactivateOurs(hwnd);
            platform::Backend().ActivateForeign(nativeId);
            if (IsWindow(hwnd))
                ws.foreground = hwnd;
            return old;
        }
    }
    if (hwnd == old) {
        if (hwnd)
            ws.foreground = hwnd;
        return old;
    }
    ws.active = hwnd;
    if (hwnd)
        ws.foreground = hwnd;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)),
                     reinterpret_cast<LPARAM>(hwnd));
    }
    if (ws.focus && (ws.focus == old || IsChild(old, ws.focus)) && ws.active == hwnd) {
        HWND lost = ws.focus;
        ws.focus = nullptr;
        if (IsWindow(lost))
            SendMessageA(lost, WM_KILLFOCUS, 0, 0);
    }
    if (hwnd && IsWindow(hwnd) && ws.active == hwnd) {
        NoteActivePopup(hwnd);
        SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd)),
                     reinterpret_cast<LPARAM>(old));
    }
    return old;
}

HWND GetActiveWindow() { return WS().active; }

BOOL SetForegroundWindow(HWND hwnd) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    if (!IsOurs(*w)) {
        const uint64_t nativeId = w->nativeId;
        DeactivateOurs(hwnd);
        if (IsWindow(hwnd))
            ws.foreground = hwnd;
        return platform::Backend().ActivateForeign(nativeId) ? TRUE : FALSE;
    }
    HWND top = ws.TopLevelOf(hwnd);
    if (WindowRecord* t = ws.Find(top)) {
        ws.Restack(*t, HWND_TOP);
        if (!t->parent)
            platform::Backend().TopLevelChanged(top);
        // What the raised window now covers of others is no longer theirs to show; its own
        // area repaints where it was covered.
        ws.InvalidateClient(*t, nullptr, false, true);
        t->ncDirty = true;
    }
    SetActiveWindow(top);
    ws.foreground = top;
    return TRUE;
}

HWND GetForegroundWindow() {
    WindowSystem& ws = WS();
    if (HWND other = platform::ForeignForegroundWindow())
        return other;
    if (ws.foreground && !ws.Find(ws.foreground))
        ws.foreground = nullptr;
    return ws.foreground;
}

HWND SetFocus(HWND hwnd) {
    WindowSystem& ws = WS();
    HWND old = ws.focus;
    if (hwnd) {
        WindowRecord* w = ws.Find(hwnd);
        if (!w || !IsOurs(*w))
            return nullptr;
        if (w->style & WS_DISABLED)
            return nullptr;
        HWND top = ws.TopLevelOf(hwnd);
        if (ws.active != top) {
            SetActiveWindow(top);
            old = ws.focus;
            if (!IsWindow(hwnd))
                return old;
        }
    }
    if (old == hwnd)
        return old;
    ws.focus = hwnd;
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && IsWindow(hwnd) && ws.focus == hwnd)
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    WindowSystem& ws = WS();
    if (ws.focus && !ws.Find(ws.focus))
        ws.focus = nullptr;
    return ws.focus;
}

HWND SetCapture(HWND hwnd) {
    WindowSystem& ws = WS();
    HWND old = ws.capture;
    if (hwnd && !IsWindow(hwnd))
        return old;
    ws.capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    platform::Backend().CaptureChanged(hwnd);
    return old;
}

HWND GetCapture() { return WS().capture; }

BOOL ReleaseCapture() {
    WindowSystem& ws = WS();
    HWND old = ws.capture;
    ws.capture = nullptr;
    if (old && IsWindow(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    platform::Backend().CaptureChanged(nullptr);
    return TRUE;
}
