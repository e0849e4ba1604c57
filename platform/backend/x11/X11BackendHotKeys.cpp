// Hot keys and idle time: the registered key combinations grabbed on the root (with every state
// of Caps Lock and Num Lock, grabbed again when the keyboard map changes), and the user's idle
// time, from MIT-SCREEN-SAVER or else from XInput2 raw events.
#include "platform/backend/x11/X11Backend.h"

#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

#include "platform/backend/x11/KeyTable.h"
#include "platform/backend/x11/X11BackendShared.h"
#include "platform/backend/x11/X11ErrorTrap.h"
#include "platform/core/SessionIdle.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace x11 {

using platform::WindowSystem;

namespace {

unsigned MaskOf(UINT modifiers) {
    unsigned mask = 0;
    if (modifiers & MOD_SHIFT)
        mask |= ShiftMask;
    if (modifiers & MOD_CONTROL)
        mask |= ControlMask;
    if (modifiers & MOD_ALT)
        mask |= Mod1Mask;
    if (modifiers & MOD_WIN)
        mask |= Mod4Mask;
    return mask;
}

// The shift level of `code` in the first group with the modifiers `mask` down.
int LevelOf(XkbDescPtr xkb, KeyCode code, unsigned mask) {
    XkbKeyTypePtr type = XkbKeyKeyType(xkb, code, 0);
    if (!type)
        return 0;
    unsigned relevant = mask & type->mods.mask;
    for (int i = 0; i < type->map_count; ++i) {
        const XkbKTMapEntryRec& entry = type->map[i];
        if (entry.active && entry.mods.mask == relevant)
            return entry.level;
    }
    return 0;
}

bool ServerKeeps(KeySym sym) {
    return (sym >= XF86XK_Switch_VT_1 && sym <= XF86XK_Switch_VT_12) || sym == XK_Terminate_Server;
}

} // namespace

// ---- Idle time and hot keys -------------------------------------------------------------------

void X11Backend::ResetIdleCount() {
    m_saverWatch->ResetIdle();
    // Without MIT-SCREEN-SAVER the idle time is counted here, from raw input.
    m_lastRawInput = NowMs();
}

DWORD X11Backend::IdleSeconds() {
    if (m_hasScreenSaverExt) {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        DWORD seconds = 0;
        if (info && XScreenSaverQueryInfo(m_display, m_root, info))
            seconds = static_cast<DWORD>(info->idle / 1000);
        if (info)
            XFree(info);
        return seconds;
    }
    // Take the raw input that has come meanwhile (and nothing else: this runs inside a
    // message handler).
    XEvent event;
    while (XCheckTypedEvent(m_display, GenericEvent, &event))
        HandleEvent(event);
    uint64_t last = m_lastRawInput;
    if (m_xiOpcode < 0) {
        // No source on the display: the input this program saw.
        DWORD sinceTick = GetTickCount() - WindowSystem::Get().lastInputTick;
        return sinceTick / 1000;
    }
    return static_cast<DWORD>((NowMs() - last) / 1000);
}

