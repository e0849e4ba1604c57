#include "saver/SaverWindowClass.h"

#include "platform/Win.h"
#include "saver/SaverEffect.h"

namespace {

WNDPROC g_staticProc = nullptr;
bool g_registered = false;

// The plain effect of one window of the class; it ends with its window.
class ClassWindowEffect : public SaverEffect {
protected:
    void PostNcDestroy() override { delete this; }
};

LRESULT CALLBACK SaverClassWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The first message of a new window: give it its object, then let the framework's
    // procedure handle this and every later message.
    auto* effect = new ClassWindowEffect();
    if (!effect->Attach(hwnd)) {
        delete effect;
        return CallWindowProcA(g_staticProc, hwnd, msg, wParam, lParam);
    }
    *effect->GetSuperWndProcAddr() = g_staticProc;
    SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
    return AfxWndProc(hwnd, msg, wParam, lParam);
}

} // namespace

bool RegisterSaverWindowClass() {
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, "static", &wc))
        return false;
    g_staticProc = wc.lpfnWndProc;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    if (GetClassInfoA(instance, kSaverWindowClassName, &existing))
        return existing.lpfnWndProc == SaverClassWindowProc;
    wc.style = (wc.style & ~CS_GLOBALCLASS) | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = SaverClassWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kSaverWindowClassName;
    g_registered = RegisterClassA(&wc) != 0;
    return g_registered;
}

bool UnregisterSaverWindowClass() {
    if (!g_registered)
        return true;
    g_registered = false;
    return UnregisterClassA(kSaverWindowClassName, GetModuleHandleA(nullptr)) != FALSE;
}
