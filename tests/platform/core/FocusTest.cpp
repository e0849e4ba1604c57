// Activation and the foreground window when another program's window takes part: activating it
// in any of the three ways takes the activation from ours, so the display is never asked to
// give ours the focus back. Windows of other programs are followed only once a proxy stands
// for them.
#include <gtest/gtest.h>
#include <vector>

#include "platform/Win.h"
#include "tests/platform/core/FakeDisplay.h"

namespace {

using coretest::FakeDisplay;

struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;

LRESULT CALLBACK OurProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ACTIVATE || m == WM_KILLFOCUS)
        g_seen.push_back(Seen{m, w, l});
    return DefWindowProcA(h, m, w, l);
}

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_display = &FakeDisplay::Install();
        m_display->others.push_back(FakeDisplay::Window(77, "Editor"));
        WNDCLASSA wc{};
        wc.lpfnWndProc = OurProc;
        wc.lpszClassName = "Ours";
        RegisterClassA(&wc);
        m_ours = CreateWindowExA(0, "Ours", "Ours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
        headless::PumpUntilIdle();
        g_seen.clear();
    }
    void TearDown() override { headless::ResetDesktop(); }

    FakeDisplay* m_display = nullptr;
    HWND m_ours = nullptr;
};

TEST_F(FocusTest, ActivatingAnotherProgramsWindowTakesTheActivationFromOurs) {
    using Activate = void (*)(HWND);
    const Activate ways[] = {
        [](HWND h) { SetActiveWindow(h); },
        [](HWND h) { BringWindowToTop(h); },
        [](HWND h) { SetForegroundWindow(h); },
    };
    for (Activate activate : ways) {
        SetActiveWindow(m_ours);
        ASSERT_EQ(GetActiveWindow(), m_ours);
        ASSERT_EQ(GetFocus(), m_ours);
        g_seen.clear();
        m_display->activated.clear();
        HWND other = FindWindowA("Editor", nullptr);
        ASSERT_NE(other, nullptr);

        activate(other);
        EXPECT_EQ(m_display->activated, (std::vector<uint64_t>{77}));
        EXPECT_EQ(GetActiveWindow(), nullptr);
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(GetForegroundWindow(), other);
        ASSERT_EQ(g_seen.size(), 2u);
        EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_ACTIVATE));
        EXPECT_EQ(LOWORD(g_seen[0].wParam), static_cast<WORD>(WA_INACTIVE));
        EXPECT_EQ(g_seen[0].lParam, reinterpret_cast<LPARAM>(other));
        EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_KILLFOCUS));
        // Our window stays where it was.
        EXPECT_TRUE(IsWindowVisible(m_ours));
        EXPECT_FALSE(IsIconic(m_ours));
    }
}

TEST_F(FocusTest, OnlyWindowsWithAProxyAreFollowed) {
    m_display->others.push_back(FakeDisplay::Window(78, "Viewer"));
    EXPECT_EQ(FindWindowA("Nothing", nullptr), nullptr);
    EXPECT_TRUE(m_display->watched.empty());
    HWND viewer = FindWindowA("Viewer", nullptr);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(m_display->watched, (std::vector<uint64_t>{78}));
    // Found again: the same proxy, not watched twice.
    EXPECT_EQ(FindWindowA("Viewer", nullptr), viewer);
    EXPECT_EQ(m_display->watched.size(), 1u);
}

} // namespace
