// Window classes and windows: creation, destruction, hierarchy, geometry, show state, z-order,
// text and window words.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/core/BackendDriver.h"
#include "platform/core/ForeignWindows.h"
#include "platform/core/Platform.h"
#include "platform/core/SaverService.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::ClassRecord;
using platform::WindowRecord;
using platform::WindowSystem;
using platform::Region;

namespace {

WindowSystem& WS() { return WindowSystem::Get(); }

platform::WindowCreationHook g_creationHook = nullptr;

bool NamesEqual(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

std::string AtomOrName(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        char buf[256];
        if (GlobalGetAtomNameA(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)), buf,
                               sizeof buf))
            return buf;
        return {};
    }
    return name ? name : "";
}

std::shared_ptr<ClassRecord> FindClass(LPCSTR name, HINSTANCE instance) {
    std::string n = AtomOrName(name);
    if (n.empty())
        return nullptr;
    // Classes of this module first, then global and system classes.
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, n.c_str()) && c->instance == instance && !c->system)
            return c;
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, n.c_str()) && ((c->style & CS_GLOBALCLASS) || c->system))
            return c;
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, n.c_str()))
            return c;
    return nullptr;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return SendMessageA(hwnd, msg, wp, lp); }

void NotifyBackend(const WindowRecord& w) {
    if (!w.parent)
        platform::Backend().TopLevelChanged(w.self);
}

void SendSizeAndMove(WindowRecord& w) {
    RECT cr;
    GetClientRect(w.self, &cr);
    RECT cs = WS().ClientScreenRect(w);
    POINT org{cs.left, cs.top};
    if (w.parent)
        ScreenToClient(w.parent, &org);
    WPARAM kind = (w.style & WS_MINIMIZE) ? SIZE_MINIMIZED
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
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (WindowRecord* cr = ws.Find(c)) {
            cr->destroying = true;
            DestroyRecursive(c);
        }
    ws.timers.KillAllOf(hwnd);
    ws.hotKeys.erase(std::remove_if(ws.hotKeys.begin(), ws.hotKeys.end(),
                                    [&](const platform::HotKeyRecord& h) {
                                        if (h.hwnd != hwnd)
                                            return false;
                                        platform::Backend().UngrabHotKey(h.modifiers, h.virtKey);
                                        return true;
                                    }),
                     ws.hotKeys.end());
    platform::DesktopSaverWindowDestroyed(hwnd);
    if (ws.Find(hwnd))
        Send(hwnd, WM_NCDESTROY, 0, 0);
    w = ws.Find(hwnd);
    if (!w)
        return;
    if (ws.focus == hwnd)
        ws.focus = nullptr;
    if (ws.active == hwnd)
        ws.active = nullptr;
    if (ws.foreground == hwnd)
        ws.foreground = nullptr;
    if (ws.capture == hwnd)
        ws.capture = nullptr;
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

// ---- Classes ---------------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = AtomOrName(wc->lpszClassName);
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, name.c_str()) && !c->system &&
            (c->instance == wc->hInstance || (wc->style & CS_GLOBALCLASS))) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    auto c = std::make_shared<ClassRecord>();
    c->name = name;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cbClsExtra = std::max(0, wc->cbClsExtra);
    c->cbWndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        c->menuNameText = wc->lpszMenuName;
        c->menuName = c->menuNameText.c_str();
    } else {
        c->menuName = wc->lpszMenuName;
    }
    c->extra.assign((c->cbClsExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    c->processId = platform::CurrentProcessId();
    WS().classes.push_back(c);
    return GlobalAddAtomA(name.c_str());
}

namespace platform {
WindowCreationHook SetWindowCreationHook(WindowCreationHook hook) {
    WindowCreationHook old = g_creationHook;
    g_creationHook = hook;
    return old;
}

// Registers a class that belongs to the system (found from any instance, never unregistered by
// the program). Used by the control library for "static", "button", ...
ATOM RegisterSystemClass(const WNDCLASSA& wc) {
    WNDCLASSA copy = wc;
    copy.hInstance = nullptr;
    auto& classes = WS().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
        if ((*it)->system && NamesEqual((*it)->name, wc.lpszClassName)) {
            // Windows made with the earlier definition keep it; new ones get this one.
            classes.erase(it);
            break;
        }
    ATOM a = RegisterClassA(&copy);
    if (a)
        WS().classes.back()->system = true;
    return a;
}
} // namespace platform

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSA plain{wc->style,        wc->lpfnWndProc,  wc->cbClsExtra, wc->cbWndExtra,
                    wc->hInstance,    wc->hIcon,        wc->hCursor,    wc->hbrBackground,
                    wc->lpszMenuName, wc->lpszClassName};
    ATOM atom = RegisterClassA(&plain);
    if (atom)
        WS().classes.back()->iconSmall = wc->hIconSm;
    return atom;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WNDCLASSA plain{};
    if (!GetClassInfoA(instance, className, &plain))
        return FALSE;
    wc->style = plain.style;
    wc->lpfnWndProc = plain.lpfnWndProc;
    wc->cbClsExtra = plain.cbClsExtra;
    wc->cbWndExtra = plain.cbWndExtra;
    wc->hInstance = plain.hInstance;
    wc->hIcon = plain.hIcon;
    wc->hCursor = plain.hCursor;
    wc->hbrBackground = plain.hbrBackground;
    wc->lpszMenuName = plain.lpszMenuName;
    wc->lpszClassName = plain.lpszClassName;
    wc->hIconSm = nullptr;
    std::string name = AtomOrName(className);
    std::shared_ptr<ClassRecord> found;
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, name.c_str()) &&
            (c->instance == instance || c->system || (c->style & CS_GLOBALCLASS)))
            if (!found || (found->system && !c->system))
                found = c;
    if (found)
        wc->hIconSm = found->iconSmall;
    return TRUE;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    std::string name = AtomOrName(className);
    auto& classes = WS().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        ClassRecord& c = **it;
        if (c.system || !NamesEqual(c.name, name.c_str()) || c.instance != instance)
            continue;
        if (c.windowCount > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        classes.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
    std::string name = AtomOrName(className);
    std::shared_ptr<ClassRecord> found;
    for (auto& c : WS().classes)
        if (NamesEqual(c->name, name.c_str()) &&
            (c->instance == instance || c->system || (c->style & CS_GLOBALCLASS))) {
            if (!found || (found->system && !c->system))
                found = c;
        }
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (wc) {
        wc->style = found->style;
        wc->lpfnWndProc = found->proc;
        wc->cbClsExtra = found->cbClsExtra;
        wc->cbWndExtra = found->cbWndExtra;
        wc->hInstance = found->system ? nullptr : found->instance;
        wc->hIcon = found->icon;
        wc->hCursor = found->cursor;
        wc->hbrBackground = found->background;
        wc->lpszMenuName = found->menuName;
        wc->lpszClassName = className;
    }
    return TRUE;
}

