// The blinds: "Blinds - Horizontal" and "Blinds - Vertical", the picture, centred in the
// window, seen through 8 slats that open two pixels per step until they meet, rest 5 seconds,
// close again to nothing, rest 5 seconds, and so on.
//
// The slat pitch P is the canvas height (horizontal) or width (vertical) plus 7, divided by 8;
// slat i is centred on P / 2 + i x P, and at an opening of P the eight slats cover the whole
// canvas. Each frame is assembled off screen from the shared canvas (the picture with a
// 1-pixel margin) and copied to the window in one blit; outside it the window keeps the
// background colour of the standard fill.
#pragma once

#include <optional>

#include "saver/HoldTimer.h"
#include "saver/SaverEffect.h"

class BlindsEffect : public SaverEffect {
public:
    static constexpr int kSlats = 8;

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    int GetOpening() const { return m_opening; }
    int GetChange() const { return m_change; }
    bool IsHolding() const { return m_hold.IsSet(); }
    POINT GetPosition() const { return POINT{m_x, m_y}; }

protected:
    explicit BlindsEffect(bool horizontal) : SaverEffect(true), m_horizontal(horizontal) {}
    std::optional<DWORD> RestEndTick() const override {
        return m_hold.IsSet() ? std::optional<DWORD>(m_hold.EndTick()) : std::nullopt;
    }

private:
    bool m_horizontal;
    int m_x = 0;
    int m_y = 0;
    int m_opening = 2;
    int m_change = 2;
    HoldTimer m_hold;
};

class HorizontalBlindsEffect : public BlindsEffect {
public:
    HorizontalBlindsEffect() : BlindsEffect(true) {}
};

class VerticalBlindsEffect : public BlindsEffect {
public:
    VerticalBlindsEffect() : BlindsEffect(false) {}
};
