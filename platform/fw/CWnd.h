// CWnd: the framework's window object, one per window handle it owns or has attached.
//
// A CWnd gets its window's messages through AfxWndProc, which finds the object from the handle
// and calls WindowProc. WindowProc dispatches the common messages to typed virtual handlers
// (OnCreate, OnPaint, OnTimer, ...); every handler's base version does the default processing
// of the message being handled (Default()), so an override that wants the default calls the
// base. Messages without a handler go to DefWindowProc, which calls the procedure the window
// had before the framework took it over (the "super" procedure) or the system's default.
//
// Messages registered with RegisterWindowMessageA (ids 0xC000 to 0xFFFF) go to
// OnRegisteredMessage: a class keeps the ids it registered and compares them there, answering
// the others with the base version. WM_COMMANDHELP (the framework's help request, see
// CWinApp::OnHelp) goes to OnCommandHelp.
//
// Creation: CreateEx attaches the object to the new window before its first message, so
// OnCreate runs on the object. SubclassWindow takes over an existing window. After the window is
// destroyed, PostNcDestroy runs as the last thing; its base version does nothing (the owner
// deletes the object), classes that own themselves delete this there. A failed CreateEx has
// always run PostNcDestroy once (whether the window was refused before its first message or
// ended in OnCreate), so a self-deleting object must not be touched after a failed creation.
#pragma once

#include "platform/Win.h"

// The framework's own help request and command ids. WM_COMMANDHELP asks a window for help on
// itself: lParam is a help context or 0 ("your own"); the answer is TRUE when help was given.
#define WM_COMMANDHELP 0x0365
#define ID_HELP 0xE146
// A window's or dialog's help context is this plus its resource id.
#define HID_BASE_RESOURCE 0x00020000UL

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // ---- Creation and attachment ----
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU idOrMenu,
                          LPVOID param = nullptr);
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, LPVOID param = nullptr);
    // Lets a class adjust the creation parameters; returning FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    // Takes over an existing window: its procedure becomes AfxWndProc and the old one the
    // super procedure. Fails if the window is not a window or already has an object.
    BOOL SubclassWindow(HWND hwnd);
    // Associates the object with a window without touching its procedure.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    BOOL DestroyWindow();

    // The object of a window, or null when the framework has none for it.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // ---- Messages ----
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled now.
    LRESULT Default();
    // Called by the application's message loop before a message for this window (or one of its
    // children) is dispatched; TRUE means it was handled (accelerators, dialog keys).
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual void PostNcDestroy() {}
    WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, msg, wParam, lParam);
    }

    // ---- Convenience wrappers ----
    BOOL ShowWindow(int cmd) const { return ::ShowWindow(m_hWnd, cmd); }
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void Invalidate(BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) const {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) const { return ::KillTimer(m_hWnd, id); }
    void SetWindowText(LPCSTR text) const { ::SetWindowTextA(m_hWnd, text); }
    CWnd* GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }

protected:
    // ---- Typed handlers (base versions do the default processing) ----
    virtual int OnCreate(LPCREATESTRUCTA cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(BOOL show, UINT status);
    virtual void OnActivate(UINT state, HWND other, BOOL minimized);
    virtual void OnSetFocus(HWND old);
    virtual void OnKillFocus(HWND newFocus);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual void OnLButtonDblClk(UINT flags, POINT point);
    virtual void OnRButtonDown(UINT flags, POINT point);
    virtual void OnRButtonUp(UINT flags, POINT point);
    virtual void OnMButtonDown(UINT flags, POINT point);
    virtual void OnMButtonUp(UINT flags, POINT point);
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    virtual void OnSysKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnSysKeyUp(UINT vk, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual BOOL OnSetCursor(HWND hwnd, UINT hitTest, UINT message);
    virtual LRESULT OnNcHitTest(POINT point);
    virtual void OnEndSession(BOOL ending);
    virtual BOOL OnQueryEndSession();
    virtual BOOL OnQueryOpen();
    virtual void OnSysColorChange();
    virtual void OnWinIniChange(LPCSTR section);
    virtual void OnHScroll(UINT code, UINT pos, HWND scrollBar);
    virtual void OnVScroll(UINT code, UINT pos, HWND scrollBar);
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual void OnHotKey(UINT id, UINT modifiers, UINT vk);
    // WM_MENUSELECT: the highlighted item's command id (a popup's position with MF_POPUP),
    // its flags (0xFFFF with a null menu when the menu closes) and the menu holding it.
    virtual void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    // A message registered with RegisterWindowMessageA; the result is the message's answer.
    virtual LRESULT OnRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_COMMANDHELP: TRUE when this window showed help (the base shows none).
    virtual LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    // Shows help context `context`, or without one 0x20000 plus `resourceId` (none when that is
    // 0 too), through the application's WinHelp; TRUE when help was asked for.
    BOOL ShowContextHelp(LPARAM context, UINT resourceId);

    WNDPROC m_pfnSuper = nullptr;

private:
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
    MSG m_currentMsg{};
};

// The framework's window procedure: finds the window's object and calls its WindowProc.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers (once) and names a window class with the given style, cursor, background and icon,
// whose procedure is the framework's; equal arguments give the same name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
