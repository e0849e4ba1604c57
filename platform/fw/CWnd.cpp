/*
 * Ties framework objects to window handles and turns raw window messages into virtual calls.
 * AfxWndProc finds the object in the handle map, records the message in m_currentMsg and calls
 * WindowProc, whose Dispatch picks a typed handler; a base handler that wants default treatment
 * gets there through Default, which replays the recorded message. A new window enters the map
 * through the creation hook and an existing one through SubclassWindow. Normally it leaves in
 * OnNcDestroy, which makes PostNcDestroy the object's last call. The map and g_creating are shared
 * by all windows and carry no lock.
 */
#include "platform/fw/CWnd.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/core/Platform.h"
#include "platform/fw/CWinApp.h"

namespace {

// Window handle -> object. Handles are generation-checked, so a stale entry can never be
// found through a new window's handle. Never destroyed: a static object of the program that
// owns a window (made before the map was first used) destroys it while the process ends, and
// its messages still have to find their object.
std::map<HWND, CWnd*>& HandleMap() {
    static auto* map = new std::map<HWND, CWnd*>;
    return *map;
}

// The object whose window is being created right now (the framework's creation hook attaches
// it to the first window made while this is set).
CWnd* g_creating = nullptr;

// Runs while CreateWindowExA is still at work. Clearing g_creating before anything else has two
// uses: child windows that the object makes in OnCreate are not attached to it as well, and
// CreateEx can tell from the cleared pointer that the object did get its window.
void CreationHook(HWND hwnd) {
    CWnd* wnd = g_creating;
    if (!wnd)
        return;
    g_creating = nullptr;
    wnd->Attach(hwnd);
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongA(hwnd, GWL_WNDPROC));
    // A class from AfxRegisterWndClass already has AfxWndProc and needs no super procedure. Any
    // other class, such as a system control's, has its own procedure saved here so that
    // DefWindowProc can still reach it. Saving AfxWndProc itself would make DefWindowProc call
    // back into WindowProc without end.
    if (old != AfxWndProc) {
        *wnd->GetSuperWndProcAddr() = old;
        SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
    }
}

// The macros sign-extend each 16-bit half, so a point left of or above the client area, as seen
// while the mouse is captured, stays negative: 0x0005FFFF gives x = -1, y = 5.
POINT PointFrom(LPARAM lp) {
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

} // namespace

CWnd::~CWnd() {
    if (m_hWnd) {
        // An object deleted while its window lives: the window is destroyed with it.
        HWND h = m_hWnd;
        // The map entry goes before the window does. Otherwise the messages sent by DestroyWindow
        // would call virtual handlers on an object whose derived part is already destroyed. As a
        // result OnDestroy, OnNcDestroy and PostNcDestroy do not run on this path.
        HandleMap().erase(h);
        m_hWnd = nullptr;
        if (::IsWindow(h)) {
            // With the object out of the map, AfxWndProc would pass the last messages straight to
            // the system default. Putting the super procedure back lets the original class see
            // WM_DESTROY and WM_NCDESTROY and free what it holds.
            if (m_pfnSuper)
                SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
            ::DestroyWindow(h);
        }
    }
}

// Uses find rather than the index operator, so asking about a foreign window does not leave a null
// entry in the map.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto it = HandleMap().find(hwnd);
    return it == HandleMap().end() ? nullptr : it->second;
}

// Keeps the relation one to one: a null handle, an object that already has a window and a handle
// that already has an object are all refused, with nothing changed. m_hWnd and the map entry must
// change together, because AfxWndProc trusts the map and the members use m_hWnd.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    HandleMap()[hwnd] = this;
    return TRUE;
}

