#include "about/AboutIconButton.h"

void AboutIconButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || !dis->hDC)
        return;
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_iconId));
    if (!icon)
        return;
    HDC dc = dis->hDC;
    const int w = dis->rcItem.right - dis->rcItem.left;
    const int h = dis->rcItem.bottom - dis->rcItem.top;
    const int iconW = GetSystemMetrics(SM_CXICON), iconH = GetSystemMetrics(SM_CYICON);

    // The icon over a shrunk copy of what the button shows now, at the icon's own size.
    HDC small = CreateCompatibleDC(dc);
    HBITMAP picture = CreateCompatibleBitmap(dc, iconW, iconH);
    if (!small || !picture) {
        if (picture)
            DeleteObject(picture);
        if (small)
            DeleteDC(small);
        return;
    }
    HGDIOBJ oldPicture = SelectObject(small, picture);
    StretchBlt(small, 0, 0, iconW, iconH, dc, 2, 2, w - 8, h - 8, SRCCOPY);
    DrawIcon(small, 0, 0, icon);

    // The frame and its shadow.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, w - 4, h - 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    HBRUSH shadow = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
    const RECT right{w - 4, 4, w, h};
    const RECT below{4, h - 4, w, h};
    FillRect(dc, &right, shadow);
    FillRect(dc, &below, shadow);

    // Back onto the button at twice the size, inside the frame.
    StretchBlt(dc, 2, 2, w - 8, h - 8, small, 0, 0, iconW, iconH, SRCCOPY);

    SelectObject(small, oldPicture);
    DeleteObject(picture);
    DeleteDC(small);
}
