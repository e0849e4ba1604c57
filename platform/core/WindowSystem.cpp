/*
 * Holds the one window-system state and works out from it where a window lies on the screen, which
 * part of it can be seen, what has to repaint and where it stands among its siblings. A child's
 * rectangle is relative to its parent's client area, so the geometry methods climb the parent
 * chain, and the visibility, invalidation and exposure methods build on their results.
 * Invalidation paints no window: it leaves update regions and flags in the records, from which
 * NextWindowToPaint later picks a window.
 */
#include "platform/core/WindowSystem.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>

#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"

namespace platform {

namespace {
// Never destroyed: static objects of the program may still create and destroy windows while
// the process ends, after every destructor of this file would have run.
WindowSystem* g_windowSystem = nullptr;
} // namespace

WindowSystem& WindowSystem::Get() {
    if (!g_windowSystem) {
        g_windowSystem = new WindowSystem;
        RegisterSystemClasses();
    }
    return *g_windowSystem;
}

void WindowSystem::Reset() {
    // The old desktop's windows are destroyed properly, so their procedures and framework
    // objects free what they hold; then everything else simply goes.
    if (g_windowSystem) {
        // Destroying a window runs its procedure, which may create further windows, so the count
        // bounds a loop that might otherwise not end.
        for (size_t guard = 0; guard < 100000 && !g_windowSystem->topLevels.empty(); ++guard) {
            HWND h = g_windowSystem->topLevels.front();
            DestroyWindow(h);
            // DestroyWindow returns without unlinking a window whose destruction has already
            // begun. Its handle would stay at the front, so it is taken out here to let the loop
            // move on.
            if (g_windowSystem && !g_windowSystem->topLevels.empty() &&
                g_windowSystem->topLevels.front() == h)
                g_windowSystem->topLevels.erase(g_windowSystem->topLevels.begin());
        }
    }
    delete g_windowSystem;
    g_windowSystem = nullptr;
    Get();
}

namespace {
// This process's id, asked of the system once: it is wanted for every window on every message
// retrieval, and getpid is a system call each time. A child made by fork asks again.
pid_t g_processId = 0;
void ForgetProcessId() {
    g_processId = 0;
}
} // namespace

DWORD CurrentProcessId() {
    DWORD o = WindowSystem::Get().processOverride;
    if (o)
        return o;
    if (g_processId == 0) {
        // The static makes the registration happen once, although a forked child comes through
        // this branch again: it inherits the handler along with the rest of the memory.
        static const bool s_forgetsOnFork = pthread_atfork(nullptr, nullptr, ForgetProcessId) == 0;
        (void)s_forgetsOnFork;
        g_processId = getpid();
    }
    return static_cast<DWORD>(g_processId);
}

ScopedProcess::ScopedProcess(DWORD pid) : m_previous(WindowSystem::Get().processOverride) {
    WindowSystem::Get().processOverride = pid;
}

ScopedProcess::~ScopedProcess() {
    WindowSystem::Get().processOverride = m_previous;
}

WindowRecord* WindowSystem::Find(HWND hwnd) const {
    return windows.Get(Key(hwnd));
}

MSG WindowSystem::MakeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = pointer;
    return m;
}

RECT WindowSystem::NonClientInsets(const WindowRecord& w) const {
    RECT in{0, 0, 0, 0};
    auto add = [&](int n) {
        in.left += n;
        in.top += n;
        in.right += n;
        in.bottom += n;
    };
    bool topLevel = !(w.style & WS_CHILD);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // window with a plain border has one of them and no caption.
    bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
    bool managerFrame = topLevel && caption && Backend().DecoratesTopLevels();
    // When the backend decorates a captioned top-level window, frame, edges and caption take
    // nothing from its rectangle. The menu bar is still counted further down.
    if (!managerFrame) {
        // One outer frame counts, by the first style that matches, plus at most one inner edge.
        // With a frame metric of 4, an edge of 2 and a caption of 18, the insets are 6 on the
        // left, right and bottom and 24 on top.
        if (w.style & WS_THICKFRAME)
            add(GetSystemMetrics(SM_CXFRAME));
        else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
            add(GetSystemMetrics(SM_CXDLGFRAME));
        else if (w.style & WS_BORDER)
            add(GetSystemMetrics(SM_CXBORDER));
        if (w.exStyle & WS_EX_CLIENTEDGE)
            add(GetSystemMetrics(SM_CXEDGE));
        else if (w.exStyle & WS_EX_STATICEDGE)
            add(GetSystemMetrics(SM_CXBORDER));
        if (caption)
            in.top += GetSystemMetrics(SM_CYCAPTION);
    }
    // A child keeps its control id in `menu`, so the field means a menu bar for top-level windows
    // only.
    if (topLevel && w.menu)
        in.top += GetSystemMetrics(SM_CYMENU);
    return in;
}

