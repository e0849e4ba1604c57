/*
 * Puts a black window over each screen of the display other than the default one, and takes them
 * down again. The list of covers is the only state: Show() compares the request with whether it is
 * empty, and the destructor removes what is left, which needs the display still open.
 */
#include "platform/backend/x11/X11ScreenCovers.h"

#include <X11/Xlib.h>

namespace x11 {

X11ScreenCovers::X11ScreenCovers(Display* display) : m_display(display) {}

X11ScreenCovers::~X11ScreenCovers() {
    Show(false);
}

void X11ScreenCovers::Show(bool show) {
    if (show == Showing())
        return;
    if (!show) {
        for (XId cover : m_covers)
            XDestroyWindow(m_display, cover);
        m_covers.clear();
        XFlush(m_display);
        return;
    }
    const int ours = DefaultScreen(m_display);
    for (int s = 0; s < ScreenCount(m_display); ++s) {
        if (s == ours)
            continue;
        Screen* screen = ScreenOfDisplay(m_display, s);
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        // Depth and visual are copied from this screen's root, so the pixel must be this screen's
        // own black.
        attrs.background_pixel = BlackPixelOfScreen(screen);
        Window cover =
            XCreateWindow(m_display, RootWindowOfScreen(screen), 0, 0,
                          static_cast<unsigned>(WidthOfScreen(screen)),
                          static_cast<unsigned>(HeightOfScreen(screen)), 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
        XStoreName(m_display, cover, "Screen saver cover");
        XMapRaised(m_display, cover);
        m_covers.push_back(cover);
    }
    XFlush(m_display);
}

} // namespace x11
