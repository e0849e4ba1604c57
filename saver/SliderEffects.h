// The sliders: "Slider - Left to right" and "Slider - Right to left", the picture gliding two
// pixels per step across the window at a random height per pass.
//
// A pass starts with the picture just outside one edge (nothing of it visible for that step)
// and ends once it has wholly left the window by the other edge; the next pass starts outside
// the first edge again. A pass also starts whenever the shared canvas (the picture with a
// 2-pixel margin of background colour) is built. The row is the C runtime generator's next
// value modulo the free height (window height - canvas height); when the canvas is exactly as
// high as the window the row is 0.
#pragma once

#include "saver/SaverEffect.h"

class SliderEffect : public SaverEffect {
public:
    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    POINT GetPosition() const { return POINT{m_x, m_y}; }

protected:
    // step: +2 to the right, -2 to the left.
    explicit SliderEffect(int step) : SaverEffect(true), m_step(step) {}

    // Starts a pass just outside the edge the picture comes in from, at a random row.
    void NewPass(int clientWidth, int clientHeight);
    // Whether the canvas at the current position has wholly left the window.
    bool PassEnded(int clientWidth) const;

    int m_x = 0;
    int m_y = 0;

private:
    int m_step;
};

class SliderLeftToRightEffect : public SliderEffect {
public:
    SliderLeftToRightEffect() : SliderEffect(2) {}
};

class SliderRightToLeftEffect : public SliderEffect {
public:
    SliderRightToLeftEffect() : SliderEffect(-2) {}
};
