/*
 * Moves a canvas holding the picture and its margin across the window, painting over whatever was
 * there. Draw copies the canvas at the current position and then works out the next one, so the
 * first frame after Start is at 0, 0. Paint requests neither draw nor advance the picture.
 */
#include "saver/EraserEffect.h"

#include <cstdlib>

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"

namespace {
constexpr int kMargin = 2;
constexpr DWORD kColorChangeMinutes = 15; // a new colour once more than this has passed
} // namespace

BOOL EraserEffect::OnEraseBkgnd(HDC dc) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    {
        // The inner scope ends the selection before the pen is deleted, as GDI does not delete a
        // selected pen.
        ScopedSelect select(dc, pen);
        const POINT corners[] = {{client.left, client.top},
                                 {client.right - 1, client.top},
                                 {client.right - 1, client.bottom - 1},
                                 {client.left, client.bottom - 1},
                                 {client.left, client.top}};
        Polyline(dc, corners, 5);
    }
    if (pen)
        DeleteObject(pen);
    return TRUE;
}

void EraserEffect::Start() {
    m_x = 0;
    m_y = 0;
    m_dx = 1;
    m_dy = 1;
    SaverEffect::Start();
    m_colorStopwatch.Restart();
    LoadPicture();
}

void EraserEffect::Draw(HDC dc, bool fromPaint) {
    if (fromPaint || !m_pPicture || !IsClientVisible(m_hWnd))
        return;
    if (m_colorStopwatch.ElapsedMinutes() > kColorChangeMinutes) {
        const int green = std::rand() % 255;
        const int blue = std::rand() % 255;
        const int red = std::rand() % 255;
        m_backgroundColor = RGB(red, green, blue);
        m_colorStopwatch.Restart();
        // The old canvas has the former colour in its margin; releasing it makes the check below
        // build a new one.
        ReleaseCanvas();
    }
    if (!CanvasDc() && !BuildCanvas(dc, kMargin))
        return;
    BitBlt(dc, m_x, m_y, m_canvasWidth, m_canvasHeight, CanvasDc(), 0, 0, SRCCOPY);

    const SIZE client = ClientSize();
    m_x += m_dx;
    m_y += m_dy;
    // With a client of 800 and a canvas of 204, x = 596 touches the edge. The step to 597 is taken
    // back and m_dx becomes -1, so this axis rests for one frame and then goes to 595.
    if (m_x + m_canvasWidth > client.cx || m_x < 0) {
        m_x -= m_dx;
        m_dx = -m_dx;
    }
    if (m_y + m_canvasHeight > client.cy || m_y < 0) {
        m_y -= m_dy;
        m_dy = -m_dy;
    }
}
