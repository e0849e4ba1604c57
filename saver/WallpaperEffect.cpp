/*
 * Builds the tiled picture row by row in an off-screen frame, then copies it to the window in one
 * blit, so no half-drawn tiling shows.
 */
#include "saver/WallpaperEffect.h"

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"

void WallpaperEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
}

void WallpaperEffect::Draw(HDC dc, bool) {
    if (!m_pPicture) {
        FillBackground(dc);
        return;
    }
    if (!IsClientVisible(m_hWnd))
        return;
    const SIZE client = ClientSize();
    const PictureSize tile = ScaledPictureSize();
    OffscreenFrame frame(dc, client.cx, client.cy);
    if (!frame.Ok())
        return;
    // With a zero width or height, x or y would never advance and the tiling loop would not end.
    if (tile.width == 0 || tile.height == 0) {
        FillBackground(frame.Dc());
    } else {
        // The tiles cover the whole frame, so it needs no fill first.
        int x = 0;
        int y = 0;
        while (y < client.cy) {
            DrawPicture(frame.Dc(), x, y, tile);
            x += tile.width;
            // Client width 100, tile width 40: tiles at 0, 40 and 80, then 120 wraps.
            if (x > client.cx) {
                x = 0;
                y += tile.height;
            }
        }
    }
    BitBlt(dc, 0, 0, client.cx, client.cy, frame.Dc(), 0, 0, SRCCOPY);
}