ULONG_PTR GetClassLongA(HWND hwnd, int index) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !w->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ClassRecord& c = *w->cls;
    switch (index) {
    case GCL_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_STYLE:
        return c.style;
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCL_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCL_CBWNDEXTRA:
        return c.cbWndExtra;
    case GCL_CBCLSEXTRA:
        return c.cbClsExtra;
    case GCL_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(c.menuName);
    default:
        if (index >= 0 && static_cast<size_t>(index) / sizeof(LONG_PTR) < c.extra.size())
            return c.extra[index / sizeof(LONG_PTR)];
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

ULONG_PTR SetClassLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !w->cls)
        return 0;
    ClassRecord& c = *w->cls;
    ULONG_PTR old = GetClassLongA(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c.style = static_cast<UINT>(value);
        break;
    case GCL_WNDPROC:
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCL_HICONSM:
        c.iconSmall = reinterpret_cast<HICON>(value);
        break;
    case GCL_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCL_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    default:
        if (index >= 0 && static_cast<size_t>(index) / sizeof(LONG_PTR) < c.extra.size())
            c.extra[index / sizeof(LONG_PTR)] = value;
        else
            return 0;
    }
    if ((index == GCL_HICON || index == GCL_HICONSM) && old != static_cast<ULONG_PTR>(value))
        for (HWND top : WS().topLevels)
            if (WindowRecord* t = WS().Find(top); t && t->cls.get() == &c)
                platform::Backend().TopLevelIconChanged(top);
    return old;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
    WindowRecord* w = WS().Find(hwnd);
    bool desktop = platform::IsDesktopWindow(hwnd);
    if ((!desktop && (!w || !w->cls)) || !buffer || maxCount <= 0)
        return 0;
    const std::string& name = desktop ? std::string("#32769") : w->cls->name;
    int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return n;
}

