// Test and tool API of the headless backend: a simulated desktop with a virtual clock, scripted
// input and windows of "other programs". Nothing here sleeps or touches the real clock; the same
// script always gives the same messages and pixels.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace headless {

// Makes the headless backend current (if it is not) and starts a fresh desktop of the given
// size: every window, class, timer, hot key, atom and queued message of the previous desktop is
// gone, the tick counter is at `startTick` and local time at 2026-01-15 12:00:00 UTC.
void ResetDesktop(int width = 640, int height = 480, DWORD startTick = 1000);

// Changes the screen size (SM_CXSCREEN / SM_CYSCREEN follow); the program's top-level windows
// are posted WM_DISPLAYCHANGE.
void SetScreenSize(int width, int height);

// The environment variable that gives a new simulated desktop its monitors, as X geometries
// separated by commas ("800x600+0+0,800x600+800+0", the primary first; see
// platform::ParseMonitorList); without it, or with a list that cannot be read, one monitor shows
// the whole screen.
constexpr const char* kMonitorsVariable = "ORVANE_MONITORS";

// Sets the simulated monitors (screen coordinates, the primary first; empty: one monitor, the
// whole screen), as RandR reports them on a real display: the core puts them in normal form
// (platform/core/Monitors.h). The program's top-level windows are posted WM_DISPLAYCHANGE.
void SetMonitors(const std::vector<RECT>& monitors);

// The environment variable that gives a new simulated desktop its density (dots per inch, read
// as a desktop's Xft.dpi is: rounded; outside 72 to 480 ignored); without it, 96.
constexpr const char* kDpiVariable = "ORVANE_DPI";

// Sets the desktop's density in dots per inch, 72 to 480 (clamped): LOGPIXELSX/Y, the fonts
// given in points, the dialogs and the system metrics follow it. A fresh desktop takes it from
// kDpiVariable, else 96. Meant to be set right after ResetDesktop, before
// windows are made, as a real desktop's density is fixed while a program runs.
void SetDpi(int dpi);

// Dispatches everything that is due at the current virtual time: posted and input messages,
// paints, and timers whose deadline has come. Returns when nothing is left to do now.
void PumpUntilIdle();

// Moves the virtual clock forward by `ms`, stopping at each timer deadline on the way to
// dispatch what is due (so timers fire in deadline order and their handlers see the right
// tick), then pumps at the end time. Local time moves by the same amount.
void AdvanceClock(DWORD ms);

// Sets the virtual local time (calendar seconds); the tick counter is not changed.
void SetLocalTime(std::time_t when);
std::time_t LocalTime();

// Scripted input. The pointer position is in screen coordinates; messages go to the window
// under the pointer (or the capture), keys to the focus, as the real system routes them.
// Every input counts as user activity for the idle source.
void MovePointer(int x, int y);
void ButtonDown(int button); // 0 left, 1 right, 2 middle
void ButtonUp(int button);
void KeyDown(UINT virtKey);
void KeyUp(UINT virtKey);
void Type(const std::string& text); // WM_CHAR for each byte (with key down/up)
// Presses a system-wide key combination: a registered hot key gets WM_HOTKEY, otherwise the keys
// go to the focus like KeyDown/KeyUp with the modifiers held.
void PressHotKey(UINT modifiers, UINT virtKey);

// Seconds since the last scripted input, as the idle source of the desktop reports them.
DWORD IdleSeconds();

// A window of another program: a top-level window that this process did not create, found by
// FindWindowA and shown in the foreground like any other. Returns its handle.
struct ForeignWindow {
    std::string className;
    std::string title;
    bool minimised = false;
    bool visible = true;
    bool foreground = false;
    WNDPROC proc = nullptr; // optional handler of the other program; DefWindowProcA if null
    // The module its class belongs to (GetClassLongA GCL_HMODULE); null: the program's own.
    HMODULE module = nullptr;
    // false: the class module reads null, as it does for other programs' windows on a real
    // display.
    bool moduleKnown = true;
};
HWND CreateForeignWindow(const ForeignWindow& window);

// A module of another program (a DLL the system has loaded) that GetModuleHandleA finds by
// `name` (compared case-blind, ".DLL" optional) until the desktop is reset. Returns its handle.
HMODULE SimulateModule(const std::string& name);

// A simulated program that ShellExecuteA / WinExec can start. `main` runs in-process when the
// program is started, with the argument vector; it typically creates its windows and returns.
// The program is found by its file name, compared case-blind, with or without ".EXE".
void RegisterProgram(const std::string& name,
                     std::function<void(const std::vector<std::string>& args)> main);
// How many times a simulated program was started since the desktop was reset.
int ProgramStartCount(const std::string& name);
// How the last simulated program was started: its arguments, its working directory (empty:
// this program's) and the show command it was asked to start in.
struct ProgramStartInfo {
    std::vector<std::string> args;
    std::string directory;
    int showCommand = 0;
};
ProgramStartInfo LastProgramStart();

// How many times MessageBeep sounded since the desktop was reset.
int BeepCount();

// A program that refuses to answer: SendMessageA to its windows costs the sender the
// cross-process time-out and returns 0.
void SetForeignWindowHung(HWND hwnd, bool hung);

// A key combination another program holds: RegisterHotKey for it is refused.
void ReserveHotKeyElsewhere(UINT modifiers, UINT virtKey);
// A key combination whose presses cannot arrive (the keyboard lacks the key, or the display
// keeps it for a console switch): RegisterHotKey refuses it, IsHotKeyReachable says false.
void MarkHotKeyUnreachable(UINT modifiers, UINT virtKey);
// A global atom name another program holds (GlobalFindAtomA finds it).
void HoldNameElsewhere(const std::string& name, bool held);

// Runs the clock on real time instead of virtual time (for measurements under bench/ only):
// waiting then really sleeps until the deadline.
void UseRealClock(bool real);

// ---- The desktop's screen-saver conventions, as other programs use them ----
// What the session-bus service and the display's own screen saver turn into on a real desktop
// (see platform/core/DesktopSaver.h).

// Whether the desktop has a user session (off on a fresh desktop). With one, a registered saver
// offers its services on the session bus that DBUS_SESSION_BUS_ADDRESS names, as on a real
// desktop: tests that turn it on point that variable at a private bus first.
void SetUserSession(bool session);
// A program holds the saver's idle time-out off (Inhibit, XScreenSaverSuspend) until released;
// returns the hold, never 0.
int HoldIdleTimeout();
// Ends a hold; false when it was not held.
bool ReleaseIdleTimeout(int hold);
// The time-out the display's own saver was last told to wait for (SetIdleTimeoutSeconds).
unsigned DisplaySaverHeldBehind();
// A program asks for the saver at once (SetActive(true), `xset s activate`) or for its end
// (SetActive(false)); the request is posted to the registered window (nothing without one).
void RequestSaverActivation();
void RequestSaverDeactivation();
// A program reports activity on the user's behalf (SimulateUserActivity): the idle count
// restarts and the registered window is told.
void SimulateUserActivity();

// Live object counts (tests use them to prove nothing leaks).
size_t LiveWindowCount();
size_t LiveGdiObjectCount();
// Timers set and not yet killed (window and thread timers alike).
size_t LiveTimerCount();

// Number of times the message loop has blocked waiting (for pacing tests).
size_t WaitCount();

} // namespace headless
