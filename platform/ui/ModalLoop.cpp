/*
 * Pumps messages for a modal window until `done` passes or WM_QUIT arrives. Queued messages come
 * first; only an empty queue lets RunModalLoop try its idle steps in order: WM_ENTERIDLE, the
 * hook, an application pass, then waiting. A step that did something sends it back to the queue.
 * The hook, the idle processing and the depth are process-wide state that nested loops share.
 */
#include "platform/ui/ModalLoop.h"

#include "platform/core/Platform.h"

namespace platform::ui {

namespace {
ModalIdleHook& Hook() {
    static ModalIdleHook* s_hook = new ModalIdleHook;
    return *s_hook;
}
AppIdleProcessing& AppIdle() {
    static auto* s_idle = new AppIdleProcessing;
    return *s_idle;
}
int g_depth = 0;
bool g_inAppIdle = false;

// One pass of the application's idle processing; true when it wants another.
bool AppIdlePass(LONG count) {
    // A copy: the pass may replace the processing (the application ending, say).
    AppIdleProcessing idle = AppIdle();
    // The flag turns away a loop run from inside a pass; the false answer sends that loop on to
    // plain waiting.
    if (!idle.pass || g_inAppIdle)
        return false;
    g_inAppIdle = true;
    platform::BeginIdlePass();
    bool more = idle.pass(count);
    g_inAppIdle = false;
    return more;
}

bool RestartsIdle(const MSG& msg) {
    AppIdleProcessing idle = AppIdle();
    return idle.restarts ? idle.restarts(msg) : msg.message != WM_PAINT;
}
} // namespace

AppIdleProcessing SetAppIdleProcessing(AppIdleProcessing idle) {
    AppIdleProcessing old = std::move(AppIdle());
    AppIdle() = std::move(idle);
    return old;
}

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
    // Counting down in a destructor keeps the depth right on both returns and when a callback
    // throws.
    struct Depth {
        Depth() { ++g_depth; }
        ~Depth() { --g_depth; }
    } depth;
    bool idleSent = false;
    bool appIdle = true;
    LONG idleCount = 0;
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
            // The hook may have ended the modal state and still answered false, so test again
            // before a pass or a wait.
            if (done())
                break;
            if (appIdle) {
                if (AppIdlePass(idleCount++)) {
                    DWORD next;
                    if (!platform::IdleRequested(&next))
                        next = GetTickCount() + platform::kIdleFallbackMs;
                    platform::WaitForWorkUntil(next);
                    continue;
                }
                appIdle = false;
                // Goes round once more, so that messages queued by the last pass are seen before
                // WaitMessage blocks.
                continue;
            }
            WaitMessage();
            continue;
        }
        // After a message the owner is due for WM_ENTERIDLE again once the queue is empty.
        idleSent = false;
        if (RestartsIdle(msg)) {
            appIdle = true;
            idleCount = 0;
        }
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