// Recurses through ClientScreenRect up to the top-level window, whose rectangle is already in
// screen coordinates. A top-level window at (100, 50) with insets of 4 on the left and 22 on top
// puts a child at (10, 10) on the screen at (114, 82).
RECT WindowSystem::ScreenRect(const WindowRecord& w) const {
    RECT r = w.rect;
    if (w.parent) {
        if (const WindowRecord* p = Find(w.parent)) {
            RECT pc = ClientScreenRect(*p);
            OffsetRect(&r, pc.left, pc.top);
        }
    }
    return r;
}

RECT WindowSystem::ClientScreenRect(const WindowRecord& w) const {
    RECT r = ScreenRect(w);
    RECT in = NonClientInsets(w);
    r.left += in.left;
    r.top += in.top;
    r.right -= in.right;
    r.bottom -= in.bottom;
    // A window smaller than its own frame gets an empty client area, not a negative one: 6 wide
    // with insets of 4 on each side gives width 0.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

HWND WindowSystem::TopLevelOf(HWND hwnd) const {
    const WindowRecord* w = Find(hwnd);
    while (w && w->parent) {
        const WindowRecord* p = Find(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->self : nullptr;
}

bool WindowSystem::IsShown(const WindowRecord& w) const {
    const WindowRecord* cur = &w;
    while (cur) {
        if (!(cur->style & WS_VISIBLE) || (cur->style & WS_MINIMIZE))
            return false;
        cur = cur->parent ? Find(cur->parent) : nullptr;
    }
    return true;
}

std::vector<HWND>& WindowSystem::Siblings(const WindowRecord& w) {
    if (w.parent)
        if (WindowRecord* p = Find(w.parent))
            return p->children;
    return topLevels;
}

Region WindowSystem::VisibleScreenRegion(const WindowRecord& w, bool client,
                                         bool withChildren) const {
    Region region;
    if (!IsShown(w))
        return region;
    region.Add(client ? ClientScreenRect(w) : ScreenRect(w));
    bool shared = Backend().SharesScreenSurface();
    // Walk up: each level clips to the parent's client area, and loses what siblings above it
    // cover when it clips its siblings (WS_CLIPSIBLINGS; without it a child draws over them, as
    // a control inside a group box does). At the top level, windows above cover it only when all
    // share one surface.
    const WindowRecord* cur = &w;
    while (cur && !region.IsEmpty()) {
        const WindowRecord* parent = cur->parent ? Find(cur->parent) : nullptr;
        if (parent)
            region.Intersect(ClientScreenRect(*parent));
        if ((parent && (cur->style & WS_CLIPSIBLINGS)) || (!parent && shared)) {
            const std::vector<HWND>& sibs = parent ? parent->children : topLevels;
            // The list runs front to back, so what stands before this window covers it and the
            // loop stops on reaching it. For B in A, B, C, just A is subtracted.
            for (HWND s : sibs) {
                if (s == cur->self)
                    break;
                const WindowRecord* sr = Find(s);
                if (sr && (sr->style & WS_VISIBLE) && !(sr->style & WS_MINIMIZE))
                    region.Subtract(ScreenRect(*sr));
            }
        }
        cur = parent;
    }
    for (HWND c : w.children) {
        const WindowRecord* cr = Find(c);
        if (cr && (cr->style & WS_VISIBLE) && !withChildren)
            region.Subtract(ScreenRect(*cr));
    }
    if (shared) {
        SIZE screen = Backend().ScreenSize();
        region.Intersect(RECT{0, 0, screen.cx, screen.cy});
    }
    return region;
}

void WindowSystem::InvalidateClient(WindowRecord& w, const RECT* clientRect, bool erase,
                                    bool children) {
    RECT cs = ClientScreenRect(w);
    RECT whole{0, 0, cs.right - cs.left, cs.bottom - cs.top};
    // No rectangle means the whole client area. The clipping matters for the recursion too, which
    // may pass coordinates that fall in a child's frame, negative ones included.
    RECT r = clientRect ? IntersectRects(*clientRect, whole) : whole;
    if (!RectIsEmpty(r)) {
        w.update.Add(r);
        if (erase)
            w.erase = true;
    }
    if (!children)
        return;
    for (HWND c : w.children) {
        WindowRecord* cr = Find(c);
        if (!cr || !(cr->style & WS_VISIBLE))
            continue;
        RECT childInParent = cr->rect;
        if (!RectIsEmpty(IntersectRects(childInParent, r))) {
            RECT local = IntersectRects(childInParent, r);
            RECT ccs = ClientScreenRect(*cr);
            // Moves the strip from the parent's client origin to the child's. With origins (100,
            // 100) and (112, 130) the offset is (-12, -30), so a corner at (20, 40) becomes (8,
            // 10).
            OffsetRect(&local, cs.left - ccs.left, cs.top - ccs.top);
            cr->ncDirty = true;
            InvalidateClient(*cr, &local, erase, true);
        }
    }
}

void WindowSystem::ExposeScreenArea(const Region& area, HWND except) {
    if (area.IsEmpty())
        return;
    if (Backend().SharesScreenSurface()) {
        // The desktop shows where no window is.
        Region desktop = area;
        for (HWND t : topLevels) {
            const WindowRecord* tr = Find(t);
            if (tr && t != except && IsShown(*tr))
                desktop.Subtract(ScreenRect(*tr));
        }
        if (Surface* s = Backend().ScreenSurface()) {
            uint32_t px = PixelFromColorRef(GetSysColor(COLOR_BACKGROUND));
            // Rows are written through raw pointers, so the region must lie inside the surface
            // before the fill.
            desktop.Intersect(RECT{0, 0, s->width, s->height});
            for (const RECT& r : desktop.Rects())
                for (int y = r.top; y < r.bottom; ++y)
                    std::fill(s->Row(y) + r.left, s->Row(y) + r.right, px);
        }
    }
    for (HWND t : topLevels) {
        WindowRecord* tr = Find(t);
        if (!tr || t == except || !IsShown(*tr))
            continue;
        RECT sr = ScreenRect(*tr);
        if (!area.Intersects(sr))
            continue;
        tr->ncDirty = true;
        RECT cs = ClientScreenRect(*tr);
        for (const RECT& a : area.Rects()) {
            RECT local = IntersectRects(a, cs);
            if (RectIsEmpty(local))
                continue;
            OffsetRect(&local, -cs.left, -cs.top);
            InvalidateClient(*tr, &local, true, true);
        }
    }
}

HWND WindowSystem::NextWindowToPaint() const {
    // Parents before their children, front windows first.
    std::vector<HWND> stack(topLevels.rbegin(), topLevels.rend());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        const WindowRecord* w = Find(h);
        if (!w || !IsShown(*w))
            continue;
        // A hung window of another process is passed over, yet its children are still looked at.
        if (w->processId == CurrentProcessId() || w->processId == 0 || !w->hung) {
            if (!w->update.IsEmpty() || w->ncDirty)
                return h;
        }
        // Pushed back to front so that the front child is popped first. With A in front of B and
        // A1 a child of A, the visits run A, A1, B.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

void WindowSystem::Restack(WindowRecord& w, HWND insertAfter) {
    std::vector<HWND>& sibs = Siblings(w);
    auto it = std::find(sibs.begin(), sibs.end(), w.self);
    if (it == sibs.end())
        return;
    // Taken out before positions are worked out, so the counts and indexes below refer to the list
    // without it.
    sibs.erase(it);
    bool topLevel = !w.parent;
    if (topLevel) {
        if (insertAfter == HWND_TOPMOST)
            w.exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            w.exStyle &= ~WS_EX_TOPMOST;
    }
    auto isTopmost = [&](HWND h) {
        const WindowRecord* r = Find(h);
        return r && (r->exStyle & WS_EX_TOPMOST);
    };
    size_t pos;
    // Topmost windows form a block at the front, so their count is the index where the others
    // begin. A topmost window sent to the bottom ends up last in that block.
    if (insertAfter == HWND_BOTTOM) {
        pos = sibs.size();
        if (topLevel && (w.exStyle & WS_EX_TOPMOST))
            pos = std::count_if(sibs.begin(), sibs.end(), isTopmost);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
               insertAfter == HWND_NOTOPMOST || !Find(insertAfter)) {
        pos = 0;
        if (topLevel && !(w.exStyle & WS_EX_TOPMOST))
            pos = std::count_if(sibs.begin(), sibs.end(), isTopmost);
    } else {
        auto after = std::find(sibs.begin(), sibs.end(), insertAfter);
        pos = after == sibs.end() ? 0 : static_cast<size_t>(after - sibs.begin()) + 1;
        if (topLevel) {
            // Keeps the window on its side of the boundary. In T1, T2, A, a normal window put
            // after T1 would get index 1; the topmost count 2 raises it to 2, between T2 and A.
            size_t topmostCount = std::count_if(sibs.begin(), sibs.end(), isTopmost);
            if (w.exStyle & WS_EX_TOPMOST)
                pos = std::min(pos, topmostCount);
            else
                pos = std::max(pos, topmostCount);
        }
    }
    sibs.insert(sibs.begin() + static_cast<ptrdiff_t>(pos), w.self);
}

} // namespace platform
