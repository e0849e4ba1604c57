/*
 * Keeps the live timers in a map and their deadlines in a heap that is cleaned only when its top
 * is needed. Set and every firing give the timer a fresh serial and push a new heap entry, so an
 * entry counts only while its serial matches the one in the map. The deadline queries and TakeDue
 * therefore drop stale entries before they look at the top.
 */
#include "platform/core/TimerQueue.h"

#include <algorithm>

namespace platform {

void TimerQueue::Push(const Timer& t) {
    m_heap.push(HeapEntry{t.deadline, t.serial, Key{t.hwnd, t.id}});
}

UINT_PTR TimerQueue::Set(HWND hwnd, UINT_PTR id, UINT period, TIMERPROC proc, uint64_t now) {
    if (!hwnd) {
        // Timers without a window get an id of their own unless an existing one is re-set.
        if (id == 0 || !m_timers.count(Key{nullptr, id}))
            id = m_nextThreadTimerId++;
    }
    if (period < kTimerMinimumMs)
        period = kTimerMinimumMs;
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.period = period;
    t.proc = proc;
    t.deadline = now + period;
    t.serial = m_nextSerial++;
    m_timers[Key{hwnd, id}] = t;
    Push(t);
    return id;
}

bool TimerQueue::Kill(HWND hwnd, UINT_PTR id) {
    return m_timers.erase(Key{hwnd, id}) > 0;
}

void TimerQueue::KillAllOf(HWND hwnd) {
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == hwnd ? m_timers.erase(it) : std::next(it);
}

void TimerQueue::Clear() {
    m_timers.clear();
    m_heap = {};
}

// Heap entries of killed or re-set timers stay behind; they are recognised by their serial.
void TimerQueue::DropStale() const {
    // Only the top is checked; a stale entry deeper down does no harm until it surfaces.
    while (!m_heap.empty()) {
        const HeapEntry& top = m_heap.top();
        auto it = m_timers.find(top.key);
        if (it != m_timers.end() && it->second.serial == top.serial)
            return;
        m_heap.pop();
    }
}

std::optional<uint64_t> TimerQueue::NextDeadline() const {
    DropStale();
    if (m_heap.empty())
        return std::nullopt;
    return m_heap.top().deadline;
}

std::optional<uint64_t> TimerQueue::CoalescedDeadline() const {
    DropStale();
    if (m_heap.empty())
        return std::nullopt;
    const HeapEntry& top = m_heap.top();
    const uint64_t earliest = top.deadline;
    // This lookup succeeds because DropStale has just matched the top entry with a live timer.
    const auto first = m_timers.find(top.key);
    // With the earliest at 1000 and a period of 100, slack is 25: a timer at 1020 moves the
    // wake-up there, one at 1030 does not.
    const uint64_t slack = std::min<uint64_t>(first->second.period / 4, kCoalesceMaxMs);
    uint64_t deadline = earliest;
    for (const auto& [key, t] : m_timers)
        if (t.deadline > deadline && t.deadline <= earliest + slack)
            deadline = t.deadline;
    return deadline;
}

std::optional<TimerQueue::Timer> TimerQueue::TakeDue(uint64_t now, HWND filter) {
    DropStale();
    if (m_heap.empty() || m_heap.top().deadline > now)
        return std::nullopt;
    if (filter) {
        // A filtered retrieval (a modal loop for one window) picks the earliest due timer of
        // that window; it is rare, so a scan is fine.
        Timer* best = nullptr;
        for (auto& [key, t] : m_timers)
            if (key.first == filter && t.deadline <= now &&
                (!best || t.deadline < best->deadline ||
                 (t.deadline == best->deadline && t.serial < best->serial)))
                best = &t;
        if (!best)
            return std::nullopt;
        Timer fired = *best;
        best->deadline = now + best->period;
        // The new serial makes the timer's old entry stale, since it cannot be pulled from the
        // middle of the heap.
        best->serial = m_nextSerial++;
        Push(*best);
        return fired;
    }
    HeapEntry top = m_heap.top();
    m_heap.pop();
    Timer& t = m_timers[top.key];
    Timer fired = t;
    // Counting from now gives one firing after a long delay, not a burst: period 100, due 1000,
    // taken at 1350, next 1450.
    t.deadline = now + t.period;
    t.serial = m_nextSerial++;
    Push(t);
    return fired;
}

} // namespace platform
