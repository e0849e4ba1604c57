// Our windows and their stacking: one X window for every top-level window of the core, kept in
// step with it (title, geometry, window manager hints, shown, minimised, hidden, topmost, raised
// to the front) and carrying our icon as _NET_WM_ICON. Full-screen popups become
// override-redirect windows when topmost or when the screen spans several monitors, else EWMH
// full-screen windows.
#include "platform/backend/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <unistd.h>

#include "platform/backend/x11/X11BackendShared.h"
#include "platform/core/PaintServices.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace x11 {

namespace {

using platform::WindowRecord;
using platform::WindowSystem;

// Motif window manager hints, as the window managers read them.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr unsigned long kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8,
                        kMwmFuncMaximize = 16, kMwmFuncClose = 32;
constexpr unsigned long kMwmDecorBorder = 2, kMwmDecorResize = 4, kMwmDecorTitle = 8,
                        kMwmDecorMenu = 16, kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

// EWMH _NET_WM_STATE action.
constexpr long kNetWmStateAdd = 1;

// Text as UTF-8 for _NET_WM_NAME: valid UTF-8 stays, other bytes are taken as Latin-1.
std::string AsUtf8(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool valid = len > 0 && i + len <= bytes.size();
        for (int k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (valid) {
            out.append(bytes, i, len);
            i += len;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
        }
    }
    return out;
}

std::string Hostname() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace

// ---- Our windows ------------------------------------------------------------------------------

X11Backend::TopLevel* X11Backend::Find(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

X11Backend::TopLevel* X11Backend::FindByXid(XId xid) {
    auto it = m_byXid.find(xid);
    return it == m_byXid.end() ? nullptr : Find(it->second);
}

void X11Backend::TopLevelCreated(HWND hwnd) {
    WindowRecord* w = WindowSystem::Get().Find(hwnd);
    if (!w || Find(hwnd))
        return;
    auto tl = std::make_unique<TopLevel>();
    tl->hwnd = hwnd;
    RECT r = w->rect;
    int width = std::max<int>(1, r.right - r.left), height = std::max<int>(1, r.bottom - r.top);
    XSetWindowAttributes attrs{};
    // No background: the server leaves what was there until we push our pixels.
    attrs.background_pixmap = None;
    attrs.bit_gravity = NorthWestGravity;
    attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                       ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                       FocusChangeMask | KeymapStateMask | PropertyChangeMask | VisibilityChangeMask;
    tl->xid = XCreateWindow(m_display, m_root, r.left, r.top, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attrs);
    tl->requested = r;
    tl->pixels = std::make_unique<PixelPusher>(m_display, tl->xid);
    tl->pixels->Resize(r.right - r.left, r.bottom - r.top);

    std::string className = w->cls ? w->cls->name : std::string();
    XClassHint hint{};
    hint.res_name = className.data();
    hint.res_class = className.data();
    XSetClassHint(m_display, tl->xid, &hint);
    ::Atom protocols[] = {static_cast<::Atom>(m_x->Intern("WM_DELETE_WINDOW")),
                          static_cast<::Atom>(m_x->Intern("_NET_WM_PING"))};
    XSetWMProtocols(m_display, tl->xid, protocols, 2);
    unsigned long pid = static_cast<unsigned long>(getpid());
    m_x->SetLongs(tl->xid, m_x->Intern("_NET_WM_PID"), XA_CARDINAL, {pid});
    m_x->SetLongs(tl->xid, m_x->Intern("_ORVANE_PROCESS"), XA_CARDINAL, {pid});
    m_x->SetText(tl->xid, XA_WM_CLIENT_MACHINE, XA_STRING, Hostname());
    if (m_cursorSet)
        XDefineCursor(m_display, tl->xid, CursorFor(m_cursor));
    m_byXid[tl->xid] = hwnd;
    TopLevel& ref = *tl;
    m_windows[hwnd] = std::move(tl);
    ApplyHints(ref);
    PublishState(ref);
    PublishIcon(ref);
    XFlush(m_display);
}

void X11Backend::TopLevelIconChanged(HWND) {
    // Windows without an icon of their own show their owner's, so every window may change.
    for (auto& [hwnd, tl] : m_windows)
        PublishIcon(*tl);
    XFlush(m_display);
}

void X11Backend::PublishIcon(TopLevel& tl) {
    // A window without an icon (a dialog) shows the icon of the window that owns it, as the
    // task list and the window switcher show the owner's icon for it.
    std::vector<platform::IconPicture> pictures;
    for (HWND h = tl.hwnd; h && pictures.empty();) {
        pictures = platform::WindowIconPictures(h);
        WindowRecord* w = WindowSystem::Get().Find(h);
        h = w ? w->owner : nullptr;
    }
    // _NET_WM_ICON: width, height and the ARGB rows of each size, one after the other.
    std::vector<unsigned long> values;
    for (const platform::IconPicture& p : pictures) {
        if (p.width > kMaxIconSide || p.height > kMaxIconSide)
            continue;
        values.push_back(static_cast<unsigned long>(p.width));
        values.push_back(static_cast<unsigned long>(p.height));
        values.insert(values.end(), p.argb.begin(), p.argb.end());
    }
    if (values == tl.publishedIcon)
        return;
    tl.publishedIcon = values;
    XId atom = m_x->Intern("_NET_WM_ICON");
    if (values.empty())
        m_x->Delete(tl.xid, atom);
    else
        m_x->SetLongs(tl.xid, atom, XA_CARDINAL, values);
}

void X11Backend::TopLevelDestroyed(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end())
        return;
    TopLevel& tl = *it->second;
    ReleaseGrab(tl);
    if (m_pointerGrabFor == hwnd) {
        XUngrabPointer(m_display, 0);
        m_pointerGrabFor = nullptr;
    }
    tl.pixels.reset();
    XDestroyWindow(m_display, tl.xid);
    m_byXid.erase(tl.xid);
    if (m_front == hwnd)
        m_front = nullptr;
    if (m_syncedActive == hwnd)
        m_syncedActive = nullptr;
    m_windows.erase(it);
    XFlush(m_display);
}

void X11Backend::ApplyHints(TopLevel& tl) {
    WindowRecord* w = WindowSystem::Get().Find(tl.hwnd);
    if (!w)
        return;
    tl.style = w->style;
    tl.exStyle = w->exStyle;
    DWORD s = w->style;
    bool caption = (s & WS_CAPTION) == WS_CAPTION;
    bool sizing = (s & WS_THICKFRAME) != 0;

    // Size and position: the position given is the client window's own (static gravity), and
    // a window without a sizing border keeps its size.
    XSizeHints* size = XAllocSizeHints();
    size->flags = PPosition | USPosition | PWinGravity;
    size->win_gravity = StaticGravity;
    if (!sizing) {
        int width = std::max<int>(1, w->rect.right - w->rect.left);
        int height = std::max<int>(1, w->rect.bottom - w->rect.top);
        if (!(s & WS_MINIMIZE)) {
            size->flags |= PMinSize | PMaxSize;
            size->min_width = size->max_width = width;
            size->min_height = size->max_height = height;
        }
    }
    XSetWMNormalHints(m_display, tl.xid, size);
    XFree(size);

    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = (s & WS_MINIMIZE) ? IconicState : NormalState;
    XSetWMHints(m_display, tl.xid, wm);
    XFree(wm);

    MotifHints motif{};
    motif.flags = kMwmHintsFunctions | kMwmHintsDecorations;
    motif.functions = kMwmFuncMove;
    if (s & WS_SYSMENU)
        motif.functions |= kMwmFuncClose;
    if (s & WS_MINIMIZEBOX)
        motif.functions |= kMwmFuncMinimize;
    if ((s & WS_MAXIMIZEBOX) && sizing)
        motif.functions |= kMwmFuncMaximize;
    if (sizing)
        motif.functions |= kMwmFuncResize;
    if (caption) {
        motif.decorations = kMwmDecorBorder | kMwmDecorTitle;
        if (s & WS_SYSMENU)
            motif.decorations |= kMwmDecorMenu;
        if (s & WS_MINIMIZEBOX)
            motif.decorations |= kMwmDecorMinimize;
        if ((s & WS_MAXIMIZEBOX) && sizing)
            motif.decorations |= kMwmDecorMaximize;
        if (sizing)
            motif.decorations |= kMwmDecorResize;
    }
    XId motifAtom = m_x->Intern("_MOTIF_WM_HINTS");
    m_x->SetLongs(tl.xid, motifAtom, motifAtom,
                  {motif.flags, motif.functions, motif.decorations,
                   static_cast<unsigned long>(motif.inputMode), motif.status});

    bool owned = w->owner && Find(w->owner);
    if (owned)
        XSetTransientForHint(m_display, tl.xid, Find(w->owner)->xid);
    XId type = m_x->Intern((owned && caption) ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                              : "_NET_WM_WINDOW_TYPE_NORMAL");
    m_x->SetLongs(tl.xid, m_x->Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, {type});
}

void X11Backend::TopLevelChanged(HWND hwnd) {
    if (TopLevel* tl = Find(hwnd))
        SyncWindow(*tl);
}

void X11Backend::SyncWindow(TopLevel& tl) {
    WindowRecord* w = WindowSystem::Get().Find(tl.hwnd);
    if (!w)
        return;
    if (w->text != tl.title) {
        tl.title = w->text;
        m_x->SetText(tl.xid, XA_WM_NAME, XA_STRING, tl.title);
        m_x->SetText(tl.xid, m_x->Intern("_NET_WM_NAME"), m_x->Intern("UTF8_STRING"),
                     AsUtf8(tl.title));
    }
    const DWORD kHintStyles =
        WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP;
    if ((w->style & kHintStyles) != (tl.style & kHintStyles))
        ApplyHints(tl);
    bool minimised = (w->style & WS_MINIMIZE) != 0;
    if (!minimised) {
        RECT r = w->rect;
        tl.pixels->Resize(r.right - r.left, r.bottom - r.top);
        if (!SameRect(r, tl.requested) && !SameRect(r, tl.actual)) {
            if (!(tl.style & WS_THICKFRAME))
                ApplyHints(tl); // the fixed size changes with it
            XMoveResizeWindow(m_display, tl.xid, r.left, r.top,
                              static_cast<unsigned>(std::max<int>(1, r.right - r.left)),
                              static_cast<unsigned>(std::max<int>(1, r.bottom - r.top)));
        }
        tl.requested = r;
    }
    const bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    if (!(w->style & WS_VISIBLE)) {
        tl.mapPending = false;
        if (tl.mapped || tl.iconic)
            Hide(tl);
    } else if (minimised) {
        tl.mapPending = false;
        if (!tl.iconic)
            Iconify(tl);
    } else if (!tl.mapped || tl.iconic) {
        // A full-screen popup is made and then, by its creator, made topmost, all before the
        // program waits again; how it is mapped depends on the latter, so its first map waits
        // for the next sync.
        if (!tl.everMapped && IsFullScreenPopup(tl))
            tl.mapPending = true;
        else
            MapNormal(tl);
    } else if (topmost && !tl.topmost && tl.fullScreen) {
        BecomeTopmost(tl);
    }
    PublishState(tl);
    // The front window of ours in the core's order is raised when it changes.
    if ((w->style & WS_VISIBLE) && !minimised) {
        for (HWND t : WindowSystem::Get().topLevels) {
            WindowRecord* r = WindowSystem::Get().Find(t);
            if (!r || !(r->style & WS_VISIBLE) || (r->style & WS_MINIMIZE) || !Find(t))
                continue;
            if (t == tl.hwnd && m_front != t)
                XRaiseWindow(m_display, tl.xid);
            m_front = t;
            break;
        }
    }
}

void X11Backend::PrepareFirstMap(TopLevel& tl) {
    WindowRecord* w = WindowSystem::Get().Find(tl.hwnd);
    if (!w)
        return;
    bool popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
    bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    tl.fullScreen = IsFullScreenPopup(tl);
    tl.topmost = topmost;
    // Topmost full-screen popups and small owned popups (menus, lists) are placed by us, not
    // by the window manager. So is every full-screen popup on a screen of several monitors: a
    // window manager makes a full-screen window as large as one monitor only.
    tl.overrideRedirect = (tl.fullScreen && (topmost || m_x->MonitorCount() > 1)) ||
                          (popup && !tl.fullScreen && w->owner);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = tl.overrideRedirect ? True : False;
    XChangeWindowAttributes(m_display, tl.xid, CWOverrideRedirect, &attrs);
    if (!tl.overrideRedirect && (tl.fullScreen || topmost))
        SetNetWmState(tl, tl.fullScreen, topmost);
    tl.grabWanted = tl.fullScreen;
    tl.grabTries = 0;
    tl.nextGrabTry = 0;
    if (!tl.everMapped && w->cls && !w->cls->background)
        CaptureScreenInto(tl);
    tl.everMapped = true;
}

bool X11Backend::IsFullScreenPopup(const TopLevel& tl) const {
    WindowRecord* w = WindowSystem::Get().Find(tl.hwnd);
    if (!w)
        return false;
    const RECT& r = w->rect;
    bool popup = (w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION;
    return popup && r.left <= 0 && r.top <= 0 && r.right >= m_screenSize.cx &&
           r.bottom >= m_screenSize.cy;
}

void X11Backend::BecomeTopmost(TopLevel& tl) {
    // A shown full-screen popup made topmost. Without a window manager it is mapped again as
    // an override-redirect window above everything; a window manager is asked to keep it
    // above the others (undoing its management would race with the manager's reparenting).
    tl.topmost = true;
    if (m_x->HasWindowManager() || tl.overrideRedirect) {
        SetNetWmState(tl, tl.fullScreen, true);
        XRaiseWindow(m_display, tl.xid);
        XFlush(m_display);
        return;
    }
    // The focus it loses by the unmapping is not the user's doing: it stays the active window.
    tl.remap = TopLevel::Remap::AwaitUnmap;
    XUnmapWindow(m_display, tl.xid);
    tl.mapped = false;
    MapNormal(tl);
}

void X11Backend::SetNetWmState(TopLevel& tl, bool fullScreen, bool above) {
    std::vector<unsigned long> states;
    if (fullScreen)
        states.push_back(m_x->Intern("_NET_WM_STATE_FULLSCREEN"));
    if (above)
        states.push_back(m_x->Intern("_NET_WM_STATE_ABOVE"));
    // Before mapping the property is read by the window manager; afterwards it must be asked.
    m_x->SetLongs(tl.xid, m_x->Intern("_NET_WM_STATE"), XA_ATOM, states);
    if (tl.everMapped && m_x->HasWindowManager())
        for (unsigned long s : states) {
            long data[5] = {kNetWmStateAdd, static_cast<long>(s), 0, kSourcePager, 0};
            SendClientMessage(tl.xid, m_x->Intern("_NET_WM_STATE"), data,
                              SubstructureRedirectMask | SubstructureNotifyMask, m_root);
        }
}

void X11Backend::MapNormal(TopLevel& tl) {
    if (!tl.everMapped || !tl.mapped)
        PrepareFirstMap(tl);
    tl.iconic = false;
    tl.mapped = true;
    XWMHints* wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(m_display, tl.xid, wm);
    XFree(wm);
    if (!m_x->HasWindowManager())
        m_x->SetWmState(tl.xid, kNormalState);
    if (tl.overrideRedirect || (tl.exStyle & WS_EX_TOPMOST))
        XMapRaised(m_display, tl.xid);
    else
        XMapWindow(m_display, tl.xid);
    ++tl.pendingMaps;
    XFlush(m_display);
}

void X11Backend::Iconify(TopLevel& tl) {
    tl.iconic = true;
    // Shown again, it is raised as the front window it then is.
    if (m_front == tl.hwnd)
        m_front = nullptr;
    bool wm = m_x->HasWindowManager();
    if (wm && tl.mapped) {
        XIconifyWindow(m_display, tl.xid, m_x->Screen());
    } else if (wm) {
        // Never shown yet: it starts minimised.
        PrepareFirstMap(tl);
        XWMHints* hints = XAllocWMHints();
        hints->flags = InputHint | StateHint;
        hints->input = True;
        hints->initial_state = IconicState;
        XSetWMHints(m_display, tl.xid, hints);
        XFree(hints);
        XMapWindow(m_display, tl.xid);
        ++tl.pendingMaps;
    } else {
        // Without a window manager a minimised window is simply not mapped; WM_STATE says so
        // to other programs.
        XUnmapWindow(m_display, tl.xid);
        m_x->SetWmState(tl.xid, kIconicState);
    }
    tl.mapped = false;
    ReleaseGrab(tl);
    XFlush(m_display);
}

void X11Backend::Hide(TopLevel& tl) {
    if (m_front == tl.hwnd)
        m_front = nullptr;
    if (m_x->HasWindowManager())
        XWithdrawWindow(m_display, tl.xid, m_x->Screen());
    else
        XUnmapWindow(m_display, tl.xid);
    if (!m_x->HasWindowManager())
        m_x->SetWmState(tl.xid, kWithdrawnState);
    tl.mapped = false;
    tl.iconic = false;
    ReleaseGrab(tl);
    XFlush(m_display);
}

void X11Backend::SyncAll() {
    std::vector<HWND> handles;
    handles.reserve(m_windows.size());
    for (auto& [hwnd, tl] : m_windows)
        handles.push_back(hwnd);
    for (HWND h : handles) {
        TopLevel* tl = Find(h);
        if (!tl)
            continue;
        if (tl->mapPending) {
            tl->mapPending = false;
            MapNormal(*tl);
        }
        WindowRecord* w = WindowSystem::Get().Find(h);
        if (w && w->text != tl->title)
            SyncWindow(*tl);
        PushDamage(*tl);
    }
    SyncActive();
    XFlush(m_display);
}

} // namespace x11
