// SaverController: decides when the full-screen saver runs and when it ends.
//
// One per process, owned by the main window and created as an invisible child of it (it paints
// nothing; the control panel lies above it). On creation it finds or starts the activity
// monitor, reads its settings (LoadSettings) and starts two one-second timers:
//   timer 1  the idle check: brings back a monitor program that died (see
//            ActivityMonitorLink::KeepAlive); then, unless the watch is suspended or the pointer
//            rests in the inactive corner, asks the monitor how long the user has been idle and
//            starts the saver when that reaches the time-out, unless another program holds the
//            time-out off (platform::IsIdleTimeoutInhibited); when such a hold ends, the
//            monitor's count starts again, so the saver starts a whole time-out after the release;
//   timer 3  the active corner: the pointer resting there starts the saver at once; the timer
//            then stops until the next dismissal;
//   timer 2  a one-shot started by the Sleep command (WM_COMMAND 112, sent by the sleep hot
//            key), so the saver starts after the hot key's message has been handled.
// Activate asks the EffectFactory for the full-screen saver, hides the pointer and stops the
// idle check; it is refused while the saver runs, while the watch is suspended, and while a
// window of class "CBT" exists. The saver window forwards pointer moves and key and button
// releases to the six input handlers below, the controller being its SaverInputSink (the
// controller's own window routes the same messages to them). From two seconds after activation
// on, a release or a pointer move of 5 pixels or more on either axis dismisses the saver: arrow
// pointer back, saver destroyed, the window that was in the foreground before made active again,
// the monitor's count reset and both timers started again.
//
// When the screen's size or its monitors change while the saver runs (its window hears of it
// and tells the controller, OnDisplayChange), the saver is made again, of the same type, for the
// new layout (timer 4, so the saver window is not ended inside its own message); if that fails
// the saver ends as at a dismissal. The next activation uses the layout of its own time anyway.
//
// The corners are those of the controller's client rectangle, the whole screen as it was when
// the controller was made. A corner that lies on no monitor (two monitors of different height
// side by side leave one corner of the screen shown by neither) cannot be reached by the
// pointer: the zone is then the same corner of the monitor nearest to it.
//
// The application's idle processing calls StepIdle, which animates the running saver.
#pragma once

#include "platform/fw/CWnd.h"
#include "saver/SaverInputSink.h"
#include "watch/ActivityMonitorLink.h"

class SaverEffect;

class SaverController : public CWnd, public SaverInputSink {
public:
    static constexpr UINT_PTR kIdleTimerId = 1;
    static constexpr UINT_PTR kSleepTimerId = 2;
    static constexpr UINT_PTR kCornerTimerId = 3;
    // A one-shot that lays the running saver out again after the monitors changed.
    static constexpr UINT_PTR kLayoutTimerId = 4;
    static constexpr UINT kCheckPeriodMs = 1000;
    // The command the sleep hot key sends.
    static constexpr UINT kSleepCommandId = 112;
    // Input this soon after activation is dropped.
    static constexpr DWORD kGracePeriodMs = 2000;
    // A pointer move this far on either axis dismisses the saver.
    static constexpr int kMoveThreshold = 5;
    // Side of the square hot zone of a corner.
    static constexpr int kCornerZoneSize = 5;
    // The global atom name under which the sleep hot key is held (string 313).
    static constexpr UINT kHotKeyAtomNameId = 313;

    SaverController() = default;
    ~SaverController() override;

    // Creates the controller's window: a visible child of `pParent` with child id 0, no title,
    // covering (0, 0) to the screen size. FALSE when it cannot be made (the owner then fails
    // its own creation).
    using CWnd::Create;
    BOOL Create(CWnd* pParent);

    // Reads Timeout, SleepHotkey, ActiveCorner and InactiveCorner afresh from the settings
    // file and registers the sleep hot key again. Called on creation and after every settings
    // change.
    void LoadSettings();
    // Suspends (TRUE, while a Setup dialog is open) or resumes the watch; either way the
    // monitor's idle count starts again from zero.
    void SetSuspended(BOOL bSuspend);
    // One idle step of the running saver (its Step); FALSE when no saver runs, so the caller
    // may step the preview instead.
    BOOL StepIdle(LONG lCount);

