/*
 * Holds a scroll bar's range, page and position, works out where its parts lie and turns mouse
 * input into scroll codes. Thumb computes the thumb from that state, PartRect places the five
 * parts around it, and both HitTest and Paint rely on PartRect, so a click lands on what is drawn.
 * ButtonDown opens a press, MouseMove and Repeat carry it on, and ButtonUp closes it. Codes leave
 * through Emit, whose handler may call back into the model, so the press state is updated before
 * each call.
 */
#include "platform/ui/ScrollBarModel.h"

#include <algorithm>

#include "platform/ui/Paint3d.h"

namespace platform::ui {

int ScrollBarModel::MaxPos() const {
    // With page 10 in a range of 0 to 99 the result is 99 - 10 + 1 = 90, where the last ten units
    // are in view.
    if (m_page == 0)
        return m_max;
    int top = m_max - static_cast<int>(m_page) + 1;
    // SetRange leaves the page alone, so page 50 in a range cut to 0..9 gives 9 - 50 + 1 = -40,
    // which is raised to m_min.
    return std::max(m_min, top);
}

int ScrollBarModel::SetPos(int pos) {
    int old = m_pos;
    m_pos = std::clamp(pos, m_min, std::max(m_min, MaxPos()));
    return old;
}

int ScrollBarModel::SetRange(int min, int max) {
    int old = m_pos;
    m_min = min;
    // A max below min collapses the range to the single value min, which keeps the bounds in
    // SetPos in order.
    m_max = std::max(min, max);
    // Setting the present position again pulls it into the new range. The caller still gets the
    // position from before.
    SetPos(m_pos);
    return old;
}

void ScrollBarModel::SetPage(UINT page) {
    // The page is limited to the number of units in the range. For 0..100 that is 101, and MaxPos
    // is then 0, so the bar cannot move.
    m_page = std::min<UINT>(page, static_cast<UINT>(m_max - m_min + 1));
    SetPos(m_pos);
}

int ScrollBarModel::Length() const {
    return vertical ? rect.bottom - rect.top : rect.right - rect.left;
}

int ScrollBarModel::Thickness() const {
    return vertical ? rect.right - rect.left : rect.bottom - rect.top;
}

// A bar 16 thick and 20 long gets two arrows of 10 and no track.
int ScrollBarModel::ArrowSize() const {
    // Square arrow buttons, sharing the length when the bar is too short for two squares.
    return std::min(Thickness(), Length() / 2);
}

// Worked example: length 132 and arrows of 16 leave a track of 100. With range 0..99 and page 20
// the thumb is 100 * 20 / 100 = 20 long and MaxPos is 80. Position 40 gives an offset of 80 * 40 /
// 80 = 40, so the thumb starts at 56.
bool ScrollBarModel::Thumb(int* start, int* length, bool atTrackPos) const {
    int arrow = ArrowSize();
    int track = Length() - 2 * arrow;
    int thumb;
    if (m_page == 0) {
        thumb = std::min(Thickness(), GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB));
    } else {
        int span = m_max - m_min + 1;
        // The product is taken in 64 bits, since track times page can exceed an int. The next line
        // keeps the thumb at least 8 pixels long, however small the page.
        thumb = static_cast<int>(static_cast<int64_t>(track) * m_page / std::max(1, span));
        thumb = std::max(thumb, 8);
    }
    // On failure the outputs are left untouched, so PartRect starts its own at zero and checks the
    // result.
    if (!m_enabled || track < thumb || thumb <= 0 || m_max <= m_min)
        return false;
    int range = MaxPos() - m_min;
    int pos = (atTrackPos ? TrackPos() : m_pos) - m_min;
    // When the page covers the whole range there is nowhere to move, and the offset stays 0
    // instead of dividing by zero.
    int offset =
        range > 0 ? static_cast<int>(static_cast<int64_t>(track - thumb) * pos / range) : 0;
    *start = arrow + offset;
    *length = thumb;
    return true;
}

RECT ScrollBarModel::PartRect(Part part) const {
    int arrow = ArrowSize();
    int len = Length();
    // Both are distances from the start of the bar along its axis; the last lines turn them into a
    // rectangle for either direction.
    int a = 0, b = 0;
    int ts = 0, tl = 0;
    bool thumb = Thumb(&ts, &tl);
    switch (part) {
    case Part::ArrowLow:
        a = 0;
        b = arrow;
        break;
    case Part::ArrowHigh:
        a = len - arrow;
        b = len;
        break;
    case Part::Thumb:
        if (!thumb)
            return RECT{0, 0, 0, 0};
        a = ts;
        b = ts + tl;
        break;
    case Part::PageLow:
        a = arrow;
        // Without a thumb this area is empty, and PageHigh takes the whole track.
        b = thumb ? ts : arrow;
        break;
    case Part::PageHigh:
        a = thumb ? ts + tl : len - arrow;
        b = len - arrow;
        break;
    case Part::None:
        return RECT{0, 0, 0, 0};
    }
    if (vertical)
        return RECT{rect.left, rect.top + a, rect.right, rect.top + b};
    return RECT{rect.left + a, rect.top, rect.left + b, rect.bottom};
}

