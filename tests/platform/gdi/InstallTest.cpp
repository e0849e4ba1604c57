/*
 * Checks that the paint services are already in place when a test body starts, and that a window's
 * default painting works through them. The first test follows the live-object count through the
 * life of one brush. The second creates a window and reads its colour back from the headless
 * screen.
 */
#include "platform/gdi/Install.h"

#include <gtest/gtest.h>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/PaintServices.h"

namespace {

TEST(GdiInstallTest, ItsServicesAreInstalledBeforeTheProgramRuns) {
    // Nothing in this program calls the installer: it runs as the program starts.
    EXPECT_NE(platform::Paint().paintDefault, nullptr);
    EXPECT_NE(platform::Paint().fillRect, nullptr);
    // The headless desktop counts the live objects through it.
    ASSERT_NE(platform::Paint().liveObjectCount, nullptr);
    const size_t before = headless::LiveGdiObjectCount();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(headless::LiveGdiObjectCount(), before + 1);
    DeleteObject(brush);
    EXPECT_EQ(headless::LiveGdiObjectCount(), before);
}

TEST(GdiInstallTest, TheDefaultPaintValidatesAndErasesWithTheClassBrush) {
    headless::ResetDesktop(100, 80);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
    wc.lpszClassName = "GdiInstallGreen";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND w = CreateWindowExA(0, "GdiInstallGreen", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    headless::PumpUntilIdle();
    RECT update;
    // A zero result means no update region is left, so the pump has had the window painted and
    // validated.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    HDC screen = GetDC(nullptr);
    // The window covers x 10 to 49 and y 10 to 39, so (20, 20) lies inside it.
    EXPECT_EQ(GetPixel(screen, 20, 20), RGB(0, 128, 0));
    ReleaseDC(nullptr, screen);
    DestroyWindow(w);
    UnregisterClassA("GdiInstallGreen", nullptr);
    DeleteObject(wc.hbrBackground);
}

} // namespace
