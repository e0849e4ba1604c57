/*
 * Inspects and drives an X server over one Xlib connection, m_display, which Open sets and Close
 * clears; the calls that talk to the server use it unchecked, so Open must have succeeded first.
 * Queries copy their answer out of Xlib's buffers and free these before returning. Methods that
 * send input or change the server end with XSync, so the server has processed the request when
 * they return, though a window manager or another client may react later. WaitUntil bridges that
 * gap by polling. Protocol errors are swallowed, so a window that vanishes between two calls shows
 * up as a failed query.
 */
#include "tests/e2e/support/XSession.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <chrono>
#include <thread>

namespace e2e {

namespace {
// Xlib's default handler prints the error and exits the process. Returning instead lets one
// request on a vanished window fail without ending the test program; Xlib ignores the value
// returned.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0, and
// once more after the last sleep. A slow condition is not interrupted and can overrun the limit.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

XSession::~XSession() {
    Close();
}

void XSession::Close() {
    // Clearing the pointer below makes a second call harmless, which matters because the
    // destructor calls this again after an explicit Close.
    if (m_display)
        XCloseDisplay(m_display);
    m_display = nullptr;
}

bool XSession::Open(const std::string& display) {
    // The error handler belongs to the whole process, not to this connection, so it also covers
    // other Xlib connections the process holds.
    XSetErrorHandler(IgnoreErrors);
    m_display = XOpenDisplay(display.c_str());
    return m_display != nullptr;
}

unsigned long XSession::Root() const {
    return DefaultRootWindow(m_display);
}

namespace {

// Tells a window without a readable WM_CLASS (nullopt) from one whose class is an empty string.
// Xlib allocates both strings, so both are freed although only the class is returned.
std::optional<std::string> ClassOf(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint))
        return std::nullopt;
    std::string c = hint.res_class ? hint.res_class : "";
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return c;
}

// Searches depth first and appends matches to `out`. A match ends its branch, so a descendant with
// the same class is not reported as a second window.
void Collect(Display* d, Window w, int depth, const std::string& cls,
             std::vector<unsigned long>& out) {
    // A window manager's frame may have a class of its own (i3's "i3-frame"): the search goes
    // on below it.
    auto c = ClassOf(d, w);
    if (c && *c == cls) {
        out.push_back(w);
        return;
    }
    // FindByClass starts at depth 0 with a child of the root. Depths 0 to 3 are therefore tested,
    // and a window at depth 3 is still compared but its children are not.
    if (depth >= 3)
        return;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    // The window may have gone since its parent was listed; only its branch is then skipped.
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    std::vector<Window> list(children, children + n);
    if (children)
        XFree(children);
    for (Window c : list)
        Collect(d, c, depth + 1, cls, out);
}

} // namespace

// Follows the order of Stacking, so matches under a lower top-level window come before those under
// a higher one.
std::vector<unsigned long> XSession::FindByClass(const std::string& className) {
    std::vector<unsigned long> out;
    for (unsigned long w : Stacking())
        Collect(m_display, w, 0, className, out);
    return out;
}

unsigned long XSession::WaitForClass(const std::string& className, int timeoutMs) {
    unsigned long found = 0;
    WaitUntil(
        [&] {
            auto list = FindByClass(className);
            // Assigned anew on each poll, so a time-out leaves 0. With several matches, the one
            // found lowest in the stacking order wins.
            found = list.empty() ? 0 : list.front();
            return found != 0;
        },
        timeoutMs);
    return found;
}

