/*
 * Builds background and picture in an off-screen frame and copies it in one blit, so no half-drawn
 * state reaches the window.
 */
#include "saver/CenteredEffect.h"

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"

void CenteredEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
}

void CenteredEffect::Draw(HDC dc, bool) {
    if (!m_pPicture || !IsClientVisible(m_hWnd))
        return;
    const SIZE client = ClientSize();
    const PictureSize size = ScaledPictureSize();
    // A picture 1000 wide in a client of 800 gets x = -100.
    const int x = (client.cx - size.width) / 2;
    const int y = (client.cy - size.height) / 2;
    OffscreenFrame frame(dc, client.cx, client.cy);
    if (!frame.Ok())
        return;
    FillBackground(frame.Dc());
    DrawPicture(frame.Dc(), x, y, size);
    BitBlt(dc, 0, 0, client.cx, client.cy, frame.Dc(), 0, 0, SRCCOPY);
}
