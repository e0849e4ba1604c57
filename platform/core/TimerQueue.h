// Window timers kept in a deadline heap on the 64-bit tick clock.
//
// A timer is identified by (window, id). Setting an existing timer again restarts it with the
// new period. A due timer produces one WM_TIMER when the queue has nothing more urgent, and its
// next deadline is counted from that moment. A backend on a real clock may wait until the
// coalesced deadline instead of the earliest one (see CoalescedDeadline). Periods below the
// documented minimum (10 ms) are raised to it. Killing a timer, or destroying its window, removes
// it at once.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

constexpr UINT kTimerMinimumMs = 10;
// The most a timer is held back to come with another (TimerQueue::CoalescedDeadline).
constexpr UINT kCoalesceMaxMs = 250;

class TimerQueue {
public:
    struct Timer {
        HWND hwnd = nullptr;
        UINT_PTR id = 0;
        UINT period = 0;
        TIMERPROC proc = nullptr;
        uint64_t deadline = 0;
        uint64_t serial = 0;
    };

    // Adds or restarts a timer; returns its id (a new id for a timer without a window when id
    // is 0 or unknown).
    UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc, uint64_t now);
    bool Kill(HWND hwnd, UINT_PTR id);
    void KillAllOf(HWND hwnd);
    void Clear();

    // The earliest deadline of any timer (optionally only of windows passing `filter`).
    std::optional<uint64_t> NextDeadline() const;
    // When a wait for the timers may end so that timers falling due close together come on
    // one wake-up: the earliest deadline, moved on to the last deadline within a quarter of the
    // earliest timer's period after it (at most kCoalesceMaxMs). A timer alone is never late;
    // timers delivered together are rescheduled from the same moment and so stay together.
    std::optional<uint64_t> CoalescedDeadline() const;
    // Takes the earliest timer due at `now` that matches the window filter (null = any) and
    // reschedules it for now + period. Returns it, or nothing.
    std::optional<Timer> TakeDue(uint64_t now, HWND filter);

    size_t Count() const { return m_timers.size(); }

private:
    using Key = std::pair<HWND, UINT_PTR>;
    struct HeapEntry {
        uint64_t deadline;
        uint64_t serial;
        Key key;
        bool operator>(const HeapEntry& o) const {
            return deadline != o.deadline ? deadline > o.deadline : serial > o.serial;
        }
    };
    void Push(const Timer& t);
    void DropStale() const;

    std::map<Key, Timer> m_timers;
    mutable std::priority_queue<HeapEntry, std::vector<HeapEntry>, std::greater<HeapEntry>> m_heap;
    uint64_t m_nextSerial = 1;
    UINT_PTR m_nextThreadTimerId = 1;
};

} // namespace platform
