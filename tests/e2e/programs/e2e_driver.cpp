// The program the end-to-end tests drive: a real program on the platform layer that makes the
// windows a test asks for and reports what they receive. Commands come one per line on the
// standard input (read from a timer, so the message loop keeps running); every report is one
// line on the standard output.
//
//   window             a captioned window "E2E Window" (class "E2EWindow") with a painted
//                      rectangle, text and two controls; reports MOUSEMOVE, LBUTTONUP,
//                      RBUTTONUP, KEYDOWN, KEYUP (client position / key code and message pos)
//   popup [nobg|plain] a topmost full-screen popup, pointer hidden; reports POPUP KEYUP vk;
//                      Escape destroys it (POPUP DESTROYED); "nobg" paints nothing at all;
//                      "plain" is not topmost
//   topmost            makes the popup topmost now (POPUP TOPMOST)
//   hotkey [m v id]    registers Ctrl+Alt+K as id 7 (or modifiers m, virtual key v as id):
//                      HOTKEY REGISTERED / HOTKEY REFUSED error; a press reports
//                      HOTKEY id mods vk
//   peer               a window "E2E Peer" (class "E2EPeer") answering E2E_PING (4242) and
//                      E2E_CALLBACK (pings the E2EDriver window and adds 1 to its answer)
//   minimize           minimises the peer window (RESTORED is reported when it comes back)
//   hideicon           minimises the peer window, then hides it: HIDDEN iconic=.. visible=..
//   peerdialog         an owned captioned popup "E2E Peer Dialog" (class "E2EPeerDialog") of
//                      the peer, shown and active; the peer is disabled while it is open
//   state              the peer program's own view: STATE active=CLASS peer=visible,iconic
//   activateprevious CLASS   brings another copy's window to the front the way a program
//                      that must run once does: FindWindowA, GetLastActivePopup,
//                      SetForegroundWindow, ShowWindow(SW_RESTORE) when minimised, then
//                      SetForegroundWindow on the popup: PREVIOUS found=.. iconic=.. popup=CLASS
//   minwindow          a hidden captioned window "E2E Min" (class "E2EMin")
//   showmin, hidemin   ShowWindow(SW_SHOWMINIMIZED) / ShowWindow(SW_HIDE) on it
//   spawn PROGRAM DIR SHOW   ShellExecuteA of PROGRAM in DIR with the show command SHOW:
//                      SPAWNED result
//   driverwindow       a hidden window of class "E2EDriver" answering E2E_PING with 777
//   find CLASS         FindWindowA(CLASS, NULL): FOUND 1 iconic=.. visible=.. title=.. / FOUND 0
//   iconic, iswindow, restore, foreground, getforeground, send NAME
//   initiate, query, reset, terminate   the activity monitor link
//   quit
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/Win.h"
#include "platform/core/BackendDriver.h"

namespace {

// Fills the erased area with the class background brush (the erase the control library will
// provide by default).
LRESULT EraseWithClassBrush(HWND hwnd, HDC dc) {
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongA(hwnd, GCL_HBRBACKGROUND));
    if (!brush)
        return 0;
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush);
    return 1;
}

HWND g_window = nullptr;
HWND g_popup = nullptr;
HWND g_hotKeyWindow = nullptr;
HWND g_peer = nullptr;
HWND g_driverWindow = nullptr;
HWND g_found = nullptr;
HWND g_monitor = nullptr;
HWND g_peerDialog = nullptr;
HWND g_min = nullptr;
bool g_popupPaints = true;
bool g_peerWasMinimised = false;
bool g_quit = false;

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

void ReportMessagePos(const char* what, WPARAM value) {
    DWORD pos = GetMessagePos();
    Report("%s %lu pos %d %d", what, static_cast<unsigned long>(value),
           static_cast<int>(static_cast<short>(LOWORD(pos))),
           static_cast<int>(static_cast<short>(HIWORD(pos))));
}

