// The modal message loop of dialogs, message boxes, menus and common dialogs.
//
// While a modal loop runs, every message is still dispatched (timers of other windows fire,
// windows repaint); each message is first offered to the loop's filter (a dialog's keys, the
// menu's input). When nothing waits, the owner gets WM_ENTERIDLE once and the modal idle hook
// is called; then the loop waits for the next message or timer.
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

// How deep modal loops are nested right now.
int ModalDepth();

} // namespace platform::ui