    // Starts the full-screen saver unless refused (see above).
    void Activate();
    // Ends the running saver, unless it started less than the grace period ago.
    void Dismiss();
    // Whether the pointer position of the message being handled lies in the 5 x 5 zone of
    // corner `nCorner` (1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left) of this
    // window's client rectangle; FALSE for any other code.
    BOOL IsPointerInCorner(int nCorner);
    // The Sleep command: starts timer 2, whose expiry activates.
    void OnSleepCommand();

    // Brings `hwnd` to the front and gives its last active popup the focus; a minimised window
    // is activated and restored.
    static void BringToFront(HWND hwnd);

    // ---- Input forwarded by the running saver window (and the window's own handlers) ----
    void OnMouseMove(UINT flags, POINT point) override;
    void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
    void OnSysKeyUp(UINT vk, UINT repeat, UINT flags) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    void OnMButtonUp(UINT flags, POINT point) override;
    void OnRButtonUp(UINT flags, POINT point) override;
    // The saver window heard that the monitors changed: lay the saver out again (timer 4).
    void OnDisplayChange() override;

    // The 5 x 5 zone of corner `nCorner` (1 to 4) of `area`, moved to the same corner of the
    // nearest monitor when the area's corner lies on none.
    static RECT CornerZone(const RECT& area, int nCorner);

    // ---- State, for the owner and tests ----
    BOOL IsActive() const { return m_bActive; }
    BOOL IsSuspended() const { return m_bSuspended; }
    SaverEffect* GetSaver() const { return m_pSaver; }
    LONG GetTimeoutSeconds() const { return m_nTimeoutSeconds; }
    int GetActiveCorner() const { return m_nActiveCorner; }
    int GetInactiveCorner() const { return m_nInactiveCorner; }
    HWND GetPrevForeground() const { return m_hPrevForeground; }
    BOOL IsPrevIconic() const { return m_bPrevIconic; }
    DWORD GetLastPointerPos() const { return m_dwLastPointerPos; }
    DWORD GetActivationTick() const { return m_dwActivationTick; }
    const ActivityMonitorLink& GetLink() const { return m_link; }
    // TRUE once for each stored sleep hot key that can never be pressed (the display keeps the
    // combination, or the keyboard lacks the key), so the owner tells the user where they look;
    // the controller has written it to stderr already.
    BOOL TakeHotKeyNotice();

protected:
    // Requests of the desktop (DesktopSaverMessage): start now, end now, or user activity
    // reported by another program (ends a running saver after the grace period, as input does).
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCTA cs) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Notes a stored hot key that can never be pressed, for stderr and TakeHotKeyNotice.
    void NoteUnreachableHotKey(DWORD value);

    // The dismissal itself, after the grace period was checked (or waived).
    void EndRunningSaver();
    // Destroys the saver window if it still exists and deletes the saver.
    void EndSaver();
    // Makes the running saver again, of the same type, for the monitors as they are now.
    void LayOutAgain();

    ActivityMonitorLink m_link;
    SaverEffect* m_pSaver = nullptr;
    HWND m_hPrevForeground = nullptr;
    BOOL m_bPrevIconic = FALSE;
    DWORD m_dwLastPointerPos = 0;
    DWORD m_dwActivationTick = 0;
    // The unreachable hot key last reported (0: none), and whether the owner has yet to show it.
    DWORD m_dwReportedHotKey = 0;
    BOOL m_bHotKeyNotice = FALSE;
    LONG m_nTimeoutSeconds = 0;
    BOOL m_bSuspended = FALSE;
    BOOL m_bActive = FALSE;
    // The last idle check found the time-out reached but held off by another program.
    BOOL m_bTimeoutHeld = FALSE;
    int m_nActiveCorner = 0;
    int m_nInactiveCorner = 0;
};
