// Messages: sending, posting, the queue and its order of retrieval, dispatch, timers, and the
// pacing of the idle loop.
//
// Retrieval order, as the platform documents it: posted messages, then input, then WM_QUIT
// (once nothing posted is left), then WM_PAINT for a window with an invalid region, then
// WM_TIMER for a due timer. WM_PAINT and WM_TIMER are never queued; they are made when nothing
// more urgent waits, so a window that keeps drawing cannot starve input.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <strings.h>

#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::WindowRecord;
using platform::WindowSystem;

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

bool InRange(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0)
        return true;
    return msg >= min && msg <= max;
}

bool WindowMatches(HWND target, HWND filter) {
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return target == nullptr;
    return target == filter || IsChild(filter, target);
}

MSG MakeMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return WS().MakeMessage(hwnd, msg, wp, lp);
}

bool TakeQueued(std::deque<MSG>& q, LPMSG out, HWND hwnd, UINT min, UINT max, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!InRange(it->message, min, max) || !WindowMatches(it->hwnd, hwnd))
            continue;
        *out = *it;
        if (remove)
            q.erase(it);
        return true;
    }
    return false;
}

bool IsKeyMessage(UINT msg) {
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

// Takes the next input message. Keyboard messages are aimed now, at the focus (or, without one,
// the active window); one that has nowhere to go is dropped. Taking a message brings the key
// state that GetKeyState reports up to that message.
bool TakeInput(LPMSG out, HWND hwnd, UINT min, UINT max, bool remove) {
    WindowSystem& ws = WS();
    auto& q = ws.input;
    for (auto it = q.begin(); it != q.end();) {
        MSG m = *it;
        if (IsKeyMessage(m.message) && !m.hwnd) {
            HWND target = ws.focus && IsWindow(ws.focus) ? ws.focus : ws.active;
            if (!target || !IsWindow(target)) {
                it = q.erase(it);
                continue;
            }
            m.hwnd = target;
        }
        if (!InRange(m.message, min, max) || !WindowMatches(m.hwnd, hwnd)) {
            ++it;
            continue;
        }
        *out = m;
        if (remove) {
            q.erase(it);
            UINT vk = 0;
            bool down = false;
            switch (m.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                vk = static_cast<UINT>(m.wParam), down = true;
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                vk = static_cast<UINT>(m.wParam);
                break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_NCLBUTTONDOWN:
            case WM_NCLBUTTONDBLCLK:
                vk = VK_LBUTTON, down = true;
                break;
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                vk = VK_LBUTTON;
                break;
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
                vk = VK_RBUTTON, down = true;
                break;
            case WM_RBUTTONUP:
                vk = VK_RBUTTON;
                break;
            case WM_MBUTTONDOWN:
            case WM_MBUTTONDBLCLK:
                vk = VK_MBUTTON, down = true;
                break;
            case WM_MBUTTONUP:
                vk = VK_MBUTTON;
                break;
            }
            if (vk)
                platform::ApplyKeyTransition(ws.keyState, vk, down);
        }
        return true;
    }
    return false;
}

struct IdlePacing {
    uint64_t passTick = 0;
    bool requested = false;
    uint64_t requestTick = 0;
};
IdlePacing g_idle;

// The message last taken is a timer message whose position is still to be asked of the display.
bool g_positionFromDisplay = false;

uint64_t Tick64From32(DWORD tick) {
    // The nearest 64-bit tick whose low 32 bits are `tick`.
    uint64_t now = platform::Tick64();
    int32_t delta = static_cast<int32_t>(tick - static_cast<DWORD>(now));
    return static_cast<uint64_t>(static_cast<int64_t>(now) + delta);
}

} // namespace

namespace platform {

uint64_t Tick64() {
    return Backend().MonotonicMs();
}

DWORD TickCount() {
    return static_cast<DWORD>(Tick64());
}

std::time_t CurrentTime() {
    return Backend().CurrentTime();
}

void BeginIdlePass() {
    const uint64_t now = Tick64();
    // The pass the last one asked for is counted from the tick it asked for, not from when it
    // woke: a wake-up always comes a little late, and counting from it would add that delay to
    // every frame (a 4 ms cap would give 200-odd passes a second, not 250). A pass more than a
    // cap late starts the count afresh, so a stall is never made up with a burst of passes.
    if (g_idle.requested && now >= g_idle.requestTick && now - g_idle.requestTick < kIdleFrameCapMs)
        g_idle.passTick = g_idle.requestTick;
    else
        g_idle.passTick = now;
    g_idle.requested = false;
}

void RequestIdleAt(DWORD tick) {
    uint64_t t = Tick64From32(tick);
    t = std::max(t, g_idle.passTick + kIdleFrameCapMs);
    if (!g_idle.requested || t < g_idle.requestTick) {
        g_idle.requested = true;
        g_idle.requestTick = t;
    }
}

bool IdleRequested(DWORD* tick) {
    if (g_idle.requested && tick)
        *tick = static_cast<DWORD>(g_idle.requestTick);
    return g_idle.requested;
}

// Where a wait for the timers ends (see BackendDriver::CoalescesTimers).
static std::optional<uint64_t> TimerWaitDeadline() {
    return Backend().CoalescesTimers() ? WS().timers.CoalescedDeadline()
                                       : WS().timers.NextDeadline();
}

void WaitForWorkUntil(DWORD deadline) {
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE))
        return;
    uint64_t d = Tick64From32(deadline);
    if (auto t = TimerWaitDeadline())
        d = std::min(d, *t);
    if (d <= Tick64())
        return;
    Backend().WaitForEvents(d);
}

