#include "drawing/ScratchBitmapPool.h"

#include <algorithm>

ScratchBitmapPool& ScratchBitmapPool::Instance() {
    static ScratchBitmapPool s_pool;
    return s_pool;
}

ScratchBitmapPool::~ScratchBitmapPool() {
    for (Slot& slot : m_slots) {
        if (slot.bitmap)
            DeleteObject(slot.bitmap);
        slot = Slot{};
    }
}

int ScratchBitmapPool::ChooseSlot(bool wide, int longSide) const {
    int chosen = -1;
    const int count = SlotCount();
    for (int i = 0; i < count; ++i) {
        if (!m_slots[i].bitmap || !m_slots[i].inUse) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0)
        return -1;

    // Walk the later free slots and move to one that suits the request better: a bitmap of the
    // same orientation beats an empty slot, which beats a bitmap of the other orientation; among
    // bitmaps of the right orientation a large enough one beats a too small one, the tighter
    // large enough one wins, and among too small ones the larger wins.
    for (int j = chosen + 1; j < count; ++j) {
        const Slot& cand = m_slots[j];
        if (cand.inUse)
            continue;
        const Slot& best = m_slots[chosen];
        const bool bestMatches = best.bitmap && best.wide == wide;
        if (!cand.bitmap) {
            if (best.bitmap && best.wide != wide)
                chosen = j;
        } else if (cand.wide != wide) {
            // keep the current choice
        } else if (!bestMatches) {
            chosen = j;
        } else if (longSide <= cand.longSide) {
            if (longSide > best.longSide || best.longSide > cand.longSide)
                chosen = j;
        } else if (cand.longSide > best.longSide) {
            chosen = j;
        }
    }
    return chosen;
}

HBITMAP ScratchBitmapPool::Acquire(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    const bool wide = width > height;
    const int longSide = std::max(width, height);
    const int index = ChooseSlot(wide, longSide);
    if (index < 0)
        return nullptr;
    Slot& slot = m_slots[index];
    if (slot.bitmap && slot.width >= width && slot.height >= height) {
        slot.inUse = true;
        return slot.bitmap;
    }

    HDC screen = GetDC(nullptr);
    if (!screen)
        return nullptr;
    if (slot.bitmap) {
        // The replacement serves this request and every request the old bitmap served.
        width = std::max(width, slot.width);
        height = std::max(height, slot.height);
        DeleteObject(slot.bitmap);
        slot.bitmap = nullptr;
        slot.width = 0;
        slot.height = 0;
    }
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (!bitmap)
        return nullptr;
    slot.inUse = true;
    slot.wide = wide;
    slot.bitmap = bitmap;
    slot.width = width;
    slot.height = height;
    slot.longSide = longSide;
    return bitmap;
}

bool ScratchBitmapPool::Release(HBITMAP bitmap) {
    for (Slot& slot : m_slots) {
        if (slot.bitmap && slot.bitmap == bitmap) {
            slot.inUse = false;
            return true;
        }
    }
    return false;
}

void ScratchBitmapPool::DeleteFreeBitmaps() {
    for (Slot& slot : m_slots) {
        if (slot.bitmap && !slot.inUse) {
            DeleteObject(slot.bitmap);
            slot = Slot{};
        }
    }
}

void ScratchBitmapPool::SetExtraSlots(int count) {
    const size_t wanted = static_cast<size_t>(kSlotCount + std::max(0, count));
    if (m_slots.size() < wanted)
        m_slots.resize(wanted);
    // Surplus slots go from the end while they are free.
    while (m_slots.size() > wanted && !m_slots.back().inUse) {
        if (m_slots.back().bitmap)
            DeleteObject(m_slots.back().bitmap);
        m_slots.pop_back();
    }
}
