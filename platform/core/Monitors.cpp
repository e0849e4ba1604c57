// Monitors: the layout the backend reports in its normal form, the Windows monitor calls over
// it, and the announcement of a changed layout.
#include "platform/core/Monitors.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/BackendDriver.h"
#include "platform/core/InputSink.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace platform {

namespace {

// Monitor handles carry the layout's serial above their index, so a handle of an earlier
// layout names no monitor of this one.
uint32_t g_layoutSerial = 1;
// The low eight bits hold the index plus one, the bits above them the serial: the second monitor
// under serial 3 has the handle 0x302.
constexpr unsigned kIndexBits = 8;
// Serves both as the cap on the layout's length and as the mask that takes the index out of a
// handle. It must stay all ones, here 255, for the mask to work.
constexpr size_t kMaxMonitors = (1u << kIndexBits) - 1;

// Edges may coincide, so a rectangle counts as inside itself; callers that care about equal
// rectangles must tell them apart with Same.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

HMONITOR HandleOf(size_t index) {
    // The index is stored one higher so that the low byte of a handle is never 0; IndexOf relies
    // on this to turn away null.
    const uintptr_t value = (static_cast<uintptr_t>(g_layoutSerial) << kIndexBits) | (index + 1);
    return reinterpret_cast<HMONITOR>(value);
}

// The index of a handle of the current layout; nullopt for any other value.
std::optional<size_t> IndexOf(HMONITOR monitor, size_t count) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(monitor);
    const size_t index = value & kMaxMonitors;
    // The index is still one-based here, hence 0 is refused and a value equal to count is
    // accepted.
    if ((value >> kIndexBits) != g_layoutSerial || index == 0 || index > count)
        return std::nullopt;
    return index - 1;
}

// Squared distance between two rectangles (0 when they meet).
int64_t Distance(const RECT& a, const RECT& b) {
    // Right and bottom edges are exclusive, so the gap is measured from the last pixel column or
    // row. A one-pixel rectangle at x 900 beside a monitor spanning 0 to 800 gives 900 - 799 =
    // 101, and 10201 once squared if their rows meet.
    const int64_t dx = std::max<int64_t>({0, b.left - (a.right - 1), a.left - (b.right - 1)});
    const int64_t dy = std::max<int64_t>({0, b.top - (a.bottom - 1), a.top - (b.bottom - 1)});
    return dx * dx + dy * dy;
}

int64_t Overlap(const RECT& a, const RECT& b) {
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be tested before multiplying: two negative sides, from rectangles apart in
    // both directions, would give a positive product.
    return w > 0 && h > 0 ? w * h : 0;
}

// Tries the largest overlap first and looks at the flags only when no monitor shares a pixel with
// the rectangle. MonitorLayout never returns an empty list, so index 0 can be handed out without a
// check.
HMONITOR MonitorFor(const RECT& rect, DWORD flags) {
    const std::vector<RECT> layout = MonitorLayout();
    size_t best = 0;
    int64_t bestOverlap = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const int64_t overlap = Overlap(layout[i], rect);
        // The strict comparison lets the lower index win a tie, so a window split evenly between
        // the primary and another monitor belongs to the primary.
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    if (bestOverlap > 0)
        return HandleOf(best);
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return HandleOf(0);
    if (flags != MONITOR_DEFAULTTONEAREST)
        return nullptr;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < layout.size(); ++i) {
        const int64_t distance = Distance(layout[i], rect);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return HandleOf(best);
}

// Takes one to six digits and moves `at` past them only on success. A seventh digit refuses the
// number instead of splitting it; the limit of 999999 also keeps std::stol and the later sums of
// offset and size within range.
std::optional<LONG> ReadNumber(const std::string& text, size_t& at) {
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 6)
        ++end;
    if (end == at || (end < text.size() && text[end] >= '0' && text[end] <= '9'))
        return std::nullopt;
    const LONG value = static_cast<LONG>(std::stol(text.substr(at, end - at)));
    at = end;
    return value;
}

