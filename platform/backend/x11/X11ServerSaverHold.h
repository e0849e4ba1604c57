// The X server's own screen saver and power saving, held back behind the program's time-out.
//
// An X server blanks the screen at its own time-out (600 s unless the user set another) and
// powers the monitor down by DPMS at its own, whatever the program's time-out says: with a
// time-out of 30 minutes the user would never see the saver. While the program watches, the
// hold moves them: the server's time-out, when it would come first, is raised to count from
// the program's time-out (ours plus the user's), and so are the DPMS time-outs, so the screen
// still blanks and the monitor still goes dark, only after the saver has started. The server's
// time-out is raised rather than turned off, so that a player's `xset s off` still shows as 0.
// A user's time-out of 0 (no server saver) is left alone.
//
// The user's values are given back when the hold ends. They are also kept on the root window
// (a property naming the holding client's window), so that after a crash or kill -9 the next
// start of any program on this backend gives them back. A value someone else changed while
// held is theirs: it is taken as the user's new value (and held back again), or, when it is a
// time-out of 0, left to the player that set it; it is never overwritten on the way out.
#pragma once

#include "platform/backend/x11/X11Connection.h"

namespace x11 {

// The server's screen-saver and DPMS settings, as `xset q` shows them.
struct ServerSaverSettings {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    bool dpmsEnabled = false;
    int standby = 0;
    int suspend = 0;
    int off = 0;

    bool SaverEquals(const ServerSaverSettings& o) const {
        return timeout == o.timeout && interval == o.interval &&
               preferBlanking == o.preferBlanking && allowExposures == o.allowExposures;
    }
    bool DpmsEquals(const ServerSaverSettings& o) const {
        return dpmsEnabled == o.dpmsEnabled && standby == o.standby && suspend == o.suspend &&
               off == o.off;
    }
    bool operator==(const ServerSaverSettings& o) const { return SaverEquals(o) && DpmsEquals(o); }
};

class X11ServerSaverHold {
public:
    // Gives back what a holder that is gone left on `root`. `owner` is a window of this
    // client, named on the root while it holds.
    X11ServerSaverHold(_XDisplay* display, XId root, XId owner);
    ~X11ServerSaverHold();
    X11ServerSaverHold(const X11ServerSaverHold&) = delete;
    X11ServerSaverHold& operator=(const X11ServerSaverHold&) = delete;

    // Holds the server's saver and power saving back behind `seconds` of idle time (0 gives
    // them back). Nothing while another running client holds them.
    void Hold(int seconds);
    // Gives the user's values back (those nobody else has changed meanwhile).
    void GiveBack();
    // Takes values another client set while held as the user's, and holds them back again.
    void Refresh();
    // The time-out this hold set on the server; 0 while it holds nothing.
    int HeldTimeout() const { return m_holding ? m_held.timeout : 0; }

    // What `user`'s settings become behind a time-out of `seconds`.
    static ServerSaverSettings Held(const ServerSaverSettings& user, int seconds);

private:
    ServerSaverSettings Read();
    void Apply(const ServerSaverSettings& settings);
    void Record();
    void GiveBackLeftBehind();
    bool HeldByAnother();
    bool WindowExists(XId window);

    _XDisplay* m_display;
    XId m_root;
    XId m_owner;
    XId m_property = 0;
    bool m_hasDpms = false;
    bool m_holding = false;
    int m_seconds = 0;
    ServerSaverSettings m_user;
    ServerSaverSettings m_held;
};

} // namespace x11
