// The mechanics shared by the display control classes (VELKDIL32, VELKDILDATE32, VELKDILTIME32,
// VELKDILTIMER32 and VELKCOLOR32): each is a copy of the system "static" class, and each of its
// windows gets one control object of its own on its first message.
//
// A class is the system static class as GetClassInfoA reports it, without CS_GLOBALCLASS and
// with CS_DBLCLKS, under its own name, this program's instance and a window procedure of its own
// (DisplayControlClass<Control>::WindowProc, one per control type). The static class's procedure
// is remembered as the fallback of the class's windows.
//
// The class procedure acts on a window's first message only: it makes a `Control` (new), attaches
// it to the window with the framework's attach, gives it the static procedure as its super
// procedure, makes the framework's common procedure (AfxWndProc) the window's procedure and
// passes the message on through it. From then on the object's handlers get the window's messages
// and whatever they leave goes to the static procedure. The object belongs to its window: it
// deletes itself after the window's last message (its PostNcDestroy). A window that already has
// an object when the class procedure sees it (one made with CWnd::Create, whose object the
// framework attached) keeps that object; the class procedure then only passes messages to the
// static procedure.
#pragma once

#include "platform/fw/CWnd.h"

namespace display_class_detail {
// Registers `name` as a copy of the system static class with `proc`; stores the static class's
// procedure in `*staticProc`. True when it is registered with `proc` (also when it already was).
bool RegisterStaticCopy(const char* name, WNDPROC proc, WNDPROC* staticProc);
// Removes the class `name` of this program. True when it was removed.
bool UnregisterStaticCopy(const char* name);
// The first message of a window: attaches `control` and hands the message on (see above).
LRESULT AttachOnFirstMessage(CWnd* control, WNDPROC staticProc, HWND hwnd, UINT msg, WPARAM wParam,
                             LPARAM lParam);
} // namespace display_class_detail

template <class Control> class DisplayControlClass {
public:
    // Registers the class `name` for `Control`. True when the class is registered with this
    // control's procedure, whether by this call or an earlier one; false when the system static
    // class cannot be read or the name is taken by a class with another procedure.
    static bool Register(const char* name) {
        return display_class_detail::RegisterStaticCopy(name, WindowProc, &s_staticProc);
    }
    static bool Unregister(const char* name) {
        return display_class_detail::UnregisterStaticCopy(name);
    }
    // The fallback procedure of the class's windows (the system static class's).
    static WNDPROC StaticProc() { return s_staticProc; }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (CWnd::FromHandlePermanent(hwnd))
            return ::CallWindowProcA(s_staticProc, hwnd, msg, wParam, lParam);
        return display_class_detail::AttachOnFirstMessage(new Control(), s_staticProc, hwnd, msg,
                                                          wParam, lParam);
    }

private:
    static inline WNDPROC s_staticProc = nullptr;
};
