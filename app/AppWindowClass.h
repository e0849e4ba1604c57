// AppWindowClass: the main window's class, and the single copy of the program.
//
// Register makes the class named by a string (the product title) in this module, with the
// program's icon, the arrow cursor and the window-colour background, unless the module already
// has it. ActivatePrevious finds the main window of a copy that is already running (also in
// another process, also when it is hidden) and brings it, and its open dialog, to the front.
// Unregister removes the class again if this object registered it; the static instance does so
// when the process ends.
#pragma once

#include "mlib/MString.h"
#include "platform/Win.h"

class AppWindowClass {
public:
    AppWindowClass() = default;
    ~AppWindowClass() { Unregister(); }
    AppWindowClass(const AppWindowClass&) = delete;
    AppWindowClass& operator=(const AppWindowClass&) = delete;

    // Registers the class named by string `nameId` with icon `iconId`. Nothing happens when
    // `nameId` is 0 or its string cannot be loaded, or when the class already exists here.
    void Register(UINT nameId, UINT iconId);
    // A running copy's main window brought to the front (restored when minimised or hidden,
    // its last active popup in front of it): TRUE. FALSE when there is none or no class name.
    BOOL ActivatePrevious();
    // Unregisters the class when this object registered it.
    void Unregister();

    const MString& GetName() const { return m_name; }
    HINSTANCE GetInstance() const { return m_hInstance; }
    BOOL IsRegistered() const { return m_bRegistered; }

private:
    MString m_name;
    HINSTANCE m_hInstance = nullptr;
    BOOL m_bRegistered = FALSE;
};
