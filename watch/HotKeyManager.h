// HotKeyManager: the process-wide service that turns packed hot-key values into system-wide hot
// keys and delivers each press as a message to a window.
//
// The manager keeps the registrations in the order they were added and a hidden receiving
// window (a never-shown 100 x 100 pop-up of a framework class) on which the platform hot keys
// are registered. The window is made by the first Add and destroyed, with its class
// unregistered, by the first RemoveFor that leaves the list empty without keepWindow. A press
// reaches the hidden window as WM_HOTKEY and is dispatched to the first registration with the
// same id, modifiers and key; a registration whose target window is gone is dropped then.
//
// A registration is identified across the desktop by the name of the global atom it holds:
// while one holds a name, another (in this process or any other) with the same name is refused.
// At process end, and when the session ends, every registration is released.
//
// Single user-interface thread; nothing is locked.
#pragma once

#include <memory>
#include <vector>

#include "mlib/MString.h"
#include "platform/Win.h"
#include "watch/HotKeyRegistration.h"

class CWnd;

class HotKeyManager {
public:
    // The one manager of the process.
    static HotKeyManager& Instance();

    ~HotKeyManager();
    HotKeyManager(const HotKeyManager&) = delete;
    HotKeyManager& operator=(const HotKeyManager&) = delete;

    // Registers `registration` on the hidden window (made first if needed) and, on success,
    // takes it into the list. FALSE (the caller keeps and deletes the registration) when the
    // window cannot be made, the registration is null, its atom name is held already, or the
    // platform refuses the key combination.
    BOOL Add(HotKeyRegistration* registration);
    // Deletes every registration whose target is `target` (every one for null), last first.
    // Unless `keepWindow`, an empty list then also ends the hidden window and its class.
    void RemoveFor(HWND target, BOOL keepWindow);
    // A press of the hot key `id` with `modifiers` and `key`: sends the first matching
    // registration's message to its target, or drops the registration when the target is gone.
    void Dispatch(UINT id, UINT modifiers, UINT key);

    // ---- State, for tests and diagnostics ----
    HWND GetWindow() const;
    const MString& GetClassName() const { return m_className; }
    size_t GetCount() const { return m_registrations.size(); }
    const HotKeyRegistration* GetRegistration(size_t index) const {
        return index < m_registrations.size() ? m_registrations[index].get() : nullptr;
    }

private:
    HotKeyManager() = default;
    bool MakeWindow();
    void EndWindow();

    CWnd* m_pWindow = nullptr;
    MString m_className;
    std::vector<std::unique_ptr<HotKeyRegistration>> m_registrations;
};

// Registers the packed hot key `value` (bits 0-15 the virtual-key code, bit 16 Ctrl, 17 Shift,
// 18 Alt) so that a press sends `message` with `wParam` and `lParam` to `target`, under the
// global atom named `atomName`. A failure is silent.
void AddHotKey(HWND target, UINT message, WPARAM wParam, LPARAM lParam, DWORD value,
               const char* atomName);
// Removes every hot key whose target is `target`.
void RemoveHotKeys(HWND target);
