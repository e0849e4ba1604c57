// The system's window classes that every desktop has from the start. The window system itself
// provides "static" in its plain form (text and image kept, pointer passed through to the
// parent); the control library, when linked, registers the full drawing versions of the
// standard controls over these through AddSystemClassRegistrar.
#include <vector>

#include "platform/core/PaintServices.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace {

// Window words of the plain static control.
constexpr int kImageWord = 0;
constexpr int kFontWord = static_cast<int>(sizeof(LONG_PTR));

LRESULT CALLBACK PlainStaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCHITTEST:
        return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case STM_SETIMAGE:
    case STM_SETICON: {
        // Only a bitmap static takes a bitmap and only an icon static an icon or cursor; any
        // other static ignores the image.
        DWORD type = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
        UINT image = msg == STM_SETICON ? IMAGE_ICON : static_cast<UINT>(wParam);
        bool fits = (type == SS_BITMAP && image == IMAGE_BITMAP) ||
                    (type == SS_ICON && (image == IMAGE_ICON || image == IMAGE_CURSOR));
        if (!fits)
            return 0;
        LONG_PTR old = SetWindowLongA(hwnd, kImageWord, static_cast<LONG_PTR>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return GetWindowLongA(hwnd, kImageWord);
    case WM_SETFONT:
        SetWindowLongA(hwnd, kFontWord, static_cast<LONG_PTR>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongA(hwnd, kFontWord);
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_PAINT:
        if (auto f = platform::Paint().paintStatic) {
            f(hwnd);
            return 0;
        }
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::vector<void (*)()>& Registrars() {
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

namespace platform {

void AddSystemClassRegistrar(void (*registrar)()) {
    Registrars().push_back(registrar);
    registrar();
}

void RegisterSystemClasses() {
    WNDCLASSA wc{};
    wc.style = CS_PARENTDC | CS_GLOBALCLASS;
    wc.lpfnWndProc = PlainStaticProc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "static";
    RegisterSystemClass(wc);
    for (auto r : Registrars())
        r();
}

} // namespace platform
