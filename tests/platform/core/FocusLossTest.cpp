// Focus and activation when the windows holding them go away: destroyed, hidden or minimised,
// the window with the focus always hears that it lost it, before anything around it goes.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"

namespace {

std::vector<std::string> g_log;

std::string Name(HWND h) {
    char buf[32] = {};
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

LRESULT CALLBACK FocusProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_SETFOCUS:
        g_log.push_back("setfocus " + Name(h));
        break;
    case WM_KILLFOCUS:
        g_log.push_back("killfocus " + Name(h));
        break;
    case WM_ACTIVATE:
        g_log.push_back((LOWORD(w) ? "activate " : "deactivate ") + Name(h) +
                        (HIWORD(w) ? " minimised" : ""));
        break;
    case WM_DESTROY:
        g_log.push_back("destroy " + Name(h));
        break;
    case WM_SIZE:
        if (w == SIZE_MINIMIZED)
            g_log.push_back("minimised " + Name(h));
        break;
    }
    return DefWindowProcA(h, m, w, l);
}

struct Desk {
    HWND top = nullptr;   // the active window
    HWND edit = nullptr;  // its child with the focus
    HWND other = nullptr; // a second window of the program, when the case has one
};

struct Case {
    const char* what;
    bool withOther;
    std::function<void(Desk&)> act;
    std::vector<std::string> log;
    const char* active; // the active window afterwards ("" for none)
};

class FocusLossTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        WNDCLASSA wc{};
        wc.lpfnWndProc = FocusProc;
        wc.lpszClassName = "Focus";
        RegisterClassA(&wc);
    }
    static HWND Make(const char* name, DWORD style, HWND parent = nullptr) {
        return CreateWindowExA(0, "Focus", name, style, 10, 10, 100, 80, parent, nullptr, nullptr,
                               nullptr);
    }
};

TEST_P(FocusLossTest, TheFocusSaysItIsLost) {
    const Case& c = GetParam();
    Desk d;
    if (c.withOther)
        d.other = Make("other", WS_OVERLAPPED | WS_VISIBLE);
    d.top = Make("top", WS_OVERLAPPED | WS_VISIBLE);
    d.edit = Make("edit", WS_CHILD | WS_VISIBLE, d.top);
    SetFocus(d.edit);
    ASSERT_EQ(GetActiveWindow(), d.top);
    g_log.clear();
    c.act(d);
    EXPECT_EQ(g_log, c.log);
    EXPECT_NE(GetFocus(), d.edit);
    EXPECT_EQ(GetActiveWindow() ? Name(GetActiveWindow()) : std::string(), c.active);
}

INSTANTIATE_TEST_SUITE_P(
    WhenItsWindowGoes, FocusLossTest,
    ::testing::Values(
        // The only window is destroyed: the focus hears of it before the window's end begins.
        Case{"DestroyingTheOnlyWindow",
             false,
             [](Desk& d) { DestroyWindow(d.top); },
             {"deactivate top", "killfocus edit", "destroy top", "destroy edit"},
             ""},
        // The child with the focus is destroyed inside a window that stays active.
        Case{"DestroyingTheFocusedChild",
             false,
             [](Desk& d) { DestroyWindow(d.edit); },
             {"killfocus edit", "destroy edit"},
             "top"},
        Case{"HidingTheFocusedChild",
             false,
             [](Desk& d) { ShowWindow(d.edit, SW_HIDE); },
             {"killfocus edit"},
             "top"},
        // Minimised, the window gives up the activation and the focus before its new size.
        Case{"MinimisingTheOnlyWindow",
             false,
             [](Desk& d) { ShowWindow(d.top, SW_MINIMIZE); },
             {"deactivate top minimised", "killfocus edit", "minimised top"},
             ""},
        Case{"MinimisingWithAnotherWindow",
             true,
             [](Desk& d) { ShowWindow(d.top, SW_MINIMIZE); },
             {"deactivate top minimised", "killfocus edit", "activate other", "setfocus other",
              "minimised top"},
             "other"},
        Case{"DestroyingWithAnotherWindow",
             true,
             [](Desk& d) { DestroyWindow(d.top); },
             {"deactivate top", "killfocus edit", "activate other", "setfocus other", "destroy top",
              "destroy edit"},
             "other"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
