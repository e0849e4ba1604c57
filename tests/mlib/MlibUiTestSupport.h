// Shared pieces of the window-side library's tests: an application object that records help
// requests, a script that drives modal loops, and real input helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/fw/CWinApp.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"

namespace mlibtest {

class TestApp : public CWinApp {
public:
    void WinHelp(DWORD_PTR data, UINT cmd) override { help.push_back({data, cmd}); }
    std::vector<std::pair<DWORD_PTR, UINT>> help;
};

// Each idle moment of a modal loop runs the next step; when the steps run out, Escape (and at
// last EndDialog) closes whatever still runs.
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

private:
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
    int m_over = 0;
};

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

class MlibUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Install();
        headless::ResetDesktop();
    }
    TestApp m_app;
};

} // namespace mlibtest
