// The X11 backend itself: opening and closing the connection, the clock, waiting for events and
// handing them on, and the programs it starts. The other concerns live beside it:
// X11BackendWindows.cpp (our windows and their stacking), X11BackendInput.cpp (input, focus,
// grabs and the cursor), X11BackendHotKeys.cpp (hot keys and the user's idle time),
// X11BackendRequests.cpp (names, messages and requests between programs, other programs'
// windows) and X11BackendDrawing.cpp (surfaces, pushing pixels, screen captures).
#include "platform/backend/x11/X11Backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's name for "now" collides with the driver's clock call.
#undef CurrentTime

#include "platform/backend/x11/X11DesktopDensity.h"
#include "platform/backend/x11/X11BackendShared.h"
#include "platform/core/InputSink.h"
#include "platform/core/Platform.h"
#include "platform/core/WaitSource.h"
#include "platform/core/WinUser.h"

extern char** environ;

namespace x11 {

namespace {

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

// A value the platform documents but the core does not name.
constexpr int kAccessDenied = 5; // SE_ERR_ACCESSDENIED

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
    // Monitors come and go (a laptop's lid, `xrandr --setmonitor`) without the root changing.
    int randrEvent = 0, randrError = 0;
    if (XRRQueryExtension(m_display, &randrEvent, &randrError)) {
        m_randrEventBase = randrEvent;
        XRRSelectInput(m_display, m_root,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                           RROutputChangeNotifyMask);
    }
    m_x->Monitors();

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
    m_screenCovers = std::make_unique<X11ScreenCovers>(m_display);
    m_saverWatch = std::make_unique<X11SaverWatch>(m_display, m_root, m_messageWindow);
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
    UpdateScreenCovers();
}

void X11Backend::UpdateScreenCovers() {
    // A shown full-screen popup covers every screen of the display, not only ours.
    bool fullScreenShown = false;
    for (auto& [hwnd, tl] : m_windows)
        if (tl->fullScreen && tl->viewable)
            fullScreenShown = true;
    m_screenCovers->Show(fullScreenShown);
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
