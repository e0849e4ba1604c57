#include "watch/ActivityMonitorLink.h"

#include <algorithm>

#include "platform/core/Platform.h"

void ActivityMonitorLink::Initiate() {
    m_hMonitor = FindMonitor();
    if (!m_hMonitor) {
        if (!StartProgram())
            return;
        for (int i = 0; i < kFindTries && !m_hMonitor; ++i) {
            m_hMonitor = FindMonitor();
            PumpMessagesFor(kFindWaitMs);
        }
    }
    if (HasMonitor()) {
        m_bKeepAlive = true;
        Send("VELKKW16_INITIATE");
    }
}

BOOL ActivityMonitorLink::KeepAlive() {
    if (!m_bKeepAlive)
        return FALSE;
    if (HasMonitor())
        return TRUE;
    m_hMonitor = FindMonitor();
    if (!m_hMonitor) {
        const bool mayStart = !m_bStarted || GetTickCount() - m_dwLastStart >= kRestartIntervalMs;
        if (!mayStart || !StartProgram())
            return FALSE;
        // A program that makes its window while it starts is taken up at once; any other is
        // found by a later call, so the caller's timer goes on meanwhile.
        m_hMonitor = FindMonitor();
        if (!m_hMonitor)
            return FALSE;
    }
    // The new monitor counts idle time from here.
    Send("VELKKW16_INITIATE");
    return TRUE;
}

bool ActivityMonitorLink::StartProgram() {
    m_bStarted = true;
    m_dwLastStart = GetTickCount();
    // A hung monitor still holds the display's monitor: the new one must take it over.
    ForgetGoneHungMonitors();
    const char* arguments = m_hungMonitors.empty() ? nullptr : kReplaceArgument;
    HINSTANCE started =
        ShellExecuteA(nullptr, nullptr, kMonitorProgram, arguments, nullptr, SW_SHOWNOACTIVATE);
    if (reinterpret_cast<ULONG_PTR>(started) <= 32)
        return false;
    ++m_nStarts;
    return true;
}

LONG ActivityMonitorLink::QueryActivity() {
    if (!HasMonitor())
        return 0;
    // The monitor answers a signed 32-bit count.
    return static_cast<LONG>(static_cast<int32_t>(Send("VELKKW16_QUERYACTIVITY")));
}

void ActivityMonitorLink::Reset() {
    if (HasMonitor())
        Send("VELKKW16_RESET");
}

void ActivityMonitorLink::Terminate() {
    if (HasMonitor())
        Send("VELKKW16_TERMINATE");
    m_hMonitor = nullptr;
    m_bKeepAlive = false;
}

bool ActivityMonitorLink::HasMonitor() const {
    return m_hMonitor && IsWindow(m_hMonitor);
}

HWND ActivityMonitorLink::FindMonitor() {
    ForgetGoneHungMonitors();
    HWND found = FindWindowExA(nullptr, nullptr, kMonitorClass, kMonitorTitle);
    while (found && std::find(m_hungMonitors.begin(), m_hungMonitors.end(), found) !=
                        m_hungMonitors.end())
        found = FindWindowExA(nullptr, found, kMonitorClass, kMonitorTitle);
    return found;
}

void ActivityMonitorLink::ForgetGoneHungMonitors() {
    m_hungMonitors.erase(std::remove_if(m_hungMonitors.begin(), m_hungMonitors.end(),
                                        [](HWND h) { return !IsWindow(h); }),
                         m_hungMonitors.end());
}

LRESULT ActivityMonitorLink::Send(const char* messageName) {
    const UINT message = RegisterWindowMessageA(messageName);
    if (!message)
        return 0;
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(m_hMonitor, message, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                            &answer)) {
        m_nMisses = 0;
        return static_cast<LRESULT>(answer);
    }
    if (IsWindow(m_hMonitor) && ++m_nMisses >= kMissesBeforeHung) {
        // It hangs: from now on as good as gone, and KeepAlive replaces it.
        m_hungMonitors.push_back(m_hMonitor);
        m_hMonitor = nullptr;
        m_nMisses = 0;
    }
    return 0;
}

void ActivityMonitorLink::PumpMessagesFor(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Not ours to take: the program's loop must still end.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (GetTickCount() - start >= ms)
                return;
        }
        if (GetTickCount() - start >= ms)
            return;
        // Sleeps until a message or timer is due, or the time is up; on a virtual clock the
        // wait moves the clock.
        platform::WaitForWorkUntil(start + ms);
    }
}