// ---- Creation and destruction ----------------------------------------------------------------

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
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
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.rect = RECT{x, y, x + width, y + height};
    w.normalRect = w.rect;
    w.proc = cls->proc;
    w.instance = instance;
    w.extra.assign((cls->cbWndExtra + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR), 0);
    w.processId = cls->processId;
    if (child) {
        w.parent = parent;
        w.menu = menu; // the control id
    } else {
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
        Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, LOWORD(reinterpret_cast<ULONG_PTR>(menu))),
             reinterpret_cast<LPARAM>(hwnd));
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
        Region area = ws.VisibleScreenRegion(*w, false, true);
        bool wasShown = ws.IsShown(*w);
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

BOOL IsWindow(HWND hwnd) {
    return (WS().Find(hwnd) != nullptr || platform::IsDesktopWindow(hwnd)) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = WS().Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(child);
    if (platform::IsDesktopWindow(newParent))
        newParent = nullptr;
    if (!w || (newParent && !ws.Find(newParent)))
        return nullptr;
    HWND old = w->parent;
    if (old == newParent)
        return old;
    std::vector<HWND>& sibs = ws.Siblings(*w);
    sibs.erase(std::remove(sibs.begin(), sibs.end(), child), sibs.end());
    w->parent = newParent;
    if (newParent)
        ws.Find(newParent)->children.insert(ws.Find(newParent)->children.begin(), child);
    else
        ws.topLevels.insert(ws.topLevels.begin(), child);
    InvalidateRect(child, nullptr, TRUE);
    return old ? old : GetDesktopWindow();
}

HWND GetDesktopWindow() {
    return platform::DesktopWindowHandle();
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    WindowSystem& ws = WS();
    if (platform::IsDesktopWindow(hwnd))
        return (cmd == GW_CHILD && !ws.topLevels.empty()) ? ws.topLevels.front() : nullptr;
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER)
        return w->owner;
    const std::vector<HWND>& sibs = ws.Siblings(*w);
    auto it = std::find(sibs.begin(), sibs.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return sibs.empty() ? nullptr : sibs.front();
    case GW_HWNDLAST:
        return sibs.empty() ? nullptr : sibs.back();
    case GW_HWNDNEXT:
        return (it == sibs.end() || it + 1 == sibs.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == sibs.end() || it == sibs.begin()) ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd || platform::IsDesktopWindow(hwnd))
        return WS().topLevels.empty() ? nullptr : WS().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = WS().Find(dialog);
    if (!w)
        return nullptr;
    for (HWND c : w->children)
        if (WindowRecord* cr = WS().Find(c))
            if (static_cast<int>(reinterpret_cast<LONG_PTR>(cr->menu)) == id)
                return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !w->parent)
        return 0;
    return static_cast<int>(reinterpret_cast<LONG_PTR>(w->menu));
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    WindowSystem& ws = WS();
    std::string cls = className ? AtomOrName(className) : std::string();
    for (HWND t : ws.topLevels) {
        WindowRecord* w = ws.Find(t);
        if (!w || w->destroying)
            continue;
        if (className && !(w->cls && NamesEqual(w->cls->name, cls.c_str())))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return t;
    }
    return platform::FindForeignWindow(className ? cls.c_str() : nullptr, windowName);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    std::vector<HWND> list = WS().topLevels;
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

