// The driver interface between the window system core and a backend (headless or X11).
//
// The core owns every window, message, timer and focus decision; a backend owns the display:
// the clock, the screen and top-level window surfaces, the real input devices, the idle source,
// system-wide key grabs, names held across processes, windows of other programs and starting
// programs. A backend delivers input by calling the sinks in platform/core/InputSink.h from
// WaitForEvents or PollEvents. Exactly one backend is current; CreateBackend() in
// platform/backend picks it (X11 when DISPLAY is set, unless the headless one is forced).
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Surface.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

namespace platform {

// A program to start, and how.
struct ProgramStart {
    std::string file;                // the name as given ("X.EXE", a path)
    std::vector<std::string> args;   // the argument vector; args[0] is the program's name
    std::string directory;           // its working directory; empty: this program's
    int showCommand = SW_SHOWNORMAL; // how it is asked to show its window (StartShowCommand)
};

// A window of another program, as the backend sees it.
struct ForeignWindowInfo {
    uint64_t nativeId = 0;
    std::string className;
    std::string title;
    bool visible = false;
    bool minimised = false;
    DWORD processId = 0;
    RECT rect{};
};

// The selections a display shares between programs.
enum class SelectionKind { Clipboard, Primary };

class BackendDriver {
public:
    virtual ~BackendDriver() = default;
    virtual const char* Name() const = 0;

    // ---- Clock ----
    // Milliseconds on a monotonic clock; the core extends it past 32 bits itself.
    virtual uint64_t MonotonicMs() = 0;
    virtual std::time_t CurrentTime() = 0;

    // ---- Waiting ----
    // Blocks until input has been delivered or the monotonic clock reaches `deadlineMs` (when
    // given). Returns at once if input is already pending. Never blocks forever when a deadline
    // is given.
    virtual void WaitForEvents(std::optional<uint64_t> deadlineMs) = 0;
    // Delivers pending input without blocking.
    virtual void PollEvents() = 0;
    // Whether a wait for the next timer may end a little late so that timers due close together
    // come on one wake-up (TimerQueue::CoalescedDeadline): a program that only watches then
    // wakes once a second, not once for each of its one-second timers. A virtual clock keeps
    // every timer exact.
    virtual bool CoalescesTimers() const { return false; }

    // ---- Screen and top-level windows ----
    virtual SIZE ScreenSize() = 0;
    // The monitors the screen is shown on (screen coordinates, the primary first), as the
    // display reports them; the core puts them in normal form (platform/core/Monitors.h). Empty:
    // one monitor showing the whole screen. A backend that finds them changed calls
    // platform::input::DisplayChanged.
    virtual std::vector<RECT> Monitors() { return {}; }
    // True when all top-level windows draw into the one screen surface (headless): the core then
    // clips windows by the ones above them and repaints what a moved or hidden window uncovers.
    virtual bool SharesScreenSurface() const = 0;
    // True when a window manager draws captions and frames of top-level windows (X11).
    virtual bool DecoratesTopLevels() const = 0;
    // The density the desktop asks programs to draw at, in dots per inch (see
    // platform/core/DisplayDensity.h), as it was when the display was opened.
    virtual int LogicalDpi() const { return 96; }
    virtual Surface* ScreenSurface() = 0;
    // The surface a top-level window draws into and where the window's (0, 0) lies on it.
    virtual bool TopLevelSurface(HWND topLevel, Surface** surface, POINT* origin) = 0;
    virtual void TopLevelCreated(HWND) {}
    virtual void TopLevelDestroyed(HWND) {}
    // Shown, hidden, moved, resized, retitled, minimised, restored or restacked.
    virtual void TopLevelChanged(HWND) {}
    // Its icon changed (WM_SETICON, or its class's icon): see WindowIconPictures.
    virtual void TopLevelIconChanged(HWND) {}
    // True while other windows hide a top-level window completely: nothing of it can be seen.
    virtual bool TopLevelObscured(HWND) { return false; }
    virtual void Flush(HWND /*topLevel*/, const RECT& /*surfaceRect*/) {}

    // ---- Pointer and sound ----
    // Where the pointer is on the screen now, wherever it is (over another program's window
    // too); nullopt when the backend knows no more than the input it delivered.
    virtual std::optional<POINT> PointerPosition() { return std::nullopt; }
    virtual void SetCursorShape(HCURSOR) {}
    // Sounds the user's alert (MessageBeep); `type` is the MB_ICON... kind, or 0 and
    // 0xFFFFFFFF for the simple beep.
    virtual void Beep(UINT /*type*/) {}
    virtual void WarpPointer(int /*x*/, int /*y*/) {}
    virtual void CaptureChanged(HWND /*capture*/) {}

    // ---- Idle source: whole seconds since the user's last input ----
    virtual DWORD IdleSeconds() = 0;

    // ---- System-wide hot keys (modifiers MOD_*, virtual key) ----
    virtual bool GrabHotKey(UINT modifiers, UINT virtKey) = 0;
    virtual void UngrabHotKey(UINT modifiers, UINT virtKey) = 0;
    // Whether a press of the combination can arrive at all (see platform::IsHotKeyReachable).
    virtual bool HotKeyReachable(UINT /*modifiers*/, UINT /*virtKey*/) { return true; }

