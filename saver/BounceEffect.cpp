#include "saver/BounceEffect.h"

#include "drawing/ClientVisibility.h"

namespace {
constexpr int kMargin = 1;
}

void BounceEffect::Start() {
    m_x = 0;
    m_y = 0;
    m_dx = 1;
    m_dy = 1;
    SaverEffect::Start();
    LoadPicture();
}

void BounceEffect::Draw(HDC dc, bool fromPaint) {
    if (fromPaint)
        return;
    if (!m_pPicture || !IsClientVisible(m_hWnd))
        return;
    if (!CanvasDc() && !BuildCanvas(dc, kMargin))
        return;
    const SIZE client = ClientSize();
    m_x += m_dx;
    m_y += m_dy;
    // The turn takes effect on the next step: this frame is still drawn where the edge was
    // reached.
    if (m_x + m_canvasWidth >= client.cx || m_x <= 0)
        m_dx = -m_dx;
    if (m_y + m_canvasHeight >= client.cy || m_y <= 0)
        m_dy = -m_dy;
    BitBlt(dc, m_x, m_y, m_canvasWidth, m_canvasHeight, CanvasDc(), 0, 0, SRCCOPY);
}
