// Blank covers for the other screens of a display while a full-screen popup shows.
//
// An X display may have more than one screen (`:0.0` and `:0.1`, one server, one keyboard and
// pointer). The program's windows live on the screen its DISPLAY names; a full-screen popup (the
// screen saver) covers that one only. While one shows, every other screen gets a black
// override-redirect window over everything, so the saver covers the whole display. The covers
// take no input themselves: the popup's keyboard and pointer grab receives the input of every
// screen (a pointer move on another screen arrives in that screen's root coordinates, which is a
// move like any other), so input on any screen ends the saver.
#pragma once

#include <vector>

#include "platform/backend/x11/X11Connection.h"

namespace x11 {

class X11ScreenCovers {
public:
    explicit X11ScreenCovers(_XDisplay* display);
    ~X11ScreenCovers();
    X11ScreenCovers(const X11ScreenCovers&) = delete;
    X11ScreenCovers& operator=(const X11ScreenCovers&) = delete;

    // Shows (true) or removes the covers; nothing when they are already so, or when the display
    // has one screen.
    void Show(bool show);
    bool Showing() const { return !m_covers.empty(); }

private:
    _XDisplay* m_display;
    std::vector<XId> m_covers;
};

} // namespace x11
