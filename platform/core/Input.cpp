// User input: routing the backend's events to windows as messages, the key state, the pointer
// and its cursor.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/core/BackendDriver.h"
#include "platform/core/InputSink.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::WindowRecord;
using platform::WindowSystem;

namespace platform {
// Characters waiting for their key press, filed under the press's message time and virtual key.
// CharTyped fills the map; a deque keeps the order when one press yields several characters.
std::map<std::pair<DWORD, UINT>, std::deque<BYTE>>& KeyCharacters();
}

namespace {

WindowSystem& WS() { return WindowSystem::Get(); }

void QueueInput(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    MSG m = WS().MakeMessage(hwnd, msg, wp, lp);
    // Pointer moves to the same window coalesce, as the platform does.
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
        // Only the newest entry is compared, so a move never jumps over a click: move, move,
        // press, move is queued as the second move, press, move. The replacement brings the latest
        // time, flags and position.
        auto& q = WS().input;
        if (!q.empty() && q.back().message == msg && q.back().hwnd == hwnd) {
            q.back() = m;
            return;
        }
    }
    WS().input.push_back(m);
}

WPARAM MouseKeyFlags() {
    // This state is current as of the last event. ButtonChanged updates it before queueing, so a
    // press carries its own button's flag and a release does not.
    const BYTE* ks = WS().asyncKeyState;
    WPARAM f = 0;
    if (ks[VK_LBUTTON] & 0x80)
        f |= MK_LBUTTON;
    if (ks[VK_RBUTTON] & 0x80)
        f |= MK_RBUTTON;
    if (ks[VK_MBUTTON] & 0x80)
        f |= MK_MBUTTON;
    if (ks[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (ks[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

// The window that gets pointer input at the current position, and the hit-test code.
HWND PointerTarget(int* hit) {
    WindowSystem& ws = WS();
    // Capture wins wherever the pointer is, and reports HTCLIENT even over a frame, so the callers
    // queue client messages. The enabled test below is not reached then.
    if (ws.capture && IsWindow(ws.capture)) {
        *hit = HTCLIENT;
        return ws.capture;
    }
    HWND h = platform::WindowAtPoint(ws.pointer, hit);
    if (!h || !IsWindow(h))
        return nullptr;
    // Input to a disabled window (a dialog's owner, say) is dropped.
    HWND top = ws.TopLevelOf(h);
    // HTERROR beside the null result is what makes ButtonChanged beep for a press on a disabled
    // window.
    if (!IsWindowEnabled(top)) {
        *hit = HTERROR;
        return nullptr;
    }
    return h;
}

// Each coordinate is cut to 16 bits. Under capture the pointer can be left of or above the client
// area: x = -3 travels as 0xFFFD and must be read back as a signed short.
LPARAM ClientPoint(HWND hwnd) {
    POINT p = WS().pointer;
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LPARAM ScreenPoint() {
    POINT p = WS().pointer;
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

void NoteActivity() { WS().lastInputTick = GetTickCount(); }

} // namespace

namespace platform::input {

void PointerMoved(int x, int y) {
    WindowSystem& ws = WS();
    ws.pointer = POINT{x, y};
    NoteActivity();
    int hit = 0;
    HWND h = PointerTarget(&hit);
    if (!h)
        return;
    // The window sets its cursor before the move is queued. The handler runs inside this call and
    // may destroy the window, hence the second IsWindow test.
    SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, WM_MOUSEMOVE));
    if (!IsWindow(h))
        return;
    if (hit == HTCLIENT)
        QueueInput(h, WM_MOUSEMOVE, MouseKeyFlags(), ClientPoint(h));
    else
        QueueInput(h, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), ScreenPoint());
}

void ButtonChanged(int button, bool down) {
    WindowSystem& ws = WS();
    NoteActivity();
    static const int vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static const UINT downMsgs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT upMsgs[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const UINT dblMsgs[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    if (button < 0 || button > 2)
        return;
    // Bit 0 flips with each press and 0x80 means held: 0x00, press 0x81, release 0x01, press 0x80,
    // release 0x00. This is recorded before routing, so the state stays right even when the click
    // itself is dropped.
    if (down)
        ws.asyncKeyState[vks[button]] =
            static_cast<BYTE>((ws.asyncKeyState[vks[button]] ^ 1) | 0x80);
    else
        ws.asyncKeyState[vks[button]] &= 0x01;
    int hit = 0;
    HWND h = PointerTarget(&hit);
    if (!h) {
        if (down && hit == HTERROR)
            MessageBeep(0);
        return;
    }
    if (down) {
        HWND top = ws.TopLevelOf(h);
        // A press in an inactive top-level window first asks that window whether to activate. Each
        // message sent here can destroy windows, so top and h are tested again before they are
        // used.
        if (top != ws.active && !(GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) {
            LRESULT ma = SendMessageA(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(hit, downMsgs[button]));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) {
                if (IsWindow(top))
                    SetForegroundWindow(top);
            }
            // The eaten press ends here: it is not queued and does not count as the first half of
            // a double click.
            if (ma == MA_ACTIVATEANDEAT)
                return;
        }
        if (!IsWindow(h))
            return;
        SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, downMsgs[button]));
        if (!IsWindow(h))
            return;
    }
    UINT msg = down ? downMsgs[button] : upMsgs[button];
    if (down) {
        bool dbl = false;
        WindowRecord* w = ws.Find(h);
        DWORD now = GetTickCount();
        // A double click needs the same window and button, a class with CS_DBLCLKS, and closeness
        // in time and place. With the last click at 1000 ms, a press at 1400 qualifies and one at
        // 1600 does not. The unsigned difference stays right when the tick count wraps.
        if (w && w->cls && (w->cls->style & CS_DBLCLKS) && ws.lastClickWindow == h &&
            ws.lastClickButton == button && now - ws.lastClickTime <= GetDoubleClickTime() &&
            std::abs(ws.pointer.x - ws.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(ws.pointer.y - ws.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2)
            dbl = true;
        if (dbl) {
            msg = dblMsgs[button];
            // Forgetting the window makes a third quick press a plain one, which may start a new
            // double click.
            ws.lastClickWindow = nullptr;
        } else {
            ws.lastClickWindow = h;
            ws.lastClickButton = button;
            ws.lastClickTime = now;
            ws.lastClickPoint = ws.pointer;
        }
    }
    // Client messages carry key flags and client coordinates, frame messages the hit code and
    // screen coordinates. The message numbers run in parallel: WM_RBUTTONUP, 0x0205, becomes
    // 0x00A5, WM_NCRBUTTONUP.
    if (hit == HTCLIENT) {
        QueueInput(h, msg, MouseKeyFlags(), ClientPoint(h));
    } else {
        // Non-client buttons: WM_NCLBUTTONDOWN and friends are 0x00A1 + the client offset.
        UINT nc = msg - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
        QueueInput(h, nc, static_cast<WPARAM>(hit), ScreenPoint());
    }
}

void KeyChanged(UINT vk, bool down, bool repeat) {
    WindowSystem& ws = WS();
    NoteActivity();
    vk &= 0xFF;
    BYTE* ks = ws.asyncKeyState;
    // Must be read before ApplyKeyTransition overwrites it; bit 30 below reports the state before
    // this event.
    bool wasDown = (ks[vk] & 0x80) != 0;
    platform::ApplyKeyTransition(ks, vk, down);
    bool alt = (ks[VK_MENU] & 0x80) != 0;
    bool ctrl = (ks[VK_CONTROL] & 0x80) != 0;
    // Alt (without Control) and F10 make system keys; so does any key without a focus window.
    bool sys = (alt && !ctrl) || vk == VK_F10 || !ws.focus;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 29 says Alt is down, bit 30 that the key was down before, bit 31 that it is being
    // released. A first press with Alt gives 0x20000001, the release of a plain key 0xC0000001.
    DWORD lp = 1; // repeat count
    if (alt)
        lp |= 1u << 29;
    if (down ? (wasDown || repeat) : true)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    // Aimed when the message is taken from the queue: at the focus of that moment, as keys
    // typed right after a click that moves the focus belong to the new focus.
    QueueInput(nullptr, msg, vk, static_cast<LPARAM>(lp));
}

void CharTyped(BYTE ch) {
    // The character belongs to the key press just queued: TranslateMessage makes it WM_CHAR.
    WindowSystem& ws = WS();
    // Searches from the newest entry, so the character joins the latest press even if a release or
    // a pointer move was queued after it.
    for (auto it = ws.input.rbegin(); it != ws.input.rend(); ++it) {
        if (it->message == WM_KEYDOWN || it->message == WM_SYSKEYDOWN) {
            KeyCharacters()[{it->time, static_cast<UINT>(it->wParam)}].push_back(ch);
            return;
        }
    }
    // With no key press left in the queue, the character goes straight to the focus window, or
    // else to the active one; with neither it is dropped.
    HWND target = ws.focus ? ws.focus : ws.active;
    if (target)
        QueueInput(target, WM_CHAR, ch, 1);
}

void KeysHeld(const std::vector<UINT>& virtKeys) {
    WindowSystem& ws = WS();
    bool held[256] = {};
    for (UINT vk : virtKeys)
        held[vk & 0xFF] = true;
    // Applied to both key tables. Keys found released only change state here; no key-up message is
    // queued for them.
    auto sync = [&](BYTE* state) {
        for (UINT vk = 0; vk < 256; ++vk) {
            // The buttons are the pointer's, not the keyboard's.
            if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON)
                continue;
            // The toggle bit (Caps Lock, Num Lock) stays as it is.
            state[vk] = static_cast<BYTE>((state[vk] & 0x01) | (held[vk] ? 0x80 : 0));
        }
        // The list may name only the left or right key, so the generic one is added afterwards. It
        // is only ever set here; the loop above has already cleared it if the list lacks it.
        auto generic = [&](UINT l, UINT r, UINT g) {
            if ((state[l] & 0x80) || (state[r] & 0x80))
                state[g] |= 0x80;
        };
        generic(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
        generic(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
        generic(VK_LMENU, VK_RMENU, VK_MENU);
    };
    sync(ws.asyncKeyState);
    sync(ws.keyState);
}

void HotKeyPressed(UINT modifiers, UINT virtKey) {
    WindowSystem& ws = WS();
    NoteActivity();
    // Modifiers must match exactly, and the first matching entry takes the key.
    for (const auto& h : ws.hotKeys)
        if (h.modifiers == modifiers && h.virtKey == virtKey) {
            PostMessageA(h.hwnd, WM_HOTKEY, static_cast<WPARAM>(h.id),
                         MAKELPARAM(modifiers, virtKey));
            return;
        }
}

void CloseRequested(HWND topLevel) {
    // A disabled window cannot be closed by the user: its modal dialog must end first.
    if (IsWindow(topLevel) && IsWindowEnabled(topLevel))
        PostMessageA(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Exposed(HWND topLevel, const RECT& rect) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(topLevel);
    if (!w)
        return;
    // Goes from window to screen to client coordinates. With the window at (100,50) and its client
    // area starting at (104,70), an exposed (0,0,50,40) is (100,50,150,90) on screen and
    // (0,0,46,20) in the client area.
    RECT sr = ws.ScreenRect(*w);
    RECT area = rect;
    OffsetRect(&area, sr.left, sr.top);
    w->ncDirty = true;
    RECT cs = ws.ClientScreenRect(*w);
    RECT local = platform::IntersectRects(area, cs);
    if (!platform::RectIsEmpty(local)) {
        OffsetRect(&local, -cs.left, -cs.top);
        ws.InvalidateClient(*w, &local, true, true);
    }
}

void Configured(HWND topLevel, const RECT& windowRect) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(topLevel);
    // A minimised window keeps the rectangle it had, whatever is reported meanwhile.
    if (!w || (w->style & WS_MINIMIZE))
        return;
    RECT old = w->rect;
    if (EqualRect(&old, &windowRect))
        return;
    bool sized = (old.right - old.left) != (windowRect.right - windowRect.left) ||
                 (old.bottom - old.top) != (windowRect.bottom - windowRect.top);
    // Stored before anything is asked or sent, so that GetClientRect and the message handlers see
    // the new geometry.
    w->rect = windowRect;
    RECT cr;
    GetClientRect(topLevel, &cr);
    if (sized) {
        ws.InvalidateClient(*w, nullptr, true, true);
        SendMessageA(topLevel, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right, cr.bottom));
    }
    // The WM_SIZE handler may have destroyed the window, so the record is looked up afresh instead
    // of using w.
    if (IsWindow(topLevel)) {
        RECT cs = ws.ClientScreenRect(*ws.Find(topLevel));
        SendMessageA(topLevel, WM_MOVE, 0, MAKELPARAM(cs.left, cs.top));
    }
}

void IconicChanged(HWND topLevel, bool iconic) {
    // A report that agrees with the current state stops here, so a change this process made itself
    // is not applied twice.
    if (!IsWindow(topLevel) || (IsIconic(topLevel) != FALSE) == iconic)
        return;
    ShowWindow(topLevel, iconic ? SW_SHOWMINNOACTIVE : SW_RESTORE);
}

void FocusChanged(HWND topLevel, bool focused) {
    WindowSystem& ws = WS();
    // Losing the focus counts only for the window that is still active. If B's gain arrives before
    // A's loss, the late loss of A leaves B active.
    if (focused) {
        if (IsWindow(topLevel) && ws.active != topLevel)
            SetActiveWindow(topLevel);
    } else if (ws.active == topLevel) {
        SetActiveWindow(nullptr);
    }
}

void DisplayLost() { PostQuitMessage(1); }

} // namespace platform::input

// ---- Pointer, cursor and keys ----------------------------------------------------------------

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    // The display knows where the pointer is when it is over no window of ours.
    *point = platform::Backend().PointerPosition().value_or(WS().pointer);
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    platform::Backend().WarpPointer(x, y);
    // Stored at once, so hit tests use the new place without waiting for a move event.
    WS().pointer = POINT{x, y};
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& ws = WS();
    HCURSOR old = ws.cursor;
    // The cursor is remembered even while hidden, so ShowCursor can bring it back later.
    if (cursor != old) {
        ws.cursor = cursor;
        platform::Backend().SetCursorShape(ws.cursorShowCount >= 0 ? cursor : nullptr);
    }
    return old;
}

HCURSOR GetCursor() { return WS().cursor; }

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    // System cursors are identified by their resource id; the backend draws them.
    if (!instance && IS_INTRESOURCE(name)) {
        // The resource id itself serves as the handle; nothing is loaded, so there is nothing to
        // free.
        ULONG_PTR id = reinterpret_cast<ULONG_PTR>(name);
        if (id >= 32512 && id <= 32650)
            return reinterpret_cast<HCURSOR>(id);
    }
    return nullptr;
}

int ShowCursor(BOOL show) {
    WindowSystem& ws = WS();
    // Calls nest: from 0, two hides give -2, and only the second show returns to 0 and makes the
    // cursor visible.
    ws.cursorShowCount += show ? 1 : -1;
    platform::Backend().SetCursorShape(ws.cursorShowCount >= 0 ? ws.cursor : nullptr);
    return ws.cursorShowCount;
}

UINT GetDoubleClickTime() { return 500; }

SHORT GetKeyState(int vk) {
    BYTE s = WS().keyState[vk & 0xFF];
    // Bit 15 makes the result negative while the key is down; bit 0 is the toggle. A state of 0x81
    // returns 0x8001.
    return static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>((WS().asyncKeyState[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

namespace platform {

void ApplyKeyTransition(BYTE* state, UINT vk, bool down) {
    vk &= 0xFF;
    if (down) {
        // Only a real press flips the toggle; a repeat finds 0x80 already set and leaves it alone.
        if (!(state[vk] & 0x80))
            state[vk] ^= 0x01; // toggle state (Caps Lock, Num Lock)
        state[vk] |= 0x80;
    } else {
        state[vk] &= 0x01;
    }
    // Left and right modifier keys also set the generic one.
    auto mirror = [&](UINT l, UINT r, UINT g) {
        if (vk == l || vk == r) {
            // Releasing left Shift while right Shift is held must leave VK_SHIFT down, so both
            // sides are consulted.
            bool any = (state[l] & 0x80) || (state[r] & 0x80);
            state[g] = static_cast<BYTE>((state[g] & 0x01) | (any ? 0x80 : 0));
        }
    };
    mirror(VK_LSHIFT, VK_RSHIFT, VK_SHIFT);
    mirror(VK_LCONTROL, VK_RCONTROL, VK_CONTROL);
    mirror(VK_LMENU, VK_RMENU, VK_MENU);
}

} // namespace platform

BOOL MessageBeep(UINT type) {
    platform::Backend().Beep(type);
    return TRUE;
}
