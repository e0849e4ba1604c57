#include "controls/TimeDisplay.h"

#include "caltime/CalTime.h"
#include "controls/LaunchDateApp.h"
#include "saver/ClientVisibility.h"

namespace {

constexpr int kTextRoom = 255;

MString FormatTime(const CalTime& time, const char* format) {
    char buffer[kTextRoom + 1] = {};
    time.Format(buffer, kTextRoom, format);
    return MString(buffer);
}

} // namespace

void TimeDisplay::OnTick() {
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
    MString text = FormatTime(now, "%T %p");
    bool measured = false;
    if (IsTooWide(text, TooWide::WhenAbove, &measured))
        text = FormatTime(now, "%T");
    SetText(text);
}

void TimeDisplay::OnDoubleClick() {
    LaunchDateApp();
}
