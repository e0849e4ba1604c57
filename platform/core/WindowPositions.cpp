// Where and how windows show: the show state (shown, hidden, minimised, maximised), position,
// size and z-order, window placement, the geometry of window and client areas, mapping points
// between them, and finding the window at a point of the screen.
#include <algorithm>

#include "platform/core/BackendDriver.h"
#include "platform/core/ForeignWindows.h"
#include "platform/core/Platform.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"
#include "platform/core/WindowsShared.h"

using platform::ActivateNextAfter;
using platform::ClassRecord;
using platform::NotifyBackend;
using platform::Region;
using platform::SendSizeAndMove;
using platform::WindowRecord;
using platform::WindowSystem;

namespace {

// Changes and reports window state kept in the WindowRecords that WindowSystem holds. A state
// change notes the screen area the window covered, edits its style bits and rectangles, exposes
// what was uncovered, marks the window for repainting, and then tells the backend and the window
// procedure. ShowWindow does this through the show-state helpers, while SetWindowPos has its own
// sequence, which MoveWindow and BringWindowToTop reuse. Messages sent on the way can run program
// code that destroys the window, so record pointers are looked up again from the handle after
// them. The geometry and hit-test functions read the same records and convert between parent,
// client and screen coordinates.
WindowSystem& WS() {
    return WindowSystem::Get();
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessageA(hwnd, msg, wp, lp);
}

} // namespace

// ---- Show state --------------------------------------------------------------------------

