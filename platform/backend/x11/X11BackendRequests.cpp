// Requests between programs: names held as X selections, message ids taken from X atoms,
// messages sent and posted to other programs' windows as client messages (a send waits for the
// answer, with a time-out, while still answering messages sent to us) and those that come to
// ours, requests a program of this platform serves for its own windows, the state of our windows
// published for others (_ORVANE_WINDOW_STATE), and other programs' windows found in the X tree,
// followed, activated, shown and restored through EWMH/ICCCM.
#include "platform/backend/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <poll.h>

#include "platform/backend/x11/X11BackendShared.h"
#include "platform/backend/x11/X11ErrorTrap.h"
#include "platform/core/ForeignWindows.h"
#include "platform/core/InputSink.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace x11 {

namespace {

using platform::WindowRecord;
using platform::WindowSystem;

// A value the platform documents but the core does not name.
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

} // namespace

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

bool X11Backend::TakeName(const std::string& name) {
    std::string key = LowerCase(name);
    XId selection = m_x->Intern("_ORVANE_NAME_" + key);
    XSetSelectionOwner(m_display, selection, m_messageWindow, kServerNow);
    // The owner the server now names tells whether we got it.
    if (XGetSelectionOwner(m_display, selection) != m_messageWindow)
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
    // The id comes from the name's atom, which the server keeps while it runs and which no
    // client can remove or change: every program on the display works out the same id from it,
    // with nothing shared that another client could take away or garble. Ids repeat every
    // kRegisteredCount atoms, so among message names whose atoms share an id the earliest keeps
    // it and a later one gets none (0): the atoms below ours never change, so every program
    // comes to the same answer.
    const std::string prefix = "_ORVANE_MESSAGE:";
    XId atom = m_x->Intern(prefix + LowerCase(name));
    if (atom == None)
        return 0;
    for (XId earlier = atom; earlier > kRegisteredCount;) {
        earlier -= kRegisteredCount;
        X11ErrorTrap trap(m_display);
        char* earlierName = XGetAtomName(m_display, earlier);
        const bool failed = trap.Check() != 0;
        const bool taken =
            earlierName && !failed && strncmp(earlierName, prefix.c_str(), prefix.size()) == 0;
        if (earlierName)
            XFree(earlierName);
        if (taken)
            return 0;
    }
    return kFirstRegistered + static_cast<UINT>(atom % kRegisteredCount);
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

} // namespace x11
