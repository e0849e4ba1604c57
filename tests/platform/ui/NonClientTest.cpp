// The frame, caption and buttons the library draws on the headless desktop, and their clicks.
#include "platform/ui/NonClient.h"
#include "UiTestSupport.h"

using uitest::ModalScript;

namespace {

// Checks the window frame through hit tests, caption button clicks, a caption drag and pixels read
// from the window DC. Each test starts with MakeWindow, whose window class uses LoggingProc:
// system commands are recorded in the shared g_sys, and other messages go on to DefWindowProcA. A
// press on the caption or its buttons is tracked until the release, so the later moves and
// releases are queued as ModalScript steps before the button goes down.
std::vector<WPARAM> g_sys;
LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The system uses the low four bits of the command itself, so they are masked off before a
    // comparison with SC_CLOSE. Returning here keeps the default handling from closing the window
    // while the test still uses it.
    if (msg == WM_SYSCOMMAND) {
        g_sys.push_back(wParam & 0xFFF0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class NonClientTest : public uitest::UiTest {
protected:
    HWND MakeWindow(DWORD style) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "NcFrame";
        // Registering the name again fails and leaves the existing class in place, so the result
        // is not needed.
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(0, "NcFrame", "Caption", style, 50, 50, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        uitest::Pump();
        // g_sys is global: this drops commands left by an earlier test as well as those from
        // showing the window.
        g_sys.clear();
        return h;
    }
};

TEST_F(NonClientTest, PartsOfTheFrameAnswerHitTests) {
    HWND h = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME);
    platform::ui::FrameLayout f = platform::ui::LayoutFrame(h);
    ASSERT_TRUE(f.ownFrame);
    RECT wr;
    GetWindowRect(h, &wr);
    // Layout rectangles count from the window's corner, while WM_NCHITTEST takes screen
    // coordinates, so the corner is added to the middle of the rectangle. With the window at x =
    // 50, a part from 100 to 110 is probed at 155.
    auto hit = [&](const RECT& r) {
        return SendMessageA(
            h, WM_NCHITTEST, 0,
            MAKELPARAM(wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2));
    };
    EXPECT_EQ(hit(f.closeButton), HTCLOSE);
    EXPECT_EQ(hit(f.minButton), HTMINBUTTON);
    EXPECT_EQ(hit(f.icon), HTSYSMENU);
    EXPECT_EQ(hit(RECT{100, f.caption.top, 110, f.caption.bottom}), HTCAPTION);
    // One pixel in and 100 down a 200 pixel high window is far from both corners, so the answer is
    // the plain left border.
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 1, wr.top + 100)), HTLEFT);
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(wr.left + 100, wr.top + 100)), HTCLIENT);
}

TEST_F(NonClientTest, CaptionButtonsSendTheirSystemCommandsOnlyWhenReleasedOnThem) {
    HWND h = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    platform::ui::FrameLayout f = platform::ui::LayoutFrame(h);
    RECT wr;
    GetWindowRect(h, &wr);
    POINT close{wr.left + (f.closeButton.left + f.closeButton.right) / 2,
                wr.top + (f.closeButton.top + f.closeButton.bottom) / 2};
    POINT minimize{wr.left + (f.minButton.left + f.minButton.right) / 2,
                   wr.top + (f.minButton.top + f.minButton.bottom) / 2};
    // The first step ends the press on the close button; the other two belong to the press on the
    // minimize button. The window covers 50 to 350 by 50 to 250, so (200, 400) is below it.
    ModalScript script({
        ModalScript::Do([&](HWND) { headless::ButtonUp(0); }),
        ModalScript::Do([&](HWND) {
            headless::MovePointer(200, 400); // leaves the button before the release
        }),
        ModalScript::Do([&](HWND) { headless::ButtonUp(0); }),
    });
    headless::MovePointer(close.x, close.y);
    headless::ButtonDown(0);
    uitest::Pump();
    uitest::Pump();
    EXPECT_EQ(g_sys, (std::vector<WPARAM>{SC_CLOSE}));
    g_sys.clear();
    // A second is longer than the default double-click time of 500 ms, so the next press counts as
    // a new click.
    headless::AdvanceClock(1000);
    headless::MovePointer(minimize.x, minimize.y);
    headless::ButtonDown(0);
    uitest::Pump();
    EXPECT_TRUE(g_sys.empty());
}

TEST_F(NonClientTest, DraggingTheCaptionMovesTheWindow) {
    HWND h = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    RECT before;
    GetWindowRect(h, &before);
    // The pointer goes from (100, 10) to (130, 40) within the old window position, so the window
    // has to move by 30 both ways. LoggingProc swallows WM_SYSCOMMAND, so the move cannot rely on
    // that message reaching DefWindowProcA.
    ModalScript script({
        ModalScript::Do([&](HWND) { headless::MovePointer(before.left + 130, before.top + 40); }),
        ModalScript::Do([&](HWND) { headless::ButtonUp(0); }),
    });
    headless::MovePointer(before.left + 100, before.top + 10);
    headless::ButtonDown(0);
    uitest::Pump();
    RECT after;
    GetWindowRect(h, &after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 30);
}

TEST_F(NonClientTest, TheActiveCaptionIsDrawnInTheActiveColour) {
    HWND h = MakeWindow(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    platform::ui::FrameLayout f = platform::ui::LayoutFrame(h);
    // The window DC has its origin at the window's corner, like the layout, so its rectangles
    // serve as pixel positions unchanged.
    HDC dc = GetWindowDC(h);
    EXPECT_EQ(GetPixel(dc, 60, f.caption.top + 2), GetSysColor(COLOR_ACTIVECAPTION));
    // The frame's raised edge: light outside, highlight inside.
    EXPECT_EQ(GetPixel(dc, 0, 50), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 1, 50), GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(h, dc);
    // Placed clear of the first window, which ends at (350, 250), so it takes the activation
    // without covering the pixel read next.
    HWND other = CreateWindowExA(0, "NcFrame", "Other", WS_OVERLAPPED | WS_CAPTION, 400, 300, 100,
                                 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    uitest::Pump();
    dc = GetWindowDC(h);
    EXPECT_EQ(GetPixel(dc, 60, f.caption.top + 2), GetSysColor(COLOR_INACTIVECAPTION));
    ReleaseDC(h, dc);
}

} // namespace
