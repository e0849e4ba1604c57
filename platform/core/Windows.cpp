// Windows: creation and destruction, and the steps that creating, destroying, showing and
// placing a window share (telling the backend, WM_SIZE/WM_MOVE, handing on the activation). The
// other window functions live beside it: WindowClasses.cpp (classes), WindowPositions.cpp (show
// state, position, z-order, geometry, hit testing) and WindowProperties.cpp (relations, lookup,
// text, window words, enabled state, update regions).
#include <algorithm>

#include "platform/core/BackendDriver.h"
#include "platform/core/Platform.h"
#include "platform/core/SaverService.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/WindowsShared.h"

using platform::ActivateNextAfter;
using platform::ClassRecord;
using platform::FindClass;
using platform::NotifyBackend;
using platform::Region;
using platform::SendSizeAndMove;
using platform::WindowRecord;
using platform::WindowSystem;

namespace {

WindowSystem& WS() {
    return WindowSystem::Get();
}

platform::WindowCreationHook g_creationHook = nullptr;

LRESULT Send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessageA(hwnd, msg, wp, lp);
}

// Takes down a window and its children. The caller must already have set `destroying`, so that a
// DestroyWindow from one of the handlers run here returns at once. A handler may still cause the
// record to go, which is why it is looked up again after each Send and a missing one ends the
// work.
void DestroyRecursive(HWND hwnd) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return;
    Send(hwnd, WM_DESTROY, 0, 0);
    // Children go after the parent has had WM_DESTROY, each completely (its WM_NCDESTROY too).
    w = ws.Find(hwnd);
    if (!w)
        return;
    // Works on a copy, because each child erases itself from the parent's own list as it goes.
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (WindowRecord* cr = ws.Find(c)) {
            cr->destroying = true;
            DestroyRecursive(c);
        }
    ws.timers.KillAllOf(hwnd);
    // remove_if tests each record once, so the predicate can also release the backend's grab for
    // the ones it drops.
    ws.hotKeys.erase(std::remove_if(ws.hotKeys.begin(), ws.hotKeys.end(),
                                    [&](const platform::HotKeyRecord& h) {
                                        if (h.hwnd != hwnd)
                                            return false;
                                        platform::Backend().UngrabHotKey(h.modifiers, h.virtKey);
                                        return true;
                                    }),
                     ws.hotKeys.end());
    platform::DesktopSaverWindowDestroyed(hwnd);
    // Sent while the handle still resolves, so the procedure can reach the window's data one last
    // time.
    if (ws.Find(hwnd))
        Send(hwnd, WM_NCDESTROY, 0, 0);
    w = ws.Find(hwnd);
    if (!w)
        return;
    // Cleared without messages: ActivateNextAfter has normally told the windows already, and this
    // catches a handler that took the focus or activation back.
    if (ws.focus == hwnd)
        ws.focus = nullptr;
    if (ws.active == hwnd)
        ws.active = nullptr;
    if (ws.foreground == hwnd)
        ws.foreground = nullptr;
    if (ws.capture == hwnd)
        ws.capture = nullptr;
    // Queued messages go after WM_NCDESTROY, so those that the last handlers posted to this window
    // are dropped too.
    auto dropQueued = [&](std::deque<MSG>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                q.end());
    };
    dropQueued(ws.posted);
    dropQueued(ws.input);
    std::vector<HWND>& sibs = ws.Siblings(*w);
    sibs.erase(std::remove(sibs.begin(), sibs.end(), hwnd), sibs.end());
    for (HWND t : ws.topLevels)
        if (WindowRecord* tr = ws.Find(t)) {
            if (tr->owner == hwnd)
                tr->owner = nullptr;
            if (tr->lastActivePopup == hwnd)
                tr->lastActivePopup = nullptr;
        }
    bool topLevel = !w->parent;
    if (w->cls)
        --w->cls->windowCount;
    ws.windows.Remove(WindowSystem::Key(hwnd));
    if (topLevel)
        platform::Backend().TopLevelDestroyed(hwnd);
}

} // namespace

