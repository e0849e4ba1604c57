#include "watch/HotKeyRegistration.h"

HotKeyRegistration::~HotKeyRegistration() {
    if (m_atom != 0) {
        if (m_owner)
            UnregisterHotKey(m_owner, m_atom);
        GlobalDeleteAtom(m_atom);
        m_atom = 0;
    }
}

BOOL HotKeyRegistration::Register(HWND owner) {
    // The name is the registration's identity across the desktop: a second holder is refused.
    if (GlobalFindAtomA(m_atomName.GetString()) != 0)
        return FALSE;
    m_atom = GlobalAddAtomA(m_atomName.GetString());
    if (m_atom == 0)
        return FALSE;
    if (!RegisterHotKey(owner, m_atom, m_modifiers, m_key))
        return FALSE;
    m_owner = owner;
    return TRUE;
}
