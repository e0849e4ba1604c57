/*
 * Registers the main window's class under a name from the resources and uses that same name to
 * find a running copy's window. Register therefore has to come before ActivatePrevious, which
 * needs the name.
 */
#include "app/AppWindowClass.h"

void AppWindowClass::Register(UINT nameId, UINT iconId) {
    if (nameId == 0)
        return;
    char name[256] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), nameId, name, sizeof name) <= 0)
        return;
    m_name = name;
    m_hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    // The name stays set here, so ActivatePrevious still works, while m_bRegistered stays FALSE
    // and Unregister leaves the class alone.
    if (GetClassInfoA(m_hInstance, m_name, &existing))
        return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = m_hInstance;
    wc.hIcon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(iconId));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour given as a class brush is its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = m_name;
    m_bRegistered = RegisterClassA(&wc) != 0;
}

BOOL AppWindowClass::ActivatePrevious() {
    if (m_name.IsEmpty())
        return FALSE;
    HWND hwnd = FindWindowA(m_name, nullptr);
    if (!hwnd)
        return FALSE;
    HWND popup = GetLastActivePopup(hwnd);
    SetForegroundWindow(hwnd);
    if (IsIconic(hwnd))
        ShowWindow(hwnd, SW_RESTORE);
    if (popup != hwnd)
        SetForegroundWindow(popup);
    return TRUE;
}

void AppWindowClass::Unregister() {
    if (!m_bRegistered)
        return;
    UnregisterClassA(m_name, m_hInstance);
    m_name = "";
    m_bRegistered = FALSE;
}
