// A region: a set of pixels kept as disjoint rectangles. Used for update regions, visible
// regions of windows and clipping. Small by nature here (a window and a few children or
// overlapping windows), so the operations are simple rectangle splitting.
#pragma once

#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect) { Add(rect); }

    bool IsEmpty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rect) const;

    void Clear() { m_rects.clear(); }
    void Add(const RECT& rect);      // union with a rectangle
    void Add(const Region& other);   // union with a region
    void Subtract(const RECT& rect);
    void Subtract(const Region& other);
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);

    bool operator==(const Region& other) const; // same pixel set

private:
    std::vector<RECT> m_rects;
};

inline bool RectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT IntersectRects(const RECT& a, const RECT& b);

} // namespace platform
