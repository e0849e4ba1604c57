// Calls of the platform that have no Windows counterpart: pacing the idle loop, the user's idle
// time, and process facts.
#pragma once

#include <optional>
#include <string>

#include "platform/core/WinTypes.h"

namespace platform {

// Asks for the next idle pass of the message loop at `tick` (GetTickCount time), never sooner
// than 4 ms after the current pass (the frame-rate cap). A pass that came for the tick the
// previous one asked for counts from that tick even when it woke up to 4 ms late, so passes
// asked for at the cap come 250 a second however the wake-ups lag. Called from within an idle
// pass; the earliest request of a pass wins. Without a request, a pass that wants more idle
// time gets it with the next message or timer, and at the latest 100 ms later.
void RequestIdleAt(DWORD tick);
constexpr DWORD kIdleFrameCapMs = 4;
constexpr DWORD kIdleFallbackMs = 100;

// Blocks until a message or timer is due or the tick counter reaches `deadline`.
void WaitForWorkUntil(DWORD deadline);

// Starts a new idle pass: forgets the request of the previous pass and notes the pass's tick.
void BeginIdlePass();
// The tick requested during the current pass, if any.
bool IdleRequested(DWORD* tick);

// Whole seconds since the user's last input, from the display's idle source (in a Wayland
// session, from the compositor's: see platform/core/SessionIdle.h); 0 while unknown.
DWORD UserIdleSeconds();
// Why the user's idle time cannot be known here (a Wayland desktop that reports none), in a
// sentence for the user; empty when it can. While it cannot, UserIdleSeconds answers 0.
std::string IdleTimeProblem();

// Whether a press of this hot key combination (MOD_* flags, virtual key) can reach any program:
// false when the keyboard has no such key, or when the display keeps the combination for itself
// (on X11: a console switch or the server's termination bound to it). RegisterHotKey refuses
// such a combination with ERROR_NOT_SUPPORTED.
bool IsHotKeyReachable(UINT modifiers, UINT virtKey);

// ---- The primary selection (what the user last selected, pasted with the middle button) ----
// Makes `text` (UTF-8) the primary selection, shared with the display's other programs.
void SetPrimarySelection(const std::string& text);
// The primary selection's text, from whichever program holds it; nullopt when none does or it
// did not answer within kClipboardWaitMs.
std::optional<std::string> PrimarySelection();
// How long reading the clipboard or the primary selection from another program waits.
constexpr DWORD kClipboardWaitMs = 2000;
// Forgets the clipboard and the primary selection of this process (a fresh desktop).
void ResetClipboard();

// Called for every new window of this process right after its handle exists and before its
// first message, so an application framework can attach its window object to it (the role a
// creation hook plays on the platform). Returns the previous hook.
using WindowCreationHook = void (*)(HWND hwnd);
WindowCreationHook SetWindowCreationHook(WindowCreationHook hook);

// Registers a class that belongs to the system, as "static" or "button" do: found from any
// module instance, never unregistered by the program. Registering a system class again replaces
// the earlier definition. Used by the control library.
ATOM RegisterSystemClass(const WNDCLASSA& wc);

// Adds a function that registers system classes; it runs now and again for every fresh desktop.
void AddSystemClassRegistrar(void (*registrar)());
// Registers the system classes of a fresh desktop (the window system calls it).
void RegisterSystemClasses();

// Finds the executable for a program name: the program's own folders first (its directory,
// then the installed tree's helper folder; see InstallLayout), then PATH; "X.EXE" also finds
// "x". A name with a slash is taken as it is. Empty when there is none.
std::string FindProgram(const std::string& file);

// The show command that the program which started this one asked for (ShellExecuteA's or
// WinExec's show state), or nullopt when none was given (started from a shell, say). It travels
// in the environment variable kStartShowVariable. AfxWinMain makes it the application's
// m_nCmdShow, and ShowWindow with SW_SHOWDEFAULT uses it.
std::optional<int> StartShowCommand();
constexpr const char* kStartShowVariable = "ORVANE_START_SHOW";

// Ends the program as a log-off does on SIGTERM, SIGHUP and SIGINT (or, with false, stops doing
// so and restores what the signals did before): when messages are next looked for, every
// top-level window of this program gets WM_QUERYENDSESSION and then WM_ENDSESSION (TRUE), both
// with ENDSESSION_LOGOFF, whatever they answer; then WM_QUIT (exit code 0) is posted.
void CatchSessionEndSignals(bool catchThem);
// A descriptor that becomes readable when such a signal has come, for a backend that blocks in
// poll(); -1 while no signals are caught.
int SignalWakeFd();
// Does what a caught signal asks, if one came (the message retrieval calls it). True if it did.
bool EndSessionIfRequested();

// How long a SendMessageA to another program's window may take before it gives up.
constexpr DWORD kCrossProcessSendTimeoutMs = 2000;

} // namespace platform
