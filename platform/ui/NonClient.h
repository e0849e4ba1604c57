// The non-client area as the control library draws it: window frames (thick, dialog and thin
// borders, sunken client edges), the caption with its icon, title and buttons, and the menu bar;
// hit-testing of those parts, clicks on them (menus, caption buttons, moving a window) and the
// keyboard's way into the menu bar. Where a window manager decorates top-level windows (X11) it
// draws frame and caption; only the menu bar is ours there.
#pragma once

#include <vector>

#include "platform/Win.h"

namespace platform::ui {

// Where the parts of a window's non-client area are, in window coordinates.
struct FrameLayout {
    bool ownFrame = false; // frame and caption drawn by us
    int border = 0;
    int edge = 0;
    DWORD edgeKind = 0;
    RECT caption{};
    RECT icon{};
    RECT closeButton{};
    RECT maxButton{};
    RECT minButton{};
    RECT menuBar{};
};

FrameLayout LayoutFrame(HWND hwnd);
// The menu bar's items, in window coordinates.
std::vector<RECT> MenuBarItems(HWND hwnd);

void PaintNonClient(HWND hwnd);
// Repaints the menu bar now (DrawMenuBar, highlight changes while tracking).
void PaintMenuBar(HWND hwnd);
LRESULT HitTestNonClient(HWND hwnd, POINT screen);
bool NonClientButtonDown(HWND hwnd, int hit, POINT screen);
bool MenuKey(HWND hwnd, UINT vk, UINT charCode);

// A small image of a window's icon (16 x 16) for captions.
void DrawSmallIcon(HDC dc, int x, int y, HICON icon, COLORREF background);

} // namespace platform::ui
