#include "watch/SaverController.h"

#include "platform/core/DesktopSaver.h"
#include "platform/core/Platform.h"

#include <cstdio>

#include "mlib/MString.h"
#include "saver/EffectFactory.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"
#include "watch/HotKeyManager.h"

namespace {

// The class the platform's DOS sessions run under, and the window class whose presence means
// a computer-based training program is running.
constexpr const char* kDosModuleName = "winoldap";
constexpr const char* kTrainingClass = "CBT";

RECT ScreenRect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int Absolute(int v) {
    return v < 0 ? -v : v;
}

} // namespace

SaverController::~SaverController() {
    EndSaver();
}

BOOL SaverController::Create(CWnd* pParent) {
    const RECT rect = ScreenRect();
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, 0);
}

// ---- Window events ---------------------------------------------------------------------------

int SaverController::OnCreate(LPCREATESTRUCTA cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_link.Initiate();
    LoadSettings();
    SetTimer(kIdleTimerId, kCheckPeriodMs);
    SetTimer(kCornerTimerId, kCheckPeriodMs);
    // Video players and desktop tools reach the saver through the desktop's conventions.
    platform::RegisterDesktopSaver(m_hWnd);
    return 0;
}

void SaverController::OnDestroy() {
    platform::UnregisterDesktopSaver(m_hWnd);
    if (m_bActive)
        platform::SetSaverActive(FALSE);
    m_link.Terminate();
    RemoveHotKeys(m_hWnd);
    KillTimer(kCornerTimerId);
    KillTimer(kIdleTimerId);
    // The saver goes with the controller; the pointer, the previous foreground window and the
    // monitor's count are left as they are.
    EndSaver();
    m_bActive = FALSE;
    CWnd::OnDestroy();
}

BOOL SaverController::OnEraseBkgnd(HDC) {
    return TRUE;
}

void SaverController::OnPaint() {
    ValidateRect(m_hWnd, nullptr);
}

void SaverController::OnTimer(UINT_PTR id) {
    switch (id) {
    case kIdleTimerId:
        // A monitor program that died is started again, or the time-out would never fire again.
        m_link.KeepAlive();
        if (m_bSuspended)
            return;
        if (IsPointerInCorner(m_nInactiveCorner))
            return;
        if (m_link.QueryActivity() < m_nTimeoutSeconds) {
            m_bTimeoutHeld = FALSE;
            return;
        }
        // Another program (a video player, say) may hold the time-out off; the corners and the
        // hot key still start the saver.
        if (platform::IsIdleTimeoutInhibited()) {
            m_bTimeoutHeld = TRUE;
            return;
        }
        if (m_bTimeoutHeld) {
            // The hold has just ended (the film is over, the player has quit). The user sat
            // through it without touching anything; starting the saver that very second would
            // cut off the closing titles, so the idle count starts again from here.
            m_bTimeoutHeld = FALSE;
            m_link.Reset();
            return;
        }
        Activate();
        return;
    case kSleepTimerId:
        KillTimer(kSleepTimerId);
        Activate();
        return;
    case kLayoutTimerId:
        KillTimer(kLayoutTimerId);
        LayOutAgain();
        return;
    case kCornerTimerId:
        if (IsPointerInCorner(m_nActiveCorner)) {
            KillTimer(kCornerTimerId);
            Activate();
        }
        return;
    default:
        CWnd::OnTimer(id);
    }
}

