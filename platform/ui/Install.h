// Makes the control library part of the platform.
#pragma once

namespace platform::ui {

// Registers the system window classes of the library ("static", "button", "edit", "listbox",
// "combobox", "scrollbar", the dialog and menu classes, the tab control and the help viewer) on
// the current desktop and on every fresh one, and installs the drawing of frames, captions and
// menu bars, the control colours, menu keys, and the framework's menu and accelerator loading.
// Safe to call any number of times.
void Install();

} // namespace platform::ui
