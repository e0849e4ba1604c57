#include "controls/ColorSwatch.h"

void ColorSwatch::SetColor(COLORREF color) {
    m_color = color;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL ColorSwatch::OnEraseBkgnd(HDC dc) {
    // Without a brush nothing is filled, and the background still counts as erased.
    if (HBRUSH brush = CreateSolidBrush(m_color)) {
        RECT client;
        GetClientRect(&client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
    return TRUE;
}

void ColorSwatch::OnPaint() {
    PAINTSTRUCT ps;
    BeginPaint(m_hWnd, &ps);
    EndPaint(m_hWnd, &ps);
}
