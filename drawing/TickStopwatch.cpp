#include "drawing/TickStopwatch.h"

#include "platform/core/WinUser.h"

void TickStopwatch::Restart(DWORD startTick) {
    m_startTick = startTick == kCurrentTick ? GetTickCount() : startTick;
}

DWORD TickStopwatch::ElapsedMilliseconds() const {
    // Unsigned subtraction is modulo 2^32, which is what keeps the count right across a wrap.
    return GetTickCount() - m_startTick;
}
