/*
 * Checks when a window's client area counts as visible, using real popups on a fresh headless
 * desktop of 640 by 480. Popups made later lie above earlier ones, so the order of creation
 * decides which window is covered.
 */
#include <gtest/gtest.h>

#include "drawing/ClientVisibility.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"

namespace {

HWND Popup(int x, int y, int w, int h, DWORD style = WS_VISIBLE) {
    return CreateWindowExA(0, "static", "", WS_POPUP | style, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

class ClientVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override { headless::ResetDesktop(640, 480); }
};

TEST_F(ClientVisibilityTest, AShownWindowIsVisible) {
    HWND hwnd = Popup(10, 10, 100, 80);
    EXPECT_TRUE(IsClientVisible(hwnd));
}

TEST_F(ClientVisibilityTest, AHiddenWindowIsNot) {
    // Style 0 replaces the default WS_VISIBLE, so the window exists but is not shown.
    HWND hwnd = Popup(10, 10, 100, 80, 0);
    EXPECT_FALSE(IsClientVisible(hwnd));
}

TEST_F(ClientVisibilityTest, AWindowWhollyCoveredByAnotherIsNot) {
    HWND below = Popup(10, 10, 100, 80);
    Popup(0, 0, 200, 200);
    EXPECT_FALSE(IsClientVisible(below));
}

TEST_F(ClientVisibilityTest, APartlyCoveredWindowIsVisible) {
    HWND below = Popup(10, 10, 100, 80);
    // Covers the columns up to 50, leaving 50 to 110 of the lower window in view.
    Popup(0, 0, 50, 200);
    EXPECT_TRUE(IsClientVisible(below));
}

TEST_F(ClientVisibilityTest, AWindowOffTheScreenIsNot) {
    HWND hwnd = Popup(700, 500, 100, 80);
    EXPECT_FALSE(IsClientVisible(hwnd));
}

TEST_F(ClientVisibilityTest, NotAWindowIsNotVisible) {
    HWND hwnd = Popup(10, 10, 100, 80);
    // The handle is now stale, and must be answered like null.
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsClientVisible(hwnd));
    EXPECT_FALSE(IsClientVisible(nullptr));
}

} // namespace
