// The calendars: "Calendar (Month)", "Calendar (Three Month)" and "Calendar (Year)", the
// picture with month boxes of the current date around or below it, today's cell highlighted in
// light yellow. Still effects: they draw a whole frame whenever the window is painted, reading
// the date afresh; the day timer repaints them within a minute of midnight.
//
//   Month        picture centred in the upper half (or 1 pixel below the top when it is
//                higher than that); the current month in the middle half of the width below
//   Three Month  the same picture; previous, current and next month side by side below it
//   Year         picture centred in the window; the twelve months in the 4 x 4 cells around
//                it, giving way to a large picture
//
// Every month box is drawn by DrawMonth: a 7 x 7 grid of cells in the box's rectangle (cell
// size W / 7 x H / 7), the heading row with the month's full name on the left and the year on
// the right, six rows of day numbers starting on Sunday, in bold Times New Roman three
// quarters of the cell height.
#pragma once

#include "caltime/CalTime.h"
#include "saver/SaverEffect.h"

class CalendarEffect : public SaverEffect {
public:
    // The highlight of today's cell.
    static constexpr COLORREF kTodayColor = RGB(255, 255, 192);

    void Start() override;
    void Draw(HDC dc, bool fromPaint) override;

    // Draws the month box of `month` (its month and year; its day is highlighted when it is
    // today) into `rect` of `target`. Nothing is drawn when no box bitmap can be had (an empty
    // rectangle, say).
    static void DrawMonth(HDC target, const RECT& rect, const CalTime& month);

    // "Now" with the seconds set to 0: the date the month boxes show.
    static CalTime CurrentMonthDate();

protected:
    explicit CalendarEffect(bool pictureInMiddle)
        : SaverEffect(false), m_pictureInMiddle(pictureInMiddle) {}

    // Draws this view's month boxes into the frame, given where the picture is.
    virtual void DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) = 0;

    BOOL OnEraseBkgnd(HDC) override { return TRUE; }

private:
    bool m_pictureInMiddle;
};

class MonthCalendarEffect : public CalendarEffect {
public:
    MonthCalendarEffect() : CalendarEffect(false) {}

    // The month box's rectangle for a client size and picture place.
    static RECT MonthRect(SIZE client, POINT picture, SIZE pictureSize);

protected:
    void DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) override;
};

class ThreeMonthCalendarEffect : public CalendarEffect {
public:
    ThreeMonthCalendarEffect() : CalendarEffect(false) {}

    // The rectangle of box `index` (0 previous, 1 current, 2 next month).
    static RECT MonthRect(int index, SIZE client, POINT picture, SIZE pictureSize);

protected:
    void DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) override;
};

class YearCalendarEffect : public CalendarEffect {
public:
    YearCalendarEffect() : CalendarEffect(true) {}

    // The rectangle of month 1..12 for a client size and picture place.
    static RECT MonthRect(int month, SIZE client, POINT picture, SIZE pictureSize);

protected:
    void DrawMonths(HDC frame, SIZE client, POINT picture, SIZE pictureSize) override;
};
