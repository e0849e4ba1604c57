/*
 * Connects the control library to the platform core. Install fills the shared paint table with
 * this library's functions and adds one registrar, which clears the per-desktop state and
 * registers the window classes. It also offers resource loaders to a framework through a hook;
 * Install and SetFrameHook may come in either order, since both try the hand-over.
 */
#include "platform/ui/Install.h"

#include "platform/core/PaintServices.h"
#include "platform/core/Platform.h"
#include "platform/ui/ButtonControl.h"
#include "platform/ui/ComboBoxControl.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ListBoxControl.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/Menus.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Paint3d.h"
#include "platform/ui/ScrollBarControl.h"
#include "platform/ui/StaticControl.h"
#include "platform/ui/WindowObjects.h"

namespace platform::ui {

void RegisterDialogClass();
void RegisterTabControlClass();
void RegisterHelpClasses();
void RegisterColorClasses();
void ClearHelp();

namespace {

// Runs for the first desktop and again for every fresh one: the objects of the previous
// desktop's windows are gone with them.
void RegisterClassesOfDesktop() {
    // The old objects, menus and help state are dropped before any class is registered, so no new
    // window meets leftovers.
    WindowObjects::Clear();
    ClearMenus();
    ClearHelp();
    RegisterStaticClass();
    RegisterButtonClass();
    RegisterEditClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterDialogClass();
    RegisterMenuClass();
    RegisterTabControlClass();
    RegisterHelpClasses();
    RegisterColorClasses();
}

// Fits the paint table's signature, which carries only a window: font and image are fetched from
// the control by message.
void PaintPlainStatic(HWND hwnd) {
    StaticControl::PaintStatic(hwnd, reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0)),
                               reinterpret_cast<HANDLE>(SendMessageA(hwnd, STM_GETIMAGE, 0, 0)));
}

HMENU LoadFrameMenu(UINT id) {
    return LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}

HACCEL LoadFrameAccelerators(UINT id) {
    return LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}

int TranslateFrameAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    return TranslateAcceleratorA(hwnd, table, msg);
}

// The framework's hook, when a framework is linked in and has asked for the loaders. The control
// library does not depend on the framework; the framework depends on it.
FrameHook s_frameHook = nullptr;
bool s_frameLoadersReady = false;

// Does nothing until both the hook and the loaders are there, so whichever of the two callers
// comes second completes the hand-over.
void HandOverFrameLoaders() {
    if (!s_frameHook || !s_frameLoadersReady)
        return;
    // This struct lives only for the call; a hook that needs the pointers later must copy them.
    FrameLoaders loaders;
    loaders.loadMenu = LoadFrameMenu;
    loaders.loadAccelerators = LoadFrameAccelerators;
    loaders.translateAccelerator = TranslateFrameAccelerator;
    s_frameHook(loaders);
}

} // namespace

void Install() {
    static bool s_installed = false;
    PaintServices& p = Paint();
    p.paintNonClient = PaintNonClient;
    p.controlColor = DefaultControlColor;
    p.hitTestNonClient = HitTestNonClient;
    p.nonClientButtonDown = NonClientButtonDown;
    p.paintStatic = PaintPlainStatic;
    p.menuKey = MenuKey;
    s_frameLoadersReady = true;
    HandOverFrameLoaders();
    paint::CaptionFont();
    if (!s_installed) {
        // Set before the registrar is added, so a nested call cannot add it twice. The table
        // entries above are simply rewritten on each call.
        s_installed = true;
        AddSystemClassRegistrar(RegisterClassesOfDesktop);
    }
}

// Passing null removes the hook, and later Install calls then hand nothing over.
FrameHook SetFrameHook(FrameHook hook) {
    FrameHook old = s_frameHook;
    s_frameHook = hook;
    HandOverFrameLoaders();
    return old;
}

} // namespace platform::ui
