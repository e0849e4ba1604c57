// One scroll bar's state, geometry, drawing and mouse behaviour, shared by the "scrollbar"
// control and the list boxes' own bars.
//
// The owner forwards mouse presses, moves, releases and its repeat timer; the model reports the
// scroll codes (SB_LINEUP ... SB_ENDSCROLL, with the thumb position for SB_THUMBTRACK and
// SB_THUMBPOSITION) through `onScroll`. Like the platform's bars, the model never moves its own
// position in answer to the user: the owner decides and calls SetPos. While the thumb is
// dragged it is drawn at the tracking position.
#pragma once

#include <functional>

#include "platform/Win.h"

namespace platform::ui {

class ScrollBarModel {
public:
    enum class Part { None, ArrowLow, PageLow, Thumb, PageHigh, ArrowHigh };

    static constexpr UINT kFirstRepeatMs = 400;
    static constexpr UINT kRepeatMs = 50;

    bool vertical = false;
    RECT rect{}; // where the bar is, in the owner's client coordinates
    std::function<void(int code, int pos)> onScroll;

    // ---- State ----
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Pos() const { return m_pos; }
    UINT Page() const { return m_page; }
    int TrackPos() const { return m_tracking ? m_trackPos : m_pos; }
    bool Tracking() const { return m_tracking; }
    // The largest position the bar allows: max, or max - page + 1 with a page.
    int MaxPos() const;
    // Each returns the previous position; the position is kept within the range.
    int SetPos(int pos);
    int SetRange(int min, int max);
    void SetPage(UINT page);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // ---- Geometry ----
    int Length() const; // along the bar
    int Thickness() const;
    int ArrowSize() const;
    // The thumb's start (from the bar's start) and length; false when no thumb fits.
    bool Thumb(int* start, int* length, bool atTrackPos = true) const;
    Part HitTest(POINT p) const;
    RECT PartRect(Part part) const;

    // ---- Drawing ----
    void Paint(HDC dc, bool focused) const;

    // ---- Mouse ----
    // A press on the bar; returns whether it hit a part (the owner then captures the pointer
    // and starts its repeat timer with kFirstRepeatMs for arrows and pages).
    bool ButtonDown(POINT p);
    void MouseMove(POINT p);
    // The repeat timer: repeats an arrow or page step while the pointer stays on it.
    void Repeat();
    void ButtonUp();
    void Cancel();
    Part Pressed() const { return m_pressed; }
    bool Active() const { return m_pressed != Part::None; }

private:
    int Axis(POINT p) const { return vertical ? p.y - rect.top : p.x - rect.left; }
    int CodeOf(Part part) const;
    void Emit(int code, int pos);

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    UINT m_page = 0;
    bool m_enabled = true;
    Part m_pressed = Part::None;
    bool m_inside = false;
    bool m_tracking = false;
    int m_trackPos = 0;
    int m_dragOffset = 0;
    POINT m_last{0, 0};
};

} // namespace platform::ui
