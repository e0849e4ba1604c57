// TimeDisplay: the live time of day, window class VELKDILTIME32. A LiveStatusLine that shows
// the user's short time with the AM or PM text ("%T %p"), or without it ("%T") when that text
// is wider than the text rectangle. Seconds are not shown: each second, while it can be seen,
// it rebuilds its text when the minute or hour changed. The last shown values start at 0, so a
// display made between 00:00:00 and 00:00:59 stays blank until 00:01. A double-click starts the
// date application (LaunchDateApp).
#pragma once

#include "controls/LiveStatusLine.h"

constexpr const char* kTimeDisplayClassName = "VELKDILTIME32";

class TimeDisplay : public LiveStatusLine {
public:
    TimeDisplay() = default;

    void Refresh() override;

protected:
    void OnTick() override;
    void OnDoubleClick() override;

private:
    int m_lastSecond = 0;
    int m_lastMinute = 0;
    int m_lastHour = 0;
};
