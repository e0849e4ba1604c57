#include "controls/DisplayControlClass.h"

#include "platform/ui/Install.h"

namespace display_class_detail {

bool RegisterStaticCopy(const char* name, WNDPROC proc, WNDPROC* staticProc) {
    // The classes are registered by static objects, before the application object has made
    // the control library part of the platform: until then "static" is the window system's
    // plain class, which neither draws nor keeps a font. Copy the library's.
    platform::ui::Install();
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, "static", &wc))
        return false;
    *staticProc = wc.lpfnWndProc;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    if (GetClassInfoA(instance, name, &existing))
        return existing.lpfnWndProc == proc;
    wc.style = (wc.style & ~CS_GLOBALCLASS) | CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

bool UnregisterStaticCopy(const char* name) {
    return UnregisterClassA(name, GetModuleHandleA(nullptr)) != FALSE;
}

LRESULT AttachOnFirstMessage(CWnd* control, WNDPROC staticProc, HWND hwnd, UINT msg, WPARAM wParam,
                             LPARAM lParam) {
    if (!control->Attach(hwnd)) {
        delete control;
        return ::CallWindowProcA(staticProc, hwnd, msg, wParam, lParam);
    }
    // The super procedure is set by hand: subclassing the window now would take the class's
    // own procedure as the super and run this first-message step again for every message the
    // object leaves alone.
    *control->GetSuperWndProcAddr() = staticProc;
    ::SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
    return ::CallWindowProcA(AfxWndProc, hwnd, msg, wParam, lParam);
}

} // namespace display_class_detail
