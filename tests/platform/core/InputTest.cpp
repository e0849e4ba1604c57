// What the core makes of the display's input: a close request reaches only an enabled window,
// and the keyboard's real state read on a focus change ends keys whose release never came.
#include <gtest/gtest.h>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/InputSink.h"

namespace {

std::vector<MSG> g_seen;

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_SYSCOMMAND)
        g_seen.push_back(MSG{h, m, w, l, 0, POINT{0, 0}});
    return DefWindowProcA(h, m, w, l);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "InputTestWindow";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, "InputTestWindow", "Input", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
        SetFocus(m_window);
        headless::PumpUntilIdle();
        g_seen.clear();
    }
    void TearDown() override {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        UnregisterClassA("InputTestWindow", nullptr);
    }
    HWND m_window = nullptr;
};

TEST_F(InputTest, TheCloseButtonClosesAnEnabledWindowOnlyNotTheOwnerOfAModalDialog) {
    struct Case {
        bool enabled;
        bool closes;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.enabled ? "enabled" : "disabled");
        EnableWindow(m_window, c.enabled);
        platform::input::CloseRequested(m_window);
        headless::PumpUntilIdle();
        EXPECT_EQ(IsWindow(m_window) == FALSE, c.closes);
    }
}

TEST_F(InputTest, AKeyReleasedWhileAnotherClientHeldTheKeyboardIsUpOnceTheStateIsRead) {
    // Alt went down with us; the window manager took Alt+Tab, and the release went to it.
    platform::input::KeyChanged(VK_MENU, true);
    headless::PumpUntilIdle();
    ASSERT_NE(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
    // Back with the focus, the real state says only Shift is held.
    platform::input::KeysHeld({VK_SHIFT});
    EXPECT_EQ(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    g_seen.clear();
    platform::input::KeyChanged('7', true);
    headless::PumpUntilIdle();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_KEYDOWN)) << "not an Alt+key any more";
    EXPECT_EQ(g_seen[0].lParam & (1 << 29), 0);
}

TEST_F(InputTest, ReadingTheStateKeepsTheLocksToggleAndTheMouseButtons) {
    platform::input::KeyChanged(VK_CAPITAL, true);
    platform::input::KeyChanged(VK_CAPITAL, false);
    platform::input::ButtonChanged(0, true);
    headless::PumpUntilIdle();
    platform::input::KeysHeld({});
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    platform::input::ButtonChanged(0, false);
}

} // namespace
