// Input and focus: X events of our windows translated into the core's input, expose, configure,
// iconify, focus and close calls; the active window given the X focus; the keyboard and pointer
// grabs of a shown full-screen popup and the pointer grab of a capture; the cursor shapes.
#include "platform/backend/x11/X11Backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>

#include "platform/backend/x11/KeyTable.h"
#include "platform/backend/x11/X11BackendShared.h"
#include "platform/core/InputSink.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace x11 {

namespace {

using platform::WindowRecord;
using platform::WindowSystem;

} // namespace

// ---- Focus and grabs --------------------------------------------------------------------------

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

std::vector<RECT> X11Backend::Monitors() {
    std::vector<RECT> list;
    for (const MonitorArea& m : m_x->Monitors())
        list.push_back(RECT{m.x, m.y, m.x + m.width, m.y + m.height});
    return list;
}

bool X11Backend::HandleDisplayChange(XEvent& event) {
    const bool randr =
        m_randrEventBase >= 0 && (event.type == m_randrEventBase + RRScreenChangeNotify ||
                                  event.type == m_randrEventBase + RRNotify);
    const bool rootResized = event.type == ConfigureNotify && event.xany.window == m_root;
    if (!randr && !rootResized)
        return false;
    if (event.type == m_randrEventBase + RRScreenChangeNotify)
        XRRUpdateConfiguration(&event);
    const SIZE before = m_screenSize;
    if (rootResized)
        m_screenSize = SIZE{event.xconfigure.width, event.xconfigure.height};
    else
        m_screenSize =
            SIZE{DisplayWidth(m_display, m_x->Screen()), DisplayHeight(m_display, m_x->Screen())};
    const bool monitorsChanged = m_x->RereadMonitors();
    if (monitorsChanged || before.cx != m_screenSize.cx || before.cy != m_screenSize.cy)
        platform::input::DisplayChanged();
    return true;
}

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
    if (event.type == KeymapNotify) {
        // Follows a FocusIn or EnterNotify of one of our windows; it names no window.
        ReadKeyboardState(event.xkeymap.key_vector);
        return;
    }
    if (event.type == ClientMessage) {
        HandleClientMessage(event);
        return;
    }
    if (HandleDisplayChange(event))
        return;
    if (event.xany.window == m_root) {
        if (event.type == KeyPress)
            HandleKey(event, nullptr);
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
        // Whatever the mode: after another client's grab (NotifyUngrab) or during one
        // (NotifyWhileGrabbed) the releases made meanwhile never reached us.
        ReadKeyboardState();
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
        // Crossing into a window is no movement of the pointer (a window that appears under a
        // resting pointer gets one too): it only tells where the pointer is. A real move
        // brings its own MotionNotify.
        if (event.xcrossing.mode == NotifyNormal)
            WindowSystem::Get().pointer = POINT{event.xcrossing.x_root, event.xcrossing.y_root};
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

void X11Backend::ReadKeyboardState(const char* keys) {
    char queried[32] = {};
    if (!keys) {
        XQueryKeymap(m_display, queried);
        keys = queried;
    }
    std::vector<UINT> held;
    // Keycodes below 8 do not exist (and the first byte of a KeymapNotify is not sent).
    for (int code = 8; code < 256; ++code) {
        if (!(keys[code / 8] & (1 << (code % 8))))
            continue;
        KeySym sym = XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(code), 0, 0);
        if (UINT vk = VirtualKeyFromKeysym(sym))
            held.push_back(vk);
    }
    platform::input::KeysHeld(held);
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

} // namespace x11
