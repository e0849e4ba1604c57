#include "saver/ReflectionEffects.h"

#include <vector>

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"

namespace {
constexpr int kStep = 2;
}

void ReflectionEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
    m_revealed = kStep;
    m_change = kStep;
    m_hold.Clear();
    m_shownValid = false;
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

BOOL ReflectionEffect::OnEraseBkgnd(HDC dc) {
    // The erase covers what the last frames left with the background: the next frame is whole.
    m_shownValid = false;
    return SaverEffect::OnEraseBkgnd(dc);
}

void ReflectionEffect::Draw(HDC dc, bool fromPaint) {
    if (m_hold.Holding())
        return;
    if (fromPaint || !m_pPicture || !IsClientVisible(m_hWnd))
        return;
    if (!CanvasDc()) {
        if (!BuildMirrorCanvas(dc))
            return;
        m_shownValid = false;
    }
    const SIZE client = ClientSize();
    const RECT all{0, 0, client.cx, client.cy};

    // The revealed part: the middle s columns (rows) of the canvas, centred in the window, and
    // where the canvas lies for it.
    const int s = m_revealed;
    const int full = m_horizontal ? m_canvasWidth : m_canvasHeight;
    RECT strip{0, 0, 0, 0};
    POINT canvasAt{0, 0};
    if (s > 0) {
        if (m_horizontal) {
            strip.left = (client.cx - s) / 2;
            strip.top = (client.cy - m_canvasHeight) / 2;
            strip.right = strip.left + s;
            strip.bottom = strip.top + m_canvasHeight;
            canvasAt = POINT{strip.left - (m_canvasWidth - s) / 2, strip.top};
        } else {
            strip.left = (client.cx - m_canvasWidth) / 2;
            strip.top = (client.cy - s) / 2;
            strip.right = strip.left + m_canvasWidth;
            strip.bottom = strip.top + s;
            canvasAt = POINT{strip.left, strip.top - (m_canvasHeight - s) / 2};
        }
    }

    // The frame is the background with the revealed part on it. Only where it differs from the
    // last frame is it built and copied: the columns (rows) that appear or disappear at the
    // two ends of the revealed part. Whole frames come after Start, a new canvas or an erase.
    std::vector<RECT> areas;
    if (!m_shownValid || client.cx != m_shownClient.cx || client.cy != m_shownClient.cy)
        areas.push_back(all);
    else
        areas = ChangedAreas(m_shown, m_shownCanvasAt, strip, canvasAt);
    for (RECT& area : areas) {
        IntersectRect(&area, &area, &all);
        if (IsRectEmpty(&area))
            continue;
        if (!DrawArea(dc, area, strip, canvasAt)) {
            m_shownValid = false;
            return;
        }
    }
    m_shown = strip;
    m_shownCanvasAt = canvasAt;
    m_shownClient = client;
    m_shownValid = true;

    if (s <= 0 || s >= full)
        m_hold.Begin();
    m_revealed += m_change;
    if (m_revealed <= 0 || m_revealed >= full)
        m_change = -m_change;
}

std::vector<RECT> ReflectionEffect::ChangedAreas(const RECT& was, POINT wasCanvasAt,
                                                 const RECT& now, POINT nowCanvasAt) {
    const bool wasEmpty = IsRectEmpty(&was) != FALSE, nowEmpty = IsRectEmpty(&now) != FALSE;
    if (wasEmpty && nowEmpty)
        return {};
    if (wasEmpty)
        return {now};
    if (nowEmpty)
        return {was};
    RECT both{};
    UnionRect(&both, &was, &now);
    const bool sameCanvas = wasCanvasAt.x == nowCanvasAt.x && wasCanvasAt.y == nowCanvasAt.y;
    const RECT& outer = EqualRect(&both, &was) ? was : now;
    const RECT& inner = &outer == &was ? now : was;
    if (!sameCanvas || !EqualRect(&both, &outer))
        return {both}; // the picture moved under the strip, or neither holds the other
    // The bands of the larger part outside the smaller: what appeared or disappeared.
    std::vector<RECT> bands;
    auto add = [&](LONG left, LONG top, LONG right, LONG bottom) {
        if (left < right && top < bottom)
            bands.push_back(RECT{left, top, right, bottom});
    };
    add(outer.left, outer.top, outer.right, inner.top);
    add(outer.left, inner.bottom, outer.right, outer.bottom);
    add(outer.left, inner.top, inner.left, inner.bottom);
    add(inner.right, inner.top, outer.right, inner.bottom);
    return bands;
}

bool ReflectionEffect::DrawArea(HDC dc, const RECT& area, const RECT& strip, POINT canvasAt) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    OffscreenFrame frame(dc, width, height);
    if (!frame.Ok())
        return false;
    FillSolid(frame.Dc(), RECT{0, 0, width, height}, m_backgroundColor);
    RECT part{};
    if (IntersectRect(&part, &area, &strip))
        BitBlt(frame.Dc(), part.left - area.left, part.top - area.top, part.right - part.left,
               part.bottom - part.top, CanvasDc(), part.left - canvasAt.x, part.top - canvasAt.y,
               SRCCOPY);
    BitBlt(dc, area.left, area.top, width, height, frame.Dc(), 0, 0, SRCCOPY);
    return true;
}
