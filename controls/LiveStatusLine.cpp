/*
 * Runs the one-second timer behind OnTick, turns close pairs of left button releases into
 * OnDoubleClick, and gives derived displays the means to format a time and test whether it fits.
 * The text itself is stored and painted by StatusLine.
 */
#include "controls/LiveStatusLine.h"

#include <strings.h>

LiveStatusLine::LiveStatusLine() {
    m_clickWatch.Restart();
}

int LiveStatusLine::OnCreate(LPCREATESTRUCTA cs) {
    int result = StatusLine::OnCreate(cs);
    // A result of -1 means creation failed, so no timer is started.
    if (result == -1)
        return result;
    SetTimer(kTimerId, kTimerPeriodMs);
    return result;
}

void LiveStatusLine::OnDestroy() {
    KillTimer(kTimerId);
    StatusLine::OnDestroy();
}

void LiveStatusLine::OnTimer(UINT_PTR id) {
    if (id == kTimerId)
        OnTick();
}

void LiveStatusLine::OnWinIniChange(LPCSTR section) {
    if (!section || !*section || strcasecmp(section, "intl") == 0)
        Refresh();
    StatusLine::OnWinIniChange(section);
}

void LiveStatusLine::OnLButtonUp(UINT flags, POINT point) {
    StatusLine::OnLButtonUp(flags, point);
    if (m_clickWatch.ElapsedMilliseconds() < GetDoubleClickTime())
        OnDoubleClick();
    // Restarted after the test, so releases at 0, 200 and 400 ms run OnDoubleClick twice when the
    // limit is 500.
    m_clickWatch.Restart();
}

bool LiveStatusLine::IsTooWide(const char* text, TooWide rule, bool* measured) const {
    int width = 0;
    *measured = MeasureText(text, &width);
    if (!*measured)
        return false;
    const int available = AvailableTextWidth();
    return rule == TooWide::WhenAtLeast ? width >= available : width > available;
}

MString LiveStatusLine::FormatText(const CalTime& time, const char* format) {
    constexpr int kTextRoom = 255; // characters; the buffer holds one more
    char buffer[kTextRoom + 1] = {};
    time.Format(buffer, kTextRoom, format);
    return MString(buffer);
}
