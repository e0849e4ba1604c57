// Text on the clipboard, as the edit controls cut, copy and paste it: the clipboard calls of
// WinUser.h with CF_TEXT, opened and closed around each use.
#pragma once

#include <optional>
#include <string>

#include "platform/core/WinTypes.h"

namespace platform::ui {

// Empties the clipboard and puts `text` on it, `owner` becoming its owner; false when the
// clipboard could not be opened or the memory not had.
bool SetClipboardText(HWND owner, const std::string& text);
// The clipboard's text, nullopt when it holds none (or its owner did not answer in time).
std::optional<std::string> ClipboardText(HWND owner);

} // namespace platform::ui
