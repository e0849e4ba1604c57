// LiveStatusLine: what the date, time and elapsed-timer displays share on top of StatusLine.
//
// - Creation starts timer 1 with a period of 1000 ms; each of its ticks calls OnTick (other
//   timer ids are ignored). Destruction stops it.
// - WM_WININICHANGE without a section name, or for "intl" (any case), rebuilds the text at once
//   (Refresh), so a change of the user's date and time settings shows when the host passes the
//   announcement on to its children.
// - Every left button release restarts a click stopwatch (started when the object is made);
//   a release that comes less than the double-click time (GetDoubleClickTime) after the
//   previous one, or after the object was made, runs OnDoubleClick first. Two releases close
//   together thus count as a double-click, whatever the presses did.
#pragma once

#include "caltime/CalTime.h"
#include "controls/StatusLine.h"
#include "drawing/TickStopwatch.h"

class LiveStatusLine : public StatusLine {
public:
    LiveStatusLine();

    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriodMs = 1000;

protected:
    // A tick of timer 1.
    virtual void OnTick() = 0;
    // Two left button releases within the double-click time.
    virtual void OnDoubleClick() = 0;

    int OnCreate(LPCREATESTRUCTA cs) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnWinIniChange(LPCSTR section) override;
    void OnLButtonUp(UINT flags, POINT point) override;

    // How a measured text counts as too wide: when it is at least as wide as the text rectangle
    // (the date display) or only when it is wider (the time and timer displays).
    enum class TooWide { WhenAtLeast, WhenAbove };
    // Whether `text`, measured as it would be drawn, is too wide by `rule`. When it cannot be
    // measured (no device context), `*measured` is false and the answer is false.
    bool IsTooWide(const char* text, TooWide rule, bool* measured) const;
    // `time` formatted by `format` (CalTime::Format), at most 255 characters.
    static MString FormatText(const CalTime& time, const char* format);

private:
    TickStopwatch m_clickWatch;
};