static bool EnumChildrenOf(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    WindowRecord* w = WS().Find(parent);
    if (!w)
        return true;
    std::vector<HWND> list = w->children;
    for (HWND h : list) {
        if (!IsWindow(h))
            continue;
        if (!proc(h, lParam))
            return false;
        if (!EnumChildrenOf(h, proc, lParam))
            return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    return EnumChildrenOf(parent, proc, lParam) ? TRUE : FALSE;
}

HWND GetLastActivePopup(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return nullptr;
    if (w->nativeId && w->processId != platform::CurrentProcessId()) {
        // Another program's window: that program knows.
        uint64_t popup = platform::Backend().LastActivePopupForeign(w->nativeId);
        if (!popup || popup == w->nativeId)
            return hwnd;
        auto info = platform::Backend().ReadForeignWindow(popup);
        HWND proxy = info ? platform::ForeignProxy(*info) : nullptr;
        return proxy ? proxy : hwnd;
    }
    if (w->lastActivePopup && IsWindow(w->lastActivePopup) &&
        (WS().Find(w->lastActivePopup)->style & WS_VISIBLE))
        return w->lastActivePopup;
    return hwnd;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return 0;
    if (processId)
        *processId = w->processId;
    return w->processId;
}

// ---- Show state --------------------------------------------------------------------------

namespace {

// When the display hears of a window that was shown: at once, or after the caller has changed
// more (a window shown minimised is never shown normal on the way).
enum class Sync { Now, Later };

void MakeVisible(WindowRecord& w, Sync sync = Sync::Now) {
    WindowSystem& ws = WS();
    HWND h = w.self;
    Send(h, WM_SHOWWINDOW, TRUE, 0);
    WindowRecord* r = ws.Find(h);
    if (!r)
        return;
    r->style |= WS_VISIBLE;
    r->ncDirty = true;
    ws.InvalidateClient(*r, nullptr, true, true);
    if (sync == Sync::Now)
        NotifyBackend(*r);
}

void MakeHidden(WindowRecord& w) {
    WindowSystem& ws = WS();
    HWND h = w.self;
    Send(h, WM_SHOWWINDOW, FALSE, 0);
    WindowRecord* r = ws.Find(h);
    if (!r)
        return;
    bool wasShown = ws.IsShown(*r);
    Region area = ws.VisibleScreenRegion(*r, false, true);
    r->style &= ~WS_VISIBLE;
    if (wasShown) {
        if (r->parent)
            if (WindowRecord* p = ws.Find(r->parent)) {
                RECT pr = r->rect;
                ws.InvalidateClient(*p, &pr, true, true);
            }
        ws.ExposeScreenArea(area, h);
    }
    NotifyBackend(*r);
    ActivateNextAfter(h);
}

void SetIconic(WindowRecord& w, bool iconic) {
    WindowSystem& ws = WS();
    HWND h = w.self;
    if (iconic == ((w.style & WS_MINIMIZE) != 0))
        return;
    Region before = ws.VisibleScreenRegion(w, false, true);
    if (iconic) {
        if (!(w.style & WS_MAXIMIZE))
            w.normalRect = w.rect;
        w.style |= WS_MINIMIZE;
        // Minimised windows are parked off screen, as the platform does.
        w.rect = RECT{-32000, -32000, -32000 + 160, -32000 + 24};
    } else {
        w.style &= ~WS_MINIMIZE;
        w.rect = (w.style & WS_MAXIMIZE) ? w.rect : w.normalRect;
        if (w.style & WS_MAXIMIZE) {
            SIZE s = platform::Backend().ScreenSize();
            w.rect = RECT{0, 0, s.cx, s.cy};
        }
    }
    ws.ExposeScreenArea(before, h);
    if (WindowRecord* r = ws.Find(h)) {
        if (!iconic) {
            r->ncDirty = true;
            ws.InvalidateClient(*r, nullptr, true, true);
        }
        NotifyBackend(*r);
    }
    // A minimised window has given up the activation and the focus before it hears of its new
    // size, as it does on the platform.
    if (iconic)
        ActivateNextAfter(h);
    if (WindowRecord* r = ws.Find(h))
        SendSizeAndMove(*r);
}

} // namespace

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    // The default is what the program that started this one asked for.
    if (cmdShow == SW_SHOWDEFAULT)
        cmdShow = platform::StartShowCommand().value_or(SW_SHOWNORMAL);
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (w->processId != platform::CurrentProcessId() && w->nativeId) {
        uint64_t id = w->nativeId;
        platform::Backend().ShowForeign(id, cmdShow);
        // Its state as it is now (restored, shown ...).
        if (auto info = platform::Backend().ReadForeignWindow(id))
            platform::ForeignWindowChanged(*info);
        return wasVisible;
    }
    bool topLevel = !w->parent;
    // The first top-level window a started program shows takes the show command it was started
    // with (what ShellExecuteA or WinExec asked for), whatever the program passes.
    static bool s_firstShowDone = false;
    if (topLevel && cmdShow != SW_HIDE && !s_firstShowDone) {
        s_firstShowDone = true;
        if (auto start = platform::StartShowCommand())
            cmdShow = *start;
    }
    bool activate = topLevel;
    switch (cmdShow) {
    case SW_HIDE:
        if (wasVisible)
            MakeHidden(*w);
        return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (!wasVisible) {
            // Shown straight into the minimised state: other programs never see it normal.
            MakeVisible(*w, Sync::Later);
            if ((w = ws.Find(hwnd)) && (w->style & WS_MINIMIZE))
                NotifyBackend(*w);
        }
        if ((w = ws.Find(hwnd)))
            SetIconic(*w, true);
        // A minimised window gives up the activation.
        ActivateNextAfter(hwnd);
        return wasVisible;
    case SW_SHOWMAXIMIZED: {
        if (!(w->style & WS_MAXIMIZE)) {
            if (!(w->style & WS_MINIMIZE))
                w->normalRect = w->rect;
            Region before = ws.VisibleScreenRegion(*w, false, true);
            w->style |= WS_MAXIMIZE;
            w->style &= ~WS_MINIMIZE;
            SIZE s = platform::Backend().ScreenSize();
            w->rect = RECT{0, 0, s.cx, s.cy};
            ws.ExposeScreenArea(before, hwnd);
            w->ncDirty = true;
            ws.InvalidateClient(*w, nullptr, true, true);
            SendSizeAndMove(*w);
            if (!(w = ws.Find(hwnd)))
                return wasVisible;
        }
        if (!wasVisible)
            MakeVisible(*w);
        break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (w->style & WS_MINIMIZE) {
            SetIconic(*w, false);
        } else if (w->style & WS_MAXIMIZE) {
            Region before = ws.VisibleScreenRegion(*w, false, true);
            w->style &= ~WS_MAXIMIZE;
            w->rect = w->normalRect;
            ws.ExposeScreenArea(before, hwnd);
            w->ncDirty = true;
            ws.InvalidateClient(*w, nullptr, true, true);
            SendSizeAndMove(*w);
        }
        if ((w = ws.Find(hwnd)) && !(w->style & WS_VISIBLE))
            MakeVisible(*w);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        activate = false;
        if (!wasVisible)
            MakeVisible(*w);
        break;
    case SW_SHOW:
    default:
        if (!wasVisible)
            MakeVisible(*w);
        break;
    }
    if (activate && IsWindow(hwnd) && topLevel) {
        WindowRecord* r = ws.Find(hwnd);
        if (r && !(r->style & WS_MINIMIZE)) {
            ws.Restack(*r, HWND_TOP);
            NotifyBackend(*r);
            SetActiveWindow(hwnd);
        }
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    if (platform::IsDesktopWindow(hwnd))
        return TRUE;
    WindowRecord* w = WS().Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        w = w->parent ? WS().Find(w->parent) : nullptr;
    }
    return hwnd && IsWindow(hwnd);
}

BOOL IsIconic(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

BOOL OpenIcon(HWND hwnd) { return IsWindow(hwnd) ? (ShowWindow(hwnd, SW_SHOWNORMAL), TRUE) : FALSE; }

BOOL CloseWindow(HWND hwnd) {
    return IsWindow(hwnd) ? (ShowWindow(hwnd, SW_MINIMIZE), TRUE) : FALSE;
}

// ---- Position and z-order ------------------------------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING))
        Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = ws.Find(hwnd)))
        return FALSE;
    flags = pos.flags;
    Region before = ws.VisibleScreenRegion(*w, false, true);
    RECT old = w->rect;
    RECT oldClient = ws.ClientScreenRect(*w);
    bool moved = false, sized = false, restacked = false;
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        RECT r = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            OffsetRect(&r, pos.x - r.left, pos.y - r.top);
        }
        if (!(flags & SWP_NOSIZE)) {
            r.right = r.left + std::max(0, pos.cx);
            r.bottom = r.top + std::max(0, pos.cy);
        }
        moved = r.left != old.left || r.top != old.top;
        sized = (r.right - r.left) != (old.right - old.left) ||
                (r.bottom - r.top) != (old.bottom - old.top);
        if (w->style & WS_MINIMIZE)
            w->normalRect = r;
        else
            w->rect = r;
    }
    if (!(flags & SWP_NOZORDER)) {
        ws.Restack(*w, pos.hwndInsertAfter);
        restacked = true;
    }
    if (flags & SWP_FRAMECHANGED)
        w->ncDirty = true;
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = ws.Find(hwnd)))
            return FALSE;
    }
    if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = ws.Find(hwnd)))
            return FALSE;
        w->style &= ~WS_VISIBLE;
    }
    if (moved || sized || restacked || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))) {
        Region after = ws.VisibleScreenRegion(*w, false, true);
        Region uncovered = before;
        uncovered.Subtract(after);
        if (w->parent) {
            if (WindowRecord* p = ws.Find(w->parent)) {
                RECT pr = old;
                ws.InvalidateClient(*p, &pr, true, true);
            }
        }
        ws.ExposeScreenArea(uncovered, hwnd);
        if (!(flags & SWP_NOREDRAW)) {
            RECT nc = ws.ClientScreenRect(*w);
            bool redrawAll = sized || moved || restacked ||
                             (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) ||
                             !EqualRect(&nc, &oldClient);
            if (redrawAll) {
                w->ncDirty = true;
                ws.InvalidateClient(*w, nullptr, true, true);
            }
        }
        NotifyBackend(*w);
    }
    if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE))
        SetActiveWindow(hwnd);
    if (!IsWindow(hwnd))
        return TRUE;
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if ((w = ws.Find(hwnd)) && (moved || sized))
        SendSizeAndMove(*w);
    if ((flags & SWP_HIDEWINDOW) && IsWindow(hwnd))
        ActivateNextAfter(hwnd);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    // Another program's window comes to the top as the active window, and ours gives up the
    // activation.
    if (w->processId != platform::CurrentProcessId() && w->nativeId)
        return SetForegroundWindow(hwnd);
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->flags = 0;
    placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                         : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                                    : SW_HIDE;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition =
        (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !placement)
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
        w->normalRect = r;
    else
        MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

