// The X11 backend: the real display.
//
// It owns the connection to the X server and, for every top-level platform window, one X
// window and the surface its pixels are drawn into (pushed with MIT-SHM, or XPutImage). It
// turns X events into the core's input, expose, configure, iconify, focus and close calls;
// keeps the X windows in step with the core's windows (title, geometry, shown, minimised,
// stacking, window manager hints, the icon as _NET_WM_ICON); grabs hot keys on the root;
// measures the user's idle time with MIT-SCREEN-SAVER (XInput2 raw events where that is
// missing); holds names as X selections; serves and reads the clipboard and the primary
// selection (X11Selections); and talks to other programs' windows: finding them in the X tree,
// sending them messages as client messages (a send waits for the answer, with a time-out, while
// still answering messages sent to us), and activating and restoring them through EWMH/ICCCM.
//
// Full-screen popups (a captionless popup covering the screen) become an override-redirect
// window when topmost, else an EWMH full-screen window; while shown they hold the keyboard and
// pointer grabs. A window whose class paints no background shows, until it draws, what the
// screen showed before it was mapped.
//
// Losing the connection to the server ends the program: the core is told (DisplayLost) and the
// process exits at once, leaving the files it has written as they are.
//
// The implementation is split by concern, one file each (see the sections below): X11Backend.cpp
// opens, waits and starts programs; X11BackendWindows, X11BackendInput, X11BackendHotKeys,
// X11BackendDrawing and X11BackendRequests hold the rest.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sys/types.h>
#include <vector>

#include "platform/backend/x11/PixelPusher.h"
#include "platform/backend/x11/X11Connection.h"
#include "platform/backend/x11/X11SaverWatch.h"
#include "platform/backend/x11/X11ScreenCovers.h"
#include "platform/backend/x11/X11Selections.h"
#include "platform/core/BackendDriver.h"

union _XEvent;

namespace x11 {

class X11Backend : public platform::BackendDriver {
public:
    // Opens the display that DISPLAY names; null when it cannot be opened.
    static std::unique_ptr<X11Backend> Open();
    explicit X11Backend(std::unique_ptr<X11Connection> connection);
    ~X11Backend() override;

    const char* Name() const override { return "x11"; }
    uint64_t MonotonicMs() override;
    std::time_t CurrentTime() override;
    void WaitForEvents(std::optional<uint64_t> deadlineMs) override;
    void PollEvents() override;

    SIZE ScreenSize() override { return m_screenSize; }
    // The monitors of X11Connection::Monitors, read again at every RandR change.
    std::vector<RECT> Monitors() override;
    bool SharesScreenSurface() const override { return false; }
    bool CoalescesTimers() const override { return true; }
    bool DecoratesTopLevels() const override { return true; }
    int LogicalDpi() const override { return m_dpi; }
    platform::Surface* ScreenSurface() override;
    bool TopLevelSurface(HWND topLevel, platform::Surface** surface, POINT* origin) override;
    void TopLevelCreated(HWND hwnd) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void TopLevelChanged(HWND hwnd) override;
    void TopLevelIconChanged(HWND hwnd) override;
    bool TopLevelObscured(HWND hwnd) override;
    void Flush(HWND topLevel, const RECT& surfaceRect) override;

    std::optional<POINT> PointerPosition() override;
    void SetCursorShape(HCURSOR cursor) override;
    void Beep(UINT type) override;
    void WarpPointer(int x, int y) override;
    void CaptureChanged(HWND capture) override;

    DWORD IdleSeconds() override;
    bool GrabHotKey(UINT modifiers, UINT virtKey) override;
    void UngrabHotKey(UINT modifiers, UINT virtKey) override;
    // False when the key has no key code, or the keymap binds a console switch or the server's
    // termination to it at the combination's level: the server acts on those presses and
    // never hands them to a client.
    bool HotKeyReachable(UINT modifiers, UINT virtKey) override;

    bool HasSharedSelections() const override { return true; }
    void OfferSelection(platform::SelectionKind kind, const std::string& text) override {
        m_selections->Offer(kind, text);
    }
    void WithdrawSelection(platform::SelectionKind kind) override { m_selections->Withdraw(kind); }
    bool SelectionOwned(platform::SelectionKind kind) override { return m_selections->Owned(kind); }
    bool OwnsSelection(platform::SelectionKind kind) override {
        return m_selections->OwnedByUs(kind);
    }
    std::optional<std::string> ReadSelection(platform::SelectionKind kind,
                                             DWORD timeoutMs) override {
        return m_selections->Read(kind, timeoutMs);
    }

