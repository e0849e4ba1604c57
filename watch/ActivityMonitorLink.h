// ActivityMonitorLink: the saver controller's connection to the activity monitor, the separate
// program VELKKW16 whose hidden window (class and title "VELKKW16") tells how long the user
// has been idle.
//
// Initiate finds the monitor's window or starts the program ("VELKKW16.EXE", found by the
// platform's program search) and waits for its window, then tells it a client has come. The
// other three operations talk to that window only while it is still a window; without a
// monitor they do nothing and QueryActivity answers 0, so the idle time-out never fires while
// the corners and the hot key still work. Each message is a registered message (its id taken
// from its name just before the send; a name that cannot be registered is not sent) sent with
// wParam 0 and lParam 0, and waits at most kAnswerTimeoutMs for the answer, so a monitor that
// hangs never holds up this program's input.
//
// A monitor that was reached once and then went away (its program crashed or was killed) is
// brought back by KeepAlive, which the idle check calls: without it the time-out would never
// fire again for the rest of the session. A monitor that left kMissesBeforeHung answers in a
// row unanswered counts as gone in the same way; the program is then started with
// kReplaceArgument, so that it takes the display's monitor over from the hung one (which gives
// way when it runs again), and the hung window is never taken up again.
#pragma once

#include <vector>

#include "platform/Win.h"

class ActivityMonitorLink {
public:
    static constexpr const char* kMonitorClass = "VELKKW16";
    static constexpr const char* kMonitorTitle = "VELKKW16";
    static constexpr const char* kMonitorProgram = "VELKKW16.EXE";
    // How often, and how long each time, Initiate looks for the window of a monitor it started.
    static constexpr int kFindTries = 6;
    static constexpr DWORD kFindWaitMs = 1000;
    // The least time between two starts of the program by this link.
    static constexpr DWORD kRestartIntervalMs = 10000;
    // How long each message waits for the monitor's answer, and how many unanswered ones in a
    // row make a monitor count as hung.
    static constexpr UINT kAnswerTimeoutMs = 100;
    static constexpr int kMissesBeforeHung = 3;
    // What the program is started with to replace a hung monitor.
    static constexpr const char* kReplaceArgument = "--replace";

    ActivityMonitorLink() = default;
    ActivityMonitorLink(const ActivityMonitorLink&) = delete;
    ActivityMonitorLink& operator=(const ActivityMonitorLink&) = delete;

    // Finds or starts the monitor and sends it "VELKKW16_INITIATE". While it waits for a
    // started monitor (at most six seconds) it keeps dispatching this program's messages.
    void Initiate();
    // Whole seconds the user has been idle, from the last input or the last Reset
    // ("VELKKW16_QUERYACTIVITY"); 0 without a monitor.
    LONG QueryActivity();
    // The next query counts from zero ("VELKKW16_RESET").
    void Reset();
    // This client is done ("VELKKW16_TERMINATE"); the link forgets the monitor in any case.
    void Terminate();
    // When a monitor this link reached has gone, takes up a monitor window that exists again
    // (sending it "VELKKW16_INITIATE") or else starts the program again, at most once every
    // kRestartIntervalMs counted from the link's last start; a started monitor whose window
    // comes later is taken up at a later call. Never waits. Does nothing while the monitor is
    // there, before a first monitor was reached, and after Terminate. TRUE when a monitor is
    // there afterwards.
    BOOL KeepAlive();
    // How many times this link started the program (Initiate and KeepAlive together).
    int GetStartCount() const { return m_nStarts; }

    HWND GetMonitor() const { return m_hMonitor; }

    // Dispatches this program's messages for `ms` milliseconds of the tick counter, waiting for
    // the next message or the end of the time between them (never spinning). A WM_QUIT taken
    // meanwhile is posted again and ends the wait, so the message loop still sees it.
    static void PumpMessagesFor(DWORD ms);

private:
    bool HasMonitor() const;
    // A monitor window other than the hung ones, or null.
    HWND FindMonitor();
    // Drops the hung monitors that are no longer windows (their program ended or gave way).
    void ForgetGoneHungMonitors();
    // Sends the named message; the answer, or 0 when there is none (counted as a miss when the
    // monitor did not answer in time).
    LRESULT Send(const char* messageName);
    // ShellExecuteA of the monitor program (told to replace a hung one if there is one); notes
    // the time. FALSE when it could not start.
    bool StartProgram();

    HWND m_hMonitor = nullptr;
    // The monitors that stopped answering, never taken up again while they are windows; and
    // the misses in a row.
    std::vector<HWND> m_hungMonitors;
    int m_nMisses = 0;
    // Set once a monitor was reached, cleared by Terminate: only then is a lost one revived.
    bool m_bKeepAlive = false;
    bool m_bStarted = false;
    DWORD m_dwLastStart = 0;
    int m_nStarts = 0;
};