// Leaves the window's procedure as it is. A window still running AfxWndProc after this gets only
// the system default, not its super procedure, which is why OnNcDestroy restores that one itself.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h)
        HandleMap().erase(h);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Attaching comes before the procedure is swapped, so the first message through AfxWndProc
    // already finds its object.
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongA(hwnd, GWL_WNDPROC));
    if (old != AfxWndProc) {
        m_pfnSuper = old;
        SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
    }
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // Only a missing class name is filled in. CS_DBLCLKS is needed for the double-click messages
    // to arrive, and the system colour is passed as its index plus one, the Win32 convention that
    // keeps colour 0 apart from a null brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    CREATESTRUCTA cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = GetModuleHandleA(nullptr);
    cs.lpCreateParams = param;
    // PostNcDestroy may delete the object, so nothing after it on this path or the later failure
    // path touches a member.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    platform::SetWindowCreationHook(CreationHook);
    // Set only now, after PreCreateWindow has returned, so that the next window created is the one
    // meant for this object.
    g_creating = this;
    HWND h = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                             cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance,
                             cs.lpCreateParams);
    // A window that was refused before its first message never reached WM_NCDESTROY: the
    // object still gets its last call, so every failed creation ends the same way.
    bool neverAttached = g_creating == this;
    // Cleared on failure too, or the next unrelated window would be attached to this object. The
    // object may already have deleted itself during a failed creation, so only its address is
    // compared above.
    g_creating = nullptr;
    // When the hook did run, the failed window went through WM_NCDESTROY and OnNcDestroy has
    // already called PostNcDestroy; a second call would delete a self-owning object twice.
    if (!h && neverAttached)
        PostNcDestroy();
    return h ? TRUE : FALSE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param) {
    // Turns edges into position and size: {10, 20, 110, 70} becomes x 10, y 20, width 100, height
    // 50. For a child window the menu argument carries the control id.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    // A self-owning object may be deleted inside this call, so the result comes from the system
    // and no member is read afterwards.
    return ::DestroyWindow(m_hWnd);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Replays the values AfxWndProc recorded, not those a handler was given. An override that
    // passes changed arguments to its base version therefore still gets default processing of the
    // original message. It has meaning only while a message is being handled.
    return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    LRESULT r = Dispatch(msg, wParam, lParam, &handled);
    if (handled)
        return r;
    return DefWindowProc(msg, wParam, lParam);
}

// Assumes the message is handled and takes that back on the paths that decline it, upon which
// WindowProc calls DefWindowProc.
LRESULT CWnd::Dispatch(UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    switch (msg) {
    case WM_CREATE:
        // The result is the message's answer: -1 makes the system destroy the window and fail the
        // creation.
        return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lp));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wp));
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wp));
        return 0;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_MOVE:
        // Positions are read as signed, since a window can lie left of or above the origin; the
        // sizes in WM_SIZE are plain unsigned words.
        OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wp), static_cast<UINT>(lp));
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_COMMAND:
        // A refused command is marked unhandled, so WindowProc passes it on to the super procedure
        // or the system.
        if (OnCommand(wp, lp))
            return 0;
        *handled = false;
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wp), lp);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(static_cast<UINT>(wp), PointFrom(lp));
        return 0;
    case WM_KEYDOWN:
        // The low word is the repeat count; the high word holds the scan code and the key state
        // flags. The other key messages are split the same way.
        OnKeyDown(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_SYSKEYDOWN:
        OnSysKeyDown(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_SYSKEYUP:
        OnSysKeyUp(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp), HIWORD(lp));
    case WM_NCHITTEST:
        return OnNcHitTest(PointFrom(lp));
    case WM_ENDSESSION:
        OnEndSession(static_cast<BOOL>(wp));
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_QUERYOPEN:
        return OnQueryOpen();
    case WM_SYSCOLORCHANGE:
        OnSysColorChange();
        return 0;
    case WM_WININICHANGE:
        OnWinIniChange(reinterpret_cast<LPCSTR>(lp));
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
        return 0;
    case WM_HOTKEY:
        OnHotKey(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wp), HIWORD(wp), reinterpret_cast<HMENU>(lp));
        return 0;
    case WM_COMMANDHELP:
        return OnCommandHelp(wp, lp);
    }
    // Registered ids are known only at run time and cannot be case labels, so the whole range is
    // tested after the switch.
    if (msg >= 0xC000 && msg <= 0xFFFF)
        return OnRegisteredMessage(msg, wp, lp);
    *handled = false;
    return 0;
}

