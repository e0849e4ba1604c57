/*
 * Ticks compare today's date with the one last shown, and only a change leads to a rebuild, in
 * which Refresh trades long words for short ones while the text is too wide.
 */
#include "controls/DateDisplay.h"

#include "controls/LaunchDateApp.h"
#include "drawing/ClientVisibility.h"

void DateDisplay::ShortenDateText(const CalTime& date, MString& text, const char* longDirective,
                                  const char* shortDirective) {
    const MString longForm = FormatText(date, longDirective);
    if (longForm.IsEmpty())
        return;
    text.ReplaceFirst(longForm, FormatText(date, shortDirective));
}

void DateDisplay::OnTick() {
    if (!IsClientVisible(m_hWnd))
        return;
    const CalTime now;
    // The remembered fields start at 0, which no real date matches, so the first visible tick
    // fills the text.
    if (now.day != m_lastDay || now.month != m_lastMonth || now.year != m_lastYear)
        Refresh();
}

void DateDisplay::Refresh() {
    // One clock reading serves the whole rebuild; a second one after midnight could give a long
    // form that the text does not contain.
    const CalTime now;
    m_lastDay = now.day;
    m_lastMonth = now.month;
    m_lastYear = now.year;
    MString text = FormatText(now, "%lD");
    static constexpr const char* kSteps[][2] = {{"%lW", "%W"}, {"%lM", "%M"}, {"%ly", "%y"}};
    for (const auto& step : kSteps) {
        bool measured = false;
        if (!IsTooWide(text, TooWide::WhenAtLeast, &measured))
            break;
        ShortenDateText(now, text, step[0], step[1]);
    }
    SetText(text);
}

void DateDisplay::OnDoubleClick() {
    LaunchDateApp();
}
