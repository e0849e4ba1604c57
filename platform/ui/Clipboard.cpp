#include "platform/ui/Clipboard.h"

namespace platform::ui {

namespace {
struct ClipboardState {
    ClipboardBridge bridge;
    std::optional<std::string> text;
};
ClipboardState& State() {
    static ClipboardState* s_state = new ClipboardState;
    return *s_state;
}
} // namespace

void SetClipboardBridge(const ClipboardBridge& bridge) {
    State().bridge = bridge;
}

void SetClipboardText(const std::string& text) {
    ClipboardState& s = State();
    s.text = text;
    if (s.bridge.put)
        s.bridge.put(text);
}

std::optional<std::string> ClipboardText() {
    ClipboardState& s = State();
    if (s.bridge.get)
        if (auto t = s.bridge.get())
            return t;
    return s.text;
}

} // namespace platform::ui
