// ColorSwatch: a plain rectangle of one colour, window class VELKCOLOR32. Made, attached and
// deleted by its window class like the status line (DisplayControlClass).
//
// The colour is painted by the background erase (a solid brush of the colour over the client
// area); the paint step only validates. A swatch never given a colour is black.
#pragma once

#include "platform/fw/CStatic.h"

constexpr const char* kColorSwatchClassName = "VELKCOLOR32";

class ColorSwatch : public CStatic {
public:
    ColorSwatch() = default;

    // Stores `color` (a colour reference, red in the low byte) and invalidates the whole control
    // with erasing, so the next paint shows it.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }

protected:
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;
    void PostNcDestroy() override { delete this; }

private:
    COLORREF m_color = 0;
};
