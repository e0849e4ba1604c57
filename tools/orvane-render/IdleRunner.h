// IdleRunner: the idle passes of the program's message loop, run on the headless virtual clock.
//
// A pass runs at the tick the previous pass asked for (platform::RequestIdleAt), never sooner
// than the frame-rate cap after it, and 100 ms later when it asked for nothing; a pass that
// wants no more idle time is the last one. RunFor moves the clock forward, running every pass
// that falls due on the way, a pass due exactly at the end included. The runner keeps the tick
// of the next pass between calls, so consecutive calls make one timeline: a capture taken
// between two calls sees every pass up to its moment exactly once, whatever the split.
//
//   IdleRunner runner([&](LONG count) { return effect->Step(count); });
//   runner.RunFor(0);    // the first pass, at the current tick
//   runner.RunFor(40);   // the passes of the next 40 ms
#pragma once

#include <functional>

#include "platform/core/WinTypes.h"

class IdleRunner {
public:
    // One idle pass with its count (0 for the first); true while it wants more.
    using Pass = std::function<bool(LONG count)>;

    explicit IdleRunner(Pass pass);

    // Runs the passes due from now to `ms` virtual milliseconds later and leaves the clock there.
    // The first call runs its first pass at the current tick.
    void RunFor(DWORD ms);

    // Passes run so far.
    LONG PassCount() const { return m_count; }
    // False once a pass has said it wants no more idle time.
    bool WantsMore() const { return m_wantsMore; }

private:
    Pass m_pass;
    LONG m_count = 0;
    bool m_wantsMore = true;
    bool m_started = false;
    DWORD m_nextTick = 0; // when the next pass is due
};