// ---- The test window -----------------------------------------------------------------------

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &r, face);
        DeleteObject(face);
        // A raised 3-D frame: light top and left, dark bottom and right.
        HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HPEN dark = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, 0, r.bottom - 1, nullptr);
        LineTo(dc, 0, 0);
        LineTo(dc, r.right - 1, 0);
        SelectObject(dc, dark);
        LineTo(dc, r.right - 1, r.bottom - 1);
        LineTo(dc, 0, r.bottom - 1);
        SelectObject(dc, old);
        DeleteObject(light);
        DeleteObject(dark);
        SetBkMode(dc, TRANSPARENT);
        char text[64];
        GetWindowTextA(hwnd, text, sizeof text);
        SIZE size;
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        TextOutA(dc, (r.right - size.cx) / 2, (r.bottom - size.cy) / 2, text,
                 static_cast<int>(strlen(text)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return EraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT box{20, 20, 120, 60};
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        FillRect(dc, &box, red);
        DeleteObject(red);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        const char* text = "Hello Orvane";
        TextOutA(dc, 20, 80, text, static_cast<int>(strlen(text)));
        SIZE size;
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        EndPaint(hwnd, &ps);
        Report("PAINTED text %d %d %d %d", 20, 80, static_cast<int>(size.cx),
               static_cast<int>(size.cy));
        return 0;
    }
    case WM_MOUSEMOVE:
        Report("MOUSEMOVE %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        Report("LBUTTONUP %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONUP:
        Report("RBUTTONUP %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_KEYDOWN:
        ReportMessagePos("KEYDOWN", wParam);
        return 0;
    case WM_KEYUP:
        ReportMessagePos("KEYUP", wParam);
        return 0;
    case WM_CHAR:
        Report("CHAR %lu", static_cast<unsigned long>(wParam));
        return 0;
    case WM_DISPLAYCHANGE:
        Report("DISPLAYCHANGE %d %d", LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The monitors as the program sees them: their count, then each as left,top,right,bottom.
BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    auto* text = reinterpret_cast<std::string*>(data);
    *text += " " + std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
             std::to_string(rect->right) + "," + std::to_string(rect->bottom);
    return TRUE;
}

void ReportMonitors() {
    std::string list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    Report("MONITORS %d%s", GetSystemMetrics(SM_CMONITORS), list.c_str());
}

void MakeWindow() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "E2EWindow";
    RegisterClassA(&wc);
    WNDCLASSA bc{};
    bc.lpfnWndProc = ButtonProc;
    bc.hInstance = instance;
    bc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    bc.lpszClassName = "E2EButton";
    RegisterClassA(&bc);
    g_window = CreateWindowExA(0, "E2EWindow", "E2E Window",
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 80,
                               320, 240, nullptr, nullptr, instance, nullptr);
    CreateWindowExA(0, "E2EButton", "OK", WS_CHILD | WS_VISIBLE, 180, 20, 100, 30, g_window,
                    reinterpret_cast<HMENU>(1), instance, nullptr);
    CreateWindowExA(0, "static", "Static text", WS_CHILD | WS_VISIBLE, 20, 120, 150, 20, g_window,
                    reinterpret_cast<HMENU>(2), instance, nullptr);
    ShowWindow(g_window, SW_SHOW);
    UpdateWindow(g_window);
    RECT r;
    GetWindowRect(g_window, &r);
    Report("WINDOW %d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top),
           static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

// ---- The full-screen popup ------------------------------------------------------------------

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return EraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        Report("POPUP PAINTED");
        return 0;
    }
    case WM_KEYUP:
        Report("POPUP KEYUP %lu", static_cast<unsigned long>(wParam));
        if (wParam == VK_ESCAPE) {
            DestroyWindow(hwnd);
            g_popup = nullptr;
            ShowCursor(TRUE);
            Report("POPUP DESTROYED");
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void MakePopup(bool paints, bool topmost) {
    g_popupPaints = paints;
    WNDCLASSA wc{};
    wc.lpfnWndProc = PopupProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = paints ? CreateSolidBrush(RGB(0, 0, 128)) : nullptr;
    wc.lpszClassName = paints ? "E2EPopup" : "E2EPopupBare";
    RegisterClassA(&wc);
    g_popup =
        CreateWindowExA(topmost ? WS_EX_TOPMOST : 0, wc.lpszClassName, "E2E Popup",
                        WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, wc.hInstance, nullptr);
    ShowCursor(FALSE);
    Report("POPUP SHOWN %d %d", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// ---- Hot keys and other programs -------------------------------------------------------------

LRESULT CALLBACK HotKeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HOTKEY) {
        Report("HOTKEY %d %d %d", static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterTestHotKey(UINT modifiers, UINT virtKey, int id) {
    if (!g_hotKeyWindow) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = HotKeyProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "E2EHotKey";
        RegisterClassA(&wc);
        g_hotKeyWindow = CreateWindowExA(0, "E2EHotKey", "E2E Hot Key", WS_OVERLAPPED, 0, 0, 10, 10,
                                         nullptr, nullptr, wc.hInstance, nullptr);
    }
    if (RegisterHotKey(g_hotKeyWindow, id, modifiers, virtKey))
        Report("HOTKEY REGISTERED");
    else
        Report("HOTKEY REFUSED %lu", static_cast<unsigned long>(GetLastError()));
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == RegisterWindowMessageA("E2E_PING")) {
        Report("PINGED");
        return 4242;
    }
    if (msg == RegisterWindowMessageA("E2E_CALLBACK")) {
        HWND driver = FindWindowA("E2EDriver", nullptr);
        LRESULT r = driver ? SendMessageA(driver, RegisterWindowMessageA("E2E_PING"), 0, 0) : -1;
        return r + 1;
    }
    switch (msg) {
    case WM_ERASEBKGND:
        return EraseWithClassBrush(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
            g_peerWasMinimised = true;
        } else if (wParam == SIZE_RESTORED && g_peerWasMinimised) {
            g_peerWasMinimised = false;
            Report("RESTORED");
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            Report("ACTIVATED");
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void MakePeer() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0, 160, 0));
    wc.lpszClassName = "E2EPeer";
    RegisterClassA(&wc);
    g_peer = CreateWindowExA(0, "E2EPeer", "E2E Peer",
                             WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 300, 300,
                             200, 150, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(g_peer, SW_SHOW);
    Report("PEER READY");
}

void MakePeerDialog() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(160, 0, 160));
    wc.lpszClassName = "E2EPeerDialog";
    RegisterClassA(&wc);
    g_peerDialog =
        CreateWindowExA(0, "E2EPeerDialog", "E2E Peer Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        340, 340, 160, 100, g_peer, nullptr, wc.hInstance, nullptr);
    EnableWindow(g_peer, FALSE);
    ShowWindow(g_peerDialog, SW_SHOWNORMAL);
    Report("PEERDIALOG READY");
}

std::string ClassOf(HWND hwnd) {
    char cls[128] = {};
    if (!hwnd || !GetClassNameA(hwnd, cls, sizeof cls))
        return "none";
    return cls;
}

void ActivatePrevious(const std::string& className) {
    HWND window = FindWindowA(className.c_str(), nullptr);
    if (!window) {
        Report("PREVIOUS found=0");
        return;
    }
    HWND popup = GetLastActivePopup(window);
    SetForegroundWindow(window);
    bool iconic = IsIconic(window) != FALSE;
    if (iconic)
        ShowWindow(window, SW_RESTORE);
    if (popup != window)
        SetForegroundWindow(popup);
    Report("PREVIOUS found=1 iconic=%d popup=%s", iconic ? 1 : 0, ClassOf(popup).c_str());
}

void MakeMinWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 160));
    wc.lpszClassName = "E2EMin";
    RegisterClassA(&wc);
    g_min = CreateWindowExA(0, "E2EMin", "E2E Min",
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 50, 50, 200,
                            120, nullptr, nullptr, wc.hInstance, nullptr);
    Report("MINWINDOW READY");
}

LRESULT CALLBACK DriverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == RegisterWindowMessageA("E2E_PING")) {
        Report("DRIVER PINGED");
        return 777;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void MakeDriverWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DriverProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "E2EDriver";
    RegisterClassA(&wc);
    g_driverWindow = CreateWindowExA(0, "E2EDriver", "E2E Driver", WS_OVERLAPPED, 0, 0, 10, 10,
                                     nullptr, nullptr, wc.hInstance, nullptr);
    Report("DRIVERWINDOW READY");
}

// ---- The activity monitor link --------------------------------------------------------------

void PumpMessagesFor(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The link itself polls; a test program need not spin a core doing so.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Initiate() {
    DWORD start = GetTickCount();
    bool started = false;
    g_monitor = FindWindowA("VELKKW16", "VELKKW16");
    if (!g_monitor) {
        auto r = reinterpret_cast<ULONG_PTR>(
            ShellExecuteA(nullptr, nullptr, "VELKKW16.EXE", nullptr, nullptr, SW_SHOWNOACTIVATE));
        if (r <= 32) {
            Report("MONITOR found=0 started=0 error=%lu", static_cast<unsigned long>(r));
            return;
        }
        started = true;
        for (int i = 0; i < 6 && !g_monitor; ++i) {
            g_monitor = FindWindowA("VELKKW16", "VELKKW16");
            if (!g_monitor)
                PumpMessagesFor(1000);
        }
    }
    if (g_monitor)
        SendMessageA(g_monitor, RegisterWindowMessageA("VELKKW16_INITIATE"), 0, 0);
    Report("MONITOR found=%d started=%d ms=%lu", g_monitor ? 1 : 0, started ? 1 : 0,
           static_cast<unsigned long>(GetTickCount() - start));
}

void SendToMonitor(const char* name) {
    if (!g_monitor || !IsWindow(g_monitor)) {
        Report("NOMONITOR");
        return;
    }
    LRESULT r = SendMessageA(g_monitor, RegisterWindowMessageA(name), 0, 0);
    if (strcmp(name, "VELKKW16_QUERYACTIVITY") == 0)
        Report("IDLE %d", static_cast<int>(r));
    else
        Report("DONE");
}

// ---- Commands --------------------------------------------------------------------------------

void Execute(const std::string& line) {
    std::istringstream in(line);
    std::string command, argument;
    in >> command >> argument;
    if (command == "window") {
        MakeWindow();
    } else if (command == "monitors") {
        ReportMonitors();
    } else if (command == "popup") {
        MakePopup(argument != "nobg", argument != "plain");
    } else if (command == "topmost") {
        SetWindowPos(g_popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Report("POPUP TOPMOST");
    } else if (command == "hotkey") {
        UINT virtKey = 'K';
        int id = 7;
        if (argument.empty())
            RegisterTestHotKey(MOD_CONTROL | MOD_ALT, virtKey, id);
        else if (in >> virtKey >> id)
            RegisterTestHotKey(static_cast<UINT>(std::stoul(argument)), virtKey, id);
    } else if (command == "peer") {
        MakePeer();
    } else if (command == "minimize") {
        ShowWindow(g_peer, SW_MINIMIZE);
        Report("MINIMIZED %d", IsIconic(g_peer) ? 1 : 0);
    } else if (command == "hideicon") {
        ShowWindow(g_peer, SW_MINIMIZE);
        ShowWindow(g_peer, SW_HIDE);
        Report("HIDDEN iconic=%d visible=%d", IsIconic(g_peer) ? 1 : 0,
               IsWindowVisible(g_peer) ? 1 : 0);
    } else if (command == "peerdialog") {
        MakePeerDialog();
    } else if (command == "state") {
        Report("STATE active=%s peer=%d,%d", ClassOf(GetActiveWindow()).c_str(),
               IsWindowVisible(g_peer) ? 1 : 0, IsIconic(g_peer) ? 1 : 0);
    } else if (command == "activateprevious") {
        ActivatePrevious(argument);
    } else if (command == "minwindow") {
        MakeMinWindow();
    } else if (command == "showmin") {
        ShowWindow(g_min, SW_SHOWMINIMIZED);
        Report("SHOWMIN iconic=%d visible=%d", IsIconic(g_min) ? 1 : 0,
               IsWindowVisible(g_min) ? 1 : 0);
    } else if (command == "hidemin") {
        ShowWindow(g_min, SW_HIDE);
        Report("HIDEMIN visible=%d", IsWindowVisible(g_min) ? 1 : 0);
    } else if (command == "spawn") {
        std::string directory;
        int show = SW_SHOWNORMAL;
        in >> directory >> show;
        auto r = reinterpret_cast<ULONG_PTR>(
            ShellExecuteA(nullptr, nullptr, argument.c_str(), nullptr, directory.c_str(), show));
        Report("SPAWNED %lu", static_cast<unsigned long>(r));
    } else if (command == "driverwindow") {
        MakeDriverWindow();
    } else if (command == "find") {
        g_found = FindWindowA(argument.c_str(), nullptr);
        if (!g_found) {
            Report("FOUND 0");
            return;
        }
        char title[128];
        GetWindowTextA(g_found, title, sizeof title);
        char cls[128];
        GetClassNameA(g_found, cls, sizeof cls);
        Report("FOUND 1 iconic=%d visible=%d class=%s title=%s", IsIconic(g_found) ? 1 : 0,
               IsWindowVisible(g_found) ? 1 : 0, cls, title);
    } else if (command == "findtitle") {
        // The rest of the line is a window title that may hold blanks.
        std::string title = line.substr(line.find(' ') + 1);
        g_found = FindWindowA(nullptr, title.c_str());
        Report("FOUND %d", g_found ? 1 : 0);
    } else if (command == "iconic") {
        Report("ICONIC %d", IsIconic(g_found) ? 1 : 0);
    } else if (command == "iswindow") {
        Report("ISWINDOW %d", IsWindow(g_found) ? 1 : 0);
    } else if (command == "restore") {
        ShowWindow(g_found, SW_RESTORE);
        Report("DONE");
    } else if (command == "foreground") {
        Report("DONE %d", SetForegroundWindow(g_found) ? 1 : 0);
    } else if (command == "getforeground") {
        Report("FOREGROUND %d", GetForegroundWindow() == g_found && g_found ? 1 : 0);
    } else if (command == "send") {
        DWORD start = GetTickCount();
        LRESULT r = SendMessageA(g_found, RegisterWindowMessageA(argument.c_str()), 0, 0);
        Report("SENT %ld ms=%lu", static_cast<long>(r),
               static_cast<unsigned long>(GetTickCount() - start));
    } else if (command == "register") {
        Report("REGISTERED %s 0x%X", argument.c_str(), RegisterWindowMessageA(argument.c_str()));
    } else if (command == "initiate") {
        Initiate();
    } else if (command == "query") {
        SendToMonitor("VELKKW16_QUERYACTIVITY");
    } else if (command == "reset") {
        SendToMonitor("VELKKW16_RESET");
    } else if (command == "terminate") {
        SendToMonitor("VELKKW16_TERMINATE");
        g_monitor = nullptr;
    } else if (command == "quit") {
        g_quit = true;
        PostQuitMessage(0);
    } else {
        Report("UNKNOWN %s", command.c_str());
    }
}

void CALLBACK ReadCommands(HWND, UINT, UINT_PTR, DWORD) {
    static bool busy = false;
    static std::string pending;
    if (busy)
        return;
    busy = true;
    pollfd p{0, POLLIN, 0};
    while (poll(&p, 1, 0) > 0) {
        char buf[256];
        ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            // The test has gone: so do we.
            PostQuitMessage(0);
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
    }
    size_t eol;
    while ((eol = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 1);
        Execute(line);
    }
    busy = false;
}

} // namespace

int main() {
    Report("HELLO %s", platform::Backend().Name());
    SetTimer(nullptr, 0, 20, ReadCommands);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
