/*
 * Puts a counting source behind the colour cache: a lookup that reaches it is logged in
 * g_questions and answered with g_answer. Tests change g_answer between lookups to tell a cached
 * colour from a fresh one, and compare the log to see which lookups got through. Both are globals,
 * so the fixture renews them before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawing/SysColorCache.h"
#include "platform/Win.h"

namespace {

std::vector<int> g_questions;
DWORD g_answer = RGB(1, 2, 3);

DWORD CountingSource(int index) {
    g_questions.push_back(index);
    return g_answer;
}

class SysColorCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColorCache();
        g_questions.clear();
        g_answer = RGB(1, 2, 3);
        m_previous = SetSysColorSource(CountingSource);
    }
    void TearDown() override {
        SetSysColorSource(m_previous);
        // Drops the fake colours, which could otherwise still be served to later tests after the
        // previous source is back.
        ResetSysColorCache();
    }
    SysColorSource m_previous = nullptr;
};

TEST_F(SysColorCacheTest, AColourIsAskedForOnceThenCached) {
    EXPECT_EQ(GetCachedSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    g_answer = RGB(9, 9, 9);
    EXPECT_EQ(GetCachedSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    EXPECT_EQ(g_questions, std::vector<int>{COLOR_BTNFACE});
}

TEST_F(SysColorCacheTest, AfterAResetEveryColourIsAskedForAgain) {
    GetCachedSysColor(0);
    GetCachedSysColor(20);
    ResetSysColorCache();
    g_answer = RGB(9, 9, 9);
    EXPECT_EQ(GetCachedSysColor(0), RGB(9, 9, 9));
    EXPECT_EQ(GetCachedSysColor(20), RGB(9, 9, 9));
    EXPECT_EQ(g_questions, (std::vector<int>{0, 20, 0, 20}));
}

TEST_F(SysColorCacheTest, BlackIsAskedForAtEveryLookup) {
    g_answer = RGB(0, 0, 0);
    GetCachedSysColor(COLOR_WINDOWTEXT);
    GetCachedSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(g_questions.size(), 2u);
}

TEST_F(SysColorCacheTest, IndicesOutsideTheCacheAreAlwaysAsked) {
    // The cache ends at index 20, so 21 and -1 are its nearest outsiders, and the repeated 21 is
    // logged twice.
    GetCachedSysColor(21);
    GetCachedSysColor(21);
    GetCachedSysColor(-1);
    EXPECT_EQ(g_questions, (std::vector<int>{21, 21, -1}));
}

TEST(SysColorCacheSystemTest, TheCacheServesTheSystemColours) {
    ResetSysColorCache();
    for (int index = 0; index <= 20; ++index)
        EXPECT_EQ(GetCachedSysColor(index), GetSysColor(index)) << index;
}

} // namespace
