// The text clipboard of the edit controls (cut, copy, paste).
//
// The text lives in this process. A backend with a system clipboard (the X selection) can take
// part through SetClipboardBridge: copies are then offered to it and pastes asked of it first.
#pragma once

#include <optional>
#include <string>

namespace platform::ui {

struct ClipboardBridge {
    // Offers text to the system clipboard; returns whether it took it.
    bool (*put)(const std::string& text) = nullptr;
    // The system clipboard's text, if it has any.
    std::optional<std::string> (*get)() = nullptr;
};

void SetClipboardBridge(const ClipboardBridge& bridge);
void SetClipboardText(const std::string& text);
std::optional<std::string> ClipboardText();

} // namespace platform::ui