BOOL SaverController::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSleepCommandId) {
        OnSleepCommand();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void SaverController::OnSleepCommand() {
    // Activation waits for the timer, so it never runs inside the hot key's own message.
    SetTimer(kSleepTimerId, 0);
}

// ---- Settings and suspension -----------------------------------------------------------------

void SaverController::LoadSettings() {
    int32_t minutes = SaverSettings::Timeout(SaverSettings::kTimeoutMissing).Read();
    // Only a hand-edited file holds a time-out below -1. Taken as it stands it would start the
    // saver a second after every dismissal and lock the user out, so it counts as missing.
    if (minutes < SaverSettings::kTimeoutMissing)
        minutes = SaverSettings::kTimeoutMissing;
    // Seconds that do not fit 32 bits are held at the largest value, never wrapped.
    m_nTimeoutSeconds = SaverSettings::TimeoutSeconds(minutes);
    // The display's own blanking and power saving must not come before the saver.
    platform::SetIdleTimeoutSeconds(m_nTimeoutSeconds > 0 ? static_cast<DWORD>(m_nTimeoutSeconds)
                                                          : 0);

    m_hPrevForeground = nullptr;
    m_bPrevIconic = FALSE;
    m_dwLastPointerPos = 0;
    m_dwActivationTick = 0;

    RemoveHotKeys(m_hWnd);
    const int32_t hotKey = SaverSettings::SleepHotkey().Read();
    if (hotKey != 0) {
        const MString atomName(kHotKeyAtomNameId);
        AddHotKey(m_hWnd, WM_COMMAND, kSleepCommandId, 0, static_cast<DWORD>(hotKey), atomName);
    }
    NoteUnreachableHotKey(static_cast<DWORD>(hotKey));

    m_nActiveCorner = SaverSettings::ActiveCorner().Read();
    m_nInactiveCorner = SaverSettings::InactiveCorner().Read();
}

void SaverController::NoteUnreachableHotKey(DWORD value) {
    const UINT key = value & 0xFFFF;
    UINT modifiers = 0;
    if (value & (1u << 16))
        modifiers |= MOD_CONTROL;
    if (value & (1u << 17))
        modifiers |= MOD_SHIFT;
    if (value & (1u << 18))
        modifiers |= MOD_ALT;
    if (key == 0 || platform::IsHotKeyReachable(modifiers, key)) {
        m_dwReportedHotKey = 0;
        return;
    }
    // Said once per stored value: every settings change reloads, and the user has heard it.
    if (value == m_dwReportedHotKey)
        return;
    m_dwReportedHotKey = value;
    m_bHotKeyNotice = TRUE;
    fprintf(stderr,
            "orvane: the sleep hot key (SleepHotkey=%lu) can never be pressed: the display keeps "
            "the combination for itself (Ctrl+Alt+F1 to F12 switch consoles) or the keyboard has "
            "no such key; choose another in Setup\n",
            static_cast<unsigned long>(value));
}

BOOL SaverController::TakeHotKeyNotice() {
    const BOOL notice = m_bHotKeyNotice;
    m_bHotKeyNotice = FALSE;
    return notice;
}

void SaverController::SetSuspended(BOOL bSuspend) {
    m_bSuspended = bSuspend;
    m_link.Reset();
}

BOOL SaverController::StepIdle(LONG lCount) {
    if (!m_pSaver)
        return FALSE;
    return m_pSaver->Step(lCount) ? TRUE : FALSE;
}

// ---- Activation and dismissal ----------------------------------------------------------------

void SaverController::Activate() {
    if (m_bActive || m_bSuspended || FindWindowA(kTrainingClass, nullptr))
        return;

    m_hPrevForeground = GetForegroundWindow();
    if (m_hPrevForeground && IsWindow(m_hPrevForeground)) {
        m_bPrevIconic = ::IsIconic(m_hPrevForeground);
        if (m_bPrevIconic) {
            // A minimised DOS session is restored afterwards rather than only activated. Every
            // window of a class without a module would match a missing DOS module, so only a
            // module that exists counts.
            const HMODULE dosModule = GetModuleHandleA(kDosModuleName);
            const auto classModule =
                reinterpret_cast<HMODULE>(GetClassLongA(m_hPrevForeground, GCL_HMODULE));
            if (dosModule && classModule == dosModule) {
                MProfileBool restore = SaverSettings::RestoreDosApps();
                if (restore.Read())
                    m_bPrevIconic = FALSE;
            }
        }
    }

    m_pSaver = EffectFactory(m_hWnd, ScreenRect(), WS_POPUP);
    if (!m_pSaver)
        return;
    m_dwLastPointerPos = 0;
    m_bActive = TRUE;
    m_pSaver->SetInputForwarding(true);
    m_pSaver->SetInputSink(this);
    KillTimer(kIdleTimerId);
    SetCursor(nullptr);
    m_dwActivationTick = GetTickCount();
    platform::SetSaverActive(TRUE);
}

void SaverController::Dismiss() {
    if (!m_bActive)
        return;
    if (GetTickCount() - m_dwActivationTick < kGracePeriodMs)
        return;
    EndRunningSaver();
}

void SaverController::EndRunningSaver() {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    EndSaver();
    if (IsWindow(m_hPrevForeground)) {
        if (m_bPrevIconic)
            SetActiveWindow(m_hPrevForeground);
        else
            BringToFront(m_hPrevForeground);
    }
    m_link.Reset();
    SetTimer(kIdleTimerId, kCheckPeriodMs);
    SetTimer(kCornerTimerId, kCheckPeriodMs);
    m_bActive = FALSE;
    platform::SetSaverActive(FALSE);
}

LRESULT SaverController::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != platform::DesktopSaverMessage() || msg == 0)
        return CWnd::WindowProc(msg, wParam, lParam);
    switch (static_cast<platform::DesktopSaverRequest>(wParam)) {
    case platform::DesktopSaverRequest::Activate:
        Activate();
        break;
    case platform::DesktopSaverRequest::Deactivate:
        // Asked for by the desktop, not by input: no grace period.
        if (m_bActive)
            EndRunningSaver();
        break;
    case platform::DesktopSaverRequest::UserActivity:
        // The idle count has been restarted already; a running saver ends as on real input.
        Dismiss();
        break;
    }
    return 0;
}

