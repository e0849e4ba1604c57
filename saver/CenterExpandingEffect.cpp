#include "saver/CenterExpandingEffect.h"

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"

void CenterExpandingEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
    m_percentage = 0;
    m_hold.Clear();
    m_shownValid = false;
}

BOOL CenterExpandingEffect::OnEraseBkgnd(HDC dc) {
    // The erase covers what the last frames left with the background: the next frame is whole.
    m_shownValid = false;
    return SaverEffect::OnEraseBkgnd(dc);
}

void CenterExpandingEffect::Draw(HDC dc, bool fromPaint) {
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
    const RECT all{0, 0, client.cx, client.cy};
    const RECT picture{x, y, x + width, y + height};

    // The frame is the background with the picture on it; it differs from the last one only
    // where either frame's picture lies, so only that part is built and copied (the whole
    // window after Start and after an erase).
    RECT area = all;
    if (m_shownValid && client.cx == m_shownClient.cx && client.cy == m_shownClient.cy) {
        UnionRect(&area, &m_shown, &picture);
        IntersectRect(&area, &area, &all);
    }
    bool drawn = IsRectEmpty(&area) != FALSE;
    if (!drawn) {
        const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
        OffscreenFrame frame(dc, areaWidth, areaHeight);
        if (frame.Ok()) {
            FillSolid(frame.Dc(), RECT{0, 0, areaWidth, areaHeight}, m_backgroundColor);
            if (m_percentage != 0 && m_pPicture->GetBitmap())
                DrawBitmap(frame.Dc(), m_pPicture->GetBitmap(), x - area.left, y - area.top, width,
                           height, m_pPicture->GetWidth(), m_pPicture->GetHeight(), true, 0);
            BitBlt(dc, area.left, area.top, areaWidth, areaHeight, frame.Dc(), 0, 0, SRCCOPY);
            drawn = true;
        }
    }
    // A paint draws only within what was invalid, so afterwards the window may still show parts
    // of older frames: the next frame is whole.
    m_shownValid = drawn && !fromPaint;
    m_shown = m_percentage != 0 ? picture : RECT{0, 0, 0, 0};
    m_shownClient = client;

    if (m_percentage == 100)
        m_hold.Begin();
    ++m_percentage;
    if (m_percentage > 100)
        m_percentage = 0;
}
