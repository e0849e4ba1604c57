// What the files of the window functions share: the class lookup, and the steps that creating,
// destroying, showing and placing a window have in common. Included only by those files.
#pragma once

#include <memory>
#include <string>

#include "platform/core/WindowSystem.h"

namespace platform {

// Class names compare without regard to case.
bool NamesEqual(const std::string& a, LPCSTR b);
// A class or window name given as a string or as an atom (MAKEINTATOM): the name.
std::string AtomOrName(LPCSTR name);
// The class a window of `instance` made with class `name` gets: the module's own, else a global
// or system class of that name.
std::shared_ptr<ClassRecord> FindClass(LPCSTR name, HINSTANCE instance);

// A top-level window changed: the backend hears of it.
void NotifyBackend(const WindowRecord& w);
// Tells the window its client size and position (WM_SIZE, WM_MOVE).
void SendSizeAndMove(WindowRecord& w);
// `gone` is being destroyed, hidden or minimised: it gives up the activation and the focus,
// and says so (WM_ACTIVATE, WM_KILLFOCUS), so that what it holds (the text of an edit, say) is
// taken while its owners still exist. Another window of this program takes the activation when
// there is one to take it.
void ActivateNextAfter(HWND gone);

} // namespace platform
