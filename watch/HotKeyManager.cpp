/*
 * Unpacks a hot-key value into a registration, holds it in a list, and turns each later press into
 * a message to the registration's target. AddHotKey builds the registration and Add makes the
 * hidden window before registering on it, since the platform needs a window to report to. A press
 * comes back through that window's procedure to Dispatch, which searches the same list. Removal
 * works on the list too, and the window outlives the entries registered on it.
 */
#include "watch/HotKeyManager.h"

#include "platform/fw/CWnd.h"

namespace {

// The hidden window that receives the presses of every registered hot key.
class HotKeyWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_HOTKEY) {
            // WM_HOTKEY carries the id in wParam, the modifier flags in the low word of lParam and
            // the virtual-key code in the high word.
            HotKeyManager::Instance().Dispatch(static_cast<UINT>(wParam), LOWORD(lParam),
                                               HIWORD(lParam));
            return 1;
        }
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    void OnEndSession(BOOL ending) override {
        // The session ends: give the keys and atoms back now, the window goes with the process.
        if (ending)
            HotKeyManager::Instance().RemoveFor(nullptr, TRUE);
        CWnd::OnEndSession(ending);
    }
};

constexpr DWORD kKeyMask = 0xFFFF;
constexpr DWORD kCtrlBit = 1u << 16;
constexpr DWORD kShiftBit = 1u << 17;
constexpr DWORD kAltBit = 1u << 18;

} // namespace

HotKeyManager& HotKeyManager::Instance() {
    static HotKeyManager manager;
    return manager;
}

HotKeyManager::~HotKeyManager() {
    RemoveFor(nullptr, FALSE);
}

HWND HotKeyManager::GetWindow() const {
    return m_pWindow ? m_pWindow->GetSafeHwnd() : nullptr;
}

bool HotKeyManager::MakeWindow() {
    if (m_pWindow && IsWindow(m_pWindow->GetSafeHwnd()))
        return true;
    // A window that went without us (its desktop ended) is replaced.
    delete m_pWindow;
    m_pWindow = nullptr;
    m_pWindow = new HotKeyWindow;
    m_className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr);
    if (m_className.IsEmpty() ||
        !m_pWindow->CreateEx(0, m_className, nullptr, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr)) {
        // Back to null, so that a later Add tries again from the start.
        delete m_pWindow;
        m_pWindow = nullptr;
        return false;
    }
    return true;
}

void HotKeyManager::EndWindow() {
    if (!m_pWindow)
        return;
    if (IsWindow(m_pWindow->GetSafeHwnd()))
        m_pWindow->DestroyWindow();
    delete m_pWindow;
    m_pWindow = nullptr;
    // Comes after the window's destruction, because a class with a live window cannot be
    // unregistered.
    UnregisterClassA(m_className, GetModuleHandleA(nullptr));
}

BOOL HotKeyManager::Add(HotKeyRegistration* registration) {
    if (!MakeWindow())
        return FALSE;
    if (!registration)
        return FALSE;
    if (!registration->Register(m_pWindow->GetSafeHwnd()))
        return FALSE;
    // From here the list owns the registration; on the earlier returns it still belongs to the
    // caller.
    m_registrations.emplace_back(registration);
    return TRUE;
}

void HotKeyManager::RemoveFor(HWND target, BOOL keepWindow) {
    // Going backwards, an erase shifts only entries already visited, so no index is skipped.
    for (size_t i = m_registrations.size(); i-- > 0;)
        if (!target || m_registrations[i]->m_target == target)
            m_registrations.erase(m_registrations.begin() + static_cast<ptrdiff_t>(i));
    if (!keepWindow && m_registrations.empty())
        EndWindow();
}

void HotKeyManager::Dispatch(UINT id, UINT modifiers, UINT key) {
    for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it) {
        HotKeyRegistration& r = **it;
        if (r.m_atom != id || r.m_modifiers != modifiers || r.m_key != key)
            continue;
        if (IsWindow(r.m_target)) {
            // Copied first: the target may remove this very registration while it handles it.
            const HWND target = r.m_target;
            const UINT message = r.m_message;
            const WPARAM wParam = r.m_wParam;
            const LPARAM lParam = r.m_lParam;
            SendMessageA(target, message, wParam, lParam);
        } else {
            // The erase invalidates both the iterator and r, so the loop must not go on.
            m_registrations.erase(it);
        }
        return;
    }
}

void AddHotKey(HWND target, UINT message, WPARAM wParam, LPARAM lParam, DWORD value,
               const char* atomName) {
    auto* registration = new HotKeyRegistration;
    registration->m_target = target;
    registration->m_message = message;
    registration->m_wParam = wParam;
    registration->m_lParam = lParam;
    if (value & kCtrlBit)
        registration->m_modifiers |= MOD_CONTROL;
    if (value & kShiftBit)
        registration->m_modifiers |= MOD_SHIFT;
    if (value & kAltBit)
        registration->m_modifiers |= MOD_ALT;
    // For example, 0x50041 has bits 16 and 18 set, giving MOD_CONTROL | MOD_ALT with key 0x41.
    registration->m_key = value & kKeyMask;
    registration->m_atomName = atomName;
    if (!HotKeyManager::Instance().Add(registration))
        delete registration;
}

// To change a key, call this before AddHotKey: the old entry's atom would make the same name
// refused.
void RemoveHotKeys(HWND target) {
    HotKeyManager::Instance().RemoveFor(target, FALSE);
}
