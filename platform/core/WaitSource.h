// Waiting on more than the display: a file descriptor (a session bus connection, say) that the
// message loop's wait also watches, so work arriving on it wakes the loop at once and the
// program never polls for it.
//
// A source registers itself while it exists. A backend, where it blocks, calls
// PollWithWaitSources instead of poll(): that adds every source's descriptor to the backend's
// own, shortens the time-out to the earliest deadline a source asks for, and after the wait
// lets every source that has work do it. Everything runs on the one user-interface thread.
#pragma once

#include <cstdint>
#include <optional>
#include <poll.h>

namespace platform {

class WaitSource {
public:
    WaitSource() = default;
    virtual ~WaitSource() = default;
    WaitSource(const WaitSource&) = delete;
    WaitSource& operator=(const WaitSource&) = delete;

    // The descriptor to watch; negative while there is none.
    virtual int Fd() const = 0;
    // The poll() events wanted now (POLLIN, and POLLOUT while output waits).
    virtual short Events() const = 0;
    // A time (milliseconds on CLOCK_MONOTONIC) by which the source must run even without
    // activity on its descriptor; nullopt for none.
    virtual std::optional<uint64_t> DeadlineMs() const { return std::nullopt; }
    // Does whatever work is ready, without blocking. Called after a wait in which the descriptor
    // became ready or the deadline came.
    virtual void Dispatch() = 0;
};

// Adds a source to the loop's wait; it stays until removed. Removing one that is not there does
// nothing. A source may remove itself (or be destroyed) from within its Dispatch.
void AddWaitSource(WaitSource* source);
void RemoveWaitSource(WaitSource* source);

// What a backend calls to block: poll() on its own `fds` (may be none) together with every
// source, for at most `timeoutMs` (negative: no limit of its own), then dispatches the sources
// that have work. Fills in the `revents` of the backend's own descriptors and returns how many of
// them are ready (negative on a poll error other than an interruption).
int PollWithWaitSources(pollfd* fds, nfds_t count, int timeoutMs);

// Dispatches the sources whose work is ready now, without blocking (for backends that take
// events without waiting). Does nothing when there are no sources.
void DispatchWaitSources();

// CLOCK_MONOTONIC in milliseconds: the clock of the sources' deadlines.
uint64_t MonotonicNowMs();

} // namespace platform
