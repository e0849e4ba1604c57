// The modal message loop of dialogs, message boxes, menus and common dialogs.
//
// While a modal loop runs, every message is still dispatched (timers of other windows fire,
// windows repaint); each message is first offered to the loop's filter (a dialog's keys, the
// menu's input). When nothing waits, the owner gets WM_ENTERIDLE once, the modal idle hook is
// called, and the application's idle processing gets its turn exactly as in the application's
// own message loop (same count, same pacing), so whatever it animates keeps moving while a
// dialog, a message box or a menu is open; then the loop waits for the next message or timer.
#pragma once

#include <functional>

#include "platform/Win.h"

namespace platform::ui {

// Runs until `done()` is true. Returns false when WM_QUIT arrived (it is posted again, so the
// outer loop ends too). `owner` (may be null) gets WM_ENTERIDLE with `kind` (MSGF_DIALOGBOX,
// MSGF_MENU) and the modal window, unless `sendIdle` is false.
bool RunModalLoop(HWND modal, HWND owner, UINT kind, const std::function<bool()>& done,
                  const std::function<bool(MSG&)>& filter, bool sendIdle = true);

// Called when a modal loop has nothing to do, with the modal window (a dialog, a menu's owner).
// Returns true when it did something (queued input, ended the dialog) so the loop looks again;
// false lets the loop wait for timers. Tests use it to script a modal dialog on the headless
// desktop, where waiting with nothing scheduled is an error. Returns the previous hook.
using ModalIdleHook = std::function<bool(HWND modal)>;
ModalIdleHook SetModalIdleHook(ModalIdleHook hook);

// The application's idle processing, installed by the application framework. `pass` runs one
// idle pass with the count (0 after a message that restarted idle processing, then rising) and
// answers whether it wants another; the next one then comes at the tick it asked for with
// platform::RequestIdleAt, else with the next message and at the latest 100 ms later.
// `restarts` tells whether a message just dispatched starts idle processing again at count 0.
// Passes never nest: a modal loop run from inside a pass gives no turns.
struct AppIdleProcessing {
    std::function<bool(LONG count)> pass;
    std::function<bool(const MSG& msg)> restarts;
};
// Returns the previous one; an empty `pass` means there is none.
AppIdleProcessing SetAppIdleProcessing(AppIdleProcessing idle);

// How deep modal loops are nested right now.
int ModalDepth();

} // namespace platform::ui
