/*
 * Asks GDI whether the client rectangle meets the clipping region of the window's device context,
 * then releases that context.
 */
#include "drawing/ClientVisibility.h"

#include "platform/Win.h"

bool IsClientVisible(HWND hwnd) {
    if (!IsWindow(hwnd))
        return false;
    HDC dc = GetDC(hwnd);
    if (!dc)
        return false;
    RECT client;
    GetClientRect(hwnd, &client);
    const bool visible = RectVisible(dc, &client) != FALSE;
    ReleaseDC(hwnd, dc);
    return visible;
}
