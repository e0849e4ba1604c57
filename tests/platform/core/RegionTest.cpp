/*
 * Checks that a region's rectangles never overlap, by summing their areas: a doubly covered spot
 * would count twice and spoil the total.
 */
#include <gtest/gtest.h>

#include "platform/core/Region.h"

using platform::Region;

namespace {

long long Area(const Region& r) {
    long long a = 0;
    for (const RECT& x : r.Rects())
        a += static_cast<long long>(x.right - x.left) * (x.bottom - x.top);
    return a;
}

TEST(RegionTest, UnionSubtractAndIntersectKeepRectanglesDisjoint) {
    // The squares share a 5 by 5 corner, so their union covers 175; the 6 by 6 hole leaves 139.
    Region r(RECT{0, 0, 10, 10});
    r.Add(RECT{5, 5, 15, 15});
    EXPECT_EQ(Area(r), 100 + 100 - 25);
    r.Subtract(RECT{2, 2, 8, 8});
    EXPECT_EQ(Area(r), 175 - 36);
    EXPECT_FALSE(r.Contains(4, 4));
    EXPECT_TRUE(r.Contains(12, 12));
    r.Intersect(RECT{0, 0, 10, 10});
    EXPECT_EQ(Area(r), 100 - 36);
    EXPECT_EQ(r.Bounds().right, 10);
    // The same shape, reached by other steps, must compare equal.
    Region same(RECT{0, 0, 10, 10});
    same.Subtract(RECT{2, 2, 8, 8});
    EXPECT_TRUE(r == same);
    r.Subtract(RECT{-5, -5, 50, 50});
    EXPECT_TRUE(r.IsEmpty());
}

} // namespace
