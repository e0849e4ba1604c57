// MessageEffect: "Message", the picture in the upper half of the window and a text below it, in
// the user's font and colour, centred in the space between the picture and the window's
// bottom. A still effect: it draws a whole frame whenever the window is painted, reading the
// Message and MessageFont settings afresh each time.
//
// The text is the Message setting, or the default message (string 311) when that is empty; it
// is broken at word boundaries to the window's width, each line centred, ampersands shown as
// they are, and nothing clipped (a text block taller than the space overlaps the picture and
// runs past the bottom edge). The MessageFont record gives the font (scaled by the window-to-
// screen ratio in a preview) and the text colour; without a record the frame's default font
// and black are used. The text is drawn transparently unless its colour equals the background
// colour, in which case it stands on the default white text background.
#pragma once

#include "saver/SaverEffect.h"

class MessageEffect : public SaverEffect {
public:
    static constexpr UINT kDefaultMessageId = 311;

    MessageEffect() : SaverEffect(false) {}

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

protected:
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
};
