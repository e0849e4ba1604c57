// HotKeyRegistration: one system-wide hot key of the hot-key service, owned by the HotKeyManager's
// list. It names the key combination (platform modifier flags and a virtual-key code), the
// message a press sends to its target window, and the global atom whose value serves as the
// platform hot key's id while the registration holds it.
//
// Deleting a registration releases what it holds: the platform hot key on its owner window
// (when it was registered there) and the atom.
#pragma once

#include "mlib/MString.h"
#include "platform/Win.h"

class HotKeyRegistration {
public:
    HotKeyRegistration() = default;
    ~HotKeyRegistration();
    HotKeyRegistration(const HotKeyRegistration&) = delete;
    HotKeyRegistration& operator=(const HotKeyRegistration&) = delete;

    // Holds the atom named m_atomName and registers the combination on `owner` with the atom as
    // id. FALSE when another holder has the name, the atom cannot be had, or the platform
    // refuses the combination; an atom taken before the refusal stays held until deletion.
    BOOL Register(HWND owner);

    HWND m_owner = nullptr;  // where the platform hot key is registered; null until then
    HWND m_target = nullptr; // the window a press is delivered to
    UINT m_message = 0;      // sent to the target on a press
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    UINT m_modifiers = 0; // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4
    UINT m_key = 0;       // virtual-key code
    ATOM m_atom = 0;      // the held atom (the hot key's id); 0 while none is held
    MString m_atomName;
};
