// Helpers of the control library's tests: a fresh desktop with the library installed, real
// input through the headless backend, and scripts that drive modal loops.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"

namespace uitest {

// The centre of a window's client area (or of `r`, client coordinates) on the screen.
inline POINT ScreenPoint(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

inline POINT CenterOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return ScreenPoint(hwnd, r.right / 2, r.bottom / 2);
}

// Real input: the messages are queued as the backend would deliver them.
inline void ClickAt(POINT p) {
    headless::MovePointer(p.x, p.y);
    headless::ButtonDown(0);
    headless::ButtonUp(0);
}
inline void DoubleClickAt(POINT p) {
    ClickAt(p);
    ClickAt(p);
}
inline void Click(HWND hwnd) {
    ClickAt(CenterOf(hwnd));
}
inline void ClickClient(HWND hwnd, int x, int y) {
    ClickAt(ScreenPoint(hwnd, x, y));
}
inline void Key(UINT vk) {
    headless::KeyDown(vk);
    headless::KeyUp(vk);
}
// GetKeyState answers the keyboard's state when the message is handled, not when it was
// queued: hold a modifier until the key has been handled (pump, or the next script step).
inline void KeyWith(UINT modifier, UINT vk) {
    headless::KeyDown(modifier);
    Key(vk);
    headless::KeyUp(modifier);
}
inline void AltKey(char letter) {
    KeyWith(VK_MENU, static_cast<UINT>(toupper(letter)));
}

inline std::string TextOf(HWND hwnd) {
    char buf[512] = {};
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

// Dispatches everything due, giving the dialog keys of modeless dialogs to the dialog manager
// the way the framework's message loop does.
inline void Pump() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        HWND top = msg.hwnd;
        while (top && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD))
            top = GetParent(top);
        // The innermost dialog around the target window takes its keys.
        HWND dialog = nullptr;
        char cls[16];
        for (HWND h = msg.hwnd; h;
             h = (GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : nullptr)
            if (GetClassNameA(h, cls, sizeof cls) && strcmp(cls, "#32770") == 0)
                dialog = h;
        if (dialog && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST &&
            IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A fresh desktop with the control library installed for every test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Install();
        headless::ResetDesktop();
    }
    void TearDown() override { platform::ui::SetModalIdleHook(nullptr); }
};

// Drives modal loops: each time a modal loop has nothing to do, the next step runs with the
// modal window (a dialog, or a menu's owner). A step returns false to let the clock run to the
// next timer instead of moving on. When the steps run out while a loop still waits, the test
// fails and the modal window gets Escape, so nothing hangs.
class ModalScript {
public:
    using Step = std::function<bool(HWND modal)>;
    explicit ModalScript(std::vector<Step> steps) : m_steps(steps.begin(), steps.end()) {
        platform::ui::SetModalIdleHook([this](HWND modal) { return Run(modal); });
    }
    ~ModalScript() { platform::ui::SetModalIdleHook(nullptr); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    bool Done() const { return m_steps.empty(); }

    // A step that only runs `f` (and moves on).
    static Step Do(std::function<void(HWND)> f) {
        return [f](HWND modal) {
            f(modal);
            return true;
        };
    }

private:
    bool Run(HWND modal) {
        if (m_steps.empty()) {
            if (++m_overrun > 50) {
                ADD_FAILURE() << "the modal loop still runs after the script ended";
                if (IsWindow(modal))
                    EndDialog(modal, IDABORT);
            }
            Key(VK_ESCAPE);
            return true;
        }
        Step step = m_steps.front();
        bool moved = step(modal);
        if (moved)
            m_steps.pop_front();
        return moved;
    }
    std::deque<Step> m_steps;
    int m_overrun = 0;
};

// Records the messages a window procedure sees, for windows the tests make.
struct MessageLog {
    struct Entry {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Entry> entries;
    std::vector<Entry> Of(UINT msg) const {
        std::vector<Entry> out;
        for (const Entry& e : entries)
            if (e.msg == msg)
                out.push_back(e);
        return out;
    }
};

// A visible top-level window to put controls in; it records the notifications it gets.
class Host {
public:
    struct Note {
        UINT msg;
        int id;   // WM_COMMAND: the control id; WM_H/VSCROLL: the scroll code
        int code; // WM_COMMAND: the notification; WM_H/VSCROLL: the position
    };

    Host(int width = 400, int height = 300) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "UiTestHost";
        RegisterClassA(&wc);
        s_current = this;
        hwnd = CreateWindowExA(0, "UiTestHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                               nullptr, nullptr, nullptr, nullptr);
        Pump();
    }
    ~Host() {
        if (s_current == this)
            s_current = nullptr;
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    HWND Make(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id,
              DWORD exStyle = 0) {
        HWND c =
            CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd,
                            reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        return c;
    }
    std::vector<Note> Notes(UINT msg) const {
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.msg == msg)
                out.push_back(n);
        return out;
    }
    // The notification codes of WM_COMMAND from control `id`.
    std::vector<int> Codes(int id) const {
        std::vector<int> out;
        for (const Note& n : notes)
            if (n.msg == WM_COMMAND && n.id == id)
                out.push_back(n.code);
        return out;
    }

    HWND hwnd = nullptr;
    std::vector<Note> notes;
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> handler;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
        Host* self = s_current;
        if (self && self->handler) {
            bool handled = false;
            LRESULT r = self->handler(h, msg, wParam, lParam, &handled);
            if (handled)
                return r;
        }
        if (self && (msg == WM_COMMAND))
            self->notes.push_back({msg, LOWORD(wParam), HIWORD(wParam)});
        if (self && (msg == WM_HSCROLL || msg == WM_VSCROLL))
            self->notes.push_back({msg, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
        return DefWindowProcA(h, msg, wParam, lParam);
    }
    static inline Host* s_current = nullptr;
};

} // namespace uitest
