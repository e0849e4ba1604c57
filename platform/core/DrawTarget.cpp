/*
 * Works out which surface a window's pixels go to, at what offset and within what clip, and
 * reports drawn areas back to the backend. Drawing code fills a DrawTarget first, then passes it
 * to NotifyDrawn. TakeUpdateRegion separately hands over a window's pending repaint state.
 */
#include "platform/core/DrawTarget.h"

#include "platform/core/BackendDriver.h"
#include "platform/core/WindowSystem.h"

namespace platform {

bool GetWindowDrawTarget(HWND hwnd, bool client, DrawTarget* target) {
    if (!target)
        return false;
    BackendDriver& b = Backend();
    if (!hwnd) {
        Surface* s = b.ScreenSurface();
        if (!s)
            return false;
        target->surface = s;
        target->origin = POINT{0, 0};
        target->visible = Region(RECT{0, 0, s->width, s->height});
        target->topLevel = nullptr;
        return true;
    }
    WindowSystem& ws = WindowSystem::Get();
    const WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return false;
    HWND top = ws.TopLevelOf(hwnd);
    const WindowRecord* t = ws.Find(top);
    Surface* surface = nullptr;
    POINT topOrigin{0, 0};
    if (!t || !b.TopLevelSurface(top, &surface, &topOrigin) || !surface)
        return false;
    RECT topScreen = ws.ScreenRect(*t);
    RECT area = client ? ws.ClientScreenRect(*w) : ws.ScreenRect(*w);
    // Shift from screen to surface coordinates: a top-level window at screen x 100 with surface
    // origin 0 gives dx = -100, so an area at screen x 104 starts at 4.
    int dx = topOrigin.x - topScreen.left;
    int dy = topOrigin.y - topScreen.top;
    target->surface = surface;
    target->origin = POINT{area.left + dx, area.top + dy};
    target->visible = ws.VisibleScreenRegion(*w, client);
    target->visible.Offset(dx, dy);
    // Bounds are in surface coordinates, so this must follow the offset.
    target->visible.Intersect(RECT{0, 0, surface->width, surface->height});
    // Still succeeds, but with nothing to draw into.
    if (b.TopLevelObscured(top))
        target->visible = Region();
    target->topLevel = top;
    return true;
}

void NotifyDrawn(const DrawTarget& target, const RECT& rect) {
    // Null for the screen target, which is not flushed.
    if (target.topLevel)
        Backend().Flush(target.topLevel, rect);
}

Region TakeUpdateRegion(HWND hwnd, bool* erase) {
    WindowRecord* w = WindowSystem::Get().Find(hwnd);
    if (!w) {
        if (erase)
            *erase = false;
        return Region();
    }
    // Copied before clearing; a second call returns an empty region unless something was
    // invalidated between.
    Region r = w->update;
    w->update.Clear();
    if (erase)
        *erase = w->erase;
    w->erase = false;
    return r;
}

Surface* ScreenSurface() { return Backend().ScreenSurface(); }

} // namespace platform
