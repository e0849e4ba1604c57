#include "IdleRunner.h"

#include <cstdint>
#include <utility>

#include "platform/Win.h"
#include "platform/core/Platform.h"

namespace {

// Ticks wrap; compare them as the distance from one to the other.
bool IsAfter(DWORD a, DWORD b) {
    return static_cast<int32_t>(a - b) > 0;
}

// Passes restarted again and again at one tick (a pass that posts itself a message each time)
// would never let the clock move: after this many the next waits for the frame-rate cap.
constexpr int kMaxPassesPerTick = 64;

} // namespace

IdleRunner::IdleRunner(Pass pass) : m_pass(std::move(pass)) {}

bool IdleRunner::DispatchDue() {
    bool restart = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for whoever runs a loop after this one; this one ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_quit = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (msg.message != WM_PAINT && msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE)
            restart = true;
    }
    return restart;
}

void IdleRunner::RunPass() {
    const DWORD passTick = GetTickCount();
    if (passTick != m_burstTick) {
        m_burstTick = passTick;
        m_burst = 0;
    }
    ++m_burst;
    platform::BeginIdlePass();
    m_wantsMore = m_pass(m_count++);
    ++m_passes;
    DWORD next = 0;
    if (!platform::IdleRequested(&next))
        next = passTick + platform::kIdleFallbackMs;
    if (IsAfter(passTick + platform::kIdleFrameCapMs, next))
        next = passTick + platform::kIdleFrameCapMs;
    m_nextTick = next;
}

void IdleRunner::RunFor(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    if (!m_started) {
        m_started = true;
        m_nextTick = GetTickCount();
    }
    while (!m_quit) {
        const bool restart = DispatchDue();
        if (m_quit)
            return;
        const DWORD now = GetTickCount();
        if (restart && !(m_burstTick == now && m_burst >= kMaxPassesPerTick)) {
            m_wantsMore = true;
            m_count = 0;
            m_nextTick = now;
        }
        // A pass due at `end` runs here and not again at the start of the next call: a runner
        // that began every call with a pass stepped twice at each capture.
        if (m_wantsMore && !IsAfter(m_nextTick, now)) {
            RunPass();
            continue;
        }
        if (!IsAfter(end, now))
            return;
        DWORD until = end;
        if (m_wantsMore && IsAfter(end, m_nextTick))
            until = m_nextTick;
        // On the headless backend waiting moves the virtual clock to `until` or to the first
        // timer due before it.
        platform::WaitForWorkUntil(until);
    }
}
