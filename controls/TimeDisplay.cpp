/*
 * Checks the clock on each timer tick and rebuilds the text through Refresh when the minute or
 * hour differs from the one last shown.
 */
#include "controls/TimeDisplay.h"

#include "caltime/CalTime.h"
#include "controls/LaunchDateApp.h"
#include "drawing/ClientVisibility.h"

void TimeDisplay::OnTick() {
    // A hidden display keeps its old stored time, so it catches up on its first visible tick.
    if (!IsClientVisible(m_hWnd))
        return;
    const CalTime now;
    if (now.minute != m_lastMinute || now.hour != m_lastHour)
        Refresh();
}

void TimeDisplay::Refresh() {
    const CalTime now;
    m_lastSecond = now.second;
    m_lastMinute = now.minute;
    m_lastHour = now.hour;
    MString text = FormatText(now, "%T %p");
    bool measured = false;
    if (IsTooWide(text, TooWide::WhenAbove, &measured))
        text = FormatText(now, "%T");
    SetText(text);
}

void TimeDisplay::OnDoubleClick() {
    LaunchDateApp();
}
