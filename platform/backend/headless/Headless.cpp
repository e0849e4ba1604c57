// The script side of the headless backend (Headless.h).
#include "platform/backend/headless/Headless.h"

#include <algorithm>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/InputSink.h"
#include "platform/core/PaintServices.h"
#include "platform/core/Platform.h"
#include "platform/core/SaverService.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace headless {

namespace {
// Every caller gets a headless desktop: a backend of another kind is replaced by a fresh default
// one, which discards the existing windows. Functions that work on the WindowSystem call this
// first, even when they ignore the result, so the replacement cannot wipe out what they are about
// to set up.
HeadlessBackend& Desk() {
    HeadlessBackend* b = Current();
    if (!b) {
        ResetDesktop();
        b = Current();
    }
    return *b;
}


LRESULT CALLBACK ForeignDefaultProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}
} // namespace

// Null when the active backend is of another kind. Asking also creates a backend if there is none
// yet, and that may be the X11 one.
HeadlessBackend* Current() {
    return dynamic_cast<HeadlessBackend*>(&platform::Backend());
}

void ResetDesktop(int width, int height, DWORD startTick) {
    platform::SetBackend(std::make_unique<HeadlessBackend>(width, height, startTick));
}

void SetScreenSize(int width, int height) {
    // The size changes before the notice goes out, so handlers of the display change read the new
    // one.
    Desk().Resize(width, height);
    platform::input::DisplayChanged();
}

void SetMonitors(const std::vector<RECT>& monitors) {
    Desk().SetMonitors(monitors);
    platform::input::DisplayChanged();
}

void SetDpi(int dpi) {
    Desk().SetDpi(dpi);
}

void PumpUntilIdle() {
    MSG msg;
    // Bounded so that a window that never validates cannot hang a test.
    for (int i = 0; i < 1000000; ++i) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            return;
        // PM_REMOVE has already taken the quit out of the queue, so it is posted again with the
        // same exit code for the program's own message loop to find.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void AdvanceClock(DWORD ms) {
    HeadlessBackend& d = Desk();
    uint64_t end = d.MonotonicMs() + ms;
    // Work due now runs at the old tick, and timers it sets take part in the search for deadlines
    // below.
    PumpUntilIdle();
    for (;;) {
        // The next deadline is looked up afresh each round because handlers may set or kill
        // timers. From tick 1000 with ms 500, timers due at 1200 and 1400 stop the clock there
        // before it goes on to 1500.
        auto next = platform::WindowSystem::Get().timers.NextDeadline();
        if (!next || *next > end)
            break;
        // An overdue timer is dispatched without moving the clock, which must not go back.
        if (*next > d.MonotonicMs())
            d.Advance(*next - d.MonotonicMs());
        PumpUntilIdle();
    }
    // Handlers may themselves have moved the clock past the end; the unsigned difference would
    // then wrap to a huge step.
    if (end > d.MonotonicMs())
        d.Advance(end - d.MonotonicMs());
    PumpUntilIdle();
}

void SetLocalTime(std::time_t when) { Desk().SetLocalTime(when); }
std::time_t LocalTime() { return Desk().CurrentTime(); }

void MovePointer(int x, int y) {
    // Each scripted input is noted before it is passed on, so the idle count has restarted by the
    // time the program reacts.
    Desk().NoteInput();
    platform::input::PointerMoved(x, y);
}

void ButtonDown(int button) {
    Desk().NoteInput();
    platform::input::ButtonChanged(button, true);
}

void ButtonUp(int button) {
    Desk().NoteInput();
    platform::input::ButtonChanged(button, false);
}

void KeyDown(UINT virtKey) {
    Desk().NoteInput();
    platform::input::KeyChanged(virtKey, true);
}

void KeyUp(UINT virtKey) {
    Desk().NoteInput();
    platform::input::KeyChanged(virtKey, false);
}

void Type(const std::string& text) {
    for (unsigned char c : text) {
        UINT vk = 0;
        // Letter keys have the codes of the capitals, so 'a' and 'A' both press 0x41 and differ
        // only in the character sent. Shift is not pressed for capitals.
        if (c >= 'a' && c <= 'z')
            vk = c - 'a' + 'A';
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            vk = c;
        else if (c == ' ')
            vk = VK_SPACE;
        else if (c == '\r' || c == '\n')
            vk = VK_RETURN;
        else
            vk = 0xE5; // a key that makes only the character
        KeyDown(vk);
        // The Enter key types a carriage return, so a line feed is turned into one; a CR LF pair
        // in the text therefore counts as two presses.
        platform::input::CharTyped(c == '\n' ? '\r' : c);
        KeyUp(vk);
    }
}

void PressHotKey(UINT modifiers, UINT virtKey) {
    Desk().NoteInput();
    // The modifiers must match exactly. A registered combination is reported as a hot key alone,
    // with no key events for the focus.
    for (const auto& h : platform::WindowSystem::Get().hotKeys)
        if (h.modifiers == modifiers && h.virtKey == virtKey) {
            platform::input::HotKeyPressed(modifiers, virtKey);
            return;
        }
    // Only these three modifiers are played as keys. Control and Shift with A gives Control down,
    // Shift down, A down, A up, Control up, Shift up.
    static const std::pair<UINT, UINT> mods[] = {
        {MOD_CONTROL, VK_CONTROL}, {MOD_SHIFT, VK_SHIFT}, {MOD_ALT, VK_MENU}};
    for (auto [m, vk] : mods)
        if (modifiers & m)
            platform::input::KeyChanged(vk, true);
    platform::input::KeyChanged(virtKey, true);
    platform::input::KeyChanged(virtKey, false);
    for (auto [m, vk] : mods)
        if (modifiers & m)
            platform::input::KeyChanged(vk, false);
}

