// The window-system calls: classes, windows, messages, timers, focus and activation, input,
// cursors, system metrics and colours, atoms and hot keys. Each call has its documented
// meaning and failure value (null handle, FALSE or 0); none throws.
//
// Deliberate differences in shape, forced by a 64-bit platform: GetWindowLongA/SetWindowLongA
// and GetClassLongA carry pointer-sized values (they also serve GWL_WNDPROC and GCL_HMODULE).
#pragma once

#include "platform/core/WinConst.h"
#include "platform/core/WinTypes.h"

// ---- Window classes ------------------------------------------------------------------------
ATOM RegisterClassA(const WNDCLASSA* wc);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc);
// The same with the class's small icon (hIconSm; null: the window system scales hIcon).
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc);
ULONG_PTR GetClassLongA(HWND hwnd, int index);
ULONG_PTR SetClassLongA(HWND hwnd, int index, LONG_PTR value);
int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount);

// ---- Windows -------------------------------------------------------------------------------
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
inline HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                           instance, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT cmd);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
// The next top-level window after `after` (null: the first) that FindWindowA's order gives for
// this class and title; `parent` must be null (top-level windows only).
HWND FindWindowExA(HWND parent, HWND after, LPCSTR className, LPCSTR windowName);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
HWND GetLastActivePopup(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL OpenIcon(HWND hwnd);
BOOL CloseWindow(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount);
int GetWindowTextLengthA(HWND hwnd);
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);

LONG_PTR GetWindowLongA(HWND hwnd, int index);
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

// ---- Focus and activation ------------------------------------------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
HWND GetCapture();
BOOL ReleaseCapture();

// ---- Messages ------------------------------------------------------------------------------
UINT RegisterWindowMessageA(LPCSTR name);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// SendMessageA that waits for another program's answer at most `timeoutMs`. Nonzero with the
// answer in *result (when not null) once answered; 0 when the window is gone (last error
// ERROR_INVALID_WINDOW_HANDLE) or did not answer in time (ERROR_TIMEOUT). With
// SMTO_ABORTIFHUNG a program already known not to answer costs no wait at all. SMTO_BLOCK
// and SMTO_NORMAL: the wait keeps answering what other programs send to this one meanwhile.
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, DWORD_PTR* result);
void PostQuitMessage(int exitCode);
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL WaitMessage();
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();

// ---- Timers --------------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Clock ---------------------------------------------------------------------------------
DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* time);

// ---- Input ---------------------------------------------------------------------------------
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
int ShowCursor(BOOL show);
UINT GetDoubleClickTime();
SHORT GetKeyState(int virtKey);
SHORT GetAsyncKeyState(int virtKey);
BOOL MessageBeep(UINT type);

// ---- System --------------------------------------------------------------------------------
// SM_CXSCREEN/SM_CYSCREEN are the whole screen the program's windows live on (on X, the X
// screen: every monitor of it together); SM_XVIRTUALSCREEN ... SM_CYVIRTUALSCREEN the bounding
// box of its monitors, SM_CMONITORS their number.
int GetSystemMetrics(int index);

// ---- Monitors ------------------------------------------------------------------------------
// The monitors the screen is shown on, as the display reports them (see platform/core/
// Monitors.h). A monitor handle names one monitor of one layout: after the layout has changed
// (WM_DISPLAYCHANGE) the old handles are no monitors any more and GetMonitorInfoA fails on them.
// The monitor holding the point; with none: null, the primary or the nearest one (flags).
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// The monitor sharing the largest area with the rectangle; with none, as MonitorFromPoint.
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
// The monitor holding the largest part of the window (of a minimised window, where it would be
// restored); null for a handle that is no window.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// Fills `info` (a MONITORINFO, or a MONITORINFOEXA as cbSize says); FALSE for a stale handle or
// a cbSize of neither.
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
// Calls `proc` for every monitor that meets `clip` (screen coordinates; null: every monitor)
// with the part of the monitor inside it, until `proc` answers FALSE. Only a null device
// context is taken: with one it returns FALSE and calls nothing.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
DWORD GetSysColor(int index);
DWORD GetVersion();

// ---- Atoms and hot keys --------------------------------------------------------------------
ATOM GlobalAddAtomA(LPCSTR name);
ATOM GlobalFindAtomA(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomNameA(ATOM atom, LPSTR buffer, int size);
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT virtKey);
BOOL UnregisterHotKey(HWND hwnd, int id);

// ---- Characters ----------------------------------------------------------------------------
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);
LPSTR CharNextA(LPCSTR text);
LPSTR CharPrevA(LPCSTR start, LPCSTR current);
BOOL IsCharAlphaA(CHAR ch);
BOOL IsCharAlphaNumericA(CHAR ch);
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
int lstrlenA(LPCSTR text);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR lstrcpyA(LPSTR dest, LPCSTR src);
LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int maxLength);

// ---- Rectangles ----------------------------------------------------------------------------
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dest, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- Errors --------------------------------------------------------------------------------
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Clipboard -----------------------------------------------------------------------------
// One clipboard shared with the other programs of the display: CF_TEXT (UTF-8 text ending in a
// null) travels through the display's CLIPBOARD selection; other formats stay in this process.
// The headless desktop keeps the clipboard in the process. The calls other than
// IsClipboardFormatAvailable and GetClipboardOwner need the clipboard opened by OpenClipboard.
// SetClipboardData takes the memory (GlobalAlloc) into the clipboard's keeping; a handle that
// GetClipboardData returns stays the clipboard's and is valid until the clipboard next changes
// or is read. Delayed rendering (a null handle) is not offered. Reading text another program
// holds waits for its answer at most kClipboardWaitMs.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE memory);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
