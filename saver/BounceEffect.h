// BounceEffect: "Bounce", the picture moving diagonally one pixel per step on each axis and
// bouncing off the window's edges.
//
// Each step copies the shared canvas (the picture with a 1-pixel margin of background colour)
// to its new place; the margin covers the trail of the previous copy. A repaint shows only the
// background until the next step.
#pragma once

#include "saver/SaverEffect.h"

class BounceEffect : public SaverEffect {
public:
    BounceEffect() : SaverEffect(true) {}

    // Puts the picture back in the top-left corner, moving down and right.
    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    POINT GetPosition() const { return POINT{m_x, m_y}; }
    POINT GetDirection() const { return POINT{m_dx, m_dy}; }

private:
    int m_x = 0;
    int m_y = 0;
    int m_dx = 1;
    int m_dy = 1;
};
