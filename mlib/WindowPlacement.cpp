/*
 * Places windows by measuring them with Win32 calls, computing the new rectangle and applying it
 * through SetWindowPos with flags that leave stacking and activation alone. Centring works in
 * screen coordinates until its last step, while fitting works from the gap between window and
 * client rectangles. Both return without moving anything when the first measurement fails.
 */
#include "mlib/WindowPlacement.h"

#include "platform/core/Monitors.h"

namespace {

constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// The monitor a window is placed on: the one holding its parent or owner, else the one under the
// pointer, so that nothing centred "on the screen" lands across the edge between two monitors.
RECT PlacementMonitor(HWND window) {
    // GetParent gives the owner only for popups, so an owned overlapped window needs the GW_OWNER
    // lookup.
    HWND anchor = GetParent(window);
    if (!anchor)
        anchor = GetWindow(window, GW_OWNER);
    return platform::MonitorRectForOwner(anchor);
}

} // namespace

void CentreWindow(HWND window, bool overParent) {
    RECT wr;
    if (!GetWindowRect(window, &wr))
        return;
    const int ww = Width(wr), wh = Height(wr);
    const RECT area = PlacementMonitor(window);
    const HWND parent = GetParent(window);
    int left, top;
    if (overParent && parent && IsWindowVisible(parent)) {
        RECT pc;
        GetClientRect(parent, &pc);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        // A client rectangle starts at 0, so pc.right is its width: origin 100, parent 400 wide
        // and window 200 wide give 100 + 200 - 100 = 200.
        left = origin.x + pc.right / 2 - ww / 2;
        top = origin.y + pc.bottom / 2 - wh / 2;
        if (left < area.left)
            left = area.left;
        if (top < area.top)
            top = area.top;
        if (left + ww > area.right)
            left = area.right - ww;
        if (top + wh > area.bottom)
            top = area.bottom - wh;
    } else {
        left = area.left + (Width(area) - ww) / 2;
        top = area.top + (Height(area) - wh) / 2;
    }
    // The right and bottom limits are applied last, so an oversized window ends up before the
    // area's start: 700 wide on a 0 to 640 area gives left -60, and the window stays put.
    if (left < area.left || top < area.top)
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
    // With a 3 pixel border and a 20 pixel caption the child goes to (-3, -20), which puts its
    // client origin on the frame's.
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
