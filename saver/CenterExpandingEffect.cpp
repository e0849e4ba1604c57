#include "saver/CenterExpandingEffect.h"

#include "saver/ClientVisibility.h"
#include "saver/DrawGuards.h"

void CenterExpandingEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
    m_percentage = 0;
    m_hold.Clear();
}

void CenterExpandingEffect::Draw(HDC dc, bool) {
    if (m_hold.Holding())
        return;
    if (!m_pPicture || !IsClientVisible(m_hWnd))
        return;
    const SIZE client = ClientSize();
    const PictureSize size = ScaledPictureSize();
    const int width = size.width * m_percentage / 100;
    const int height = size.height * m_percentage / 100;
    const int x = (client.cx - width) / 2;
    const int y = (client.cy - height) / 2;
    {
        OffscreenFrame frame(dc, client.cx, client.cy);
        if (frame.Ok()) {
            FillBackground(frame.Dc());
            if (m_percentage != 0 && m_pPicture->GetBitmap())
                DrawBitmap(frame.Dc(), m_pPicture->GetBitmap(), x, y, width, height,
                           m_pPicture->GetWidth(), m_pPicture->GetHeight(), true, 0);
            BitBlt(dc, 0, 0, client.cx, client.cy, frame.Dc(), 0, 0, SRCCOPY);
        }
    }
    if (m_percentage == 100)
        m_hold.Begin();
    ++m_percentage;
    if (m_percentage > 100)
        m_percentage = 0;
}