namespace {

// When the display hears of a window that was shown: at once, or after the caller has changed
// more (a window shown minimised is never shown normal on the way).
enum class Sync { Now, Later };

// The window hears WM_SHOWWINDOW before WS_VISIBLE is set, so its handler still sees the old
// state. With Sync::Later the caller must notify the backend itself once its further changes are
// done.
void MakeVisible(WindowRecord& w, Sync sync = Sync::Now) {
    WindowSystem& ws = WS();
    HWND h = w.self;
    Send(h, WM_SHOWWINDOW, TRUE, 0);
    // The handler may have destroyed the window, which would leave `w` dangling. Only the saved
    // handle is used to find the record again.
    WindowRecord* r = ws.Find(h);
    if (!r)
        return;
    r->style |= WS_VISIBLE;
    r->ncDirty = true;
    ws.InvalidateClient(*r, nullptr, true, true);
    if (sync == Sync::Now)
        NotifyBackend(*r);
}

// Sends WM_SHOWWINDOW first, then clears the style bit, repaints what lay beneath and passes the
// activation on. It is the counterpart of MakeVisible, but always notifies the backend at once.
void MakeHidden(WindowRecord& w) {
    WindowSystem& ws = WS();
    HWND h = w.self;
    Send(h, WM_SHOWWINDOW, FALSE, 0);
    WindowRecord* r = ws.Find(h);
    if (!r)
        return;
    bool wasShown = ws.IsShown(*r);
    // Must be measured while WS_VISIBLE is still set, since afterwards the window no longer counts
    // as showing and its old area could not be worked out.
    Region area = ws.VisibleScreenRegion(*r, false, true);
    r->style &= ~WS_VISIBLE;
    if (wasShown) {
        if (r->parent)
            if (WindowRecord* p = ws.Find(r->parent)) {
                // A child's rectangle is kept in its parent's client coordinates, so it can be
                // handed to the parent as the area to repaint without conversion.
                RECT pr = r->rect;
                ws.InvalidateClient(*p, &pr, true, true);
            }
        ws.ExposeScreenArea(area, h);
    }
    NotifyBackend(*r);
    ActivateNextAfter(h);
}

// Moves a window into or out of the minimised state and does nothing if it is already there.
// WS_MAXIMIZE is left alone both ways, so a window minimised while maximised comes back maximised.
// A window at (100,100)-(500,400) keeps that in normalRect while parked, and gets it back on
// restore.
void SetIconic(WindowRecord& w, bool iconic) {
    WindowSystem& ws = WS();
    HWND h = w.self;
    if (iconic == ((w.style & WS_MINIMIZE) != 0))
        return;
    // Taken before the rectangle changes, because this is the area that the windows beneath have
    // to repaint.
    Region before = ws.VisibleScreenRegion(w, false, true);
    if (iconic) {
        // A maximised window saved its normal rectangle when it was maximised. Saving again here
        // would overwrite it with the full-screen one.
        if (!(w.style & WS_MAXIMIZE))
            w.normalRect = w.rect;
        w.style |= WS_MINIMIZE;
        // Minimised windows are parked off screen, as the platform does.
        w.rect = RECT{-32000, -32000, -32000 + 160, -32000 + 24};
    } else {
        w.style &= ~WS_MINIMIZE;
        w.rect = (w.style & WS_MAXIMIZE) ? w.rect : w.normalRect;
        // The screen size is read afresh rather than taken from the rectangle, which still holds
        // the parked position at this point.
        if (w.style & WS_MAXIMIZE) {
            SIZE s = platform::Backend().ScreenSize();
            w.rect = RECT{0, 0, s.cx, s.cy};
        }
    }
    ws.ExposeScreenArea(before, h);
    if (WindowRecord* r = ws.Find(h)) {
        // Only a restored window needs its frame and client area painted again, as a minimised one
        // is parked off screen.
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
    // Passing on the activation can run window procedures, so the record is looked up once more
    // before the size and move messages go out.
    if (WindowRecord* r = ws.Find(h))
        SendSizeAndMove(*r);
}

} // namespace

// Carries out a show command and returns whether the window had WS_VISIBLE before the call, not
// whether the call succeeded. Windows of other programs are handled by the backend alone; for our
// own, the command is carried out first and the activation follows at the end.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    // The default is what the program that started this one asked for.
    if (cmdShow == SW_SHOWDEFAULT)
        cmdShow = platform::StartShowCommand().value_or(SW_SHOWNORMAL);
    // Read before anything changes, since it is both the return value and the test for whether the
    // cases below still have to make the window visible.
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    // Another program owns the real state here, so the request goes to the backend and the local
    // record is refreshed from what the backend then reports.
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
    // A hide request does not use up the first show, but a first show with no start command does.
    // Child windows neither use it up nor are affected by it.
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
        // `wasVisible` decides whether WM_SHOWWINDOW is needed. If the window already carries
        // WS_MINIMIZE, SetIconic below returns early without notifying, so the delayed
        // notification is made up for here.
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
        // Skipped for a window that already has WS_MAXIMIZE, which would otherwise store the
        // full-screen rectangle as its normal one.
        if (!(w->style & WS_MAXIMIZE)) {
            // While minimised, `rect` is the parked position and normalRect already holds the
            // proper one, so it must not be overwritten.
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
            // The size and move messages may have destroyed the window, and the steps after this
            // still need its record.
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
        // Minimised is tested first because both state bits can be set. A window minimised from
        // the maximised state therefore needs two restores: the first brings it back maximised,
        // the second returns it to normalRect.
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
        // Covers a hidden window in the normal state as well as one just restored. The style bit
        // is read afresh, since the messages above may have changed it.
        if ((w = ws.Find(hwnd)) && !(w->style & WS_VISIBLE))
            MakeVisible(*w);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        // These commands show the window but leave the z-order and the active window as they are.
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
    // The window may have gone during the messages above. Child windows are never raised or
    // activated here, and neither is a top-level window that is still minimised.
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

// Needs WS_VISIBLE on the window and on its whole parent chain, so a child with the bit set still
// counts as invisible inside a hidden parent. Covering by other windows plays no part. The last
// line turns null and stale handles, for which the loop never runs, into FALSE.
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

// Can be TRUE together with IsIconic, because minimising keeps WS_MAXIMIZE as the state to come
// back to.
BOOL IsZoomed(HWND hwnd) {
    WindowRecord* w = WS().Find(hwnd);
    return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

// Returns whether the handle was valid, not what ShowWindow reported. A window minimised while
// maximised comes back maximised.
BOOL OpenIcon(HWND hwnd) {
    return IsWindow(hwnd) ? (ShowWindow(hwnd, SW_SHOWNORMAL), TRUE) : FALSE;
}

// Minimises the window and does not destroy it. The result again tells only that the handle was
// valid.
BOOL CloseWindow(HWND hwnd) {
    return IsWindow(hwnd) ? (ShowWindow(hwnd, SW_MINIMIZE), TRUE) : FALSE;
}

// ---- Position and z-order ------------------------------------------------------------------

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    // Changes position, size, z-order and visibility in one step, as the flags allow. The order
    // is: ask the window, edit the record, repaint, notify the backend, activate, then report the
    // result to the window. Each SWP_NO flag switches off one part, and the matching arguments are
    // then ignored.
    WindowSystem& ws = WS();
    WindowRecord* w = ws.Find(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING))
        Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = ws.Find(hwnd)))
        return FALSE;
    // The WM_WINDOWPOSCHANGING handler may edit the structure, so from here on the values in `pos`
    // count and the original arguments do not.
    flags = pos.flags;
    // The old visible area, rectangle and client area are captured before any edit, as they are
    // later compared with the new ones to find what to repaint.
    Region before = ws.VisibleScreenRegion(*w, false, true);
    RECT old = w->rect;
    RECT oldClient = ws.ClientScreenRect(*w);
    bool moved = false, sized = false, restacked = false;
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        RECT r = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            // Moves first and sizes second, because the new right and bottom edges are measured
            // from the moved corner. With (10,10)-(110,60), a move to (50,40) gives
            // (50,40)-(150,90), and a size of 200 by 80 then gives (50,40)-(250,120).
            OffsetRect(&r, pos.x - r.left, pos.y - r.top);
        }
        if (!(flags & SWP_NOSIZE)) {
            // A negative width or height becomes zero, which keeps the right and bottom edges from
            // crossing the left and top ones.
            r.right = r.left + std::max(0, pos.cx);
            r.bottom = r.top + std::max(0, pos.cy);
        }
        moved = r.left != old.left || r.top != old.top;
        sized = (r.right - r.left) != (old.right - old.left) ||
                (r.bottom - r.top) != (old.bottom - old.top);
        // A minimised window stays parked. The new rectangle is kept for when it is restored.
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
    // Only a real change from hidden to shown sends WM_SHOWWINDOW. Here the style bit is set
    // before the message, unlike in MakeVisible.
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
    if (moved || sized || restacked ||
        (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED))) {
        Region after = ws.VisibleScreenRegion(*w, false, true);
        // Only what was covered before and is free now must be repainted by others. A fully
        // visible window from x 0 to 100 that moves right by 40 uncovers just the strip from 0 to
        // 40.
        Region uncovered = before;
        uncovered.Subtract(after);
        if (w->parent) {
            if (WindowRecord* p = ws.Find(w->parent)) {
                // The old rectangle is already in the parent's client coordinates, so the parent
                // repaints where the child used to be.
                RECT pr = old;
                ws.InvalidateClient(*p, &pr, true, true);
            }
        }
        ws.ExposeScreenArea(uncovered, hwnd);
        if (!(flags & SWP_NOREDRAW)) {
            RECT nc = ws.ClientScreenRect(*w);
            // The client area can shift with no move or resize, for instance when the frame
            // changes, hence the comparison with the old client rectangle.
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
    // Activation is the default: a caller that leaves out SWP_NOACTIVATE activates a visible
    // top-level window even if it only wanted to move it.
    if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE))
        SetActiveWindow(hwnd);
    // Activation can run handlers that destroy the window. The position change itself was done by
    // then, so the call still reports success.
    if (!IsWindow(hwnd))
        return TRUE;
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // The size and move messages come after WM_WINDOWPOSCHANGED, and only if the rectangle really
    // changed.
    if ((w = ws.Find(hwnd)) && (moved || sized))
        SendSizeAndMove(*w);
    if ((flags & SWP_HIDEWINDOW) && IsWindow(hwnd))
        ActivateNextAfter(hwnd);
    return TRUE;
}