ScrollBarModel::Part ScrollBarModel::HitTest(POINT p) const {
    if (!PtInRect(&rect, p))
        return Part::None;
    // Neighbouring parts share an edge, but PtInRect leaves out the right and bottom edges, so a
    // point on the border belongs to the later part.
    for (Part part :
         {Part::ArrowLow, Part::ArrowHigh, Part::Thumb, Part::PageLow, Part::PageHigh}) {
        RECT r = PartRect(part);
        if (PtInRect(&r, p))
            return part;
    }
    return Part::None;
}

void ScrollBarModel::Paint(HDC dc, bool focused) const {
    if (IsRectEmpty(&rect))
        return;
    bool active = m_enabled && m_max > m_min;
    auto arrow = [&](Part part, UINT kind) {
        RECT r = PartRect(part);
        UINT state = kind;
        if (!active)
            state |= DFCS_INACTIVE;
        // The pushed look follows the pointer: it goes when the pointer leaves the pressed part
        // and returns when it comes back.
        if (m_pressed == part && m_inside)
            state |= DFCS_PUSHED | DFCS_FLAT;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    };
    arrow(Part::ArrowLow, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    arrow(Part::ArrowHigh, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
    for (Part page : {Part::PageLow, Part::PageHigh}) {
        RECT r = PartRect(page);
        if (IsRectEmpty(&r))
            continue;
        if (m_pressed == page && m_inside)
            paint::Dither(dc, r, paint::Color(COLOR_3DDKSHADOW), paint::Color(COLOR_BTNSHADOW));
        else
            paint::Dither(dc, r, paint::Color(COLOR_BTNFACE), paint::Color(COLOR_BTNHIGHLIGHT));
    }
    if (!active) {
        // No thumb: the track between the arrows is all page area.
        return;
    }
    RECT t = PartRect(Part::Thumb);
    if (!IsRectEmpty(&t)) {
        DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
        if (focused) {
            RECT f = t;
            InflateRect(&f, -3, -3);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &f);
        }
    }
}

// The thumb has no step code and yields -1; ButtonDown and Repeat deal with it before asking.
int ScrollBarModel::CodeOf(Part part) const {
    switch (part) {
    case Part::ArrowLow:
        return SB_LINEUP;
    case Part::ArrowHigh:
        return SB_LINEDOWN;
    case Part::PageLow:
        return SB_PAGEUP;
    case Part::PageHigh:
        return SB_PAGEDOWN;
    default:
        return -1;
    }
}

void ScrollBarModel::Emit(int code, int pos) {
    if (onScroll)
        onScroll(code, pos);
}

bool ScrollBarModel::ButtonDown(POINT p) {
    if (!m_enabled || m_max <= m_min)
        return false;
    Part part = HitTest(p);
    if (part == Part::None)
        return false;
    m_pressed = part;
    m_inside = true;
    m_last = p;
    if (part == Part::Thumb) {
        int start = 0, length = 0;
        Thumb(&start, &length, false);
        // Keeps the distance from the thumb's start to the pointer, so the thumb does not jump to
        // the pointer on the first move.
        m_dragOffset = Axis(p) - start;
        m_tracking = true;
        // Starting from the current position means that a release without movement reports that
        // same position.
        m_trackPos = m_pos;
        return true;
    }
    Emit(CodeOf(part), 0);
    return true;
}

void ScrollBarModel::MouseMove(POINT p) {
    m_last = p;
    if (m_pressed == Part::None)
        return;
    if (m_pressed == Part::Thumb) {
        int arrow = ArrowSize();
        int start = 0, length = 0;
        if (!Thumb(&start, &length, false))
            return;
        int track = Length() - 2 * arrow - length;
        int want = Axis(p) - m_dragOffset - arrow;
        want = std::clamp(want, 0, std::max(0, track));
        int range = MaxPos() - m_min;
        int pos = m_min;
        // Adding half the track rounds to the nearest position. With 80 free pixels, a range of
        // 100 and the thumb at pixel 35, (3500 + 40) / 80 gives 44, where the exact value is
        // 43.75.
        if (track > 0)
            pos =
                m_min + static_cast<int>((static_cast<int64_t>(want) * range + track / 2) / track);
        // Moves that stay within one position send nothing.
        if (pos != m_trackPos) {
            m_trackPos = pos;
            Emit(SB_THUMBTRACK, pos);
        }
        return;
    }
    m_inside = HitTest(p) == m_pressed;
}

// Tests the last known pointer position again on each tick, because the owner may have moved the
// thumb under a pointer that sends no new moves.
void ScrollBarModel::Repeat() {
    if (m_pressed == Part::None || m_pressed == Part::Thumb)
        return;
    // A page step repeats only until the thumb reaches the pointer.
    m_inside = HitTest(m_last) == m_pressed;
    if (m_inside)
        Emit(CodeOf(m_pressed), 0);
}

void ScrollBarModel::ButtonUp() {
    if (m_pressed == Part::None)
        return;
    Part was = m_pressed;
    // Cleared before the codes go out, so a nested ButtonUp finds no press and sends nothing.
    m_pressed = Part::None;
    m_inside = false;
    if (was == Part::Thumb) {
        int pos = m_trackPos;
        // With tracking off, the thumb is drawn at m_pos again, so it stays where it was dropped
        // only if the owner calls SetPos.
        m_tracking = false;
        Emit(SB_THUMBPOSITION, pos);
    }
    Emit(SB_ENDSCROLL, 0);
}

// Drops the press without sending any code, unlike ButtonUp.
void ScrollBarModel::Cancel() {
    m_pressed = Part::None;
    m_inside = false;
    m_tracking = false;
}

} // namespace platform::ui