// The sign is mandatory, and a second one is refused because ReadNumber wants a digit next. `at`
// may already stand past the sign on failure, so a caller has to give up then, as ParseMonitorList
// does.
std::optional<LONG> ReadOffset(const std::string& text, size_t& at) {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
        return std::nullopt;
    const bool negative = text[at] == '-';
    ++at;
    const std::optional<LONG> value = ReadNumber(text, at);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

} // namespace

std::vector<RECT> NormalMonitorLayout(const std::vector<RECT>& reported, SIZE screen) {
    const RECT whole{0, 0, screen.cx, screen.cy};
    std::vector<RECT> clipped;
    for (const RECT& r : reported) {
        // Clipping comes before the comparison below, since monitors that differ only beyond the
        // screen's edge become equal by it.
        RECT c{std::max(r.left, whole.left), std::max(r.top, whole.top),
               std::min(r.right, whole.right), std::min(r.bottom, whole.bottom)};
        if (c.right > c.left && c.bottom > c.top)
            clipped.push_back(c);
    }
    std::vector<RECT> layout;
    // Each monitor is compared with the whole clipped list, not just with those already kept, so a
    // larger monitor reported later still removes a smaller one before it. Order is otherwise
    // kept, which makes the first survivor the primary. The cap keeps each index within a handle's
    // low byte.
    for (size_t i = 0; i < clipped.size() && layout.size() < kMaxMonitors; ++i) {
        bool covered = false;
        for (size_t j = 0; j < clipped.size() && !covered; ++j) {
            if (i == j || !Inside(clipped[i], clipped[j]))
                continue;
            // Of two equal monitors (a mirrored display) the first stays.
            covered = !Same(clipped[i], clipped[j]) || j < i;
        }
        if (!covered)
            layout.push_back(clipped[i]);
    }
    if (layout.empty())
        layout.push_back(whole);
    return layout;
}

std::vector<RECT> MonitorLayout() {
    BackendDriver& backend = Backend();
    return NormalMonitorLayout(backend.Monitors(), backend.ScreenSize());
}

RECT VirtualScreenRect() {
    const std::vector<RECT> layout = MonitorLayout();
    // Every monitor of the layout has an area, so each one widens the box.
    RECT box = layout.front();
    for (const RECT& r : layout)
        UnionRect(&box, &box, &r);
    return box;
}

bool IsSingleWholeScreen() {
    const std::vector<RECT> layout = MonitorLayout();
    const SIZE screen = Backend().ScreenSize();
    return layout.size() == 1 && Same(layout.front(), RECT{0, 0, screen.cx, screen.cy});
}

std::optional<std::vector<RECT>> ParseMonitorList(const std::string& text) {
    std::vector<RECT> monitors;
    size_t at = 0;
    while (true) {
        const std::optional<LONG> w = ReadNumber(text, at);
        if (!w || at >= text.size() || (text[at] != 'x' && text[at] != 'X'))
            return std::nullopt;
        ++at;
        const std::optional<LONG> h = ReadNumber(text, at);
        const std::optional<LONG> x = h ? ReadOffset(text, at) : std::nullopt;
        const std::optional<LONG> y = x ? ReadOffset(text, at) : std::nullopt;
        // y has a value only if h and x have one, so this single test covers all three before they
        // are read.
        if (!y || *w <= 0 || *h <= 0)
            return std::nullopt;
        monitors.push_back(RECT{*x, *y, *x + *w, *y + *h});
        if (at == text.size())
            return monitors;
        if (text[at] != ',')
            return std::nullopt;
        // Another monitor must follow the comma: a trailing comma, or a space after it, fails in
        // ReadNumber on the next round.
        ++at;
    }
}

RECT MonitorRectForOwner(HWND owner) {
    HMONITOR monitor = nullptr;
    if (owner && IsWindow(owner)) {
        monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
    } else {
        POINT pointer{0, 0};
        GetCursorPos(&pointer);
        monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST);
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Reached when the handle is null or no longer names a monitor; the primary then stands in.
    if (!GetMonitorInfoA(monitor, &info))
        return MonitorLayout().front();
    return info.rcMonitor;
}

