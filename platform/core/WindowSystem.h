// The state of the window system of this process: window classes, windows and their z-order,
// focus and activation, the message queue, timers, atoms and hot keys. Internal to the platform
// layer; the product uses the Windows-shaped calls in WinUser.h instead.
//
// One instance exists at a time (the headless backend replaces it for each test's fresh
// desktop). Everything runs on the one user-interface thread; nothing is locked.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/HandleTable.h"
#include "platform/core/Region.h"
#include "platform/core/TimerQueue.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

namespace platform {

struct ClassRecord {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr; // hIconSm
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr; // an integer id or a text owned by menuNameText
    std::string menuNameText;
    std::vector<LONG_PTR> extra;
    bool system = false;   // a system class ("static", "button", ...): found from any instance
    DWORD processId = 0;   // the (simulated) process that registered it
    int windowCount = 0;
};

struct WindowRecord {
    HWND self = nullptr;
    std::shared_ptr<ClassRecord> cls;
    HWND parent = nullptr; // null for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};       // parent's client coordinates; screen coordinates for top-level windows
    RECT normalRect{}; // the restored rectangle while minimised or maximised
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra; // cbWndExtra bytes, in LONG_PTR cells
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr; // the menu of a top-level window; the control id of a child
    std::string text;
    Region update; // client coordinates
    bool erase = false;
    bool ncDirty = false;
    bool created = false;    // WM_NCCREATE has been sent
    bool destroying = false; // DestroyWindow has started on it
    HWND lastActivePopup = nullptr;
    DWORD processId = 0;
    bool hung = false;
    uint64_t nativeId = 0;
    HICON icon = nullptr;      // WM_SETICON ICON_BIG
    HICON iconSmall = nullptr; // WM_SETICON ICON_SMALL
};

struct HotKeyRecord {
    HWND hwnd = nullptr;
    int id = 0;
    UINT modifiers = 0;
    UINT virtKey = 0;
};

struct AtomRecord {
    std::string name;
    int references = 0;
};

class WindowSystem {
public:
    static WindowSystem& Get();
    // Destroys the current state (every window, class, timer, hot key, atom, message) and starts
    // a new one. Used by the headless backend for a fresh desktop.
    static void Reset();

    WindowRecord* Find(HWND hwnd) const;
    static uint64_t Key(HWND hwnd) { return reinterpret_cast<uint64_t>(hwnd); }
    static HWND Handle(uint64_t key) { return reinterpret_cast<HWND>(key); }

    // ---- Geometry ----
    RECT NonClientInsets(const WindowRecord& w) const;
    RECT ScreenRect(const WindowRecord& w) const;       // the window rectangle on the screen
    RECT ClientScreenRect(const WindowRecord& w) const; // the client rectangle on the screen
    HWND TopLevelOf(HWND hwnd) const;
    bool IsShown(const WindowRecord& w) const; // visible itself and every parent, not minimised
    // The part of a window (or its client area) that can be seen, in screen coordinates: what
    // its DC may draw (its children cut out), or with `withChildren` everything the window and
    // its children show together (what it uncovers when it goes away).
    Region VisibleScreenRegion(const WindowRecord& w, bool client, bool withChildren = false) const;

    // ---- Painting ----
    void InvalidateClient(WindowRecord& w, const RECT* clientRect, bool erase, bool children);
    // Something changed on the screen in `area` (screen coordinates): windows there repaint and
    // the desktop shows through where there are none (shared screen surface only).
    void ExposeScreenArea(const Region& area, HWND except = nullptr);
    HWND NextWindowToPaint() const;

    // A message stamped with the current tick and pointer position, as queued messages are.
    MSG MakeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const;

    // ---- Z-order ----
    std::vector<HWND>& Siblings(const WindowRecord& w);
    void Restack(WindowRecord& w, HWND insertAfter);

    HandleTable<WindowRecord> windows;
    std::vector<std::shared_ptr<ClassRecord>> classes;
    std::vector<HWND> topLevels; // z-order, front first (topmost windows before the others)

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND foreground = nullptr;
    HWND capture = nullptr;
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;

    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitPosted = false;
    int quitCode = 0;
    MSG current{}; // the message last retrieved (GetMessagePos / GetMessageTime)
    int sendDepth = 0;

    TimerQueue timers;

    std::map<ATOM, AtomRecord> atoms;
    std::map<std::string, UINT> registeredMessages; // lower-cased name -> id
    std::vector<HotKeyRecord> hotKeys;

    // Key and button state as of the input message last retrieved (GetKeyState), and as of the
    // latest input the backend delivered (GetAsyncKeyState).
    BYTE keyState[256] = {};
    BYTE asyncKeyState[256] = {};
    POINT pointer{0, 0};
    DWORD lastInputTick = 0;
    // Double-click detection.
    HWND lastClickWindow = nullptr;
    int lastClickButton = -1;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{0, 0};

    DWORD lastError = 0;
    DWORD nextSimulatedProcess = 0x10000;
    // Modules of other (simulated) programs that GetModuleHandleA finds by name (headless),
    // keyed by the lower-cased name.
    std::map<std::string, HMODULE> simulatedModules;
    DWORD processOverride = 0; // a simulated program is running (headless)
};

// The window that pointer input at `screen` goes to and its hit-test code (WM_NCHITTEST): the
// front-most shown top-level window there, then its front-most shown child there, depth first.
// A child that answers HTTRANSPARENT passes the point on to the siblings beneath it, then to its
// parent; a disabled child gives it to its parent. Null (HTNOWHERE) over bare desktop.
HWND WindowAtPoint(POINT screen, int* hit);
// The desktop window: the parent of every top-level window, covering the screen. It is not a
// record of the window table (nothing paints it and it is never destroyed), so its handle is a
// fixed value that no table handle can take (table handles have a generation of 1 or more).
inline HWND DesktopWindowHandle() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010));
}
inline bool IsDesktopWindow(HWND hwnd) {
    return hwnd && hwnd == DesktopWindowHandle();
}

// The process id of the code that runs now: this process, or the simulated program whose code
// runs inside a ScopedProcess.
DWORD CurrentProcessId();

// Runs code as another (simulated) process: windows classes it registers, and so the windows it
// creates, belong to that process.
class ScopedProcess {
public:
    explicit ScopedProcess(DWORD pid);
    ~ScopedProcess();
    ScopedProcess(const ScopedProcess&) = delete;
    ScopedProcess& operator=(const ScopedProcess&) = delete;

private:
    DWORD m_previous;
};
// Applies a key (or button) going down or up to a key-state table: the down bit, the toggle bit
// on each press, and the generic Shift/Control/Alt entries from their left and right keys.
void ApplyKeyTransition(BYTE* state, UINT vk, bool down);

// Ticks since start, 64 bits wide (never wraps).
uint64_t Tick64();

} // namespace platform
