/*
 * Checks a pool that lends out bitmaps from a small row of slots and keeps them for reuse after
 * their release. Acquire picks a slot by the requested size and orientation, and makes or enlarges
 * a bitmap where needed; Release marks the slot free again. The tests compare handles, slot
 * contents and the count of live GDI objects to tell reuse from a new bitmap. The last part runs a
 * table of cases on which free slot wins.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drawing/ScratchBitmapPool.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"

namespace {

// The structure starts zeroed, so a handle that cannot be read gives a size of 0 by 0.
SIZE SizeOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

class ScratchBitmapPoolTest : public ::testing::Test {
protected:
    void SetUp() override { headless::ResetDesktop(); }
    ScratchBitmapPool m_pool; // a pool of the test's own, emptied by its destructor
};

TEST_F(ScratchBitmapPoolTest, AFifthBitmapInUseIsRefused) {
    HBITMAP held[4];
    for (HBITMAP& b : held) {
        b = m_pool.Acquire(50, 40);
        ASSERT_NE(b, nullptr);
    }
    EXPECT_EQ(m_pool.Acquire(50, 40), nullptr);
    EXPECT_TRUE(m_pool.Release(held[2]));
    // The one free slot already fits, so the same handle comes back.
    EXPECT_EQ(m_pool.Acquire(50, 40), held[2]);
}

TEST_F(ScratchBitmapPoolTest, ExtraSlotsHoldMoreAndGoOnceFree) {
    m_pool.SetExtraSlots(2);
    ASSERT_EQ(m_pool.SlotCount(), 6);
    std::vector<HBITMAP> held;
    for (int i = 0; i < 6; ++i) {
        held.push_back(m_pool.Acquire(50, 40));
        ASSERT_NE(held.back(), nullptr) << i;
    }
    EXPECT_EQ(m_pool.Acquire(50, 40), nullptr);
    // Counted with six bitmaps made, so the check at the end can expect exactly the two extra ones
    // to be gone.
    const size_t objects = headless::LiveGdiObjectCount();
    // The last slot is still in use: only the free one before it could go, and none does, as
    // slots go from the end.
    EXPECT_TRUE(m_pool.Release(held[4]));
    // Lowering the number removes nothing while the last slot is held, so it has to be asked for
    // again after that slot's release. Then slots 5 and 4 both go, leaving the four regular ones.
    m_pool.SetExtraSlots(0);
    EXPECT_EQ(m_pool.SlotCount(), 6);
    EXPECT_TRUE(m_pool.Release(held[5]));
    m_pool.SetExtraSlots(0);
    EXPECT_EQ(m_pool.SlotCount(), 4);
    EXPECT_EQ(headless::LiveGdiObjectCount(), objects - 2);
    // The slot went together with its bitmap, so the pool no longer knows this handle.
    EXPECT_FALSE(m_pool.Release(held[5]));
}

TEST_F(ScratchBitmapPoolTest, EmptySizesAreRefused) {
    EXPECT_EQ(m_pool.Acquire(0, 10), nullptr);
    EXPECT_EQ(m_pool.Acquire(10, 0), nullptr);
    EXPECT_EQ(m_pool.Acquire(-5, 10), nullptr);
    // A refused request must not leave a bitmap behind in the first slot.
    EXPECT_EQ(m_pool.SlotAt(0).bitmap, nullptr);
}

TEST_F(ScratchBitmapPoolTest, ASmallerRequestReusesTheBitmapWithoutAllocating) {
    HBITMAP first = m_pool.Acquire(100, 50);
    m_pool.Release(first);
    const size_t objects = headless::LiveGdiObjectCount();
    HBITMAP second = m_pool.Acquire(80, 40);
    EXPECT_EQ(second, first);
    EXPECT_EQ(headless::LiveGdiObjectCount(), objects);
    EXPECT_EQ(m_pool.SlotAt(0).longSide, 100); // the slot keeps what made its bitmap
}

TEST_F(ScratchBitmapPoolTest, ATooSmallBitmapIsReplacedByOneLargeEnoughForBoth) {
    HBITMAP first = m_pool.Acquire(100, 50);
    m_pool.Release(first);
    // 120 is wider than the free bitmap's 100, so the slot gets a new bitmap and the old handle
    // dies; a caller must not keep a handle after releasing it.
    HBITMAP wider = m_pool.Acquire(120, 50);
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(GetObjectType(first), 0u); // deleted
    EXPECT_EQ(SizeOf(wider).cx, 120);
    EXPECT_EQ(SizeOf(wider).cy, 50);
    m_pool.Release(wider);
    HBITMAP taller = m_pool.Acquire(60, 70); // not wide: goes to an empty slot
    EXPECT_NE(taller, wider);
    m_pool.Release(taller);
    // Slot 0 holds 120 by 50, so both sides must grow to reach 130 by 60. The upright bitmap in
    // the other slot is left alone.
    HBITMAP both = m_pool.Acquire(130, 60); // wide again: grows the wide bitmap
    EXPECT_EQ(SizeOf(both).cx, 130);
    EXPECT_EQ(SizeOf(both).cy, 60);
    EXPECT_EQ(m_pool.SlotAt(0).bitmap, both);
}

TEST_F(ScratchBitmapPoolTest, GrowingKeepsTheOldBitmapsSizeWhereItWasLarger) {
    m_pool.Release(m_pool.Acquire(200, 40));
    // Each side takes the larger value: 200 against 150 gives 200, and 40 against 90 gives 90.
    HBITMAP grown = m_pool.Acquire(150, 90);
    EXPECT_EQ(SizeOf(grown).cx, 200);
    EXPECT_EQ(SizeOf(grown).cy, 90);
    EXPECT_EQ(m_pool.SlotAt(0).longSide, 150); // from the request as made
}

TEST_F(ScratchBitmapPoolTest, ReleaseOfAForeignBitmapFails) {
    // Made outside the pool, so the test still owns it and deletes it after the refusal.
    HBITMAP foreign = CreateBitmap(4, 4, 1, 32, nullptr);
    EXPECT_FALSE(m_pool.Release(foreign));
    EXPECT_FALSE(m_pool.Release(nullptr));
    DeleteObject(foreign);
}

// The slot choice among free slots, for a pool prepared by acquiring the sizes in order (all
// held, then the ones marked free released) and one further request.
struct ChoiceCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<SIZE> prepared;
    // Runs parallel to `prepared` and needs an entry for each size, as the test indexes both with
    // the same number.
    std::vector<bool> freed;
    SIZE request;
    int expectedSlot;
};

class ScratchBitmapPoolChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    void SetUp() override { headless::ResetDesktop(); }
    ScratchBitmapPool m_pool;
};

TEST_P(ScratchBitmapPoolChoiceTest, ChoosesTheBestFreeSlot) {
    const ChoiceCase& c = GetParam();
    // Everything is acquired before anything is released, so size i lands in slot i. Releasing in
    // between would let a later size reuse an earlier slot and shift the expected numbers.
    std::vector<HBITMAP> made;
    for (const SIZE& s : c.prepared)
        made.push_back(m_pool.Acquire(s.cx, s.cy));
    for (size_t i = 0; i < made.size(); ++i)
        if (c.freed[i])
            m_pool.Release(made[i]);
    HBITMAP chosen = m_pool.Acquire(c.request.cx, c.request.cy);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(m_pool.SlotAt(c.expectedSlot).bitmap, chosen);
    EXPECT_TRUE(m_pool.SlotAt(c.expectedSlot).inUse);
}

// A wide request for 90 by 40 takes the free 100 by 50 bitmap although empty slots remain, but
// prefers an empty slot to an upright 40 by 80 one. Where several are too small for 150 by 50, the
// 90 wide one wins over 60 and 70; it sits in the middle, so neither the first nor the last slot
// would pass by chance.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScratchBitmapPoolChoiceTest,
    ::testing::Values(
        ChoiceCase{
            "SameOrientationBeatsAnEmptySlot", {{40, 80}, {100, 50}}, {true, true}, {90, 40}, 1},
        ChoiceCase{"AnEmptySlotBeatsTheOtherOrientation", {{40, 80}}, {true}, {90, 40}, 1},
        ChoiceCase{
            "TheTighterOfTwoLargeEnoughWins", {{300, 100}, {120, 60}}, {true, true}, {110, 50}, 1},
        ChoiceCase{
            "ALargeEnoughOneBeatsATooSmallOne", {{60, 30}, {200, 100}}, {true, true}, {150, 50}, 1},
        ChoiceCase{"AmongTooSmallOnesTheLargerWins",
                   {{60, 30}, {90, 30}, {70, 30}},
                   {true, true, true},
                   {150, 50},
                   1},
        ChoiceCase{"ASlotInUseIsPassedOver", {{120, 60}, {200, 100}}, {false, true}, {110, 50}, 1},
        ChoiceCase{
            "TheFirstFreeSlotWhenNothingFits", {{60, 30}, {70, 30}}, {false, false}, {10, 20}, 2}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

} // namespace
