// Shared pieces of the tests that drive framework dialogs through real input on the headless
// desktop: a script for modal loops, clicks, keys and window texts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/ModalLoop.h"

namespace fwtest {

// A modal script: each idle moment of a modal loop runs the next step; when the steps run out,
// Escape (and at last EndDialog) closes whatever still runs.
class Script {
public:
    explicit Script(std::vector<std::function<void(HWND)>> steps) : m_steps(std::move(steps)) {
        platform::ui::SetModalIdleHook([this](HWND modal) {
            if (m_next < m_steps.size()) {
                m_steps[m_next++](modal);
            } else {
                headless::KeyDown(VK_ESCAPE);
                headless::KeyUp(VK_ESCAPE);
                if (++m_over > 20 && IsWindow(modal))
                    EndDialog(modal, IDABORT);
            }
            return true;
        });
    }
    ~Script() { platform::ui::SetModalIdleHook(nullptr); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    // Every step ran and nothing was left open after them.
    bool Done() const { return m_next == m_steps.size() && m_over == 0; }

private:
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
    int m_over = 0;
};

// A click of the left button in the middle of `hwnd`.
inline void Click(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(hwnd, &p);
    headless::MovePointer(p.x, p.y);
    headless::ButtonDown(0);
    headless::ButtonUp(0);
}

inline void Key(UINT vk) {
    headless::KeyDown(vk);
    headless::KeyUp(vk);
}

inline std::string Text(HWND hwnd) {
    char buf[512] = {};
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

} // namespace fwtest