// Keeps z-order and activation as they are. Without `repaint` the window itself is not marked for
// painting, though the area it uncovers still is.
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
    // WS_MINIMIZE is checked before WS_MAXIMIZE, since a window minimised from the maximised state
    // carries both and must be reported as minimised.
    placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                         : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                                    : SW_HIDE;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    // In the minimised and maximised states `rect` is the parked or full-screen position, so the
    // saved normal rectangle is reported instead.
    placement->rcNormalPosition =
        (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    WindowRecord* w = WS().Find(hwnd);
    if (!w || !placement)
        return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // The rectangle is stored before the show command runs. A maximised window given SW_SHOWNORMAL
    // therefore restores straight to the new position, and a minimised or maximised one does not
    // jump there first.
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
    // A null handle stands for the screen, as the desktop handle does, and both work without a
    // window record.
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
    // Only the size is kept, so the result starts at (0,0). A client area at (104,130)-(404,330)
    // on the screen gives (0,0)-(300,200).
    RECT cs = WS().ClientScreenRect(*w);
    *rect = RECT{0, 0, cs.right - cs.left, cs.bottom - cs.top};
    return TRUE;
}

// Top left of the client area in screen coordinates. Null, or a handle with no record, gives
// (0,0), which makes the mapping functions treat that side as plain screen coordinates.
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

// Goes by way of the screen: with client origins (100,50) and (30,20) the shift is (70,30), so
// (5,5) becomes (75,35). The shift is returned with x in the low word and y in the high word, and
// is worked out even when there are no points.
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
    // An unregistered record carrying just the styles and the menu flag, so that the frame size
    // comes from the same calculation as for real windows. The menu handle is only a non-null
    // marker.
    WindowRecord probe;
    probe.style = style;
    probe.exStyle = exStyle;
    probe.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
    // An overlapped window has no style bit of its own to test, so it is recognised as neither
    // child nor popup, and is given a caption.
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
            // Leaving the loop, rather than going on to the next child, keeps siblings beneath a
            // disabled child from getting the input. The point then goes to this window's own hit
            // test.
            if (cr->style & WS_DISABLED)
                break;
            // Null means that the child and everything in it let the point through, so the search
            // goes on with the next sibling down.
            if (HWND found = HitWithin(c, screen, hit))
                return found;
        }
    }
    // The hit-test messages sent to the children may have destroyed this window.
    if (!IsWindow(hwnd))
        return nullptr;
    // Screen coordinates travel as 16-bit words, so a negative one wraps: -5 is sent as 0xFFFB,
    // and the receiver has to read it as signed.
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

// Walks the top-level windows from front to back and lets the first shown one that holds the point
// decide; those beneath it are not asked. Works on a copy of the list, since hit tests run window
// procedures. `hit` may be null.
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

// Looks at direct children only and sends no messages, so hidden, disabled and transparent
// children count too. `point` is in the parent's client coordinates. A point outside the parent
// gives null, and one inside it but on no child gives the parent itself.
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
        // Child rectangles are relative to the parent's client area, so they are compared with the
        // original point and not with the screen one.
        if (ch && PtInRect(&ch->rect, point))
            return c;
    }
    return parent;
}