    bool HoldName(const std::string& name) override;
    void ReleaseName(const std::string& name) override;
    bool IsNameHeldElsewhere(const std::string& name) override;
    bool TakeName(const std::string& name) override;

    std::vector<platform::ForeignWindowInfo> ForeignTopLevels() override;
    void WatchForeign(uint64_t nativeId) override;
    std::optional<LRESULT> SendForeign(uint64_t nativeId, UINT msg, WPARAM wParam, LPARAM lParam,
                                       DWORD timeoutMs) override;
    bool PostForeign(uint64_t nativeId, UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool ActivateForeign(uint64_t nativeId) override;
    bool RestoreForeign(uint64_t nativeId) override;
    bool ShowForeign(uint64_t nativeId, int cmdShow) override;
    uint64_t LastActivePopupForeign(uint64_t nativeId) override;
    std::optional<platform::ForeignWindowInfo> ReadForeignWindow(uint64_t nativeId) override;
    uint64_t ForegroundForeign() override;
    UINT RegisterMessageName(const std::string& name) override;

    int StartProgram(const platform::ProgramStart& start) override;

    void WatchDesktopSaver(bool watch) override { m_saverWatch->Watch(watch); }
    bool DesktopSaverSuspended() override { return m_saverWatch->Suspended(); }
    void HoldDisplaySaverBehind(unsigned seconds) override {
        // Beyond a day the server's own limits apply anyway.
        m_saverWatch->HoldBehind(static_cast<int>(std::min(seconds, 86400u)));
    }
    void ResetIdleCount() override;

    // Whether a message may travel to another process: only messages whose parameters are
    // plain values (no pointers) do.
    static bool CrossesProcesses(UINT msg, WPARAM wParam);

private:
    struct TopLevel {
        HWND hwnd = nullptr;
        XId xid = 0;
        std::unique_ptr<PixelPusher> pixels;
        std::vector<RECT> damage;
        std::string title;
        DWORD style = 0;
        DWORD exStyle = 0;
        RECT requested{};        // the geometry last asked of the server (screen coordinates)
        RECT actual{};           // the geometry the server last reported
        bool mapped = false;     // asked to be shown in the normal state
        bool mapPending = false; // to be mapped at the next sync (see SyncWindow)
        bool topmost = false;    // topmost when it was last mapped
        // Unmapped to be mapped again at once (BecomeTopmost): its unmapping still to be heard
        // of, then its mapping.
        enum class Remap { Settled, AwaitUnmap, AwaitMap } remap = Remap::Settled;
        bool iconic = false; // asked to be minimised
        bool viewable = false;
        bool everMapped = false;
        bool obscured = false;
        bool overrideRedirect = false;
        bool fullScreen = false;
        bool focusPending = false;
        int pendingMaps = 0;                 // maps we asked for whose MapNotify has not come yet
        unsigned long publishedState = ~0ul; // the _ORVANE_WINDOW_STATE last written
        std::vector<unsigned long> publishedIcon; // the _NET_WM_ICON last written
        bool grabWanted = false;
        bool grabbed = false;
        int grabTries = 0;
        uint64_t nextGrabTry = 0;
    };
    struct HotKeyGrab {
        UINT modifiers = 0;
        UINT virtKey = 0;
        int keycode = 0;
        unsigned mask = 0;
        unsigned numLockMask = 0; // the Num Lock modifier the grabs were made with
    };

    // ---- Waiting and programs (X11Backend.cpp) ----
    void DrainEvents();
    void AfterEvents();
    void ReapChildren();
    void UpdateScreenCovers();

    // ---- Our windows (X11BackendWindows.cpp) ----
    TopLevel* Find(HWND hwnd);
    TopLevel* FindByXid(XId xid);
    void ApplyHints(TopLevel& tl);
    void SyncWindow(TopLevel& tl);
    void MapNormal(TopLevel& tl);
    void BecomeTopmost(TopLevel& tl);
    bool IsFullScreenPopup(const TopLevel& tl) const;
    void Iconify(TopLevel& tl);
    void Hide(TopLevel& tl);
    void PrepareFirstMap(TopLevel& tl);
    void SyncAll();
    void SetNetWmState(TopLevel& tl, bool fullScreen, bool above);
    void PublishIcon(TopLevel& tl);
    // Larger icon pictures are left out of _NET_WM_ICON (a 256-pixel one alone is 256 KiB).
    static constexpr int kMaxIconSide = 128;

    // ---- Input, focus and grabs (X11BackendInput.cpp) ----
    void HandleEvent(_XEvent& event);
    // A RandR event (of a changed screen, output or monitor) or the root's new size: reads the
    // screen size and the monitors again and tells the core when either changed. False for an
    // event of something else.
    bool HandleDisplayChange(_XEvent& event);
    void HandleKey(_XEvent& event, TopLevel* tl);
    void HandleButton(_XEvent& event);
    // Hands the keyboard's real state to the core: the given 32-byte key vector, or the
    // server's own when there is none.
    void ReadKeyboardState(const char* keys = nullptr);
    void HandleConfigure(_XEvent& event, TopLevel& tl);
    void HandleProperty(_XEvent& event, TopLevel* tl);
    void SyncActive();
    void RequestFocus(TopLevel& tl);
    void TryGrab(TopLevel& tl);
    void ReleaseGrab(TopLevel& tl);
    void RetryGrabs();
    unsigned long CursorFor(HCURSOR cursor);

    // ---- Hot keys (X11BackendHotKeys.cpp) ----
    void FindNumLockMask();
    bool GrabCombination(HotKeyGrab& grab);
    void UngrabCombination(const HotKeyGrab& grab);
    void RegrabHotKeys();
    static std::vector<unsigned> LockVariants(unsigned numLockMask);

    // ---- Drawing (X11BackendDrawing.cpp) ----
    void CaptureScreenInto(TopLevel& tl);
    void PushDamage(TopLevel& tl);

    // ---- Other programs (X11BackendRequests.cpp) ----
    void PublishState(TopLevel& tl);
    void HandleClientMessage(_XEvent& event);
    void HandleForeignEvent(_XEvent& event);
    bool SpeaksOurProtocol(XId window);
    // The window of another program has gone: the core drops its proxy.
    void ForgetForeign(uint64_t nativeId);
    std::optional<platform::ForeignWindowInfo> ReadForeign(XId client);
    bool SendClientMessage(XId window, XId type, const long (&data)[5], long mask = 0,
                           XId destination = 0);
    // The same without waiting to learn whether the window still exists (an error is dropped).
    void PostClientMessage(XId window, XId type, const long (&data)[5]);
    void Answer(XId replyWindow, unsigned long serial, LRESULT result);
    unsigned long NextSerial();
    // Waits for the answer to `serial`, handling every other event meanwhile; also gives up when
    // `followedId` (a followed window of another program, 0 for none) goes away meanwhile.
    std::optional<LRESULT> AwaitAnswer(unsigned long serial, DWORD timeoutMs,
                                       uint64_t followedId = 0);
    // Asks the program of `window` (one of this platform) to do `op` itself and waits for its
    // answer.
    std::optional<LRESULT> Request(XId window, long op, long arg);
    void HandleRequest(_XEvent& event);
    bool SendDeleteWindow(XId window);

    std::unique_ptr<X11Connection> m_x;
    _XDisplay* m_display;
    XId m_root;
    XId m_messageWindow = 0;
    SIZE m_screenSize{0, 0};
    int m_dpi = 96;
    std::map<HWND, std::unique_ptr<TopLevel>> m_windows;
    std::map<XId, HWND> m_byXid;
    HWND m_front = nullptr;
    HWND m_syncedActive = nullptr;
    HCURSOR m_cursor = nullptr;
    bool m_cursorSet = false;
    std::map<uintptr_t, unsigned long> m_cursors;
    unsigned long m_blankCursor = 0;
    HWND m_pointerGrabFor = nullptr;
    platform::OwnedSurface m_screenCapture;

    std::vector<HotKeyGrab> m_hotKeys;
    unsigned m_numLockMask = 0;

    bool m_hasScreenSaverExt = false;
    std::unique_ptr<X11SaverWatch> m_saverWatch;
    std::unique_ptr<X11ScreenCovers> m_screenCovers;
    std::unique_ptr<X11Selections> m_selections;
    int m_xiOpcode = -1;
    // The first RandR event number; -1 without RandR.
    int m_randrEventBase = -1;
    uint64_t m_lastRawInput = 0;

    std::set<std::string> m_heldNames;
    std::vector<pid_t> m_children;
    uint64_t m_nextReap = 0;
    uint64_t m_lastConnectionRead = 0; // when PollEvents last read the connection
    static constexpr uint64_t kReapEveryMs = 5000;
    // Windows of other programs known to answer our messages (their property never changes);
    // kept for the windows we follow, so each send need not ask the server again.
    std::set<XId> m_speaksOurProtocol;

    unsigned long m_nextSerial = 0;
    std::set<unsigned long> m_awaited;
    std::map<unsigned long, LRESULT> m_answers;
};

} // namespace x11