void SaverController::EndSaver() {
    if (!m_pSaver)
        return;
    SaverEffect* saver = m_pSaver;
    m_pSaver = nullptr;
    if (IsWindow(saver->GetSafeHwnd()))
        saver->DestroyWindow();
    delete saver;
}

void SaverController::OnDisplayChange() {
    if (m_bActive)
        SetTimer(kLayoutTimerId, 0);
}

void SaverController::LayOutAgain() {
    if (!m_bActive || !m_pSaver)
        return;
    const UINT nameId = m_pSaver->GetNameId();
    // The old window goes first: the new one then takes the front and the input as the saver's
    // window does at activation.
    EndSaver();
    m_pSaver = CreateFullScreenSaver(nameId);
    if (!m_pSaver) {
        // Nothing may be left covering part of the screen with no way out: end as a dismissal.
        EndRunningSaver();
        return;
    }
    m_pSaver->SetInputForwarding(true);
    m_pSaver->SetInputSink(this);
    SetCursor(nullptr);
}

void SaverController::BringToFront(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd))
        return;
    const HWND popup = GetLastActivePopup(hwnd);
    if (::IsIconic(hwnd)) {
        SetFocus(hwnd);
        SetActiveWindow(hwnd);
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (::IsIconic(hwnd) && GetFocus() == hwnd)
            SendMessageA(hwnd, WM_QUERYOPEN, 0, 0);
    } else {
        SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), reinterpret_cast<LPARAM>(hwnd));
        ::ShowWindow(hwnd, SW_SHOW);
        BringWindowToTop(hwnd);
    }
    if (popup && popup != hwnd && IsWindow(popup))
        SetFocus(popup);
}

// ---- Corners ---------------------------------------------------------------------------------

BOOL SaverController::IsPointerInCorner(int nCorner) {
    if (nCorner < SaverSettings::kCornerTopLeft || nCorner > SaverSettings::kCornerBottomLeft)
        return FALSE;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const RECT zone = CornerZone(client, nCorner);
    const DWORD pos = GetMessagePos();
    const POINT point{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    return PtInRect(&zone, point);
}

RECT SaverController::CornerZone(const RECT& area, int nCorner) {
    const bool right =
        nCorner == SaverSettings::kCornerTopRight || nCorner == SaverSettings::kCornerBottomRight;
    const bool bottom =
        nCorner == SaverSettings::kCornerBottomRight || nCorner == SaverSettings::kCornerBottomLeft;
    RECT corner = area;
    const POINT point{right ? area.right - 1 : area.left, bottom ? area.bottom - 1 : area.top};
    if (!MonitorFromPoint(point, MONITOR_DEFAULTTONULL)) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info))
            corner = info.rcMonitor;
    }
    RECT zone = corner;
    if (right)
        zone.left = corner.right - kCornerZoneSize;
    else
        zone.right = corner.left + kCornerZoneSize;
    if (bottom)
        zone.top = corner.bottom - kCornerZoneSize;
    else
        zone.bottom = corner.top + kCornerZoneSize;
    return zone;
}

// ---- Forwarded input -------------------------------------------------------------------------

void SaverController::OnMouseMove(UINT, POINT) {
    if (!m_bActive)
        return;
    const DWORD pos = GetMessagePos();
    if (m_dwLastPointerPos == 0) {
        // The first move after activation only sets the reference point.
        m_dwLastPointerPos = pos;
        return;
    }
    const int dx = static_cast<int>(LOWORD(pos)) - static_cast<int>(LOWORD(m_dwLastPointerPos));
    const int dy = static_cast<int>(HIWORD(pos)) - static_cast<int>(HIWORD(m_dwLastPointerPos));
    m_dwLastPointerPos = pos;
    if (Absolute(dx) >= kMoveThreshold || Absolute(dy) >= kMoveThreshold)
        Dismiss();
}

void SaverController::OnKeyUp(UINT, UINT, UINT) {
    Dismiss();
}
void SaverController::OnSysKeyUp(UINT, UINT, UINT) {
    Dismiss();
}
void SaverController::OnLButtonUp(UINT, POINT) {
    Dismiss();
}
void SaverController::OnMButtonUp(UINT, POINT) {
    Dismiss();
}
void SaverController::OnRButtonUp(UINT, POINT) {
    Dismiss();
}