POINT CentredOver(const RECT& over, const RECT& area, SIZE size) {
    LONG x = over.left + (over.right - over.left - size.cx) / 2;
    LONG y = over.top + (over.bottom - over.top - size.cy) / 2;
    // The lower bound is applied last so that it wins when the window is too large. For a width of
    // 1000 in an area from 0 to 800, the inner minimum gives at most -200 and the outer maximum
    // brings it back to 0.
    x = std::max(area.left, std::min(x, area.right - size.cx));
    y = std::max(area.top, std::min(y, area.bottom - size.cy));
    return POINT{x, y};
}

namespace input {

void DisplayChanged() {
    // Raised before anything is posted, so handles that windows obtain while answering the message
    // belong to the new layout.
    ++g_layoutSerial;
    const SIZE screen = Backend().ScreenSize();
    // Height goes in the high word and width in the low one: 1920 by 1080 becomes 0x04380780.
    const LPARAM size = static_cast<LPARAM>((static_cast<DWORD>(screen.cy & 0xFFFF) << 16) |
                                            static_cast<DWORD>(screen.cx & 0xFFFF));
    // Posted, not sent: the backend tells of the change from inside its event handling, and a
    // window that lays itself out again may make and end windows.
    const std::vector<HWND> windows = WindowSystem::Get().topLevels;
    for (HWND hwnd : windows) {
        // Looked up again by handle, because the list is a copy and may name a window that has no
        // record. Native windows of other processes are passed over.
        const WindowRecord* w = WindowSystem::Get().Find(hwnd);
        if (w && !(w->nativeId && w->processId != CurrentProcessId()))
            PostMessageA(hwnd, WM_DISPLAYCHANGE, 32, size);
    }
}

} // namespace input

} // namespace platform

// ---- The Windows calls -----------------------------------------------------------------------

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    // One pixel wide and high, because right and bottom are exclusive: x 799 falls on a monitor
    // spanning 0 to 800, x 800 on its neighbour.
    const RECT rect{point.x, point.y, point.x + 1, point.y + 1};
    return platform::MonitorFor(rect, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    if (!rect)
        return nullptr;
    // An empty rectangle is a place, not an area: the monitor holding its corner.
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return MonitorFromPoint(POINT{rect->left, rect->top}, flags);
    return platform::MonitorFor(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT rect{};
    if (!IsWindow(hwnd))
        return nullptr;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // A minimised window is placed by the position it will be restored to, not by where it is now.
    if (IsIconic(hwnd) && GetWindowPlacement(hwnd, &placement))
        rect = placement.rcNormalPosition;
    else if (!GetWindowRect(hwnd, &rect))
        return nullptr;
    return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    // The caller must set cbSize beforehand; it also decides below whether the device name may be
    // written, as only the larger structure has room for it.
    if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA)))
        return FALSE;
    const std::vector<RECT> layout = platform::MonitorLayout();
    const std::optional<size_t> index = platform::IndexOf(monitor, layout.size());
    if (!index)
        return FALSE;
    info->rcMonitor = layout[*index];
    // No space is set aside for taskbars or panels: the work area equals the monitor.
    info->rcWork = layout[*index];
    info->dwFlags = *index == 0 ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXA)) {
        auto* ex = static_cast<MONITORINFOEXA*>(info);
        std::snprintf(ex->szDevice, sizeof ex->szDevice, "\\\\.\\DISPLAY%zu", *index + 1);
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
    if (dc || !proc)
        return FALSE;
    const std::vector<RECT> layout = platform::MonitorLayout();
    for (size_t i = 0; i < layout.size(); ++i) {
        RECT part = layout[i];
        if (clip) {
            // The callback receives just the part of the monitor within the clip, and monitors
            // outside it are skipped.
            part = RECT{std::max(part.left, clip->left), std::max(part.top, clip->top),
                        std::min(part.right, clip->right), std::min(part.bottom, clip->bottom)};
            if (part.right <= part.left || part.bottom <= part.top)
                continue;
        }
        if (!proc(platform::HandleOf(i), nullptr, &part, data))
            break;
    }
    return TRUE;
}