void X11Backend::FindNumLockMask() {
    m_numLockMask = 0;
    XModifierKeymap* map = XGetModifierMapping(m_display);
    if (!map)
        return;
    KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    for (int mod = 0; mod < 8 && numLock; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
                m_numLockMask = 1u << mod;
    XFreeModifiermap(map);
}

std::vector<unsigned> X11Backend::LockVariants(unsigned numLockMask) {
    std::vector<unsigned> v{0, LockMask};
    if (numLockMask) {
        v.push_back(numLockMask);
        v.push_back(numLockMask | LockMask);
    }
    return v;
}

bool X11Backend::GrabCombination(HotKeyGrab& g) {
    if (!g.keycode)
        return false;
    g.numLockMask = m_numLockMask;
    int error = 0;
    {
        X11ErrorTrap trap(m_display);
        for (unsigned variant : LockVariants(g.numLockMask))
            XGrabKey(m_display, g.keycode, g.mask | variant, m_root, False, GrabModeAsync,
                     GrabModeAsync);
        error = trap.Check();
    }
    if (error) {
        // Another program holds the combination (BadAccess): none of ours may stay.
        UngrabCombination(g);
        return false;
    }
    return true;
}

void X11Backend::UngrabCombination(const HotKeyGrab& g) {
    if (!g.keycode)
        return;
    for (unsigned variant : LockVariants(g.numLockMask))
        XUngrabKey(m_display, g.keycode, g.mask | variant, m_root);
    XFlush(m_display);
}

bool X11Backend::GrabHotKey(UINT modifiers, UINT virtKey) {
    // Under Xwayland a key grab fires only while an X window has the focus: no key of a
    // Wayland session reaches it from the user's other programs.
    int opcode = 0, event = 0, error = 0;
    if (platform::IsWaylandSession() ||
        XQueryExtension(m_display, "XWAYLAND", &opcode, &event, &error))
        return false;
    HotKeyGrab g;
    g.modifiers = modifiers;
    g.virtKey = virtKey;
    KeySym sym = KeysymFromVirtualKey(virtKey);
    g.keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
    g.mask = MaskOf(modifiers);
    if (!GrabCombination(g))
        return false;
    m_hotKeys.push_back(g);
    return true;
}

bool X11Backend::HotKeyReachable(UINT modifiers, UINT virtKey) {
    KeySym sym = KeysymFromVirtualKey(virtKey);
    KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
    if (!code)
        return false;
    XkbDescPtr xkb =
        XkbGetMap(m_display, XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask, XkbUseCoreKbd);
    if (!xkb)
        return true; // No keyboard extension: nothing is known to be kept.
    bool kept = false;
    if (code >= xkb->min_key_code && code <= xkb->max_key_code && XkbKeyNumGroups(xkb, code) > 0) {
        int level = LevelOf(xkb, code, MaskOf(modifiers));
        if (level < XkbKeyGroupWidth(xkb, code, 0))
            kept = ServerKeeps(XkbKeySymEntry(xkb, code, level, 0));
        if (!kept && level < XkbKeyGroupWidth(xkb, code, 0) && XkbKeyHasActions(xkb, code)) {
            const XkbAction* action = XkbKeyActionEntry(xkb, code, level, 0);
            kept =
                action && (action->type == XkbSA_SwitchScreen || action->type == XkbSA_Terminate);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return !kept;
}

void X11Backend::UngrabHotKey(UINT modifiers, UINT virtKey) {
    for (auto it = m_hotKeys.begin(); it != m_hotKeys.end(); ++it)
        if (it->modifiers == modifiers && it->virtKey == virtKey) {
            UngrabCombination(*it);
            m_hotKeys.erase(it);
            return;
        }
}

void X11Backend::RegrabHotKeys() {
    // The keyboard map changed: the keys may sit on other key codes now, or Num Lock on another
    // modifier. A combination whose grabs still fit keeps them: letting go and grabbing again
    // would leave a moment in which its press goes to the focused window, or another program
    // takes it. One that moved is moved with the server held, so that no request of another
    // client comes between. A combination that another program took meanwhile stays lost.
    std::vector<HotKeyGrab> old = m_hotKeys;
    m_hotKeys.clear();
    for (HotKeyGrab g : old) {
        KeySym sym = KeysymFromVirtualKey(g.virtKey);
        int keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
        if (keycode == g.keycode && g.numLockMask == m_numLockMask) {
            m_hotKeys.push_back(g);
            continue;
        }
        XGrabServer(m_display);
        UngrabCombination(g);
        g.keycode = keycode;
        bool grabbed = GrabCombination(g);
        XUngrabServer(m_display);
        XFlush(m_display);
        if (grabbed)
            m_hotKeys.push_back(g);
    }
}

} // namespace x11
