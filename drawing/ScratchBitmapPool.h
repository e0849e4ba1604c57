// ScratchBitmapPool: four reusable off-screen bitmaps, shared by the whole program.
//
// Effects and display controls build their frames in memory bitmaps; instead of making and
// deleting one per frame they take one from the pool and give it back. A slot keeps its bitmap
// when released, so the next request of a similar shape gets it without an allocation. A
// request chooses among the free slots by orientation (wider than high or not) and by the
// tightest fit of the long side; a bitmap too small for the request is replaced by one large
// enough for both. The pool never holds more than four bitmaps; with all four in use a request
// fails. The one exception is the full-screen saver of several monitors, whose effects each keep
// a canvas of their own: while it runs, the pool has one more slot for every monitor past the
// first (SetExtraSlots). Only the user-interface thread uses it.
#pragma once

#include <vector>

#include "platform/Win.h"

class ScratchBitmapPool {
public:
    static constexpr int kSlotCount = 4;

    struct Slot {
        bool inUse = false;
        bool wide = false;        // the request that made the bitmap was wider than high
        HBITMAP bitmap = nullptr; // screen-compatible; null when the slot is empty
        int width = 0;            // size of the bitmap
        int height = 0;
        int longSide = 0; // larger side of the request that made the bitmap
    };

    // The program's one pool.
    static ScratchBitmapPool& Instance();

    ScratchBitmapPool() = default;
    ~ScratchBitmapPool();
    ScratchBitmapPool(const ScratchBitmapPool&) = delete;
    ScratchBitmapPool& operator=(const ScratchBitmapPool&) = delete;

    // A bitmap at least width x height, marked in use; null for a size <= 0 in either
    // direction, when all four slots are in use, or when no bitmap can be made.
    HBITMAP Acquire(int width, int height);
    // Marks the slot holding `bitmap` free (the bitmap stays for reuse). False when the bitmap
    // is not one of the pool's.
    bool Release(HBITMAP bitmap);

    // Deletes every bitmap that is not in use and empties its slot (program exit, tests).
    void DeleteFreeBitmaps();

    // Gives the pool `count` slots beyond the four (0: none). Slots taken away lose their
    // bitmaps; a slot in use is kept until a later call finds it free.
    void SetExtraSlots(int count);
    int SlotCount() const { return static_cast<int>(m_slots.size()); }

    const Slot& SlotAt(int index) const { return m_slots[index]; }

private:
    // The free slot a request of this shape should use.
    int ChooseSlot(bool wide, int longSide) const;

    std::vector<Slot> m_slots = std::vector<Slot>(kSlotCount);
};
