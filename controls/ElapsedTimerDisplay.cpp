/*
 * Shows the stopwatch's seconds as a clock time. Each refresh reads the stopwatch instead of
 * adding to a count, so ticks skipped while hidden lose no time.
 */
#include "controls/ElapsedTimerDisplay.h"

#include "caltime/CalTime.h"
#include "drawing/ClientVisibility.h"

ElapsedTimerDisplay::ElapsedTimerDisplay() {
    m_elapsed.Restart();
}

int ElapsedTimerDisplay::OnCreate(LPCREATESTRUCTA cs) {
    int result = LiveStatusLine::OnCreate(cs);
    if (result == -1)
        return result;
    Reset();
    SetTextColor(kTextColor);
    SetTimer(kTimerId, kTimerPeriodMs);
    return result;
}

void ElapsedTimerDisplay::Reset() {
    m_elapsed.Restart();
    // Before the window exists only the stopwatch restarts; text and timer need a window.
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return;
    Refresh();
    SetTimer(kTimerId, kTimerPeriodMs);
}

void ElapsedTimerDisplay::OnTick() {
    if (IsClientVisible(m_hWnd))
        Refresh();
}

void ElapsedTimerDisplay::Refresh() {
    // Midnight today plus the elapsed whole seconds: the clock-face form of the count.
    CalTime count(0, 0, 0);
    RelTime elapsed;
    // For example, 3725 seconds after midnight read 01:02:05, and 86400 reach the next midnight
    // and read 00:00:00.
    elapsed.FromSeconds(static_cast<int32_t>(m_elapsed.ElapsedSeconds()));
    count.Add(elapsed);
    MString text = FormatText(count, "%lH:%ln:%ls");
    bool measured = false;
    // Text exactly as wide as the rectangle keeps its hours.
    if (IsTooWide(text, TooWide::WhenAbove, &measured))
        text = FormatText(count, "%ln:%ls");
    SetText(text);
}

void ElapsedTimerDisplay::OnDoubleClick() {
    Reset();
}
