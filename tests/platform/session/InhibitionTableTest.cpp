// The holds on the idle time-out: cookies are never 0 and distinct, also across the wrap of the
// counter; a hold ends by its cookie or with its client, and only
// that client's holds go.
#include <gtest/gtest.h>

#include "platform/session/InhibitionTable.h"

namespace {

using session::InhibitionTable;

TEST(InhibitionTableTest, CookiesAreNeverZeroAndDistinctAcrossTheWrap) {
    InhibitionTable table(0xFFFFFFFEu);
    uint32_t a = table.Add(":1.7");
    uint32_t b = table.Add(":1.7");
    uint32_t c = table.Add(":1.8"); // wraps past 0
    EXPECT_EQ(a, 0xFFFFFFFEu);
    EXPECT_EQ(b, 0xFFFFFFFFu);
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(table.Count(), 3u);
}

TEST(InhibitionTableTest, AHoldEndsByItsCookieOnce) {
    InhibitionTable table(100);
    uint32_t film = table.Add(":1.3");
    uint32_t music = table.Add(":1.3");
    EXPECT_TRUE(table.Holds(film));
    EXPECT_TRUE(table.Remove(film));
    EXPECT_FALSE(table.Remove(film));
    EXPECT_FALSE(table.Remove(0));
    EXPECT_FALSE(table.Holds(film));
    EXPECT_TRUE(table.Holds(music));
    EXPECT_FALSE(table.Empty());
    EXPECT_TRUE(table.Remove(music));
    EXPECT_TRUE(table.Empty());
}

TEST(InhibitionTableTest, AClientLeavingEndsItsHoldsOnly) {
    InhibitionTable table(1);
    table.Add(":1.10");
    uint32_t other = table.Add(":1.11");
    table.Add(":1.10");
    EXPECT_EQ(table.RemoveClient(":1.10"), 2u);
    EXPECT_EQ(table.RemoveClient(":1.10"), 0u);
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_TRUE(table.Holds(other));
    table.Clear();
    EXPECT_TRUE(table.Empty());
}

} // namespace
