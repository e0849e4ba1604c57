#include "mlib/WindowPlacement.h"

namespace {

constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

void CentreWindow(HWND window, bool overParent) {
    RECT wr;
    if (!GetWindowRect(window, &wr))
        return;
    const int ww = Width(wr), wh = Height(wr);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const HWND parent = GetParent(window);
    int left, top;
    if (overParent && parent && IsWindowVisible(parent)) {
        RECT pc;
        GetClientRect(parent, &pc);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        left = origin.x + pc.right / 2 - ww / 2;
        top = origin.y + pc.bottom / 2 - wh / 2;
        if (left < 0)
            left = 0;
        if (top < 0)
            top = 0;
        if (left + ww > sw)
            left = sw - ww;
        if (top + wh > sh)
            top = sh - wh;
    } else {
        left = (sw - ww) / 2;
        top = (sh - wh) / 2;
    }
    if (left < 0 || top < 0)
        return;
    POINT at{left, top};
    // A child window is placed in its parent's client coordinates, not the screen's.
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && parent)
        ScreenToClient(parent, &at);
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, kMoveOnly);
}

void FitWindowToChild(HWND frame, HWND child) {
    RECT childWindow, childClient;
    if (!GetWindowRect(child, &childWindow) || !GetClientRect(child, &childClient) ||
        !IsWindow(frame))
        return;
    POINT childOrigin{0, 0};
    ClientToScreen(child, &childOrigin);
    SetWindowPos(child, nullptr, -(childOrigin.x - childWindow.left),
                 -(childOrigin.y - childWindow.top), 0, 0, kMoveOnly);
    for (int pass = 0; pass < 2; ++pass) {
        RECT frameWindow, frameClient;
        GetWindowRect(frame, &frameWindow);
        GetClientRect(frame, &frameClient);
        const int extraWidth = Width(frameWindow) - frameClient.right;
        const int extraHeight = Height(frameWindow) - frameClient.bottom;
        SetWindowPos(frame, nullptr, 0, 0, childClient.right + extraWidth,
                     childClient.bottom + extraHeight, kSizeOnly);
    }
}
