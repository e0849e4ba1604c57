// DateDisplay: the live date, window class VELKDILDATE32. A LiveStatusLine that shows the
// user's long date ("%lD") and follows the calendar: each second, while it can be seen, it
// checks the date and rebuilds its text when the day, month or year changed (so it first shows
// one second after creation). A double-click starts the date application (LaunchDateApp).
//
// When the text does not fit (its measured width is at least the width of the text rectangle),
// it is shortened step by step until it fits: the full weekday name becomes the short one, then
// the full month name the short one, then the four-digit year the two-digit one. The last form
// is shown even if it still does not fit; a step whose long form does not occur in the text
// changes nothing.
#pragma once

#include "caltime/CalTime.h"
#include "controls/LiveStatusLine.h"

constexpr const char* kDateDisplayClassName = "VELKDILDATE32";

class DateDisplay : public LiveStatusLine {
public:
    DateDisplay() = default;

    void Refresh() override;

    // Replaces the first occurrence in `text` of `date` formatted with `longDirective` by
    // `date` formatted with `shortDirective`. Nothing changes when the long form does not occur.
    static void ShortenDateText(const CalTime& date, MString& text, const char* longDirective,
                                const char* shortDirective);

protected:
    void OnTick() override;
    void OnDoubleClick() override;

private:
    int m_lastDay = 0;
    int m_lastMonth = 0;
    int m_lastYear = 0;
};