// Characters that the backend says a key press produced (keyboard layouts differ), so that
// TranslateMessage makes the right WM_CHAR. Keyed by the press's message time and key; presses
// of one key within the same millisecond queue their characters in order.
std::map<std::pair<DWORD, UINT>, std::deque<BYTE>>& KeyCharacters() {
    static std::map<std::pair<DWORD, UINT>, std::deque<BYTE>> chars;
    return chars;
}

} // namespace platform

// ---- Sending and posting -------------------------------------------------------------------

UINT RegisterWindowMessageA(LPCSTR name) {
    if (!name || !*name)
        return 0;
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), ::tolower);
    auto& table = WS().registeredMessages;
    auto it = table.find(key);
    if (it != table.end())
        return it->second;
    // The id must be the one every other program gets for the name: one that only this
    // program knows would reach no one, so a name the backend cannot register has none.
    UINT id = platform::Backend().RegisterMessageName(key);
    if (id < 0xC000 || id > 0xFFFF)
        return 0;
    table[key] = id;
    return id;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = WS();
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> all = ws.topLevels;
        for (HWND h : all)
            if (IsWindow(h))
                SendMessageA(h, msg, wParam, lParam);
        for (const auto& f : platform::Backend().ForeignTopLevels())
            platform::Backend().SendForeign(f.nativeId, msg, wParam, lParam,
                                            platform::kCrossProcessSendTimeoutMs);
        return 0;
    }
    DWORD_PTR result = 0;
    SendMessageTimeoutA(hwnd, msg, wParam, lParam, SMTO_NORMAL,
                        platform::kCrossProcessSendTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, DWORD_PTR* result) {
    WindowSystem& ws = WS();
    if (result)
        *result = 0;
    WindowRecord* w = ws.Find(hwnd);
    if (!w || hwnd == HWND_BROADCAST) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->nativeId && w->processId != platform::CurrentProcessId()) {
        auto r = platform::Backend().SendForeign(w->nativeId, msg, wParam, lParam, timeoutMs);
        if (!r) {
            SetLastError(ERROR_TIMEOUT);
            return 0;
        }
        if (result)
            *result = static_cast<DWORD_PTR>(*r);
        return 1;
    }
    if (w->hung) {
        // A program that does not answer costs the sender the time-out, no more, and nothing
        // when the sender asked not to wait for one known to hang.
        if (!(flags & SMTO_ABORTIFHUNG))
            platform::Backend().WaitForEvents(platform::Tick64() + timeoutMs);
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    ++ws.sendDepth;
    LRESULT r = CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
    --WS().sendDepth;
    if (result)
        *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL InSendMessage() {
    return FALSE;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowSystem& ws = WS();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : ws.topLevels)
            ws.posted.push_back(MakeMessage(h, msg, wParam, lParam));
        for (const auto& f : platform::Backend().ForeignTopLevels())
            platform::Backend().PostForeign(f.nativeId, msg, wParam, lParam);
        return TRUE;
    }
    if (hwnd) {
        WindowRecord* w = ws.Find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (w->nativeId && w->processId != platform::CurrentProcessId())
            return platform::Backend().PostForeign(w->nativeId, msg, wParam, lParam) ? TRUE : FALSE;
    }
    ws.posted.push_back(MakeMessage(hwnd, msg, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    WS().quitPosted = true;
    WS().quitCode = exitCode;
}

// ---- Retrieval -----------------------------------------------------------------------------

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    WindowSystem& ws = WS();
    platform::Backend().PollEvents();
    platform::EndSessionIfRequested();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    MSG m{};
    bool found = TakeQueued(ws.posted, &m, hwnd, filterMin, filterMax, remove) ||
                 TakeInput(&m, hwnd, filterMin, filterMax, remove);
    if (!found && ws.quitPosted) {
        m = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(ws.quitCode), 0);
        if (remove)
            ws.quitPosted = false;
        found = true;
    }
    if (!found && InRange(WM_PAINT, filterMin, filterMax)) {
        HWND p = ws.NextWindowToPaint();
        if (p && WindowMatches(p, hwnd)) {
            m = MakeMessage(p, WM_PAINT, 0, 0);
            found = true;
        }
    }
    if (!found && InRange(WM_TIMER, filterMin, filterMax)) {
        uint64_t now = platform::Tick64();
        auto next = ws.timers.NextDeadline();
        if (next && *next <= now) {
            HWND filter = (hwnd && hwnd != reinterpret_cast<HWND>(-1)) ? hwnd : nullptr;
            if (remove) {
                if (auto t = ws.timers.TakeDue(now, filter)) {
                    m = MakeMessage(t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
                    found = true;
                }
            } else {
                m = MakeMessage(nullptr, WM_TIMER, 0, 0);
                found = true;
            }
        }
    }
    if (!found)
        return FALSE;
    if (remove) {
        ws.current = m;
        // A timer comes from no input event: its position is where the pointer is, over
        // whatever window, which only the display knows. Asked when someone wants it.
        g_positionFromDisplay = m.message == WM_TIMER;
    }
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    for (;;) {
        if (PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        platform::Backend().WaitForEvents(platform::TimerWaitDeadline());
    }
}

BOOL WaitMessage() {
    MSG m;
    while (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE))
        platform::Backend().WaitForEvents(platform::TimerWaitDeadline());
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT_PTR>(msg->wParam), GetTickCount());
        return 0;
    }
    if (!msg->hwnd || !IsWindow(msg->hwnd))
        return 0;
    if (msg->message == WM_PAINT) {
        WindowRecord* w = WS().Find(msg->hwnd);
        if (w && w->ncDirty) {
            w->ncDirty = false;
            SendMessageA(msg->hwnd, WM_NCPAINT, 1, 0);
            w = WS().Find(msg->hwnd);
        }
        if (!w || w->update.IsEmpty())
            return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace {

// The character a key makes on a US keyboard, for keys the backend gave no character for.
int UsLayoutChar(UINT vk, bool shift, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        bool upper = shift != caps;
        return upper ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : static_cast<int>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<int>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 27;
    case 0xBA:
        return shift ? ':' : ';';
    case 0xBB:
        return shift ? '+' : '=';
    case 0xBC:
        return shift ? '<' : ',';
    case 0xBD:
        return shift ? '_' : '-';
    case 0xBE:
        return shift ? '>' : '.';
    case 0xBF:
        return shift ? '?' : '/';
    case 0xC0:
        return shift ? '~' : '`';
    case 0xDB:
        return shift ? '{' : '[';
    case 0xDC:
        return shift ? '|' : '\\';
    case 0xDD:
        return shift ? '}' : ']';
    case 0xDE:
        return shift ? '"' : '\'';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    }
    return -1;
}

} // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    auto& chars = platform::KeyCharacters();
    int ch = -1;
    auto it = chars.find({msg->time, vk});
    if (it != chars.end() && !it->second.empty()) {
        ch = it->second.front();
        it->second.pop_front();
        if (it->second.empty())
            chars.erase(it);
    } else {
        bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
        ch = UsLayoutChar(vk, shift, caps);
        if (ctrl && vk >= 'A' && vk <= 'Z')
            ch = static_cast<int>(vk - 'A' + 1);
    }
    if (ch < 0)
        return FALSE;
    UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    MSG m = *msg;
    m.message = charMsg;
    m.wParam = static_cast<WPARAM>(static_cast<BYTE>(ch));
    WS().posted.push_front(m);
    return TRUE;
}

DWORD GetMessagePos() {
    MSG& m = WS().current;
    if (g_positionFromDisplay) {
        g_positionFromDisplay = false;
        if (auto p = platform::Backend().PointerPosition())
            m.pt = *p;
    }
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

LONG GetMessageTime() {
    return static_cast<LONG>(WS().current.time);
}

// ---- Timers ----------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    UINT_PTR r = WS().timers.Set(hwnd, id, elapse, proc, platform::Tick64());
    return hwnd ? (id ? id : 1) : r;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return WS().timers.Kill(hwnd, id) ? TRUE : FALSE;
}

DWORD GetTickCount() {
    return platform::TickCount();
}

void GetLocalTime(SYSTEMTIME* st) {
    if (!st)
        return;
    std::time_t now = platform::CurrentTime();
    std::tm tm{};
    localtime_r(&now, &tm);
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = 0;
}
