// ElapsedTimerDisplay: an elapsed-time counter, window class VELKDILTIMER32. A LiveStatusLine
// in blue that shows the time since it was made or last reset as "%lH:%ln:%ls" (always 24-hour,
// two digits each: 01:02:05), or "%ln:%ls" (02:05) when that is wider than the text rectangle.
// It counts from 00:00:00 and wraps to 00:00:00 after 24 hours. It refreshes every second while
// it can be seen; a double-click resets it.
#pragma once

#include "controls/LiveStatusLine.h"
#include "drawing/TickStopwatch.h"

constexpr const char* kElapsedTimerDisplayClassName = "VELKDILTIMER32";

class ElapsedTimerDisplay : public LiveStatusLine {
public:
    ElapsedTimerDisplay();

    // Starts counting from zero again; with a window, shows 00:00:00 at once and restarts
    // timer 1.
    void Reset();
    void Refresh() override;

    static constexpr COLORREF kTextColor = 0xFF0000; // blue

protected:
    int OnCreate(LPCREATESTRUCTA cs) override;
    void OnTick() override;
    void OnDoubleClick() override;

private:
    TickStopwatch m_elapsed;
};
