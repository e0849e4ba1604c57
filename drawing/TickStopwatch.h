// TickStopwatch: a millisecond stopwatch on the system tick counter (GetTickCount).
//
// It holds only the tick at which it was last restarted. Elapsed time is the difference to the
// current tick taken modulo 2^32, so it stays right when the counter wraps round; it is only
// meaningful for spans below about 49 days.
#pragma once

#include "platform/core/WinTypes.h"

class TickStopwatch {
public:
    // The start value that Restart replaces by the current tick count.
    static constexpr DWORD kCurrentTick = 0xFFFFFFFF;

    // Starts counting from `startTick`, or from now when it is kCurrentTick.
    void Restart(DWORD startTick = kCurrentTick);

    DWORD StartTick() const { return m_startTick; }
    // Milliseconds since the start tick (current tick - start tick, modulo 2^32).
    DWORD ElapsedMilliseconds() const;
    // Whole seconds and whole minutes of that, truncated.
    DWORD ElapsedSeconds() const { return ElapsedMilliseconds() / 1000; }
    DWORD ElapsedMinutes() const { return ElapsedSeconds() / 60; }

private:
    DWORD m_startTick = 0;
};
