// Registering and unregistering the display control classes, and counting the program's
// windows over the desktop window's children.
#include "controls/DisplayClasses.h"

#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using DisplayClassesTest = ControlsTest;

// Asks the platform whether the class exists under this module, independently of the program's own
// record. The tests compare the two, since they can differ after a partial registration.
bool Registered(const char* name) {
    WNDCLASSA wc{};
    return GetClassInfoA(GetModuleHandleA(nullptr), name, &wc) != FALSE;
}

TEST_F(DisplayClassesTest, RegistersAllFiveClasses) {
    EXPECT_TRUE(DisplayClassesRegistered());
    EXPECT_TRUE(ColorClassRegistered());
    for (const char* name :
         {"VELKDIL32", "VELKDILDATE32", "VELKDILTIME32", "VELKDILTIMER32", "VELKCOLOR32"})
        EXPECT_TRUE(Registered(name)) << name;
}

TEST_F(DisplayClassesTest, TheDesktopWindowIsARealWindowWhoseChildrenAreTheTopLevelWindows) {
    HWND desktop = GetDesktopWindow();
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(IsWindow(desktop));
    RECT r;
    ASSERT_TRUE(GetWindowRect(desktop, &r));
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    // A null argument to GetTopWindow means the desktop, so both calls must name the same first
    // window in the Z order.
    EXPECT_EQ(GetWindow(desktop, GW_CHILD), GetTopWindow(nullptr));
    int count = 0;
    bool sawHost = false;
    for (HWND w = GetWindow(desktop, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        ++count;
        sawHost = sawHost || w == m_host;
    }
    EXPECT_TRUE(sawHost);
    EXPECT_GE(count, 1);
}

// The count is one more than the number of windows found, so 1 means that none is left. Only
// differences are checked here, because the number of other windows is not fixed.
TEST_F(DisplayClassesTest, CountsTheProgramsTopLevelWindowsPlusOne) {
    const int withHost = CountProgramWindows();
    DestroyWindow(m_host);
    // The library's hidden window may be there too; the host made one more.
    EXPECT_EQ(CountProgramWindows(), withHost - 1);
    HWND a = CreateWindowExA(0, "static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(CountProgramWindows(), withHost);
    DestroyWindow(a);
}

TEST_F(DisplayClassesTest, UnregistersOnlyWhenNoWindowOfTheProgramIsLeft) {
    // The host dialog alone takes the count above 1, which is enough to make both unregister calls
    // refuse and leave classes and records as they were.
    ASSERT_GT(CountProgramWindows(), 1);
    EXPECT_FALSE(UnregisterDisplayClasses());
    EXPECT_FALSE(UnregisterColorClass());
    EXPECT_TRUE(DisplayClassesRegistered());
    EXPECT_TRUE(Registered("VELKDIL32"));
    // With every top-level window gone the classes go, and their records are cleared.
    while (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD))
        DestroyWindow(w);
    // Every top-level window must be gone first, including any hidden one, or the calls below
    // would refuse.
    ASSERT_EQ(CountProgramWindows(), 1);
    EXPECT_TRUE(UnregisterDisplayClasses());
    EXPECT_TRUE(UnregisterColorClass());
    EXPECT_FALSE(DisplayClassesRegistered());
    EXPECT_FALSE(ColorClassRegistered());
    for (const char* name :
         {"VELKDIL32", "VELKDILDATE32", "VELKDILTIME32", "VELKDILTIMER32", "VELKCOLOR32"})
        EXPECT_FALSE(Registered(name)) << name;
    // Nothing left to unregister the second time.
    EXPECT_FALSE(UnregisterDisplayClasses());
}

// Classes are registered in order, and a failure ends the run without undoing earlier ones: the
// first name stays registered, the third is never tried, and the group's record stays false.
TEST_F(DisplayClassesTest, TheFirstFailureStopsTheGroup) {
    while (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD))
        DestroyWindow(w);
    // The fixture has already registered the group, so its names must be freed before another
    // class can take one.
    ASSERT_TRUE(UnregisterDisplayClasses());
    // Another procedure holds the second name.
    WNDCLASSA other{};
    // The differing window procedure is what causes the failure, as registering a name again with
    // the same procedure succeeds.
    other.lpfnWndProc = DefWindowProcA;
    other.hInstance = GetModuleHandleA(nullptr);
    other.lpszClassName = "VELKDILDATE32";
    ASSERT_TRUE(RegisterClassA(&other));
    EXPECT_FALSE(RegisterDisplayClasses());
    EXPECT_FALSE(DisplayClassesRegistered());
    EXPECT_TRUE(Registered("VELKDIL32"));
    EXPECT_FALSE(Registered("VELKDILTIME32"));
}

} // namespace
