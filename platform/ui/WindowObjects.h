// The state objects of the control library's windows.
//
// Each window of a class the library implements (button, edit, list box, dialog, menu popup,
// ...) has one object holding its state, made on its first message and released after
// WM_NCDESTROY. A message is handled by the object's Proc. An object is never freed while one of
// its Proc calls is still running (a handler may destroy its own window, say by notifying its
// parent), so a handler may go on using its members after sending a message; it must not assume
// the window still exists.
//
// Objects belong to the current desktop: a fresh desktop (headless::ResetDesktop) drops them all.
#pragma once

#include "platform/Win.h"

namespace platform::ui {

class WindowObject {
public:
    virtual ~WindowObject() = default;
    // The window procedure of the object's window.
    virtual LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    HWND Hwnd() const { return m_hwnd; }

protected:
    HWND m_hwnd = nullptr;

private:
    friend class WindowObjects;
    int m_depth = 0;
    bool m_released = false;
};

class WindowObjects {
public:
    // The window procedure of a class whose windows are served by objects of type T.
    template <class T> static LRESULT CALLBACK ProcOf(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        return Run(hwnd, msg, wp, lp, [] { return static_cast<WindowObject*>(new T); });
    }
    // The object of a window, or null when it has none of that type.
    template <class T> static T* Find(HWND hwnd) { return dynamic_cast<T*>(FindAny(hwnd)); }
    static WindowObject* FindAny(HWND hwnd);
    // Drops every object (a fresh desktop).
    static void Clear();

private:
    static LRESULT Run(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WindowObject* (*make)());
};

} // namespace platform::ui