// The base handlers: the default processing of the message in hand.
int CWnd::OnCreate(LPCREATESTRUCTA) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(HDC) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnActivate(UINT, HWND, BOOL) {
    Default();
}
void CWnd::OnSetFocus(HWND) {
    Default();
}
void CWnd::OnKillFocus(HWND) {
    Default();
}
BOOL CWnd::OnCommand(WPARAM, LPARAM) {
    // Does not call Default: Dispatch reports FALSE as unhandled and WindowProc then does the
    // default processing, which would otherwise run twice.
    return FALSE;
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
void CWnd::OnMouseMove(UINT, POINT) {
    Default();
}
void CWnd::OnLButtonDown(UINT, POINT) {
    Default();
}
void CWnd::OnLButtonUp(UINT, POINT) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, POINT) {
    Default();
}
void CWnd::OnRButtonDown(UINT, POINT) {
    Default();
}
void CWnd::OnRButtonUp(UINT, POINT) {
    Default();
}
void CWnd::OnMButtonDown(UINT, POINT) {
    Default();
}
void CWnd::OnMButtonUp(UINT, POINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
BOOL CWnd::OnSetCursor(HWND, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(POINT) {
    return Default();
}
void CWnd::OnEndSession(BOOL) {
    Default();
}
BOOL CWnd::OnQueryEndSession() {
    return static_cast<BOOL>(Default());
}
BOOL CWnd::OnQueryOpen() {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSysColorChange() {
    Default();
}
void CWnd::OnWinIniChange(LPCSTR) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, HWND) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, HWND) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnHotKey(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
    Default();
}
LRESULT CWnd::OnRegisteredMessage(UINT, WPARAM, LPARAM) {
    return Default();
}
LRESULT CWnd::OnCommandHelp(WPARAM, LPARAM) {
    return FALSE;
}

BOOL CWnd::ShowContextHelp(LPARAM context, UINT resourceId) {
    // An explicit context wins over the resource id. With context 0 and resource id 130 the value
    // is 0x20000 + 0x82 = 0x20082; with both 0 there is nothing to show and the answer is FALSE.
    DWORD_PTR data = context      ? static_cast<DWORD_PTR>(context)
                     : resourceId ? HID_BASE_RESOURCE + resourceId
                                  : 0;
    CWinApp* app = AfxGetApp();
    if (!data || !app)
        return FALSE;
    app->WinHelp(data, HELP_CONTEXT);
    return TRUE;
}

void CWnd::OnNcDestroy() {
    // The main window's end ends the message loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Cleared before the rest of the teardown, so code reached from here on no longer sees the
        // dying window as the main window.
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // Must run while the object is still attached, because DefWindowProc passes m_hWnd on to the
    // super procedure. Detaching next empties m_hWnd, so a delete in PostNcDestroy does not
    // destroy the window a second time.
    Default();
    HWND h = Detach();
    if (m_pfnSuper && ::IsWindow(h))
        SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    PostNcDestroy();
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    // Nested messages each see their own "current message" for Default().
    MSG saved = wnd->m_currentMsg;
    // Time and position stay zero because Default reads only the message and its two parameters.
    // If OnTimer causes a WM_SIZE to be sent to the same window, restoring the saved copy
    // afterwards lets OnTimer's base call still process WM_TIMER.
    wnd->m_currentMsg = MSG{hwnd, msg, wParam, lParam, 0, POINT{0, 0}};
    LRESULT r = wnd->WindowProc(msg, wParam, lParam);
    // The object may be gone (PostNcDestroy deleted it): touch it only if it still owns hwnd.
    if (CWnd::FromHandlePermanent(hwnd) == wnd)
        wnd->m_currentMsg = saved;
    return r;
}

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // Never destroyed, like the handle map: the names handed out stay valid to the very end.
    static auto* s_names = new std::map<std::string, std::string>;
    auto& names = *s_names;
    char name[128];
    // The name is built from the arguments and so serves as the key: style 8 with no cursor,
    // background or icon gives "Afx:8:0:0:0". A later call with the same values finds that class
    // and skips the registration.
    snprintf(name, sizeof name, "Afx:%x:%lx:%lx:%lx", classStyle,
             static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(cursor)),
             static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(background)),
             static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(icon)));
    WNDCLASSA wc{};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), name, &wc)) {
        wc.style = classStyle;
        wc.lpfnWndProc = AfxWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = name;
        if (!RegisterClassA(&wc))
            return nullptr;
    }
    // Map nodes do not move when others are added, so a pointer handed out earlier survives later
    // registrations. The local buffer could not be returned, as it ends with this call.
    auto& stored = names[name];
    stored = name;
    return stored.c_str();
}
