/*
 * Registers and removes the window class of the saver, and creates a window from it to see that it
 * brings its own effect. A window class belongs to the process and outlasts a test, so the fixture
 * removes it after each one.
 */
#include <gtest/gtest.h>

#include "SaverTestSupport.h"
#include "saver/SaverWindowClass.h"

namespace {

using namespace savertest;

class SaverWindowClassTest : public SaverTest {
protected:
    // Runs before the base teardown and also after tests that have already removed the class,
    // which is fine because removing nothing counts as success.
    void TearDown() override {
        UnregisterSaverWindowClass();
        SaverTest::TearDown();
    }
};

TEST_F(SaverWindowClassTest, RegistersACopyOfTheStaticClass) {
    ASSERT_TRUE(RegisterSaverWindowClass());
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kSaverWindowClassName, &wc));
    EXPECT_TRUE(wc.style & CS_BYTEALIGNWINDOW);
    EXPECT_FALSE(wc.style & CS_GLOBALCLASS);
    EXPECT_TRUE(RegisterSaverWindowClass()); // already registered, with this procedure
}

TEST_F(SaverWindowClassTest, ANameTakenByAnotherClassIsRefused) {
    WNDCLASSA wc{};
    // The same name with a different window procedure; registering succeeds only when the name is
    // free or already has the saver's own procedure.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSaverWindowClassName;
    ASSERT_TRUE(RegisterClassA(&wc));
    EXPECT_FALSE(RegisterSaverWindowClass());
    EXPECT_TRUE(UnregisterSaverWindowClass()); // nothing of ours to remove
    // The fixture leaves a foreign class alone, so the test must remove it itself or the name
    // stays taken.
    UnregisterClassA(kSaverWindowClassName, GetModuleHandleA(nullptr));
}

TEST_F(SaverWindowClassTest, EachWindowGetsAPlainEffectThatEndsWithIt) {
    ASSERT_TRUE(RegisterSaverWindowClass());
    SaverSettings::Color().Write(static_cast<int32_t>(kGreen));
    HWND hwnd = CreateWindowExA(0, kSaverWindowClassName, "", WS_POPUP | WS_VISIBLE, 20, 20, 100,
                                60, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    headless::PumpUntilIdle();
    // The test creates no effect; the one found here was attached while the window was being
    // created.
    auto* effect = dynamic_cast<SaverEffect*>(CWnd::FromHandlePermanent(hwnd));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsAnimated());
    EXPECT_EQ(effect->GetPicture(), nullptr);
    EXPECT_RECT(Screen().BoxOf(kGreen), 20, 20, 120, 80); // started: its background shows
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(AfxWndProc));
    DestroyWindow(hwnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr); // deleted with its window
}

TEST_F(SaverWindowClassTest, UnregisteringRemovesTheClassOnce) {
    ASSERT_TRUE(RegisterSaverWindowClass());
    EXPECT_TRUE(UnregisterSaverWindowClass());
    WNDCLASSA wc{};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kSaverWindowClassName, &wc));
    EXPECT_TRUE(UnregisterSaverWindowClass());
}

} // namespace
