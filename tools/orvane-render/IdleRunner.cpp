#include "IdleRunner.h"

#include <cstdint>
#include <utility>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"

namespace {

// Ticks wrap; compare them as the distance from one to the other.
bool IsAfter(DWORD a, DWORD b) { return static_cast<int32_t>(a - b) > 0; }

void AdvanceTo(DWORD tick) {
    const DWORD now = GetTickCount();
    if (IsAfter(tick, now))
        headless::AdvanceClock(tick - now);
}

} // namespace

IdleRunner::IdleRunner(Pass pass) : m_pass(std::move(pass)) {}

void IdleRunner::RunFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    if (!m_started) {
        m_started = true;
        m_nextTick = GetTickCount();
    }
    // The pass due at `end` runs here and not again at the start of the next call: that was
    // the fault of a runner that began every call with a pass, stepping twice at each capture.
    while (m_wantsMore && !IsAfter(m_nextTick, end)) {
        AdvanceTo(m_nextTick);
        const DWORD passTick = GetTickCount();
        platform::BeginIdlePass();
        m_wantsMore = m_pass(m_count++);
        DWORD next = 0;
        if (!platform::IdleRequested(&next))
            next = passTick + platform::kIdleFallbackMs;
        if (IsAfter(passTick + platform::kIdleFrameCapMs, next))
            next = passTick + platform::kIdleFrameCapMs;
        m_nextTick = next;
    }
    AdvanceTo(end);
}
