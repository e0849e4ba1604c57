/*
 * Shows a picture through slats that widen and narrow, one step per completed draw. Start resets
 * opening, direction and rest; Draw composes a frame from the canvas, copies it out and prepares
 * the next opening.
 */
#include "saver/BlindsEffects.h"

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"

namespace {
constexpr int kMargin = 1;
constexpr int kStep = 2;
} // namespace

void BlindsEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
    m_opening = kStep;
    m_change = kStep;
    m_hold.Clear();
}

void BlindsEffect::Draw(HDC dc, bool fromPaint) {
    if (m_hold.Holding())
        return;
    // A paint request returns here, so it never advances the opening.
    if (fromPaint || !m_pPicture || !IsClientVisible(m_hWnd))
        return;
    if (!CanvasDc() && !BuildCanvas(dc, kMargin))
        return;
    OffscreenFrame frame(dc, m_canvasWidth, m_canvasHeight);
    if (!frame.Ok())
        return;
    FillSolid(frame.Dc(), RECT{0, 0, m_canvasWidth, m_canvasHeight}, m_backgroundColor);

    const SIZE client = ClientSize();
    m_x = (client.cx - m_canvasWidth) / 2;
    m_y = (client.cy - m_canvasHeight) / 2;
    // Adding 7 rounds up: a canvas of 100 gives 13, and 8 x 13 covers it.
    const int pitch = ((m_horizontal ? m_canvasHeight : m_canvasWidth) + 7) / kSlats;
    const int firstCentre = pitch / 2;
    for (int i = 0; i < kSlats; ++i) {
        const int start = firstCentre + i * pitch - m_opening / 2;
        if (m_horizontal)
            BitBlt(frame.Dc(), 0, start, m_canvasWidth, m_opening, CanvasDc(), 0, start, SRCCOPY);
        else
            BitBlt(frame.Dc(), start, 0, m_opening, m_canvasHeight, CanvasDc(), start, 0, SRCCOPY);
    }
    // Tests the opening just drawn; the later check tests the next one. At pitch 30, drawing 28
    // sets 30 and reverses, then drawing 30 starts the rest and sets 28.
    if (m_opening <= 0 || m_opening >= pitch)
        m_hold.Begin();
    m_opening += m_change;
    if (m_opening <= 0 || m_opening >= pitch)
        m_change = -m_change;

    BitBlt(dc, m_x, m_y, m_canvasWidth, m_canvasHeight, frame.Dc(), 0, 0, SRCCOPY);
}