std::string XSession::Title(unsigned long window) {
    char* name = nullptr;
    std::string title;
    // XFetchName reads WM_NAME only, not _NET_WM_NAME. A window without it gives an empty title.
    if (XFetchName(m_display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::string XSession::ClassName(unsigned long window) {
    return ClassOf(m_display, window).value_or("");
}

// Reports what the client itself wrote in _NET_WM_PID; 0 means that no single value could be read.
pid_t XSession::WindowPid(unsigned long window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_PID", False), 0, 1,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::optional<WindowGeometry> XSession::Geometry(unsigned long window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_display, window, &a))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own (0, 0) to the root gives screen coordinates whatever the
    // nesting.
    XTranslateCoordinates(m_display, window, Root(), 0, 0, &x, &y, &child);
    return WindowGeometry{x, y, a.width, a.height};
}

bool XSession::Viewable(unsigned long window) {
    XWindowAttributes a{};
    // IsViewable needs every ancestor to be mapped too: a mapped window inside an unmapped frame
    // counts as not viewable.
    return XGetWindowAttributes(m_display, window, &a) && a.map_state == IsViewable;
}

bool XSession::IsOverrideRedirect(unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(m_display, window, &a) && a.override_redirect;
}

long XSession::WmState(unsigned long window) {
    Atom wmState = XInternAtom(m_display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = 0;
    // WM_STATE is both the name and the type of the property. It holds the state followed by the
    // icon window, and only the first is used. An absent property gives 0, the same as withdrawn.
    if (XGetWindowProperty(m_display, window, wmState, 0, 2, False, wmState, &type, &format, &count,
                           &after, &data) == Success &&
        data && count >= 1)
        state = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return state;
}

std::vector<unsigned long> XSession::Cardinals(unsigned long window, const std::string& property) {
    Atom name = XInternAtom(m_display, property.c_str(), False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // The length is counted in 32-bit units, so up to 4194304 values are read in one call, and
    // anything beyond that is cut off. A property of another type or format gives an empty list.
    if (XGetWindowProperty(m_display, window, name, 0, 1 << 22, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        XFree(data);
    return values;
}

std::vector<unsigned long> XSession::Stacking() {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(m_display, Root(), &root, &parent, &children, &n))
        return {};
    std::vector<unsigned long> list(children, children + n);
    if (children)
        XFree(children);
    return list;
}

// Climbs from parent to parent until the parent is the root. For a client inside a frame, the
// first step moves to the frame, whose parent is the root, so the frame is returned. The root
// itself has parent 0, which ends the loop with 0. At most 32 levels are climbed.
unsigned long XSession::TopLevelOf(unsigned long window) {
    Window current = window;
    for (int depth = 0; depth < 32 && current; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(m_display, current, &root, &parent, &children, &n))
            return 0;
        // The child list is not needed here, but XQueryTree allocates it on each step, so it must
        // be freed.
        if (children)
            XFree(children);
        if (parent == root)
            return current;
        current = parent;
    }
    return 0;
}

bool XSession::WindowManagerRunning() {
    // The check window names itself, as EWMH asks.
    Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    auto read = [&](Window w) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window result = 0;
        if (XGetWindowProperty(m_display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data) == Success &&
            data && count == 1)
            result = *reinterpret_cast<Window*>(data);
        if (data)
            XFree(data);
        return result;
    };
    Window onRoot = read(Root());
    // The property on the root can outlive the window manager that set it. Reading it again from
    // the named window fails when that window is gone, so a stale entry does not count.
    return onRoot && read(onRoot) == onRoot;
}

unsigned long XSession::FocusWindow() {
    Window focus = 0;
    int revert = 0;
    // The result need not be a window id: X also reports None (0) or PointerRoot (1) here.
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

Screenshot XSession::TakeScreenshot() {
    Screenshot shot;
    XWindowAttributes a{};
    XGetWindowAttributes(m_display, Root(), &a);
    XImage* image = XGetImage(m_display, Root(), 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    // On failure the shot stays 0 by 0 with no pixels, so check its size before calling At.
    if (!image)
        return shot;
    shot.width = a.width;
    shot.height = a.height;
    // Widening to size_t before multiplying keeps the product out of int arithmetic.
    shot.pixels.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            shot.pixels[static_cast<size_t>(y) * a.width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return shot;
}

// A cursor whose image cannot be fetched counts as not blank.
bool XSession::CursorIsBlank() {
    XFixesCursorImage* image = XFixesGetCursorImage(m_display);
    if (!image)
        return false;
    bool blank = true;
    for (int i = 0; i < image->width * image->height; ++i)
        if ((image->pixels[i] >> 24) & 0xFF)
            blank = false;
    XFree(image);
    return blank;
}

void XSession::MovePointer(int x, int y) {
    // Screen -1 means the screen the pointer is on. The last argument of the XTest calls is a
    // delay in milliseconds, and CurrentTime is 0, so the event is sent without delay.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
}

void XSession::Button(int button, bool down) {
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), down ? True : False,
                         CurrentTime);
    XSync(m_display, False);
}

void XSession::Click(int button) {
    Button(button, true);
    Button(button, false);
}

// Returns 0 both for an unknown name and for a keysym that no key carries. X key codes start at 8,
// so 0 cannot be a real key.
unsigned XSession::KeycodeOf(const std::string& keysym) {
    KeySym sym = XStringToKeysym(keysym.c_str());
    return sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
}

// Presses the physical key that carries the keysym and adds no modifiers. "A" and "a" usually
// share a key, so a capital needs Shift held down by a separate call.
void XSession::Key(const std::string& keysym, bool down) {
    XTestFakeKeyEvent(m_display, KeycodeOf(keysym), down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void XSession::Tap(const std::string& keysym) {
    Key(keysym, true);
    Key(keysym, false);
}

bool XSession::NumLockOn() {
    unsigned state = 0;
    XkbGetIndicatorState(m_display, XkbUseCoreKbd, &state);
    // Num Lock is the second indicator on the server's default keyboard.
    Atom numLock = XInternAtom(m_display, "Num Lock", False);
    int index = -1;
    Bool on = False;
    // The indicator's name decides when the server knows it. Otherwise bit 1 of the state does: a
    // state of 2 or 3 means on, while 1, with only the first indicator lit, means off.
    if (XkbGetNamedIndicator(m_display, numLock, &index, &on, nullptr, nullptr))
        return on;
    return (state & 2) != 0;
}

void XSession::ResetScreenSaver() {
    XResetScreenSaver(m_display);
    XSync(m_display, False);
}

std::map<std::string, long> XSession::ClientResources(unsigned long window) {
    std::map<std::string, long> counts;
    int eventBase = 0, errorBase = 0;
    if (!XResQueryExtension(m_display, &eventBase, &errorBase))
        return counts;
    int n = 0;
    XResType* types = nullptr;
    // The window id serves only to identify the client that owns it; the counts cover all of that
    // client's resources. A failed query gives an empty map.
    if (!XResQueryClientResources(m_display, window, &n, &types))
        return counts;
    for (int i = 0; i < n; ++i) {
        char* name = XGetAtomName(m_display, types[i].resource_type);
        // Adding instead of assigning keeps the totals right when several types without a readable
        // name share the "?" entry.
        counts[name ? name : "?"] += types[i].count;
        if (name)
            XFree(name);
    }
    if (types)
        XFree(types);
    return counts;
}

long XSession::ClientPixmapBytes(unsigned long window) {
    int eventBase = 0, errorBase = 0;
    if (!XResQueryExtension(m_display, &eventBase, &errorBase))
        return -1;
    unsigned long bytes = 0;
    // A failed query also gives -1, which keeps it apart from 0, a client that holds no pixmap
    // bytes.
    if (!XResQueryClientPixmapBytes(m_display, window, &bytes))
        return -1;
    return static_cast<long>(bytes);
}

unsigned long XSession::CreateColourWindow(int x, int y, int width, int height, uint32_t rgb) {
    XSetWindowAttributes attrs{};
    // The colour is used directly as a pixel value, which suits a 24-bit TrueColor screen with red
    // in the high byte. The server paints the background itself, so no Expose handling is needed.
    attrs.background_pixel = rgb;
    attrs.override_redirect = False;
    Window w = XCreateWindow(m_display, Root(), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel, &attrs);
    XClassHint hint{};
    std::string name = "E2EHarness";
    // XClassHint takes non-const pointers, hence the local string. It has to live until
    // XSetClassHint has copied it into the request.
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(m_display, w, &hint);
    XSelectInput(m_display, w, KeyPressMask | KeyReleaseMask);
    XMapWindow(m_display, w);
    XSync(m_display, False);
    // Under a window manager the map request is redirected, so XSync alone does not mean the
    // window is up. The wait's result is not passed on: the id is returned even if the window is
    // still not viewable after 5 seconds.
    WaitUntil([&] { return Viewable(w); }, 5000);
    return w;
}

void XSession::MakeKeyPlain(const std::string& keysym) {
    KeySym sym = XStringToKeysym(keysym.c_str());
    KeyCode code = XKeysymToKeycode(m_display, sym);
    if (!code)
        return;
    int perKeycode = 0;
    // Only the number of keysyms per key code is wanted; the old symbols are dropped.
    KeySym* old = XGetKeyboardMapping(m_display, code, 1, &perKeycode);
    if (old)
        XFree(old);
    if (perKeycode <= 0)
        return;
    // Fills each column, so with 7 keysyms per key code the key gets the same keysym seven times,
    // whatever modifier or group selects the column.
    std::vector<KeySym> syms(static_cast<size_t>(perKeycode), sym);
    XChangeKeyboardMapping(m_display, code, perKeycode, syms.data(), 1);
    XSync(m_display, False);
}

// Returns 0 as well when no key carries the keysym; in each failing case the keymap is left as it
// was.
unsigned XSession::MoveKey(const std::string& keysym) {
    KeySym sym = XStringToKeysym(keysym.c_str());
    KeyCode from = XKeysymToKeycode(m_display, sym);
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(m_display, &minCode, &maxCode);
    int perKeycode = 0;
    KeySym* map = XGetKeyboardMapping(m_display, static_cast<KeyCode>(minCode),
                                      maxCode - minCode + 1, &perKeycode);
    if (!map || !from || perKeycode <= 0) {
        if (map)
            XFree(map);
        return 0;
    }
    unsigned to = 0;
    // Searches downwards and stops at the first key code with no symbol on any level, so the
    // highest free one is taken.
    for (int code = maxCode; code >= minCode && !to; --code) {
        bool empty = true;
        for (int level = 0; level < perKeycode; ++level)
            if (map[(code - minCode) * perKeycode + level] != NoSymbol)
                empty = false;
        if (empty)
            to = static_cast<unsigned>(code);
    }
    XFree(map);
    if (!to)
        return 0;
    std::vector<KeySym> syms(static_cast<size_t>(perKeycode), sym);
    // The new key gets the keysym before the old one loses it, so the keysym is on some key
    // throughout.
    XChangeKeyboardMapping(m_display, static_cast<int>(to), perKeycode, syms.data(), 1);
    std::vector<KeySym> none(static_cast<size_t>(perKeycode), NoSymbol);
    XChangeKeyboardMapping(m_display, from, perKeycode, none.data(), 1);
    XSync(m_display, False);
    return to;
}

// Skips the keysym lookup, so it can press the code that MoveKey returned or a key without any
// symbol.
void XSession::KeyByCode(unsigned keycode, bool down) {
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    XSync(m_display, False);
}

long XSession::AllEventMasks(unsigned long window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_display, window, &a))
        return 0;
    return a.all_event_masks;
}

unsigned long XSession::CreateDockWindow(int x, int y, int width, int height, uint32_t rgb) {
    XSetWindowAttributes attrs{};
    attrs.background_pixel = rgb;
    Window w = XCreateWindow(m_display, Root(), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWBackPixel, &attrs);
    XClassHint hint{};
    std::string name = "E2EDock";
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(m_display, w, &hint);
    Atom type = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False);
    Atom dock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    // The type and the strut are set before mapping, because window managers read them when they
    // take on a new window.
    XChangeProperty(m_display, w, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dock), 1);
    // It keeps its room at the top of the screen, as a panel does.
    long strut[4] = {0, 0, y + height, 0};
    XChangeProperty(m_display, w, XInternAtom(m_display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 4);
    XMapWindow(m_display, w);
    XSync(m_display, False);
    WaitUntil([&] { return Viewable(w); }, 5000);
    return w;
}

void XSession::Activate(unsigned long window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager: honoured at once
    event.xclient.data.l[1] = CurrentTime;
    // Sending to the root with the substructure masks delivers the message to the window manager,
    // which selects for them. The window to activate is named inside the event. The change comes
    // later, so poll ActiveWindow for it.
    XSendEvent(m_display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_display, False);
}

namespace {
// Gives nullopt when the property is absent or does not hold exactly one 32-bit item. A stored
// value of 0 is still returned as a value.
std::optional<unsigned long> WindowProperty(Display* d, Window w, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success ||
        !data)
        return std::nullopt;
    std::optional<unsigned long> value;
    if (format == 32 && count == 1)
        value = reinterpret_cast<unsigned long*>(data)[0];
    XFree(data);
    return value;
}
} // namespace

unsigned long XSession::ActiveWindow() {
    return WindowProperty(m_display, Root(), "_NET_ACTIVE_WINDOW").value_or(0);
}

void XSession::DestroyWindow(unsigned long window) {
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

void XSession::Focus(unsigned long window) {
    // The server refuses focus for a window that is not viewable, and the error is swallowed, so
    // the focus then stays where it was. If the window later disappears, the focus reverts to
    // PointerRoot.
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_display, False);
}

void XSession::Destroy(unsigned long window) {
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
}

void XSession::DeleteRootProperty(const std::string& property) {
    XDeleteProperty(m_display, Root(), XInternAtom(m_display, property.c_str(), False));
    XSync(m_display, False);
}

void XSession::SetRootCardinals16(const std::string& property, const std::vector<short>& values) {
    // For format 16 Xlib reads an array of shorts, and the length counts items, not bytes. An
    // empty list leaves the property present with no items, unlike DeleteRootProperty.
    XChangeProperty(m_display, Root(), XInternAtom(m_display, property.c_str(), False), XA_CARDINAL,
                    16, PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(m_display, False);
}

void XSession::Sync() {
    // False keeps events already received in the queue instead of discarding them.
    XSync(m_display, False);
}

} // namespace e2e
