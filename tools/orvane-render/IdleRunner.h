// IdleRunner: the program's message loop, run on the headless virtual clock for a while at a
// time: messages and timers are dispatched as they fall due, and between them the idle passes
// run as the framework paces them.
//
// A pass runs at the tick the previous pass asked for (platform::RequestIdleAt), never sooner
// than the frame-rate cap after it, and 100 ms later when it asked for nothing. A pass that
// wants no more idle time is the last until a message restarts idle processing (anything but
// a paint or a pointer move): then a pass runs at once, its count starting again from 0.
//
// RunFor moves the clock forward, running every pass that falls due on the way, a pass due
// exactly at the end included. The runner keeps the tick of the next pass between calls, so
// consecutive calls make one timeline: a capture taken between two calls sees every pass up to
// its moment exactly once, however the time is split. A quit message ends the loop for good
// where it is, the clock stopping there; the message stays queued.
//
//   IdleRunner runner([&](LONG count) { return effect->Step(count); });
//   runner.RunFor(0);    // the first pass, at the current tick
//   runner.RunFor(40);   // the passes of the next 40 ms
#pragma once

#include <functional>

#include "platform/core/WinTypes.h"

class IdleRunner {
public:
    // One idle pass with its count (0 for the first after a restart); true while it wants
    // more.
    using Pass = std::function<bool(LONG count)>;

    explicit IdleRunner(Pass pass);

    // Runs the loop from now to `ms` virtual milliseconds later and leaves the clock there.
    // The first call runs its first pass at the current tick.
    void RunFor(DWORD ms);

    // Passes run so far, restarts included.
    long PassCount() const { return m_passes; }
    // False while the last pass wanted no more idle time (and no message has come since).
    bool WantsMore() const { return m_wantsMore; }
    // True once a quit message has come.
    bool Quit() const { return m_quit; }

private:
    // Dispatches every message that is due now; true when one of them restarts idle passes.
    bool DispatchDue();
    void RunPass();

    Pass m_pass;
    LONG m_count = 0;
    long m_passes = 0;
    bool m_wantsMore = true;
    bool m_started = false;
    bool m_quit = false;
    DWORD m_nextTick = 0;  // when the next pass is due
    DWORD m_burstTick = 0; // the tick of the last pass
    int m_burst = 0;       // passes run at that tick
};
