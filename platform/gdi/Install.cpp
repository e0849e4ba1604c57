#include "platform/gdi/Install.h"

#include "platform/core/PaintServices.h"
#include "platform/gdi/WinGdi.h"

namespace platform::gdi {

namespace {

bool PaintDefault(HWND hwnd) {
    PAINTSTRUCT ps;
    if (!BeginPaint(hwnd, &ps))
        return false;
    EndPaint(hwnd, &ps);
    return true;
}

void FillDefault(HDC dc, const RECT& rect, HBRUSH brush) {
    FillRect(dc, &rect, brush);
}

// Before main: a window may paint as soon as the program makes one.
const bool s_installed = (InstallPaintServices(), true);

} // namespace

void InstallPaintServices() {
    PaintServices& p = Paint();
    p.paintDefault = PaintDefault;
    p.fillRect = FillDefault;
    p.liveObjectCount = LiveObjectCount;
}

} // namespace platform::gdi
