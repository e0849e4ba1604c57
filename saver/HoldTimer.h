// HoldTimer: the 5-second rest of the cycling reveal effects at their fully shown and fully
// hidden states.
//
// The effect begins each Draw with Holding(): while a hold is set and has lasted fewer than 5
// whole seconds, it returns true and the effect draws nothing; once the time is up it clears
// the hold and returns false. Begin() sets the hold from now. While a hold is set the effect
// tells Step when it ends (SaverEffect::RestEndTick), so no idle pass comes before then.
#pragma once

#include "drawing/TickStopwatch.h"

class HoldTimer {
public:
    static constexpr DWORD kHoldSeconds = 5;

    // Clears the hold (Start): the stopwatch's start is set to 0.
    void Clear() {
        m_holding = false;
        m_stopwatch.Restart(0);
    }
    void Begin() {
        m_stopwatch.Restart();
        m_holding = true;
    }
    bool Holding() {
        if (m_holding && m_stopwatch.ElapsedSeconds() < kHoldSeconds)
            return true;
        m_holding = false;
        return false;
    }
    bool IsSet() const { return m_holding; }
    // The tick at which a hold that is set ends (when Holding() turns false).
    DWORD EndTick() const { return m_stopwatch.StartTick() + kHoldSeconds * 1000; }

private:
    TickStopwatch m_stopwatch;
    bool m_holding = false;
};
