/*
 * Does set arithmetic on pixel areas held as lists of rectangles that must not overlap. Right and
 * bottom edges are exclusive, so rectangles that merely touch share no pixel. Adding and
 * subtracting go through one splitting helper, which keeps what lies outside a cutting rectangle,
 * while intersecting clips rectangles pairwise. Pieces are not merged again, so one area can be
 * held in different splits, and equality compares the pixels covered.
 */
#include "platform/core/Region.h"

#include <algorithm>

namespace platform {

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Inputs that do not overlap give crossed or equal edges: {0,0,2,2} and {5,0,8,2} give left 5
    // and right 2, returned as all zeros.
    if (RectIsEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

RECT Region::Bounds() const {
    if (m_rects.empty())
        return RECT{0, 0, 0, 0};
    // Starting from zeros instead would stretch the box to the origin.
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    for (const RECT& r : m_rects)
        if (!RectIsEmpty(IntersectRects(r, rect)))
            return true;
    return false;
}

// Appends the parts of `r` that lie outside `cut` (at most four rectangles).
static void AppendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT i = IntersectRects(r, cut);
    if (RectIsEmpty(i)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take the full width of `r`, the side pieces only the height of the
    // overlap, so no two pieces overlap. Cutting {2,3,5,6} out of {0,0,10,10} gives {0,0,10,3},
    // {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (r.top < i.top)
        out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom)
        out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left)
        out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right)
        out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

void Region::Add(const RECT& rect) {
    if (RectIsEmpty(rect))
        return;
    // Keep the rectangles disjoint: add only the parts of `rect` not already covered.
    std::vector<RECT> pieces{rect};
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            AppendDifference(p, have, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region& other) {
    for (const RECT& r : other.m_rects)
        Add(r);
}

void Region::Subtract(const RECT& rect) {
    if (RectIsEmpty(rect) || m_rects.empty())
        return;
    std::vector<RECT> next;
    next.reserve(m_rects.size() + 4);
    for (const RECT& r : m_rects)
        AppendDifference(r, rect, next);
    m_rects.swap(next);
}

void Region::Subtract(const Region& other) {
    for (const RECT& r : other.m_rects)
        Subtract(r);
}

void Region::Intersect(const RECT& rect) {
    std::vector<RECT> next;
    for (const RECT& r : m_rects) {
        RECT i = IntersectRects(r, rect);
        if (!RectIsEmpty(i))
            next.push_back(i);
    }
    m_rects.swap(next);
}

void Region::Intersect(const Region& other) {
    std::vector<RECT> next;
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT i = IntersectRects(a, b);
            if (!RectIsEmpty(i))
                next.push_back(i);
        }
    // Both lists are disjoint, so no pixel lies in two of the pairwise overlaps.
    m_rects.swap(next);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

static long long Area(const std::vector<RECT>& rects) {
    long long a = 0;
    // The cast widens before the multiplication, not after it. Overlapping rectangles would be
    // counted twice.
    for (const RECT& r : rects)
        a += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return a;
}

bool Region::operator==(const Region& other) const {
    // Disjoint rectangles: equal sets have equal areas and nothing left after subtraction.
    if (Area(m_rects) != Area(other.m_rects))
        return false;
    // Subtraction alone is one-sided: {0,0,2,2} minus {0,0,4,4} leaves nothing, but their areas, 4
    // and 16, differ.
    Region rest = *this;
    rest.Subtract(other);
    return rest.IsEmpty();
}

} // namespace platform