// ---- Geometry --------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    WindowRecord* w = WS().Find(hwnd);
    if (!rect)
        return FALSE;
    if (!hwnd || platform::IsDesktopWindow(hwnd)) {
        SIZE s = platform::Backend().ScreenSize();
        *rect = RECT{0, 0, s.cx, s.cy};
        return TRUE;
    }
    if (!w)
        return FALSE;
    *rect = WS().ScreenRect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect)
        return FALSE;
    if (!hwnd || platform::IsDesktopWindow(hwnd)) {
        SIZE s = platform::Backend().ScreenSize();
        *rect = RECT{0, 0, s.cx, s.cy};
        return TRUE;
    }
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    RECT cs = WS().ClientScreenRect(*w);
    *rect = RECT{0, 0, cs.right - cs.left, cs.bottom - cs.top};
    return TRUE;
}

static POINT ClientOrigin(HWND hwnd) {
    if (!hwnd)
        return POINT{0, 0};
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return POINT{0, 0};
    RECT cs = WS().ClientScreenRect(*w);
    return POINT{cs.left, cs.top};
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    if (!point || (hwnd && !IsWindow(hwnd)))
        return FALSE;
    POINT o = ClientOrigin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    if (!point || (hwnd && !IsWindow(hwnd)))
        return FALSE;
    POINT o = ClientOrigin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a = ClientOrigin(from), b = ClientOrigin(to);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    WindowRecord probe;
    probe.style = style;
    probe.exStyle = exStyle;
    probe.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
    if (!(style & WS_CHILD) && !(style & WS_POPUP))
        probe.style |= WS_CAPTION;
    RECT in = WS().NonClientInsets(probe);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

namespace {

// The window inside `hwnd` (whose rectangle holds `screen`) that takes pointer input there, with
// its hit-test code: the front-most shown child under the point, searched depth first. A child
// that answers HTTRANSPARENT lets the point through to the siblings beneath it, and then to its
// parent; a disabled child gives its input to its parent. Null when `hwnd` and everything in it
// are transparent there.
HWND HitWithin(HWND hwnd, POINT screen, int* hit) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return nullptr;
    RECT cs = ws.ClientScreenRect(*w);
    if (PtInRect(&cs, screen)) {
        std::vector<HWND> children = w->children; // hit tests may change the list
        for (HWND c : children) {
            WindowRecord* cr = ws.Find(c);
            if (!cr || !(cr->style & WS_VISIBLE))
                continue;
            RECT r = ws.ScreenRect(*cr);
            if (!PtInRect(&r, screen))
                continue;
            if (cr->style & WS_DISABLED)
                break;
            if (HWND found = HitWithin(c, screen, hit))
                return found;
        }
    }
    if (!IsWindow(hwnd))
        return nullptr;
    int code = static_cast<int>(
        SendMessageA(hwnd, WM_NCHITTEST, 0,
                     MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
    if (code == HTTRANSPARENT || !IsWindow(hwnd))
        return nullptr;
    *hit = code;
    return hwnd;
}

} // namespace

namespace platform {

HWND WindowAtPoint(POINT screen, int* hit) {
    WindowSystem& ws = WS();
    int code = HTNOWHERE;
    std::vector<HWND> tops = ws.topLevels;
    for (HWND t : tops) {
        WindowRecord* w = ws.Find(t);
        if (!w || !ws.IsShown(*w))
            continue;
        RECT r = ws.ScreenRect(*w);
        if (!PtInRect(&r, screen))
            continue;
        HWND found = HitWithin(t, screen, &code);
        if (!found && IsWindow(t)) {
            // A top-level window that lets the point through still gets it.
            found = t;
            code = HTTRANSPARENT;
        }
        if (hit)
            *hit = code;
        return found;
    }
    if (hit)
        *hit = HTNOWHERE;
    return nullptr;
}

} // namespace platform

HWND WindowFromPoint(POINT point) {
    return platform::WindowAtPoint(point, nullptr);
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(parent);
    if (!w)
        return nullptr;
    RECT cr;
    GetClientRect(parent, &cr);
    RECT whole = ws.ScreenRect(*w);
    POINT screen = point;
    ClientToScreen(parent, &screen);
    if (!PtInRect(&whole, screen))
        return nullptr;
    for (HWND c : w->children) {
        WindowRecord* ch = ws.Find(c);
        if (ch && PtInRect(&ch->rect, point))
            return c;
    }
    return parent;
}

// ---- Text and window words -------------------------------------------------------------------

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    buffer[0] = 0;
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!IsWindow(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                         : FALSE;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    case GWL_ID:
        return reinterpret_cast<LONG_PTR>(w->menu);
    default:
        if (index >= 0 && static_cast<size_t>(index) % sizeof(LONG_PTR) == 0 &&
            static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size())
            return w->extra[index / sizeof(LONG_PTR)];
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        if (!value)
            return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWL_HWNDPARENT:
        if (!w->parent)
            w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWL_STYLE: {
        DWORD keep = WS_VISIBLE | WS_CHILD | WS_MINIMIZE | WS_MAXIMIZE;
        w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_ID:
        w->menu = reinterpret_cast<HMENU>(value);
        break;
    default:
        if (index >= 0 && static_cast<size_t>(index) % sizeof(LONG_PTR) == 0 &&
            static_cast<size_t>(index) / sizeof(LONG_PTR) < w->extra.size()) {
            w->extra[index / sizeof(LONG_PTR)] = value;
            break;
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        if (WS().focus == hwnd || IsChild(hwnd, WS().focus))
            SetFocus(nullptr);
        if (WS().capture == hwnd)
            ReleaseCapture();
        SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

// ---- Update regions --------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowSystem& ws = WS();
    if (!hwnd) {
        // The whole screen: every window repaints.
        SIZE s = platform::Backend().ScreenSize();
        RECT all{0, 0, s.cx, s.cy};
        ws.ExposeScreenArea(platform::Region(rect ? *rect : all));
        return TRUE;
    }
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    ws.InvalidateClient(*w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        w->update.Subtract(*rect);
    else
        w->update.Clear();
    if (w->update.IsEmpty())
        w->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL /*erase*/) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w)
        return FALSE;
    RECT b = w->update.Bounds();
    if (rect)
        *rect = b;
    return w->update.IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    if (w->ncDirty) {
        w->ncDirty = false;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    }
    if ((w = ws.Find(hwnd)) && !w->update.IsEmpty() && ws.IsShown(*w))
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    if ((w = ws.Find(hwnd))) {
        std::vector<HWND> children = w->children;
        for (HWND c : children)
            if (IsWindow(c))
                UpdateWindow(c);
    }
    return TRUE;
}
