// CenterExpandingEffect: "Center expanding outward", the picture growing from nothing to its
// full size in the middle of the window, one percent per step (0 % shows only the background),
// resting 5 seconds at 100 %, then starting again from 0 %: 101 frames and a rest per cycle.
//
// Unlike the other animated effects it also draws (and advances) when the window is painted.
// Each frame is built off screen and copied to the window in one blit: only the part where the
// last frame's picture or this one's lies, since the rest of the window is background in both
// (the whole window after Start and after an erase).
#pragma once

#include <optional>

#include "saver/HoldTimer.h"
#include "saver/SaverEffect.h"

class CenterExpandingEffect : public SaverEffect {
public:
    CenterExpandingEffect() : SaverEffect(true) {}

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    int GetPercentage() const { return m_percentage; }
    bool IsHolding() const { return m_hold.IsSet(); }

protected:
    BOOL OnEraseBkgnd(HDC dc) override;
    std::optional<DWORD> RestEndTick() const override {
        return m_hold.IsSet() ? std::optional<DWORD>(m_hold.EndTick()) : std::nullopt;
    }

private:
    int m_percentage = 0;
    HoldTimer m_hold;
    // Where the last frame's picture lies (empty for 0 %) and the client size it was drawn
    // for, when the window is known to show that frame.
    bool m_shownValid = false;
    RECT m_shown{0, 0, 0, 0};
    SIZE m_shownClient{0, 0};
};
