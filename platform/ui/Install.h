// Makes the control library part of the platform.
#pragma once

#include "platform/core/WinTypes.h"

namespace platform::ui {

// Registers the system window classes of the library ("static", "button", "edit", "listbox",
// "combobox", "scrollbar", the dialog and menu classes, the tab control and the help viewer) on
// the current desktop and on every fresh one, and installs the drawing of frames, captions and
// menu bars, the control colours, menu keys, and the framework's menu and accelerator loading.
// Safe to call any number of times.
void Install();

// Menus and accelerator tables for the frame windows of a framework built on the library.
struct FrameLoaders {
    HMENU (*loadMenu)(UINT id) = nullptr;
    HACCEL (*loadAccelerators)(UINT id) = nullptr;
    int (*translateAccelerator)(HWND hwnd, HACCEL table, MSG* msg) = nullptr;
};
using FrameHook = void (*)(const FrameLoaders& loaders);

// A framework above the library installs this hook to take the library's loaders: Install hands
// them to it, and installing the hook after Install hands them over at once. Returns the hook it
// replaces (null for none).
FrameHook SetFrameHook(FrameHook hook);

} // namespace platform::ui
