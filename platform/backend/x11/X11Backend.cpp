#include "platform/backend/x11/X11Backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Xlib's name for "now" collides with the driver's clock call.
#undef CurrentTime

#include "platform/backend/x11/KeyTable.h"
#include "platform/backend/x11/X11DesktopDensity.h"
#include "platform/backend/x11/X11ErrorTrap.h"
#include "platform/backend/x11/X11Selections.h"
#include "platform/core/ForeignWindows.h"
#include "platform/core/InputSink.h"
#include "platform/core/PaintServices.h"
#include "platform/core/Platform.h"
#include "platform/core/WaitSource.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

extern char** environ;

namespace x11 {

namespace {

using platform::WindowRecord;
using platform::WindowSystem;

uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// The server's current time, for requests that take a timestamp.
constexpr Time kServerNow = 0;

// The connection whose loss ends the program (the current backend's).
X11Connection* s_connection = nullptr;

int OnIoError(Display*) {
    // Nothing more can be asked of the server: tell the core, then end at once. Files this
    // program wrote were written whole, so they stay as they are.
    if (s_connection)
        s_connection->MarkLost();
    char program[256] = {};
    if (readlink("/proc/self/exe", program, sizeof program - 1) <= 0)
        strcpy(program, "program");
    const char* name = strrchr(program, '/') ? strrchr(program, '/') + 1 : program;
    const char* display = getenv("DISPLAY");
    fprintf(stderr, "%s: lost the connection to the X display %s; ending\n", name,
            display ? display : "");
    platform::input::DisplayLost();
    fflush(nullptr);
    _exit(EXIT_FAILURE);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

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

// EWMH _NET_WM_STATE actions and source indications.
constexpr long kNetWmStateAdd = 1;
constexpr long kSourcePager = 2;

// Values the platform documents but the core does not name.
constexpr int kAccessDenied = 5;     // SE_ERR_ACCESSDENIED
constexpr UINT kTimeChange = 0x001E; // WM_TIMECHANGE

// What a program of this platform can be asked to do itself for its window (_ORVANE_REQUEST).
constexpr long kRequestShow = 1;            // ShowWindow with the show command given
constexpr long kRequestForeground = 2;      // SetForegroundWindow
constexpr long kRequestLastActivePopup = 3; // the X window of its GetLastActivePopup

// Our windows' own state, for other programs of this platform (_ORVANE_WINDOW_STATE).
constexpr unsigned long kStateVisible = 1;
constexpr unsigned long kStateMinimised = 2;

// The range of registered message ids.
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kRegisteredCount = 0x4000;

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

// Copies an image of the server (of the default visual) into 0x00RRGGBB pixels.
void CopyImage(XImage* image, uint32_t* to, int stride) {
    bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                  image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                  image->blue_mask == 0xFF;
    for (int y = 0; y < image->height; ++y) {
        uint32_t* row = to + static_cast<ptrdiff_t>(y) * stride;
        if (direct) {
            const auto* from =
                reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x)
                row[x] = from[x] & 0xFFFFFF;
        } else {
            for (int x = 0; x < image->width; ++x)
                row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
}

} // namespace

// ---- Opening and closing ----------------------------------------------------------------------

std::unique_ptr<platform::BackendDriver> CreateX11Backend() {
    return X11Backend::Open();
}

std::unique_ptr<X11Backend> X11Backend::Open() {
    auto connection = X11Connection::Open();
    if (!connection)
        return nullptr;
    return std::make_unique<X11Backend>(std::move(connection));
}

X11Backend::X11Backend(std::unique_ptr<X11Connection> connection)
    : m_x(std::move(connection)), m_display(m_x->Display()), m_root(m_x->Root()) {
    s_connection = m_x.get();
    XSetIOErrorHandler(OnIoError);
    // Programs we start must not inherit the connection.
    fcntl(m_x->Fd(), F_SETFD, FD_CLOEXEC);
    // Held keys repeat as presses alone, so a repeat is told from a new press.
    XkbSetDetectableAutoRepeat(m_display, True, nullptr);
    m_screenSize =
        SIZE{DisplayWidth(m_display, m_x->Screen()), DisplayHeight(m_display, m_x->Screen())};
    m_dpi = ReadDesktopDpi(m_display);
    // The root's own changes of size only: its properties change whenever any window anywhere
    // is raised, mapped or focused (the window manager keeps its lists there), and nothing here
    // reads them, so being told would wake a program that only watches for nothing.
    XSelectInput(m_display, m_root, StructureNotifyMask);

    // An unmapped window that receives answers to our sends and owns the names we hold.
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = PropertyChangeMask;
    m_messageWindow = XCreateWindow(m_display, m_root, -10, -10, 1, 1, 0, 0, InputOnly,
                                    CopyFromParent, CWOverrideRedirect | CWEventMask, &attrs);

    int eventBase = 0, errorBase = 0;
    m_hasScreenSaverExt = XScreenSaverQueryExtension(m_display, &eventBase, &errorBase) != 0;
    if (!m_hasScreenSaverExt) {
        // Raw input events of every device tell us of the user's input anywhere on the display.
        int opcode = 0, event = 0, error = 0, major = 2, minor = 0;
        if (XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error) &&
            XIQueryVersion(m_display, &major, &minor) == Success) {
            unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
            XISetMask(bits, XI_RawKeyPress);
            XISetMask(bits, XI_RawButtonPress);
            XISetMask(bits, XI_RawMotion);
            XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
            XISelectEvents(m_display, m_root, &mask, 1);
            m_xiOpcode = opcode;
        }
        m_lastRawInput = NowMs();
    }
    m_saverWatch = std::make_unique<X11SaverWatch>(m_display, m_root);
    m_selections = std::make_unique<X11Selections>(*m_x, m_messageWindow);
    FindNumLockMask();
    XFlush(m_display);
}

X11Backend::~X11Backend() {
    if (s_connection == m_x.get())
        s_connection = nullptr;
    // The windows of a desktop that is being replaced are gone from the core already.
    for (auto& [hwnd, tl] : m_windows) {
        tl->pixels.reset();
        XDestroyWindow(m_display, tl->xid);
    }
    m_windows.clear();
    for (const HotKeyGrab& g : m_hotKeys)
        UngrabCombination(g);
    for (auto& [key, cursor] : m_cursors)
        XFreeCursor(m_display, cursor);
    if (m_blankCursor)
        XFreeCursor(m_display, m_blankCursor);
    if (m_messageWindow)
        XDestroyWindow(m_display, m_messageWindow);
    XFlush(m_display);
}

// ---- Clock and waiting ------------------------------------------------------------------------

uint64_t X11Backend::MonotonicMs() {
    return NowMs();
}

std::time_t X11Backend::CurrentTime() {
    return std::time(nullptr);
}

void X11Backend::WaitForEvents(std::optional<uint64_t> deadlineMs) {
    SyncAll();
    if (XPending(m_display)) {
        DrainEvents();
        platform::DispatchWaitSources();
        AfterEvents();
        return;
    }
    std::optional<uint64_t> deadline = deadlineMs;
    for (auto& [hwnd, tl] : m_windows)
        if (tl->grabWanted && !tl->grabbed && tl->viewable)
            deadline = deadline ? std::min(*deadline, tl->nextGrabTry) : tl->nextGrabTry;
    // Started programs that ended are reaped when we wake anyway; only a program with nothing
    // else to wake it for wakes for them, now and then.
    if (!m_children.empty() && (!deadline || *deadline > NowMs() + kReapEveryMs))
        deadline = NowMs() + kReapEveryMs;
    int timeout = -1;
    if (deadline) {
        uint64_t now = NowMs();
        timeout =
            *deadline > now ? static_cast<int>(std::min<uint64_t>(*deadline - now, 1 << 30)) : 0;
    }
    // A signal that ends the program wakes the wait too.
    pollfd p[2] = {{m_x->Fd(), POLLIN, 0}, {platform::SignalWakeFd(), POLLIN, 0}};
    platform::PollWithWaitSources(p, p[1].fd >= 0 ? 2 : 1, timeout);
    DrainEvents();
    AfterEvents();
}

void X11Backend::PollEvents() {
    // Every PeekMessage comes here, a dozen times on each wake-up of a program that only
    // watches. Events already read are handled at once; the connection itself is read (a system
    // call, usually for nothing) once a millisecond at most. Nothing waits longer for it: a
    // wait reads the connection before it sleeps.
    const uint64_t now = NowMs();
    if (now != m_lastConnectionRead) {
        m_lastConnectionRead = now;
        DrainEvents();
    } else {
        XFlush(m_display);
        while (XEventsQueued(m_display, QueuedAlready)) {
            XEvent event;
            XNextEvent(m_display, &event);
            HandleEvent(event);
        }
    }
    platform::DispatchWaitSources();
    AfterEvents();
}

void X11Backend::DrainEvents() {
    while (XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        HandleEvent(event);
    }
}

void X11Backend::AfterEvents() {
    RetryGrabs();
    ReapChildren();
    SyncAll();
}

// ---- Surfaces ---------------------------------------------------------------------------------

platform::Surface* X11Backend::ScreenSurface() {
    // What the screen shows now, taken when asked.
    int w = m_screenSize.cx, h = m_screenSize.cy;
    m_screenCapture.Resize(w, h);
    XImage* image = XGetImage(m_display, m_root, 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image) {
        platform::Surface& s = m_screenCapture.Get();
        CopyImage(image, s.pixels, s.stride);
        XDestroyImage(image);
    }
    return &m_screenCapture.Get();
}

bool X11Backend::TopLevelSurface(HWND topLevel, platform::Surface** surface, POINT* origin) {
    TopLevel* tl = Find(topLevel);
    WindowRecord* w = WindowSystem::Get().Find(topLevel);
    if (!tl || !w)
        return false;
    if (!(w->style & WS_MINIMIZE))
        tl->pixels->Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    *surface = &tl->pixels->Surface();
    *origin = POINT{0, 0};
    return true;
}

bool X11Backend::TopLevelObscured(HWND hwnd) {
    TopLevel* tl = Find(hwnd);
    return tl && tl->obscured;
}

void X11Backend::Flush(HWND topLevel, const RECT& rect) {
    TopLevel* tl = Find(topLevel);
    if (!tl || platform::RectIsEmpty(rect))
        return;
    for (const RECT& d : tl->damage)
        if (rect.left >= d.left && rect.top >= d.top && rect.right <= d.right &&
            rect.bottom <= d.bottom)
            return;
    tl->damage.push_back(rect);
    // Many small pieces (text, say) are cheaper pushed as their bounds.
    if (tl->damage.size() > 32) {
        RECT b = tl->damage.front();
        for (const RECT& d : tl->damage) {
            b.left = std::min(b.left, d.left);
            b.top = std::min(b.top, d.top);
            b.right = std::max(b.right, d.right);
            b.bottom = std::max(b.bottom, d.bottom);
        }
        tl->damage.assign(1, b);
    }
}

void X11Backend::PushDamage(TopLevel& tl) {
    if (tl.damage.empty())
        return;
    if (tl.viewable)
        tl.pixels->Push(tl.damage);
    tl.damage.clear();
}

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
                       FocusChangeMask | PropertyChangeMask | VisibilityChangeMask;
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

void X11Backend::PublishState(TopLevel& tl) {
    // Shown and minimised as this program sees it: a window hidden while minimised (its icon
    // hidden) is minimised still, which WM_STATE cannot say.
    WindowRecord* w = WindowSystem::Get().Find(tl.hwnd);
    if (!w)
        return;
    unsigned long state = ((w->style & WS_VISIBLE) ? kStateVisible : 0) |
                          ((w->style & WS_MINIMIZE) ? kStateMinimised : 0);
    if (state == tl.publishedState)
        return;
    tl.publishedState = state;
    m_x->SetLongs(tl.xid, m_x->Intern("_ORVANE_WINDOW_STATE"), XA_CARDINAL, {state});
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
    // by the window manager.
    tl.overrideRedirect = (tl.fullScreen && topmost) || (popup && !tl.fullScreen && w->owner);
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

void X11Backend::CaptureScreenInto(TopLevel& tl) {
    // A window that paints no background shows what was under it.
    RECT r = tl.requested;
    platform::Surface& s = tl.pixels->Surface();
    int left = std::max<int>(0, r.left), top = std::max<int>(0, r.top);
    int right = std::min<int>(m_screenSize.cx, r.left + s.width);
    int bottom = std::min<int>(m_screenSize.cy, r.top + s.height);
    if (right <= left || bottom <= top)
        return;
    // A window all on the screen (a full-screen saver's is 8 MB) is filled by the server in
    // place when it shares memory with us.
    if (left == r.left && top == r.top && right - left == s.width && bottom - top == s.height &&
        tl.pixels->CaptureFrom(m_root, left, top))
        return;
    XImage* image = XGetImage(m_display, m_root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return;
    CopyImage(image, s.Row(top - r.top) + (left - r.left), s.stride);
    XDestroyImage(image);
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

void X11Backend::SyncActive() {
    HWND active = GetActiveWindow();
    if (active == m_syncedActive)
        return;
    m_syncedActive = active;
    if (TopLevel* tl = Find(active))
        RequestFocus(*tl);
}

void X11Backend::RequestFocus(TopLevel& tl) {
    // Override-redirect windows take the keyboard by grabbing it, never by the focus.
    if (tl.overrideRedirect)
        return;
    if (!tl.mapped || !tl.viewable) {
        // It takes the focus once it is shown, if it is still the active window then.
        tl.focusPending = true;
        return;
    }
    tl.focusPending = false;
    if (m_x->HasWindowManager()) {
        long data[5] = {1, static_cast<long>(kServerNow), 0, 0, 0};
        SendClientMessage(tl.xid, m_x->Intern("_NET_ACTIVE_WINDOW"), data,
                          SubstructureRedirectMask | SubstructureNotifyMask, m_root);
    }
    XSetInputFocus(m_display, tl.xid, RevertToParent, kServerNow);
}

void X11Backend::TryGrab(TopLevel& tl) {
    if (tl.grabbed || !tl.viewable)
        return;
    int kb = XGrabKeyboard(m_display, tl.xid, True, GrabModeAsync, GrabModeAsync, kServerNow);
    int ptr = XGrabPointer(m_display, tl.xid, True,
                           ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                           GrabModeAsync, None, CursorFor(m_cursor), kServerNow);
    if (kb == GrabSuccess && ptr == GrabSuccess) {
        tl.grabbed = true;
        return;
    }
    if (kb == GrabSuccess)
        XUngrabKeyboard(m_display, kServerNow);
    if (ptr == GrabSuccess)
        XUngrabPointer(m_display, kServerNow);
    // Another client holds a grab (a menu being open, say): try again a little later, a few
    // times, as screen savers do.
    if (++tl.grabTries >= 20)
        tl.grabWanted = false;
    tl.nextGrabTry = NowMs() + 100;
}

void X11Backend::ReleaseGrab(TopLevel& tl) {
    if (tl.grabbed) {
        XUngrabKeyboard(m_display, kServerNow);
        XUngrabPointer(m_display, kServerNow);
        tl.grabbed = false;
    }
    tl.grabWanted = false;
}

void X11Backend::RetryGrabs() {
    uint64_t now = NowMs();
    for (auto& [hwnd, tl] : m_windows)
        if (tl->grabWanted && !tl->grabbed && tl->viewable && now >= tl->nextGrabTry)
            TryGrab(*tl);
}

// ---- Cursor and pointer -----------------------------------------------------------------------

unsigned long X11Backend::CursorFor(HCURSOR cursor) {
    if (!cursor) {
        if (!m_blankCursor) {
            static const char empty[1] = {0};
            Pixmap p = XCreateBitmapFromData(m_display, m_root, empty, 1, 1);
            XColor black{};
            m_blankCursor = XCreatePixmapCursor(m_display, p, p, &black, &black, 0, 0);
            XFreePixmap(m_display, p);
        }
        return m_blankCursor;
    }
    auto key = reinterpret_cast<uintptr_t>(cursor);
    auto it = m_cursors.find(key);
    if (it != m_cursors.end())
        return it->second;
    unsigned shape = XC_left_ptr;
    switch (key) {
    case 32513: // IDC_IBEAM
        shape = XC_xterm;
        break;
    case 32514: // IDC_WAIT
    case 32650: // IDC_APPSTARTING
        shape = XC_watch;
        break;
    case 32515: // IDC_CROSS
        shape = XC_crosshair;
        break;
    case 32644: // IDC_SIZEWE
        shape = XC_sb_h_double_arrow;
        break;
    case 32645: // IDC_SIZENS
        shape = XC_sb_v_double_arrow;
        break;
    case 32646: // IDC_SIZEALL
        shape = XC_fleur;
        break;
    case 32648: // IDC_NO
        shape = XC_X_cursor;
        break;
    case 32649: // IDC_HAND
        shape = XC_hand2;
        break;
    default:
        shape = XC_left_ptr;
    }
    unsigned long c = XCreateFontCursor(m_display, shape);
    m_cursors[key] = c;
    return c;
}

void X11Backend::Beep(UINT) {
    // The server's bell at the user's chosen volume; desktops that replace the bell with a
    // sound or a flash get it through the same request.
    XBell(m_display, 0);
    XFlush(m_display);
}

void X11Backend::SetCursorShape(HCURSOR cursor) {
    m_cursor = cursor;
    m_cursorSet = true;
    unsigned long c = CursorFor(cursor);
    for (auto& [hwnd, tl] : m_windows)
        XDefineCursor(m_display, tl->xid, c);
    bool grabbed = m_pointerGrabFor != nullptr;
    for (auto& [hwnd, tl] : m_windows)
        grabbed = grabbed || tl->grabbed;
    if (grabbed)
        XChangeActivePointerGrab(m_display, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 c, kServerNow);
    XFlush(m_display);
}

std::optional<POINT> X11Backend::PointerPosition() {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(m_display, m_root, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return std::nullopt; // on another screen
    return POINT{rootX, rootY};
}

void X11Backend::WarpPointer(int x, int y) {
    XWarpPointer(m_display, None, m_root, 0, 0, 0, 0, x, y);
    XFlush(m_display);
}

void X11Backend::CaptureChanged(HWND capture) {
    for (auto& [hwnd, tl] : m_windows)
        if (tl->grabbed)
            return; // the full-screen grab already routes the pointer to us
    if (capture) {
        TopLevel* tl = Find(WindowSystem::Get().TopLevelOf(capture));
        if (tl && tl->viewable &&
            XGrabPointer(m_display, tl->xid, True,
                         ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, CursorFor(m_cursor), kServerNow) == GrabSuccess)
            m_pointerGrabFor = tl->hwnd;
    } else if (m_pointerGrabFor) {
        XUngrabPointer(m_display, kServerNow);
        m_pointerGrabFor = nullptr;
    }
    XFlush(m_display);
}

// ---- Events -----------------------------------------------------------------------------------

void X11Backend::HandleEvent(XEvent& event) {
    if (m_saverWatch->HandleEvent(event))
        return;
    if (event.type == GenericEvent) {
        // Raw input of any device (the idle source without MIT-SCREEN-SAVER).
        if (event.xcookie.extension == m_xiOpcode && XGetEventData(m_display, &event.xcookie)) {
            m_lastRawInput = NowMs();
            XFreeEventData(m_display, &event.xcookie);
        }
        return;
    }
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request != MappingPointer) {
            FindNumLockMask();
            RegrabHotKeys();
        }
        return;
    }
    if (event.type == ClientMessage) {
        HandleClientMessage(event);
        return;
    }
    if (event.xany.window == m_root) {
        if (event.type == KeyPress)
            HandleKey(event, nullptr);
        else if (event.type == ConfigureNotify)
            m_screenSize = SIZE{event.xconfigure.width, event.xconfigure.height};
        return;
    }
    if (m_selections->HandleEvent(event))
        return;
    if (event.type == SelectionRequest) {
        // Held names carry no data: every request is refused.
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = event.xselectionrequest.requestor;
        reply.selection = event.xselectionrequest.selection;
        reply.target = event.xselectionrequest.target;
        reply.property = None;
        reply.time = event.xselectionrequest.time;
        XSendEvent(m_display, reply.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        return;
    }
    if (event.type == SelectionClear) {
        std::string lost;
        char* name = XGetAtomName(m_display, event.xselectionclear.selection);
        if (name) {
            lost = name;
            XFree(name);
        }
        for (auto it = m_heldNames.begin(); it != m_heldNames.end(); ++it)
            if ("_ORVANE_NAME_" + *it == lost) {
                m_heldNames.erase(it);
                break;
            }
        return;
    }
    TopLevel* tl = FindByXid(event.xany.window);
    if (!tl) {
        HandleForeignEvent(event);
        return;
    }
    HWND hwnd = tl->hwnd;
    switch (event.type) {
    case Expose: {
        RECT r{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
               event.xexpose.y + event.xexpose.height};
        // What we have is shown at once; the window repaints the area too.
        tl->pixels->Push(r);
        platform::input::Exposed(hwnd, r);
        break;
    }
    case ConfigureNotify:
        HandleConfigure(event, *tl);
        break;
    case MapNotify: {
        tl->viewable = true;
        bool ours = tl->pendingMaps > 0;
        if (ours)
            --tl->pendingMaps;
        // A mapping from before the remapping may arrive only now; the remapping's own comes
        // after its unmapping.
        if (tl->remap == TopLevel::Remap::AwaitMap)
            tl->remap = TopLevel::Remap::Settled;
        WindowRecord* w = WindowSystem::Get().Find(hwnd);
        if (!ours && w && (w->style & WS_MINIMIZE) && !m_x->HasWindowManager()) {
            // Another program mapped our minimised window: it was restored.
            tl->iconic = false;
            tl->mapped = true;
            m_x->SetWmState(tl->xid, kNormalState);
            platform::input::IconicChanged(hwnd, false);
        }
        if ((tl = Find(hwnd))) {
            if (tl->grabWanted)
                TryGrab(*tl);
            // Only while it is still the one to have it: another may have been activated
            // meanwhile.
            if (tl->focusPending && GetActiveWindow() == hwnd)
                RequestFocus(*tl);
            tl->focusPending = false;
            tl->pixels->Push(RECT{0, 0, tl->pixels->Width(), tl->pixels->Height()});
        }
        break;
    }
    case UnmapNotify:
        tl->viewable = false;
        if (tl->remap == TopLevel::Remap::AwaitUnmap)
            tl->remap = TopLevel::Remap::AwaitMap;
        tl->obscured = false;
        if (tl->grabbed) {
            XUngrabKeyboard(m_display, kServerNow);
            XUngrabPointer(m_display, kServerNow);
            tl->grabbed = false;
        }
        break;
    case VisibilityNotify: {
        bool obscured = event.xvisibility.state == VisibilityFullyObscured;
        tl->obscured = obscured;
        break;
    }
    case PropertyNotify:
        HandleProperty(event, tl);
        break;
    case FocusIn:
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer)
            break;
        platform::input::FocusChanged(hwnd, true);
        m_syncedActive = GetActiveWindow();
        break;
    case FocusOut:
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab ||
            event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior ||
            tl->remap != TopLevel::Remap::Settled)
            break;
        platform::input::FocusChanged(hwnd, false);
        m_syncedActive = GetActiveWindow();
        break;
    case KeyPress:
    case KeyRelease:
        HandleKey(event, tl);
        break;
    case ButtonPress:
    case ButtonRelease:
        HandleButton(event);
        break;
    case MotionNotify: {
        // Only the latest position of a burst matters.
        XEvent next;
        while (XCheckTypedWindowEvent(m_display, event.xmotion.window, MotionNotify, &next))
            event = next;
        platform::input::PointerMoved(event.xmotion.x_root, event.xmotion.y_root);
        break;
    }
    case EnterNotify:
        if (event.xcrossing.mode == NotifyNormal)
            platform::input::PointerMoved(event.xcrossing.x_root, event.xcrossing.y_root);
        break;
    default:
        break;
    }
}

void X11Backend::HandleKey(XEvent& event, TopLevel* tl) {
    XKeyEvent& key = event.xkey;
    const unsigned kModifierBits = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
    if (!tl) {
        // A grabbed hot key (reported on the root).
        for (const HotKeyGrab& g : m_hotKeys)
            if (g.keycode == static_cast<int>(key.keycode) &&
                (key.state & kModifierBits) == g.mask) {
                platform::input::HotKeyPressed(g.modifiers, g.virtKey);
                return;
            }
        return;
    }
    char text[8] = {};
    KeySym sym = NoSymbol;
    int n = XLookupString(&key, text, sizeof text, &sym, nullptr);
    // The key's own symbol, whatever the shift state; the keypad follows Num Lock.
    KeySym base = XLookupKeysym(&key, 0);
    UINT vk = VirtualKeyFromKeysym(IsKeypadKeysym(base) ? sym : base);
    if (!vk)
        vk = VirtualKeyFromKeysym(sym);
    if (!vk)
        return;
    // The message position of a key is where the pointer is.
    WindowSystem::Get().pointer = POINT{key.x_root, key.y_root};
    bool down = event.type == KeyPress;
    platform::input::KeyChanged(vk, down);
    if (down && n == 1)
        platform::input::CharTyped(static_cast<BYTE>(text[0]));
}

void X11Backend::HandleButton(XEvent& event) {
    XButtonEvent& b = event.xbutton;
    int button = b.button == Button1 ? 0 : b.button == Button3 ? 1 : b.button == Button2 ? 2 : -1;
    if (button < 0)
        return; // wheel and extra buttons
    POINT p{b.x_root, b.y_root};
    POINT known = WindowSystem::Get().pointer;
    if (p.x != known.x || p.y != known.y)
        platform::input::PointerMoved(p.x, p.y);
    platform::input::ButtonChanged(button, event.type == ButtonPress);
}

void X11Backend::HandleConfigure(XEvent& event, TopLevel& tl) {
    XConfigureEvent& c = event.xconfigure;
    int x = c.x, y = c.y;
    if (!event.xany.send_event) {
        // A real event gives the position in the parent (a window manager's frame).
        ::Window child = 0;
        XTranslateCoordinates(m_display, tl.xid, m_root, 0, 0, &x, &y, &child);
    }
    RECT r{x, y, x + c.width, y + c.height};
    tl.actual = r;
    WindowRecord* w = WindowSystem::Get().Find(tl.hwnd);
    if (!w || (w->style & WS_MINIMIZE) || SameRect(r, tl.requested))
        return;
    tl.requested = r;
    tl.pixels->Resize(c.width, c.height);
    platform::input::Configured(tl.hwnd, r);
}

void X11Backend::HandleProperty(XEvent& event, TopLevel* tl) {
    if (event.xproperty.atom != m_x->Intern("WM_STATE") || !m_x->HasWindowManager())
        return;
    long state = m_x->GetWmState(tl->xid);
    HWND hwnd = tl->hwnd;
    if (state == kIconicState) {
        tl->iconic = true;
        tl->mapped = false;
        platform::input::IconicChanged(hwnd, true);
    } else if (state == kNormalState) {
        tl->iconic = false;
        tl->mapped = true;
        platform::input::IconicChanged(hwnd, false);
    }
}

void X11Backend::HandleForeignEvent(XEvent& event) {
    XId window = event.xany.window;
    if (event.type == DestroyNotify) {
        ForgetForeign(event.xdestroywindow.window);
        return;
    }
    if (!platform::HasForeignProxy(window))
        return;
    bool relevant =
        event.type == MapNotify || event.type == UnmapNotify || event.type == ConfigureNotify;
    if (event.type == PropertyNotify) {
        XId a = event.xproperty.atom;
        relevant = a == m_x->Intern("WM_STATE") || a == XA_WM_NAME ||
                   a == m_x->Intern("_NET_WM_NAME") || a == m_x->Intern("_ORVANE_WINDOW_STATE");
    }
    if (relevant)
        if (auto info = ReadForeign(window))
            platform::ForeignWindowChanged(*info);
}

void X11Backend::HandleClientMessage(XEvent& event) {
    XClientMessageEvent& m = event.xclient;
    if (m.format != 32)
        return;
    if (m.message_type == m_x->Intern("WM_PROTOCOLS")) {
        TopLevel* tl = FindByXid(m.window);
        XId protocol = static_cast<XId>(m.data.l[0]);
        if (tl && protocol == m_x->Intern("WM_DELETE_WINDOW")) {
            platform::input::CloseRequested(tl->hwnd);
        } else if (tl && protocol == m_x->Intern("_NET_WM_PING")) {
            XEvent reply = event;
            reply.xclient.window = m_root;
            XSendEvent(m_display, m_root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &reply);
        }
        return;
    }
    if (m.message_type == m_x->Intern("_ORVANE_REPLY")) {
        auto serial = static_cast<unsigned long>(m.data.l[0]);
        if (m_awaited.count(serial)) {
            uint64_t low = static_cast<uint32_t>(m.data.l[1]);
            uint64_t high = static_cast<uint32_t>(m.data.l[2]);
            m_answers[serial] = static_cast<LRESULT>((high << 32) | low);
        }
        return;
    }
    if (m.message_type == m_x->Intern("_ORVANE_REQUEST")) {
        HandleRequest(event);
        return;
    }
    if (m.message_type == m_x->Intern("_ORVANE_MESSAGE")) {
        UINT msg = static_cast<UINT>(m.data.l[0] & 0xFFFFFFFF);
        auto wParam = static_cast<WPARAM>(static_cast<uint32_t>(m.data.l[1]));
        auto lParam = static_cast<LPARAM>(static_cast<int32_t>(m.data.l[2]));
        auto serial = static_cast<unsigned long>(m.data.l[3]);
        XId replyTo = static_cast<XId>(m.data.l[4]);
        TopLevel* tl = FindByXid(m.window);
        LRESULT result = 0;
        // Anyone on the display can send us this: only value-carrying messages are let in.
        if (tl && IsWindow(tl->hwnd) && CrossesProcesses(msg, wParam)) {
            if (serial == 0)
                PostMessageA(tl->hwnd, msg, wParam, lParam);
            else
                result = SendMessageA(tl->hwnd, msg, wParam, lParam);
        }
        if (serial != 0 && replyTo)
            Answer(replyTo, serial, result);
    }
}

void X11Backend::HandleRequest(XEvent& event) {
    XClientMessageEvent& m = event.xclient;
    long op = m.data.l[0];
    long arg = m.data.l[1];
    auto serial = static_cast<unsigned long>(m.data.l[2]);
    XId replyTo = static_cast<XId>(m.data.l[3]);
    TopLevel* tl = FindByXid(m.window);
    LRESULT result = 0;
    if (tl && IsWindow(tl->hwnd)) {
        HWND hwnd = tl->hwnd;
        XId xid = tl->xid;
        switch (op) {
        case kRequestShow:
            if (arg >= SW_HIDE && arg <= SW_SHOWDEFAULT)
                result = ShowWindow(hwnd, static_cast<int>(arg));
            break;
        case kRequestForeground:
            result = SetForegroundWindow(hwnd);
            break;
        case kRequestLastActivePopup: {
            TopLevel* popup = Find(WindowSystem::Get().TopLevelOf(GetLastActivePopup(hwnd)));
            result = static_cast<LRESULT>(popup ? popup->xid : xid);
            break;
        }
        default:
            break;
        }
        // What was asked is on its way to the server before the answer is.
        SyncAll();
    }
    if (serial != 0 && replyTo)
        Answer(replyTo, serial, result);
}

// ---- Idle time and hot keys -------------------------------------------------------------------

void X11Backend::ResetIdleCount() {
    m_saverWatch->ResetIdle();
    // Without MIT-SCREEN-SAVER the idle time is counted here, from raw input.
    m_lastRawInput = NowMs();
}

DWORD X11Backend::IdleSeconds() {
    if (m_hasScreenSaverExt) {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        DWORD seconds = 0;
        if (info && XScreenSaverQueryInfo(m_display, m_root, info))
            seconds = static_cast<DWORD>(info->idle / 1000);
        if (info)
            XFree(info);
        return seconds;
    }
    // Take the raw input that has come meanwhile (and nothing else: this runs inside a
    // message handler).
    XEvent event;
    while (XCheckTypedEvent(m_display, GenericEvent, &event))
        HandleEvent(event);
    uint64_t last = m_lastRawInput;
    if (m_xiOpcode < 0) {
        // No source on the display: the input this program saw.
        DWORD sinceTick = GetTickCount() - WindowSystem::Get().lastInputTick;
        return sinceTick / 1000;
    }
    return static_cast<DWORD>((NowMs() - last) / 1000);
}

void X11Backend::FindNumLockMask() {
    m_numLockMask = 0;
    XModifierKeymap* map = XGetModifierMapping(m_display);
    if (!map)
        return;
    KeyCode numLock = XKeysymToKeycode(m_display, XK_Num_Lock);
    for (int mod = 0; mod < 8 && numLock; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
                m_numLockMask = 1u << mod;
    XFreeModifiermap(map);
}

std::vector<unsigned> X11Backend::LockVariants() const {
    std::vector<unsigned> v{0, LockMask};
    if (m_numLockMask) {
        v.push_back(m_numLockMask);
        v.push_back(m_numLockMask | LockMask);
    }
    return v;
}

bool X11Backend::GrabCombination(const HotKeyGrab& g) {
    if (!g.keycode)
        return false;
    int error = 0;
    {
        X11ErrorTrap trap(m_display);
        for (unsigned variant : LockVariants())
            XGrabKey(m_display, g.keycode, g.mask | variant, m_root, False, GrabModeAsync,
                     GrabModeAsync);
        error = trap.Check();
    }
    if (error) {
        // Another program holds the combination (BadAccess): none of ours may stay.
        UngrabCombination(g);
        return false;
    }
    return true;
}

void X11Backend::UngrabCombination(const HotKeyGrab& g) {
    if (!g.keycode)
        return;
    for (unsigned variant : LockVariants())
        XUngrabKey(m_display, g.keycode, g.mask | variant, m_root);
    XFlush(m_display);
}

bool X11Backend::GrabHotKey(UINT modifiers, UINT virtKey) {
    HotKeyGrab g;
    g.modifiers = modifiers;
    g.virtKey = virtKey;
    KeySym sym = KeysymFromVirtualKey(virtKey);
    g.keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
    if (modifiers & MOD_SHIFT)
        g.mask |= ShiftMask;
    if (modifiers & MOD_CONTROL)
        g.mask |= ControlMask;
    if (modifiers & MOD_ALT)
        g.mask |= Mod1Mask;
    if (modifiers & MOD_WIN)
        g.mask |= Mod4Mask;
    if (!GrabCombination(g))
        return false;
    m_hotKeys.push_back(g);
    return true;
}

void X11Backend::UngrabHotKey(UINT modifiers, UINT virtKey) {
    for (auto it = m_hotKeys.begin(); it != m_hotKeys.end(); ++it)
        if (it->modifiers == modifiers && it->virtKey == virtKey) {
            UngrabCombination(*it);
            m_hotKeys.erase(it);
            return;
        }
}

void X11Backend::RegrabHotKeys() {
    // The keyboard map changed: the keys may sit on other key codes now. A combination that
    // another program took meanwhile stays lost.
    std::vector<HotKeyGrab> old = m_hotKeys;
    m_hotKeys.clear();
    for (HotKeyGrab g : old) {
        UngrabCombination(g);
        KeySym sym = KeysymFromVirtualKey(g.virtKey);
        g.keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
        if (GrabCombination(g))
            m_hotKeys.push_back(g);
    }
}

// ---- Names held across the display ------------------------------------------------------------

namespace {
std::string LowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    return s;
}
} // namespace

bool X11Backend::HoldName(const std::string& name) {
    std::string key = LowerCase(name);
    if (m_heldNames.count(key))
        return true;
    XId selection = m_x->Intern("_ORVANE_NAME_" + key);
    // Checking and taking happen with the server to ourselves, so two programs cannot both
    // take the name.
    XGrabServer(m_display);
    ::Window owner = XGetSelectionOwner(m_display, selection);
    bool free = owner == None;
    if (free)
        XSetSelectionOwner(m_display, selection, m_messageWindow, kServerNow);
    XUngrabServer(m_display);
    XFlush(m_display);
    if (!free)
        return false;
    m_heldNames.insert(key);
    return true;
}

void X11Backend::ReleaseName(const std::string& name) {
    std::string key = LowerCase(name);
    if (!m_heldNames.erase(key))
        return;
    XId selection = m_x->Intern("_ORVANE_NAME_" + key);
    if (XGetSelectionOwner(m_display, selection) == m_messageWindow)
        XSetSelectionOwner(m_display, selection, None, kServerNow);
    XFlush(m_display);
}

bool X11Backend::IsNameHeldElsewhere(const std::string& name) {
    std::string key = LowerCase(name);
    ::Window owner = XGetSelectionOwner(m_display, m_x->Intern("_ORVANE_NAME_" + key));
    return owner != None && owner != m_messageWindow;
}

UINT X11Backend::RegisterMessageName(const std::string& name) {
    // Every program on the display finds the name's atom in one list on the root window; the
    // message id is 0xC000 plus its first place there. Two programs appending the same name at
    // once leave it twice, and both take the first place.
    XId atom = m_x->Intern("_ORVANE_MESSAGE:" + LowerCase(name));
    XId table = m_x->Intern("_ORVANE_MESSAGE_TABLE");
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto list = m_x->GetLongs(m_root, table, XA_ATOM, kRegisteredCount);
        if (list) {
            auto it = std::find(list->begin(), list->end(), atom);
            if (it != list->end()) {
                auto index = static_cast<UINT>(it - list->begin());
                return index < kRegisteredCount ? kFirstRegistered + index : 0;
            }
            if (list->size() >= kRegisteredCount)
                return 0;
        }
        unsigned long value = atom;
        XChangeProperty(m_display, m_root, table, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    return 0;
}

// ---- Windows of other programs ----------------------------------------------------------------

bool X11Backend::CrossesProcesses(UINT msg, WPARAM wParam) {
    if (msg >= kFirstRegistered && msg <= 0xFFFF)
        return true;
    switch (msg) {
    case WM_NULL:
    case WM_CLOSE:
    case kTimeChange:
    case WM_ACTIVATEAPP:
        return true;
    case WM_SYSCOMMAND: {
        UINT cmd = static_cast<UINT>(wParam) & 0xFFF0;
        return cmd == SC_CLOSE || cmd == SC_RESTORE || cmd == SC_MINIMIZE;
    }
    default:
        return false;
    }
}

bool X11Backend::SpeaksOurProtocol(XId window) {
    if (m_speaksOurProtocol.count(window))
        return true;
    auto v = m_x->GetLongs(window, m_x->Intern("_ORVANE_PROCESS"), XA_CARDINAL, 1);
    bool speaks = v && !v->empty();
    // Remembered only while the window's end is sure to be heard of (a proxy follows it).
    if (speaks && platform::HasForeignProxy(window))
        m_speaksOurProtocol.insert(window);
    return speaks;
}

std::optional<platform::ForeignWindowInfo> X11Backend::ReadForeign(XId client) {
    XWindowAttributes attrs{};
    {
        X11ErrorTrap trap(m_display);
        if (!XGetWindowAttributes(m_display, client, &attrs) || trap.Check())
            return std::nullopt;
    }
    platform::ForeignWindowInfo info;
    info.nativeId = client;
    info.className = m_x->GetClass(client).value_or(std::string());
    info.title = m_x->GetTitle(client);
    long state = m_x->GetWmState(client);
    info.minimised = state == kIconicState;
    info.visible = attrs.map_state == IsViewable || info.minimised;
    // A program of this platform says what it believes: a window it hid while minimised is
    // minimised still.
    if (auto own = m_x->GetLongs(client, m_x->Intern("_ORVANE_WINDOW_STATE"), XA_CARDINAL, 1);
        own && !own->empty()) {
        info.visible = ((*own)[0] & kStateVisible) != 0;
        info.minimised = ((*own)[0] & kStateMinimised) != 0;
    }
    auto pid = m_x->GetLongs(client, m_x->Intern("_NET_WM_PID"), XA_CARDINAL, 1);
    info.processId = pid && !pid->empty() ? static_cast<DWORD>((*pid)[0]) : 0;
    int x = attrs.x, y = attrs.y;
    ::Window child = 0;
    XTranslateCoordinates(m_display, client, m_root, 0, 0, &x, &y, &child);
    info.rect = RECT{x, y, x + attrs.width, y + attrs.height};
    return info;
}

void X11Backend::ForgetForeign(uint64_t nativeId) {
    m_speaksOurProtocol.erase(static_cast<XId>(nativeId));
    platform::ForeignWindowGone(nativeId);
}

void X11Backend::WatchForeign(uint64_t nativeId) {
    // The proxy is kept current from now on: state, title and the window's end. Scans select
    // nothing, so the rest of the desktop's changes never wake us.
    X11ErrorTrap trap(m_display);
    XSelectInput(m_display, static_cast<XId>(nativeId), StructureNotifyMask | PropertyChangeMask);
    if (trap.Check())
        ForgetForeign(nativeId);
}

std::vector<platform::ForeignWindowInfo> X11Backend::ForeignTopLevels() {
    std::vector<platform::ForeignWindowInfo> result;
    std::vector<XId> children = m_x->RootChildren();
    // Front first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        XId top = *it;
        if (top == m_messageWindow || m_byXid.count(top))
            continue;
        XId client = m_x->ClientOf(top);
        if (!client || m_byXid.count(client))
            continue;
        if (auto info = ReadForeign(client))
            result.push_back(std::move(*info));
    }
    return result;
}

namespace {
// A client message of five longs about `window`.
XEvent ClientMessageEvent(XId window, XId type, const long (&data)[5]) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    return event;
}
} // namespace

bool X11Backend::SendClientMessage(XId window, XId type, const long (&data)[5], long mask,
                                   XId destination) {
    XEvent event = ClientMessageEvent(window, type, data);
    X11ErrorTrap trap(m_display);
    XSendEvent(m_display, destination ? destination : window, False, mask, &event);
    return trap.Check() == 0;
}

void X11Backend::PostClientMessage(XId window, XId type, const long (&data)[5]) {
    XEvent event = ClientMessageEvent(window, type, data);
    XSendEvent(m_display, window, False, 0, &event);
    XFlush(m_display);
}

void X11Backend::Answer(XId replyWindow, unsigned long serial, LRESULT result) {
    auto bits = static_cast<uint64_t>(result);
    long data[5] = {static_cast<long>(serial), static_cast<long>(bits & 0xFFFFFFFF),
                    static_cast<long>(bits >> 32), 0, 0};
    // A sender that has gone meanwhile needs no answer: nothing waits for the server here.
    PostClientMessage(replyWindow, m_x->Intern("_ORVANE_REPLY"), data);
}

bool X11Backend::SendDeleteWindow(XId window) {
    ::Atom* protocols = nullptr;
    int count = 0;
    bool supported = false;
    if (XGetWMProtocols(m_display, window, &protocols, &count)) {
        for (int i = 0; i < count; ++i)
            supported = supported || protocols[i] == m_x->Intern("WM_DELETE_WINDOW");
        XFree(protocols);
    }
    if (!supported)
        return false;
    long data[5] = {static_cast<long>(m_x->Intern("WM_DELETE_WINDOW")),
                    static_cast<long>(kServerNow), 0, 0, 0};
    return SendClientMessage(window, m_x->Intern("WM_PROTOCOLS"), data);
}

std::optional<LRESULT> X11Backend::SendForeign(uint64_t nativeId, UINT msg, WPARAM wParam,
                                               LPARAM lParam, DWORD timeoutMs) {
    XId window = static_cast<XId>(nativeId);
    // The title is the window's property: read here, nothing is sent.
    if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) {
        std::string title = m_x->GetTitle(window);
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(title.size());
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        size_t n = std::min<size_t>(title.size(), static_cast<size_t>(wParam) - 1);
        memcpy(buffer, title.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    if (!CrossesProcesses(msg, wParam))
        return std::nullopt;
    if (!SpeaksOurProtocol(window)) {
        // A program of another kind: closing is the one request it understands.
        if (msg == WM_CLOSE || (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) {
            SendDeleteWindow(window);
            return 0;
        }
        return std::nullopt;
    }
    unsigned long serial = NextSerial();
    long data[5] = {static_cast<long>(msg), static_cast<long>(wParam & 0xFFFFFFFF),
                    static_cast<long>(lParam & 0xFFFFFFFF), static_cast<long>(serial),
                    static_cast<long>(m_messageWindow)};
    // A window we follow tells us of its end (DestroyNotify drops its proxy), so the send need
    // not wait for the server to learn whether the window is still there.
    const bool followed = platform::HasForeignProxy(nativeId);
    if (followed) {
        PostClientMessage(window, m_x->Intern("_ORVANE_MESSAGE"), data);
    } else if (!SendClientMessage(window, m_x->Intern("_ORVANE_MESSAGE"), data)) {
        ForgetForeign(nativeId);
        return std::nullopt;
    }
    return AwaitAnswer(serial, timeoutMs, followed ? nativeId : 0);
}

unsigned long X11Backend::NextSerial() {
    unsigned long serial = ++m_nextSerial;
    if (serial == 0)
        serial = ++m_nextSerial;
    return serial;
}

std::optional<LRESULT> X11Backend::AwaitAnswer(unsigned long serial, DWORD timeoutMs,
                                               uint64_t followedId) {
    m_awaited.insert(serial);
    uint64_t deadline = NowMs() + timeoutMs;
    std::optional<LRESULT> answer;
    // Wait for the answer, handling everything else meanwhile: messages the other program (or
    // a third one) sends us are answered, so two programs sending to each other never lock.
    for (;;) {
        DrainEvents();
        auto it = m_answers.find(serial);
        if (it != m_answers.end()) {
            answer = it->second;
            m_answers.erase(it);
            break;
        }
        uint64_t now = NowMs();
        if (now >= deadline || (followedId && !platform::HasForeignProxy(followedId)))
            break;
        pollfd p{m_x->Fd(), POLLIN, 0};
        poll(&p, 1, static_cast<int>(deadline - now));
    }
    m_awaited.erase(serial);
    return answer;
}

std::optional<LRESULT> X11Backend::Request(XId window, long op, long arg) {
    unsigned long serial = NextSerial();
    long data[5] = {op, arg, static_cast<long>(serial), static_cast<long>(m_messageWindow), 0};
    if (!SendClientMessage(window, m_x->Intern("_ORVANE_REQUEST"), data)) {
        platform::ForeignWindowGone(window);
        return std::nullopt;
    }
    return AwaitAnswer(serial, platform::kCrossProcessSendTimeoutMs);
}

bool X11Backend::PostForeign(uint64_t nativeId, UINT msg, WPARAM wParam, LPARAM lParam) {
    XId window = static_cast<XId>(nativeId);
    if (!CrossesProcesses(msg, wParam))
        return false;
    if (!SpeaksOurProtocol(window)) {
        if (msg == WM_CLOSE || (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE))
            return SendDeleteWindow(window);
        return false;
    }
    long data[5] = {static_cast<long>(msg), static_cast<long>(wParam & 0xFFFFFFFF),
                    static_cast<long>(lParam & 0xFFFFFFFF), 0, 0};
    if (!SendClientMessage(window, m_x->Intern("_ORVANE_MESSAGE"), data)) {
        ForgetForeign(nativeId);
        return false;
    }
    return true;
}

bool X11Backend::ActivateForeign(uint64_t nativeId) {
    XId window = static_cast<XId>(nativeId);
    // A program of this platform brings its window to the front itself, so that what it
    // believes (its active window, its stacking) is what the display shows; the request below
    // is for the window manager, which may refuse one from the window's own program.
    if (SpeaksOurProtocol(window))
        Request(window, kRequestForeground, 0);
    XWindowAttributes attrs{};
    {
        X11ErrorTrap trap(m_display);
        if (!XGetWindowAttributes(m_display, window, &attrs) || trap.Check()) {
            ForgetForeign(nativeId);
            return false;
        }
    }
    if (m_x->HasWindowManager()) {
        long data[5] = {kSourcePager, static_cast<long>(kServerNow), 0, 0, 0};
        SendClientMessage(window, m_x->Intern("_NET_ACTIVE_WINDOW"), data,
                          SubstructureRedirectMask | SubstructureNotifyMask, m_root);
    } else {
        XRaiseWindow(m_display, window);
        if (attrs.map_state == IsViewable) {
            X11ErrorTrap trap(m_display);
            XSetInputFocus(m_display, window, RevertToPointerRoot, kServerNow);
            trap.Check();
        }
    }
    XFlush(m_display);
    return true;
}

bool X11Backend::RestoreForeign(uint64_t nativeId) {
    XId window = static_cast<XId>(nativeId);
    X11ErrorTrap trap(m_display);
    // Mapping an iconic window restores it (ICCCM); a window manager is asked as well.
    XMapRaised(m_display, window);
    if (m_x->HasWindowManager()) {
        long data[5] = {kSourcePager, static_cast<long>(kServerNow), 0, 0, 0};
        SendClientMessage(window, m_x->Intern("_NET_ACTIVE_WINDOW"), data,
                          SubstructureRedirectMask | SubstructureNotifyMask, m_root);
    }
    if (trap.Check()) {
        ForgetForeign(nativeId);
        return false;
    }
    return true;
}

bool X11Backend::ShowForeign(uint64_t nativeId, int cmdShow) {
    XId window = static_cast<XId>(nativeId);
    if (SpeaksOurProtocol(window))
        return Request(window, kRequestShow, cmdShow).has_value();
    switch (cmdShow) {
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWDEFAULT:
        return RestoreForeign(nativeId);
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
        X11ErrorTrap trap(m_display);
        XIconifyWindow(m_display, window, m_x->Screen());
        return trap.Check() == 0;
    }
    default:
        // Another kind of program's window is not hidden or resized from here.
        return false;
    }
}

uint64_t X11Backend::LastActivePopupForeign(uint64_t nativeId) {
    XId window = static_cast<XId>(nativeId);
    if (!SpeaksOurProtocol(window))
        return nativeId;
    auto popup = Request(window, kRequestLastActivePopup, 0);
    return popup && *popup ? static_cast<uint64_t>(*popup) : nativeId;
}

std::optional<platform::ForeignWindowInfo> X11Backend::ReadForeignWindow(uint64_t nativeId) {
    if (m_byXid.count(static_cast<XId>(nativeId)))
        return std::nullopt;
    return ReadForeign(static_cast<XId>(nativeId));
}

uint64_t X11Backend::ForegroundForeign() {
    XId window = 0;
    if (m_x->HasWindowManager()) {
        auto v = m_x->GetLongs(m_root, m_x->Intern("_NET_ACTIVE_WINDOW"), XA_WINDOW, 1);
        if (v && !v->empty())
            window = (*v)[0];
    }
    if (!window) {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        if (focus != None && focus != PointerRoot)
            window = focus;
    }
    if (!window || window == m_root)
        return 0;
    XId top = m_x->TopAncestor(window);
    if (!top || m_byXid.count(top) || m_byXid.count(window))
        return 0;
    XId client = m_x->ClientOf(top);
    if (!client || m_byXid.count(client))
        return 0;
    return client;
}

// ---- Programs ---------------------------------------------------------------------------------

int X11Backend::StartProgram(const platform::ProgramStart& start) {
    std::string path = platform::FindProgram(start.file);
    if (path.empty())
        return static_cast<int>(ERROR_FILE_NOT_FOUND);
    std::vector<std::string> argStrings = start.args;
    if (argStrings.empty())
        argStrings.push_back(path);
    argStrings[0] = path;
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Our environment, with the show command the program is asked to start in instead of ours.
    std::string prefix = std::string(platform::kStartShowVariable) + "=";
    std::vector<std::string> envStrings;
    for (char** e = environ; e && *e; ++e)
        if (strncmp(*e, prefix.c_str(), prefix.size()) != 0)
            envStrings.emplace_back(*e);
    envStrings.push_back(prefix + std::to_string(start.showCommand));
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!start.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, start.directory.c_str());
    pid_t pid = 0;
    // An argument vector, never a shell: nothing in the names is interpreted.
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc == ENOENT && !start.directory.empty())
        return static_cast<int>(ERROR_PATH_NOT_FOUND); // the directory went meanwhile
    if (rc != 0)
        return rc == EACCES ? kAccessDenied : static_cast<int>(ERROR_FILE_NOT_FOUND);
    m_children.push_back(pid);
    return 42;
}

void X11Backend::ReapChildren() {
    // Once a second is enough: a program that ended waits as a zombie, holding nothing else.
    const uint64_t now = NowMs();
    if (m_children.empty() || now < m_nextReap)
        return;
    m_nextReap = now + 1000;
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [](pid_t pid) {
                                        int status = 0;
                                        return waitpid(pid, &status, WNOHANG) != 0;
                                    }),
                     m_children.end());
}

} // namespace x11
