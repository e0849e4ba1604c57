// What the parts of the X11 backend share: the clock, the server's "now" and a few plain helpers.
// Included only by the backend's own sources.
#pragma once

#include <cstdint>
#include <time.h>

#include "platform/core/WinTypes.h"

namespace x11 {

inline uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// The server's current time, for requests that take a timestamp.
constexpr unsigned long kServerNow = 0;

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// EWMH source indication of a request: a pager, acting for the user.
constexpr long kSourcePager = 2;

} // namespace x11