    // ---- Selections shared with other programs (text only) ----
    // Whether the display has them (X); without them the core keeps the clipboard and the
    // primary selection in the process.
    virtual bool HasSharedSelections() const { return false; }
    // Makes this program the selection's owner, serving `text` (UTF-8) to the others until one
    // of them takes the selection or WithdrawSelection is called.
    virtual void OfferSelection(SelectionKind /*kind*/, const std::string& /*text*/) {}
    // Gives the selection up if this program owns it.
    virtual void WithdrawSelection(SelectionKind /*kind*/) {}
    // Whether any program (this one too) owns the selection now.
    virtual bool SelectionOwned(SelectionKind /*kind*/) { return false; }
    // Whether this program owns the selection now.
    virtual bool OwnsSelection(SelectionKind /*kind*/) { return false; }
    // The selection's text (our own at once; another program's asked for and waited for up to
    // `timeoutMs`, while requests for our own selections are still answered). nullopt when no
    // program owns it, the owner has no text, or it did not answer in time.
    virtual std::optional<std::string> ReadSelection(SelectionKind /*kind*/, DWORD /*timeoutMs*/) {
        return std::nullopt;
    }

    // ---- Names held across processes (global atoms) ----
    // Takes a system-wide name; false when another process holds it.
    virtual bool HoldName(const std::string& /*name*/) { return true; }
    // Takes the name even from the process that holds it (which finds it held elsewhere from
    // then on); false when it cannot be had.
    virtual bool TakeName(const std::string& name) { return HoldName(name); }
    virtual void ReleaseName(const std::string& /*name*/) {}
    virtual bool IsNameHeldElsewhere(const std::string& /*name*/) { return false; }

    // ---- Windows of other programs ----
    // Reads what the windows of other programs are now; it does not ask to hear of their
    // changes (that would wake this program for every change anywhere on the desktop).
    virtual std::vector<ForeignWindowInfo> ForeignTopLevels() { return {}; }
    // From now on keeps the core told of this window's changes and its end (ForeignWindowChanged,
    // ForeignWindowGone): the core stands a proxy for it.
    virtual void WatchForeign(uint64_t /*nativeId*/) {}
    // Sends to another program's window; nullopt when it did not answer in time.
    virtual std::optional<LRESULT> SendForeign(uint64_t /*nativeId*/, UINT /*msg*/, WPARAM, LPARAM,
                                               DWORD /*timeoutMs*/) {
        return std::nullopt;
    }
    virtual bool PostForeign(uint64_t /*nativeId*/, UINT /*msg*/, WPARAM, LPARAM) { return false; }
    virtual bool ActivateForeign(uint64_t /*nativeId*/) { return false; }
    virtual bool RestoreForeign(uint64_t /*nativeId*/) { return false; }
    // ShowWindow on another program's window (SW_RESTORE, SW_SHOW, SW_MINIMIZE ...): a program
    // of this platform does it itself, exactly as ShowWindow would there; others get what the
    // display offers. False when nothing could be done.
    virtual bool ShowForeign(uint64_t nativeId, int cmdShow) {
        return cmdShow == SW_RESTORE && RestoreForeign(nativeId);
    }
    // GetLastActivePopup of another program's window: the window's own id when it has none or
    // cannot say.
    virtual uint64_t LastActivePopupForeign(uint64_t nativeId) { return nativeId; }
    // What is known now of another program's window; nullopt when it is gone.
    virtual std::optional<ForeignWindowInfo> ReadForeignWindow(uint64_t /*nativeId*/) {
        return std::nullopt;
    }
    virtual uint64_t ForegroundForeign() { return 0; }
    // The id (0xC000..0xFFFF) of a registered message name, the same in every process on the
    // display whatever other programs do; 0 when the name cannot be registered (the caller
    // then has no message, never one that only it would know).
    virtual UINT RegisterMessageName(const std::string& /*name*/) { return 0; }

    // ---- The display's own screen saver, as other programs use it ----
    // Whether this is a real desktop with a user session (a session bus and its services);
    // false for the simulated one.
    virtual bool HasUserSession() const { return true; }
    // Starts (true) or stops watching the display's screen saver for other programs' requests:
    // a forced activation (`xset s activate`) then reaches platform::PostDesktopSaverRequest.
    virtual void WatchDesktopSaver(bool /*watch*/) {}
    // Whether another program holds the display's screen saver off now (see
    // platform::IsIdleTimeoutInhibited).
    virtual bool DesktopSaverSuspended() { return false; }
    // The program's idle time-out in seconds (0: none): while the display's screen saver is
    // watched, its own saver and power saving do not begin before it (see
    // platform::SetIdleTimeoutSeconds).
    virtual void HoldDisplaySaverBehind(unsigned /*seconds*/) {}
    // Restarts the idle source's count, as input would.
    virtual void ResetIdleCount() {}

    // ---- Programs ----
    // Starts a program (found with FindProgram) in its working directory, telling it the show
    // command. Returns a value above 32 on success, else an error code (ERROR_FILE_NOT_FOUND,
    // ...).
    virtual int StartProgram(const ProgramStart& start) = 0;
};

// The current backend (created on first use by CreateBackend()).
BackendDriver& Backend();
// Why the current backend is the simulated desktop although the program did not ask for it
// (ORVANE_BACKEND=headless): no DISPLAY, or a display that cannot be opened. Empty otherwise.
const std::string& DisplayProblem();
// Replaces the current backend (tests and tools); the core's state is reset.
void SetBackend(std::unique_ptr<BackendDriver> backend);

} // namespace platform
