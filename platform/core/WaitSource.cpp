#include "platform/core/WaitSource.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

namespace platform {

namespace {

std::vector<WaitSource*>& Sources() {
    static std::vector<WaitSource*> sources;
    return sources;
}

// True while sources run. A source's work may itself wait (a handler that sends to a program
// that does not answer): that inner wait leaves the sources out entirely, since they cannot be
// dispatched again before the outer dispatch is over, and a ready descriptor that is never
// dispatched would keep the wait from blocking.
bool g_dispatching = false;

bool Registered(WaitSource* source) {
    const auto& all = Sources();
    return std::find(all.begin(), all.end(), source) != all.end();
}

// Runs the sources that have work: their descriptor is ready or their deadline has come.
void DispatchReady(const std::vector<WaitSource*>& polled, const std::vector<short>& revents) {
    g_dispatching = true;
    uint64_t now = MonotonicNowMs();
    for (size_t i = 0; i < polled.size(); ++i) {
        WaitSource* s = polled[i];
        if (!Registered(s))
            continue;
        auto deadline = s->DeadlineMs();
        if (revents[i] || (deadline && *deadline <= now))
            s->Dispatch();
    }
    g_dispatching = false;
}

} // namespace

uint64_t MonotonicNowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

void AddWaitSource(WaitSource* source) {
    if (source && !Registered(source))
        Sources().push_back(source);
}

void RemoveWaitSource(WaitSource* source) {
    auto& all = Sources();
    all.erase(std::remove(all.begin(), all.end(), source), all.end());
}

int PollWithWaitSources(pollfd* fds, nfds_t count, int timeoutMs) {
    std::vector<pollfd> all(fds, fds + count);
    std::vector<WaitSource*> polled;
    if (!g_dispatching) {
        polled = Sources();
        uint64_t now = MonotonicNowMs();
        for (WaitSource* s : polled) {
            // A source without a descriptor still takes a place, so indices stay in step.
            all.push_back(pollfd{s->Fd(), s->Events(), 0});
            if (auto deadline = s->DeadlineMs()) {
                int until = *deadline > now
                                ? static_cast<int>(std::min<uint64_t>(*deadline - now, 1 << 30))
                                : 0;
                timeoutMs = timeoutMs < 0 ? until : std::min(timeoutMs, until);
            }
        }
    }
    int ready = poll(all.data(), all.size(), timeoutMs);
    if (ready < 0 && errno != EINTR)
        return ready;
    int own = 0;
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = ready > 0 ? all[i].revents : 0;
        if (fds[i].revents)
            ++own;
    }
    if (!polled.empty()) {
        std::vector<short> revents(polled.size(), 0);
        for (size_t i = 0; i < polled.size(); ++i)
            revents[i] = ready > 0 ? all[count + i].revents : 0;
        DispatchReady(polled, revents);
    }
    return own;
}

void DispatchWaitSources() {
    if (g_dispatching || Sources().empty())
        return;
    PollWithWaitSources(nullptr, 0, 0);
}

} // namespace platform
