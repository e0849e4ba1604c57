#include "saver/SliderEffects.h"

#include <cstdlib>

#include "drawing/ClientVisibility.h"

namespace {
constexpr int kMargin = 2;
}

void SliderEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
}

void SliderEffect::NewPass(int clientWidth, int clientHeight) {
    m_x = m_step > 0 ? -m_canvasWidth : clientWidth;
    // The remainder takes the sign of the generator's value (never negative), so a canvas
    // higher than the window still gets a row between 0 and the overhang minus 1.
    const int freeHeight = clientHeight - m_canvasHeight;
    const int r = std::rand();
    m_y = freeHeight == 0 ? 0 : r % freeHeight;
}

bool SliderEffect::PassEnded(int clientWidth) const {
    return m_step > 0 ? m_x > clientWidth : m_x + m_canvasWidth <= 0;
}

void SliderEffect::Draw(HDC dc, bool fromPaint) {
    if (fromPaint || !m_pPicture || !IsClientVisible(m_hWnd))
        return;
    const SIZE client = ClientSize();
    if (!CanvasDc()) {
        if (!BuildCanvas(dc, kMargin))
            return;
        NewPass(client.cx, client.cy);
    }
    m_x += m_step;
    if (PassEnded(client.cx))
        NewPass(client.cx, client.cy);

    if (m_x < 0) {
        BitBlt(dc, 0, m_y, m_canvasWidth + m_x, m_canvasHeight, CanvasDc(), -m_x, 0, SRCCOPY);
    } else {
        const int width = m_x + m_canvasWidth > client.cx ? client.cx - m_x : m_canvasWidth;
        BitBlt(dc, m_x, m_y, width, m_canvasHeight, CanvasDc(), 0, 0, SRCCOPY);
    }
}
