// Where the server's own saver and power saving go behind the program's time-out: a time-out
// that would come first counts from ours instead, DPMS's three move together so they keep their
// order, and what already comes later, or is off, stays. (Xvfb has no DPMS: this is where the
// power-saving side is proved.)
#include <gtest/gtest.h>

#include "platform/backend/x11/X11ServerSaverHold.h"

namespace {

using x11::ServerSaverSettings;
using x11::X11ServerSaverHold;

ServerSaverSettings Settings(int timeout, bool dpms, int standby, int suspend, int off) {
    ServerSaverSettings s;
    s.timeout = timeout;
    s.interval = 600;
    s.preferBlanking = 1;
    s.allowExposures = 1;
    s.dpmsEnabled = dpms;
    s.standby = standby;
    s.suspend = suspend;
    s.off = off;
    return s;
}

TEST(X11ServerSaverHoldTest, WhatComesBeforeOurTimeoutCountsFromIt) {
    struct Case {
        const char* what;
        int seconds;
        ServerSaverSettings user;
        ServerSaverSettings held;
    };
    const Case cases[] = {
        {"server defaults, 30 s: they come later already", 30, Settings(600, true, 600, 600, 600),
         Settings(600, true, 600, 600, 600)},
        {"server defaults, 30 min", 1800, Settings(600, true, 600, 600, 600),
         Settings(2400, true, 2400, 2400, 2400)},
        {"equal to ours", 600, Settings(600, false, 0, 0, 0), Settings(1200, false, 0, 0, 0)},
        {"already later", 300, Settings(900, true, 1200, 1800, 2400),
         Settings(900, true, 1200, 1800, 2400)},
        {"the server's saver off", 300, Settings(0, false, 0, 0, 0), Settings(0, false, 0, 0, 0)},
        {"DPMS off is left off", 600, Settings(600, false, 120, 240, 360),
         Settings(1200, false, 120, 240, 360)},
        {"DPMS moves as one, keeping its order", 1800, Settings(3600, true, 600, 2000, 0),
         Settings(3600, true, 2400, 3800, 0)},
        {"held at the protocol's limits", 32000, Settings(32000, true, 60000, 0, 0),
         Settings(32767, true, 60000, 0, 0)},
        {"no time-out of ours", 0, Settings(600, true, 600, 600, 600),
         Settings(600, true, 600, 600, 600)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X11ServerSaverHold::Held(c.user, c.seconds), c.held) << c.what;
}

} // namespace
