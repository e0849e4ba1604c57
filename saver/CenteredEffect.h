// CenteredEffect: "Centered", the picture standing in the middle of the window on the
// background colour. A still effect: it draws a whole frame whenever the window is painted. A
// picture larger than the window shows its middle, cut off on every side.
#pragma once

#include "saver/SaverEffect.h"

class CenteredEffect : public SaverEffect {
public:
    CenteredEffect() : SaverEffect(false) {}

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

protected:
    // The frame covers the whole window: nothing to erase.
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
};
