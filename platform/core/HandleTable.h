// A table of objects addressed by generation-checked handles.
//
// A handle packs a slot index (low 20 bits) and the slot's generation (the bits above). Removing
// an object bumps its slot's generation, so every handle to it turns stale at once and a lookup
// with it finds nothing, even after the slot is reused. Handles are never 0 and never collide
// with the small special window values (HWND_BROADCAST, HWND_TOPMOST, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <class T> class HandleTable {
public:
    static constexpr uint64_t kIndexBits = 20;
    static constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;

    uint64_t Add(std::unique_ptr<T> item) {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<uint32_t>(m_slots.size());
            if (index > kIndexMask)
                return 0;
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.item = std::move(item);
        ++m_count;
        return (static_cast<uint64_t>(slot.generation) << kIndexBits) | index;
    }

    T* Get(uint64_t handle) const {
        uint64_t index = handle & kIndexMask;
        if (handle == 0 || index >= m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index];
        if (slot.generation != (handle >> kIndexBits))
            return nullptr;
        return slot.item.get();
    }

    // Removes the object; returns it so the caller decides when it dies.
    std::unique_ptr<T> Remove(uint64_t handle) {
        if (!Get(handle))
            return nullptr;
        Slot& slot = m_slots[handle & kIndexMask];
        std::unique_ptr<T> item = std::move(slot.item);
        ++slot.generation;
        m_free.push_back(static_cast<uint32_t>(handle & kIndexMask));
        --m_count;
        return item;
    }

    size_t Count() const { return m_count; }

    // Calls f(handle, T&) for every live object, in slot order.
    template <class F> void ForEach(F&& f) const {
        for (size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].item)
                f((static_cast<uint64_t>(m_slots[i].generation) << kIndexBits) | i,
                  *m_slots[i].item);
    }

private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    size_t m_count = 0;
};

} // namespace platform
