/*
 * Wraps one Xlib display in an owning object and answers questions about windows, properties and
 * monitors by asking the server. Reads go through GetLongs and GetText, which copy Xlib's buffers
 * into standard containers and free them, and the WM_STATE, title and window manager queries are
 * built on these. A window can vanish between two requests, so failed queries turn into empty
 * results, which relies on Open having installed the error handler that keeps the process alive.
 * Atoms, the window manager check and the monitor list are cached in the object.
 */
#include "platform/backend/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <cstring>
#include <time.h>

#include "platform/backend/x11/X11ErrorTrap.h"

namespace x11 {

namespace {

// The monotonic clock is unaffected by changes of the wall time, so ages computed from it hold.
// Widening the seconds before multiplying keeps the product in 64 bits: 5 s and 250000000 ns give
// 5250.
uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

} // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const char* name) {
    // Installed ahead of the first request, since Xlib's default handler ends the process on a
    // protocol error.
    InstallErrorHandler();
    ::Display* d = XOpenDisplay(name);
    if (!d)
        return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(d));
}

X11Connection::X11Connection(_XDisplay* display) : m_display(display) {
    m_screen = DefaultScreen(display);
    m_root = RootWindow(display, m_screen);
}

X11Connection::~X11Connection() {
    // XCloseDisplay still talks to the server; on a broken connection that would raise a fatal I/O
    // error, which by default exits the program.
    if (!m_lost)
        XCloseDisplay(m_display);
}

// For waiting in a poll loop. Xlib may already have read events from this socket into its own
// queue, so a quiet descriptor does not prove that no event is pending.
int X11Connection::Fd() const {
    return ConnectionNumber(m_display);
}

XId X11Connection::Intern(const std::string& name) {
    auto it = m_atoms.find(name);
    if (it != m_atoms.end())
        return it->second;
    // False makes the server create the atom if no client has used the name yet.
    XId a = XInternAtom(m_display, name.c_str(), False);
    m_atoms[name] = a;
    return a;
}

// At most maxItems values are read, from the start of the property. A property of the right type
// with no items gives an empty list rather than nullopt, so callers test for both before taking
// the first element.
std::optional<std::vector<unsigned long>> X11Connection::GetLongs(XId window, XId property,
                                                                  XId type, long maxItems) {
    ::Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, window, property, 0, maxItems, False, type, &actualType,
                           &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::optional<std::vector<unsigned long>> result;
    if (data && actualType == type && format == 32) {
        // Format 32 data comes as an array of C longs, whatever their width.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        result.emplace(values, values + count);
    }
    if (data)
        XFree(data);
    return result;
}