namespace platform {

void NotifyBackend(const WindowRecord& w) {
    if (!w.parent)
        platform::Backend().TopLevelChanged(w.self);
}

// Position and size are worked out before the first message, and the handle is copied, because the
// WM_SIZE handler may destroy the window that `w` refers to. WM_MOVE reports the corner of the
// client area, in the parent's client coordinates for a child, not the corner of the frame.
void SendSizeAndMove(WindowRecord& w) {
    RECT cr;
    GetClientRect(w.self, &cr);
    RECT cs = WS().ClientScreenRect(w);
    POINT org{cs.left, cs.top};
    if (w.parent)
        ScreenToClient(w.parent, &org);
    WPARAM kind = (w.style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (w.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                            : SIZE_RESTORED;
    HWND h = w.self;
    Send(h, WM_SIZE, kind, MAKELPARAM(cr.right, cr.bottom));
    if (IsWindow(h))
        Send(h, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
}

// `gone` is being destroyed, hidden or minimised: it gives up the activation and the focus,
// and says so (WM_ACTIVATE, WM_KILLFOCUS), so that what it holds (the text of an edit, say) is
// taken while its owners still exist. Another window of this program takes the activation when
// there is one to take it.
void ActivateNextAfter(HWND gone) {
    WindowSystem& ws = WS();
    if (ws.active != gone && ws.focus != gone && !IsChild(gone, ws.focus))
        return;
    if (WindowRecord* g = ws.Find(gone); g && g->parent) {
        // A child: its top-level window stays active, only the focus leaves.
        SetFocus(nullptr);
        return;
    }
    // An enabled, visible owner comes first, so closing a dialog leads back to the window that
    // owns it. Failing that, the front-most shown and enabled top-level window of the running
    // process is taken.
    HWND next = nullptr;
    if (WindowRecord* g = ws.Find(gone))
        if (g->owner && ws.IsShown(*ws.Find(g->owner)) && IsWindowEnabled(g->owner))
            next = g->owner;
    if (!next)
        for (HWND t : ws.topLevels) {
            WindowRecord* r = ws.Find(t);
            if (t != gone && r && ws.IsShown(*r) && !(r->style & WS_DISABLED) &&
                r->processId == platform::CurrentProcessId())
                if (!(r->style & WS_CHILD)) {
                    next = t;
                    break;
                }
        }
    if (next) {
        SetActiveWindow(next);
    } else {
        if (ws.active == gone)
            SetActiveWindow(nullptr);
        if (ws.foreground == gone)
            ws.foreground = nullptr;
    }
    // Whatever the activation did, the focus does not stay inside.
    if (ws.focus && (ws.focus == gone || IsChild(gone, ws.focus)))
        SetFocus(nullptr);
}

WindowCreationHook SetWindowCreationHook(WindowCreationHook hook) {
    WindowCreationHook old = g_creationHook;
    g_creationHook = hook;
    return old;
}

} // namespace platform

// ---- Creation and destruction ----------------------------------------------------------------

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    // The record is linked in before its procedure hears anything, then come WM_NCCREATE,
    // WM_CREATE, WM_SIZE, WM_MOVE, the parent's notice and the showing. Window code run on the way
    // may destroy the window, so IsWindow is asked again along the way and the result is null if
    // it is gone.
    WindowSystem& ws = WS();
    std::shared_ptr<ClassRecord> cls = FindClass(className, instance);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    if (platform::IsDesktopWindow(parent))
        parent = HWND_DESKTOP; // a window of the desktop is a top-level window
    if (parent == HWND_DESKTOP && child) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent && !ws.Find(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!child && !(style & WS_POPUP))
        style |= WS_CAPTION | WS_CLIPSIBLINGS; // an overlapped window always has a caption

    SIZE screen = platform::Backend().ScreenSize();
    if (!child && !(style & WS_POPUP)) {
        if (x == CW_USEDEFAULT) {
            // Steps through eight cascade positions by the number of top-level windows: with three
            // open, 22 + 26 * 3 = 100; with eight it is back at 22. A default x also overrides y,
            // and a default width also overrides the height.
            x = 22 + 26 * static_cast<int>(ws.topLevels.size() % 8);
            y = x;
        }
        if (width == CW_USEDEFAULT) {
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }

    auto rec = std::make_unique<WindowRecord>();
    WindowRecord& w = *rec;
    w.cls = cls;
    // Visibility is held back until ShowWindow at the end, so the window does not count as shown
    // while its creation messages run. The create structure still carries the full style.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.rect = RECT{x, y, x + width, y + height};
    w.normalRect = w.rect;
    w.proc = cls->proc;
    w.instance = instance;
    // Rounds the byte count up to whole cells: with 8-byte cells, 10 bytes need (10 + 7) / 8 = 2.
    w.extra.assign((cls->cbWndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    // Belongs to the process that registered the class, even if other code creates the window.
    w.processId = cls->processId;
    if (child) {
        w.parent = parent;
        w.menu = menu; // the control id
    } else {
        // A control given as parent is replaced by its top-level window, so that window becomes
        // the owner.
        w.owner = parent ? ws.TopLevelOf(parent) : nullptr;
        w.menu = menu;
    }
    HWND hwnd = WindowSystem::Handle(ws.windows.Add(std::move(rec)));
    if (!hwnd) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    WindowRecord* wr = ws.Find(hwnd);
    wr->self = hwnd;
    ++cls->windowCount;
    // New top-level windows go to the front; new children go below their older siblings, so
    // the z-order of a dialog's controls is the order they were created in.
    if (child) {
        ws.Find(parent)->children.push_back(hwnd);
    } else {
        // Restack moves a handle already in the list and returns if it is absent, so the new one
        // is appended first.
        ws.topLevels.push_back(hwnd);
        ws.Restack(*wr, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
        platform::Backend().TopLevelCreated(hwnd);
    }

    if (g_creationHook)
        g_creationHook(hwnd);
    if (!IsWindow(hwnd))
        return nullptr;

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    wr->created = true;
    // A refused WM_NCCREATE is undone by hand with WM_NCDESTROY alone, because WM_CREATE was never
    // sent and WM_DESTROY would have nothing to match. Setting `destroying` keeps that handler
    // from starting a second teardown.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (IsWindow(hwnd)) {
            if (WindowRecord* r = ws.Find(hwnd))
                r->destroying = true;
            ws.timers.KillAllOf(hwnd);
            Send(hwnd, WM_NCDESTROY, 0, 0);
            if (WindowRecord* r = ws.Find(hwnd)) {
                std::vector<HWND>& sibs = ws.Siblings(*r);
                sibs.erase(std::remove(sibs.begin(), sibs.end(), hwnd), sibs.end());
                --r->cls->windowCount;
                bool top = !r->parent;
                ws.windows.Remove(WindowSystem::Key(hwnd));
                if (top)
                    platform::Backend().TopLevelDestroyed(hwnd);
            }
        }
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // A failure at this stage takes the ordinary path through DestroyWindow, so here the window
    // does get WM_DESTROY as well.
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    if (WindowRecord* r = ws.Find(hwnd)) {
        r->ncDirty = true;
        SendSizeAndMove(*r);
    }
    if (!IsWindow(hwnd))
        return nullptr;
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(parent))
        Send(parent, WM_PARENTNOTIFY,
             MAKEWPARAM(WM_CREATE, LOWORD(reinterpret_cast<ULONG_PTR>(menu))),
             reinterpret_cast<LPARAM>(hwnd));
    // Tests the caller's style, since the record's visible bit was taken off above. Minimised wins
    // when both state bits are set.
    if (style & WS_VISIBLE) {
        int cmd = SW_SHOW;
        if (style & WS_MINIMIZE)
            cmd = SW_SHOWMINIMIZED;
        else if (style & WS_MAXIMIZE)
            cmd = SW_SHOWMAXIMIZED;
        ShowWindow(hwnd, cmd);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// The order matters: owned windows, hiding, activation, the notice to the parent, then the
// teardown. While the activation is handed on, the window itself still exists and can answer
// messages. A call during an ongoing destruction returns TRUE and changes nothing.
BOOL DestroyWindow(HWND hwnd) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    // Windows owned by this one go first.
    if (!w->parent) {
        // Collected first, because each destruction changes the top-level list.
        std::vector<HWND> owned;
        for (HWND t : ws.topLevels)
            if (WindowRecord* tr = ws.Find(t))
                if (tr->owner == hwnd)
                    owned.push_back(t);
        for (HWND o : owned)
            DestroyWindow(o);
    }
    w = ws.Find(hwnd);
    if (!w)
        return TRUE;
    // Hide it: what it covered repaints.
    if (w->style & WS_VISIBLE) {
        // Measured before the visible bit is cleared, as a hidden window has an empty visible
        // region. The children count in, since they vanish with it.
        Region area = ws.VisibleScreenRegion(*w, false, true);
        bool wasShown = ws.IsShown(*w);
        // Cleared before the repaint requests, so that the parent's invalidation passes over this
        // window and reaches the siblings it overlapped.
        w->style &= ~WS_VISIBLE;
        if (wasShown) {
            if (w->parent) {
                if (WindowRecord* p = ws.Find(w->parent)) {
                    RECT pr = w->rect;
                    p->update.Add(pr);
                    p->erase = true;
                    ws.InvalidateClient(*p, &pr, true, true);
                }
            }
            ws.ExposeScreenArea(area, hwnd);
        }
        NotifyBackend(*w);
    }
    ActivateNextAfter(hwnd);
    if (ws.Find(hwnd) && ws.Find(hwnd)->parent) {
        WindowRecord* cw = ws.Find(hwnd);
        if (!(cw->exStyle & WS_EX_NOPARENTNOTIFY) && IsWindow(cw->parent))
            Send(cw->parent, WM_PARENTNOTIFY,
                 MAKEWPARAM(WM_DESTROY, LOWORD(reinterpret_cast<ULONG_PTR>(cw->menu))),
                 reinterpret_cast<LPARAM>(hwnd));
    }
    DestroyRecursive(hwnd);
    return TRUE;
}