DWORD IdleSeconds() { return Desk().IdleSeconds(); }

HWND CreateForeignWindow(const ForeignWindow& window) {
    Desk();
    platform::WindowSystem& ws = platform::WindowSystem::Get();
    DWORD pid = ws.nextSimulatedProcess++;
    // The simulated process stays current until the function returns, so the class registration,
    // the creation and the first showing all run under its id.
    platform::ScopedProcess scope(pid);
    WNDCLASSA wc{};
    wc.lpfnWndProc = window.proc ? window.proc : ForeignDefaultProc;
    wc.lpszClassName = window.className.c_str();
    // Without a given module the process id serves as the instance, which gives each simulated
    // process a different value.
    wc.hInstance = !window.moduleKnown ? nullptr
                   : window.module     ? window.module
                                       : reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(pid));
    RegisterClassA(&wc); // may exist already for this name: then the window uses that class
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    HWND h = CreateWindowExA(0, window.className.c_str(), window.title.c_str(), style, 40, 40, 200,
                             120, nullptr, nullptr, wc.hInstance, nullptr);
    if (!h)
        return nullptr;
    if (platform::WindowRecord* w = ws.Find(h))
        w->processId = pid;
    // Both show commands leave activation alone, so the foreground changes only through the flag
    // below. A hidden window ignores `minimised`.
    if (window.visible)
        ShowWindow(h, window.minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNA);
    if (window.foreground)
        ws.foreground = h;
    return h;
}

HMODULE SimulateModule(const std::string& name) {
    Desk();
    auto& modules = platform::WindowSystem::Get().simulatedModules;
    // Names are stored in lower case without the extension, so "Foo.DLL" and "foo" share one
    // entry. The length test keeps a bare ".dll" from becoming an empty key.
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0)
        key.resize(key.size() - 4);
    auto it = modules.find(key);
    if (it != modules.end())
        return it->second;
    // Far from the program's own module and from the simulated processes' instances.
    auto module = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x70000000u) +
                                            (modules.size() + 1) * 0x10000u);
    // The first module gets 0x70010000 and the second 0x70020000. Entries are only added here, so
    // the growing count keeps the handles distinct.
    modules[key] = module;
    return module;
}

void RegisterProgram(const std::string& name,
                     std::function<void(const std::vector<std::string>& args)> main) {
    Desk().RegisterProgram(name, std::move(main));
}

int ProgramStartCount(const std::string& name) { return Desk().StartCount(name); }

ProgramStartInfo LastProgramStart() {
    const platform::ProgramStart& start = Desk().LastStart();
    // The fields are copied out, so the result stays as it is when another program starts later.
    return ProgramStartInfo{start.args, start.directory, start.showCommand};
}

int BeepCount() {
    return Desk().Beeps();
}

void SetForeignWindowHung(HWND hwnd, bool hung) {
    // A handle that is no longer a window is ignored.
    if (platform::WindowRecord* w = platform::WindowSystem::Get().Find(hwnd))
        w->hung = hung;
}

void ReserveHotKeyElsewhere(UINT modifiers, UINT virtKey) {
    Desk().ReserveHotKeyElsewhere(modifiers, virtKey);
}

void MarkHotKeyUnreachable(UINT modifiers, UINT virtKey) {
    Desk().MarkHotKeyUnreachable(modifiers, virtKey);
}

unsigned DisplaySaverHeldBehind() {
    return Desk().SaverHeldBehind();
}

void HoldNameElsewhere(const std::string& name, bool held) { Desk().HoldNameElsewhere(name, held); }

void UseRealClock(bool real) { Desk().UseRealClock(real); }

size_t LiveWindowCount() { return platform::WindowSystem::Get().windows.Count(); }

size_t LiveGdiObjectCount() {
    auto count = platform::Paint().liveObjectCount;
    // The counter is an optional hook; 0 is also the answer when nothing has installed it, so it
    // proves no leak on its own.
    return count ? count() : 0;
}

size_t LiveTimerCount() { return platform::WindowSystem::Get().timers.Count(); }

size_t WaitCount() { return Desk().Waits(); }

// ---- The desktop's screen-saver conventions ----

void SetUserSession(bool session) {
    Desk().SetUserSession(session);
}

int HoldIdleTimeout() {
    return Desk().HoldSaver();
}

bool ReleaseIdleTimeout(int hold) {
    return Desk().ReleaseSaver(hold);
}

void RequestSaverActivation() {
    // The request is only posted, so a script has to pump messages before looking for its effect.
    platform::PostDesktopSaverRequest(platform::DesktopSaverRequest::Activate);
}

void RequestSaverDeactivation() {
    platform::PostDesktopSaverRequest(platform::DesktopSaverRequest::Deactivate);
}

void SimulateUserActivity() {
    Desk();
    // The platform prefix is needed: without it the function would call itself.
    platform::SimulateUserActivity();
}

} // namespace headless
