#include "saver/ReflectionEffects.h"

#include "saver/ClientVisibility.h"
#include "saver/DrawGuards.h"

namespace {
constexpr int kStep = 2;
}

void ReflectionEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
    m_revealed = kStep;
    m_change = kStep;
    m_hold.Clear();
}

bool ReflectionEffect::BuildMirrorCanvas(HDC target) {
    ReleaseCanvas();
    MemoryDC canvas(target);
    if (!canvas.Ok())
        return false;
    const PictureSize size = ScaledPictureSize();
    m_canvasWidth = m_horizontal ? 2 * size.width : size.width;
    m_canvasHeight = m_horizontal ? size.height : 2 * size.height;
    PooledBitmap bitmap(m_canvasWidth, m_canvasHeight);
    if (!bitmap.Ok())
        return false;
    if (!AdoptCanvas(canvas, bitmap))
        return false;
    HDC dc = CanvasDc();
    FillSolid(dc, RECT{0, 0, m_canvasWidth, m_canvasHeight}, m_backgroundColor);
    if (!m_pPicture || !m_pPicture->GetBitmap())
        return false;
    const HBITMAP picture = m_pPicture->GetBitmap();
    const int sourceWidth = m_pPicture->GetWidth();
    const int sourceHeight = m_pPicture->GetHeight();
    DrawBitmap(dc, picture, 0, 0, size.width, size.height, sourceWidth, sourceHeight, size.stretch,
               0);
    if (m_horizontal)
        DrawBitmap(dc, picture, size.width, 0, size.width, size.height, sourceWidth, sourceHeight,
                   size.stretch, kMirrorLeftRight);
    else
        DrawBitmap(dc, picture, 0, size.height, size.width, size.height, sourceWidth, sourceHeight,
                   size.stretch, kMirrorTopBottom);
    return true;
}

void ReflectionEffect::Draw(HDC dc, bool fromPaint) {
    if (m_hold.Holding())
        return;
    if (fromPaint || !m_pPicture || !IsClientVisible(m_hWnd))
        return;
    if (!CanvasDc() && !BuildMirrorCanvas(dc))
        return;
    const SIZE client = ClientSize();
    OffscreenFrame frame(dc, client.cx, client.cy);
    if (!frame.Ok())
        return;
    FillBackground(frame.Dc());

    const int s = m_revealed;
    const int full = m_horizontal ? m_canvasWidth : m_canvasHeight;
    if (s > 0) {
        if (m_horizontal)
            BitBlt(frame.Dc(), (client.cx - s) / 2, (client.cy - m_canvasHeight) / 2, s,
                   m_canvasHeight, CanvasDc(), (m_canvasWidth - s) / 2, 0, SRCCOPY);
        else
            BitBlt(frame.Dc(), (client.cx - m_canvasWidth) / 2, (client.cy - s) / 2, m_canvasWidth,
                   s, CanvasDc(), 0, (m_canvasHeight - s) / 2, SRCCOPY);
    }
    if (s <= 0 || s >= full)
        m_hold.Begin();
    m_revealed += m_change;
    if (m_revealed <= 0 || m_revealed >= full)
        m_change = -m_change;

    BitBlt(dc, 0, 0, client.cx, client.cy, frame.Dc(), 0, 0, SRCCOPY);
}
