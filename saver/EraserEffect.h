// EraserEffect: "Eraser", the picture bouncing over what the screen showed when the saver
// appeared and wiping it away with a trail of background colour.
//
// The window never fills its background: erasing draws only a 2-pixel black border along the
// client rectangle, so the old screen content stays until the picture passes over it. The
// picture moves one pixel per step on each axis inside the window, turning without overshoot;
// its 2-pixel margin of background colour leaves the trail. Every 16 minutes the background
// colour changes to one made from the C runtime generator (components 0 to 254, in memory
// only), and the canvas is rebuilt in it.
#pragma once

#include "saver/SaverEffect.h"

class EraserEffect : public SaverEffect {
public:
    EraserEffect() : SaverEffect(true) {}

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    POINT GetPosition() const { return POINT{m_x, m_y}; }
    POINT GetDirection() const { return POINT{m_dx, m_dy}; }

protected:
    BOOL OnEraseBkgnd(HDC dc) override;

private:
    int m_x = 0;
    int m_y = 0;
    int m_dx = 1;
    int m_dy = 1;
    TickStopwatch m_colorStopwatch;
};
