#include "platform/ui/ModalLoop.h"

namespace platform::ui {

namespace {
ModalIdleHook& Hook() {
    static ModalIdleHook* s_hook = new ModalIdleHook;
    return *s_hook;
}
int g_depth = 0;
} // namespace

ModalIdleHook SetModalIdleHook(ModalIdleHook hook) {
    ModalIdleHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

int ModalDepth() {
    return g_depth;
}

bool RunModalLoop(HWND modal, HWND owner, UINT kind, const std::function<bool()>& done,
                  const std::function<bool(MSG&)>& filter, bool sendIdle) {
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() { --g_depth; }
    } depth;
    bool idleSent = false;
    while (!done()) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (sendIdle && !idleSent && owner && IsWindow(owner)) {
                idleSent = true;
                SendMessageA(owner, WM_ENTERIDLE, kind, reinterpret_cast<LPARAM>(modal));
                continue;
            }
            // A copy: the hook may replace itself.
            if (ModalIdleHook hook = Hook(); hook && hook(modal))
                continue;
            if (done())
                break;
            WaitMessage();
            continue;
        }
        idleSent = false;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (filter && filter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

} // namespace platform::ui