void X11Connection::SetLongs(XId window, XId property, XId type,
                             const std::vector<unsigned long>& values) {
    // Format 32 expects an array of C longs even where a long has 64 bits; Xlib sends the low 32
    // bits of each. The length counts elements, not bytes.
    XChangeProperty(m_display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

std::optional<std::string> X11Connection::GetText(XId window, XId property) {
    ::Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units, so up to 16384 bytes of text are read and anything longer is
    // cut there.
    if (XGetWindowProperty(m_display, window, property, 0, 4096, False, AnyPropertyType,
                           &actualType, &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::optional<std::string> result;
    if (data && actualType != None && format == 8)
        result.emplace(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return result;
}

void X11Connection::SetText(XId window, XId property, XId type, const std::string& text) {
    XChangeProperty(m_display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
}

void X11Connection::Delete(XId window, XId property) {
    XDeleteProperty(m_display, window, property);
}

std::optional<std::string> X11Connection::GetClass(XId window) {
    XClassHint hint{};
    if (!XGetClassHint(m_display, window, &hint))
        return std::nullopt;
    // Copied into a string before the two Xlib buffers are freed below. The result can be an empty
    // string, which still tells callers that WM_CLASS exists.
    std::string cls = hint.res_class && *hint.res_class ? hint.res_class
                      : hint.res_name                   ? hint.res_name
                                                        : "";
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return cls;
}

// A _NET_WM_NAME that is present but empty still wins over WM_NAME.
std::string X11Connection::GetTitle(XId window) {
    if (auto t = GetText(window, Intern("_NET_WM_NAME")))
        return *t;
    return GetText(window, XA_WM_NAME).value_or(std::string());
}

long X11Connection::GetWmState(XId window) {
    XId wmState = Intern("WM_STATE");
    auto v = GetLongs(window, wmState, wmState, 2);
    if (!v || v->empty())
        return kWithdrawnState;
    return static_cast<long>((*v)[0]);
}

// Withdrawn is stored as the absence of the property, which GetWmState reads back as
// kWithdrawnState. Other states are written as a pair of state and icon window, so iconic becomes
// {3, None}.
void X11Connection::SetWmState(XId window, long state) {
    XId wmState = Intern("WM_STATE");
    if (state == kWithdrawnState)
        Delete(window, wmState);
    else
        SetLongs(window, wmState, wmState, {static_cast<unsigned long>(state), None});
}

bool X11Connection::HasWindowManager() {
    uint64_t now = NowMs();
    // The flag is needed besides the time: with m_wmCheckedAt still 0, a clock below 1000 ms would
    // pass for a fresh answer. After a check at 5000, a call at 5999 reuses the result and one at
    // 6000 asks again.
    if (m_wmChecked && now - m_wmCheckedAt < 1000)
        return m_hasWm;
    m_wmChecked = true;
    m_wmCheckedAt = now;
    m_hasWm = false;
    XId check = Intern("_NET_SUPPORTING_WM_CHECK");
    auto onRoot = GetLongs(m_root, check, XA_WINDOW, 1);
    if (onRoot && !onRoot->empty() && (*onRoot)[0]) {
        // The check window names itself: a stale property of a window manager that has gone
        // names a window that is no more.
        auto onChild = GetLongs((*onRoot)[0], check, XA_WINDOW, 1);
        m_hasWm = onChild && !onChild->empty() && (*onChild)[0] == (*onRoot)[0];
    }
    return m_hasWm;
}

namespace {

std::vector<MonitorArea> ReadRandrMonitors(::Display* display, ::Window root) {
    int event = 0, error = 0, major = 0, minor = 0;
    // Version 1.4 gives an empty list, 1.5 and 2.0 go on. The caller takes empty as the sign to
    // try Xinerama.
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor) ||
        major < 1 || (major == 1 && minor < 5))
        return {};
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    std::vector<MonitorArea> list;
    for (int i = 0; monitors && i < count; ++i) {
        const MonitorArea area{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        // Monitors A, B and C with B primary come out as B, A, C.
        if (monitors[i].primary)
            list.insert(list.begin(), area);
        else
            list.push_back(area);
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    return list;
}

std::vector<MonitorArea> ReadXineramaScreens(::Display* display) {
    int event = 0, error = 0;
    if (!XineramaQueryExtension(display, &event, &error) || !XineramaIsActive(display))
        return {};
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    std::vector<MonitorArea> list;
    for (int i = 0; screens && i < count; ++i)
        list.push_back(
            MonitorArea{screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height});
    if (screens)
        XFree(screens);
    return list;
}

} // namespace

const std::vector<MonitorArea>& X11Connection::Monitors() {
    if (!m_monitorsRead)
        RereadMonitors();
    return m_monitors;
}

bool X11Connection::RereadMonitors() {
    // A server with RandR but without its monitors (before 1.5), or with Xinerama over several
    // X screens (which turns RandR off), tells of its monitors through Xinerama.
    std::vector<MonitorArea> list = ReadRandrMonitors(m_display, m_root);
    if (list.empty())
        list = ReadXineramaScreens(m_display);
    // Compared before the move replaces the old list. Order counts, so a new primary can be a
    // change even if no area moved, and the first read always reports one. Replacing the list
    // invalidates references to elements obtained from Monitors().
    const bool changed = !m_monitorsRead || list != m_monitors;
    m_monitors = std::move(list);
    m_monitorsRead = true;
    return changed;
}

int X11Connection::MonitorCount() {
    const size_t count = Monitors().size();
    return count > 0 ? static_cast<int>(count) : 1;
}

// Climbs one parent per round trip, at most 64 levels. The root itself has no top-level ancestor
// and gives 0, as does a window that vanishes during the climb.
XId X11Connection::TopAncestor(XId window) {
    XId current = window;
    for (int depth = 0; depth < 64 && current && current != m_root; ++depth) {
        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, current, &rootReturn, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == m_root)
            return current;
        current = parent;
    }
    return 0;
}

XId X11Connection::ClientOf(XId topWindow) {
    if (GetClass(topWindow) || GetWmState(topWindow) != kWithdrawnState)
        return topWindow;
    // A window manager's frame: the client is a descendant with WM_STATE.
    std::vector<std::pair<XId, int>> stack{{topWindow, 0}};
    while (!stack.empty()) {
        auto [w, depth] = stack.back();
        stack.pop_back();
        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, w, &rootReturn, &parent, &children, &count))
            continue;
        std::vector<XId> list(children, children + count);
        if (children)
            XFree(children);
        // All children are tested before any is descended into, so a nearer client wins within a
        // branch.
        for (XId c : list)
            if (GetWmState(c) != kWithdrawnState)
                return c;
        // Windows down to depth 3 are expanded, so the deepest ones tested lie four levels below
        // topWindow. The stack takes the last pushed child first, which is the topmost sibling.
        if (depth < 3)
            for (XId c : list)
                stack.push_back({c, depth + 1});
    }
    return 0;
}

// A snapshot: windows in it may be gone by the time they are used. A failed query looks the same
// as a root without children.
std::vector<XId> X11Connection::RootChildren() {
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, m_root, &rootReturn, &parent, &children, &count))
        return {};
    std::vector<XId> list(children, children + count);
    if (children)
        XFree(children);
    return list;
}

} // namespace x11
