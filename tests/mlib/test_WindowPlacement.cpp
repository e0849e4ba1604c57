// CentreWindow and FitWindowToChild on the headless desktop (640 x 480).
#include <gtest/gtest.h>

#include "mlib/WindowPlacement.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"

namespace {

// The tests make real windows on the headless desktop, call CentreWindow or FitWindowToChild on
// them, and compare the screen rectangles that result with positions worked out beforehand. SetUp
// gives each test a 640 x 480 desktop, the size the expected numbers are built on. Popup makes
// borderless windows, so the size asked for is also the size of the client area, and Rect reads a
// window back in screen coordinates. The cases go from a visible parent to the screen edges, then
// to the monitor chosen without such a parent, and end with child windows and a frame fitted
// around its child.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Install();
        headless::ResetDesktop(640, 480);
    }
    static HWND Popup(int x, int y, int w, int h, HWND owner = nullptr, bool visible = true) {
        return CreateWindowExA(0, "static", "", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, w, h,
                               owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    static RECT Rect(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return r;
    }
};

TEST_F(WindowPlacementTest, CentresOverTheParentsClientArea) {
    // An overlapped window has a caption, so its client area starts below the window's top.
    // Centring over the whole window rectangle would give another top than the one expected here.
    HWND parent = CreateWindowExA(0, "static", "", WS_OVERLAPPED | WS_VISIBLE, 100, 50, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND window = Popup(0, 0, 101, 51, parent);
    CentreWindow(window, true);
    RECT pc;
    GetClientRect(parent, &pc);
    POINT o{0, 0};
    ClientToScreen(parent, &o);
    RECT r = Rect(window);
    // Each size is halved on its own, and the window's odd sizes make the rounding count: 101 / 2
    // is 50 and 51 / 2 is 25. Halving the difference instead could land one pixel away.
    EXPECT_EQ(r.left, o.x + pc.right / 2 - 101 / 2);
    EXPECT_EQ(r.top, o.y + pc.bottom / 2 - 51 / 2);
    EXPECT_EQ(r.right - r.left, 101);
}

struct EdgeCase {
    RECT parent;
    SIZE window;
    POINT expected;
};

// Near the screen edges the window is pushed back inside the screen.
TEST_F(WindowPlacementTest, StaysOnTheScreenNearItsEdges) {
    // Plain centring would leave the screen in each case. In the first, the parent's middle is x =
    // 600, which gives 500 to 700, so the window moves back to 440. In the second, the middle (50,
    // 450) gives (-50, 400), and the bottom at 500 is pulled up to 480, hence (0, 380). In the
    // third, the middle (0, 0) gives (-60, -30), raised to (0, 0).
    const EdgeCase cases[] = {
        {{560, 100, 640, 200}, {200, 100}, {440, 100}}, // right edge
        {{0, 420, 100, 480}, {200, 100}, {0, 380}},     // left and bottom edges
        {{-50, -40, 50, 40}, {120, 60}, {0, 0}},        // parent partly off the top left
    };
    for (const EdgeCase& c : cases) {
        HWND parent = Popup(c.parent.left, c.parent.top, c.parent.right - c.parent.left,
                            c.parent.bottom - c.parent.top);
        HWND window = Popup(5, 5, c.window.cx, c.window.cy, parent);
        CentreWindow(window, true);
        RECT r = Rect(window);
        EXPECT_EQ(r.left, c.expected.x) << c.parent.left;
        EXPECT_EQ(r.top, c.expected.y) << c.parent.left;
        EXPECT_LE(r.right, 640);
        EXPECT_LE(r.bottom, 480);
        // The owned window goes first, because destroying an owner destroys the windows it owns as
        // well.
        DestroyWindow(window);
        DestroyWindow(parent);
    }
}

TEST_F(WindowPlacementTest, AWindowLargerThanTheScreenIsNotMoved) {
    HWND parent = Popup(100, 100, 200, 100);
    // One side too large is enough to leave both coordinates alone: 700 exceeds 640 though 300
    // would fit in the height. The second window has it the other way round, and is centred on the
    // screen instead of a parent.
    HWND over = Popup(7, 9, 700, 300, parent);
    CentreWindow(over, true);
    EXPECT_EQ(Rect(over).left, 7);
    EXPECT_EQ(Rect(over).top, 9);
    HWND alone = Popup(7, 9, 300, 500);
    CentreWindow(alone, false);
    EXPECT_EQ(Rect(alone).left, 7);
    EXPECT_EQ(Rect(alone).top, 9);
}

TEST_F(WindowPlacementTest, CentresOnTheScreenWithoutAVisibleParent) {
    HWND hiddenParent = Popup(0, 0, 100, 100, nullptr, false);
    HWND window = Popup(0, 0, 101, 51, hiddenParent);
    CentreWindow(window, true);
    // Here the difference is halved, giving 269 and 214. Halving each size separately, as over a
    // parent, would give 270 and 215. Had the hidden parent counted, its middle (50, 50) would
    // have put the window at (0, 25).
    EXPECT_EQ(Rect(window).left, (640 - 101) / 2);
    EXPECT_EQ(Rect(window).top, (480 - 51) / 2);
    HWND other = Popup(0, 0, 100, 50);
    CentreWindow(other, false);
    EXPECT_EQ(Rect(other).left, 270);
    EXPECT_EQ(Rect(other).top, 215);
}

TEST_F(WindowPlacementTest, OnSeveralMonitorsTheScreenIsTheMonitorOfTheOwnerOrPointer) {
    // 1280 x 480: two 640 x 480 monitors side by side.
    headless::SetScreenSize(1280, 480);
    headless::SetMonitors({{0, 0, 640, 480}, {640, 0, 1280, 480}});
    struct Case {
        const char* what;
        int ownerX;     // -1: no owner
        bool visible;   // the owner's
        int pointerX;
        POINT expected; // with bOverParent false, or an owner that is hidden
    };
    // In the owner rows the pointer is on the other monitor, so the result shows that even a
    // hidden owner decides before the pointer does. The pointer counts only in the rows without an
    // owner.
    const Case cases[] = {
        {"hidden owner on the right", 900, false, 10, {640 + 270, 215}},
        {"hidden owner on the left", 10, false, 1000, {270, 215}},
        {"no owner, pointer on the right", -1, true, 1000, {640 + 270, 215}},
        {"no owner, pointer on the left", -1, true, 10, {270, 215}},
    };
    for (const Case& c : cases) {
        headless::MovePointer(c.pointerX, 100);
        HWND owner = c.ownerX >= 0 ? Popup(c.ownerX, 100, 100, 100, nullptr, c.visible) : nullptr;
        HWND window = Popup(0, 0, 100, 50, owner);
        CentreWindow(window, true);
        EXPECT_EQ(Rect(window).left, c.expected.x) << c.what;
        EXPECT_EQ(Rect(window).top, c.expected.y) << c.what;
        DestroyWindow(window);
        if (owner)
            DestroyWindow(owner);
    }
    // Over a visible owner near the edge between the monitors, it stays on the owner's monitor.
    HWND owner = Popup(600, 100, 30, 30);
    HWND window = Popup(0, 0, 200, 100, owner);
    CentreWindow(window, true);
    // The owner's middle is x = 615, so plain centring would span 515 to 715 and cross into the
    // right monitor. Pushed back, the window ends at 640, although the desktop goes on to 1280.
    EXPECT_EQ(Rect(window).right, 640);
}

TEST_F(WindowPlacementTest, ACentredChildIsPlacedInItsParentsCoordinates) {
    HWND parent = Popup(200, 100, 300, 200);
    HWND child = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent,
                                 nullptr, nullptr, nullptr);
    CentreWindow(child, true);
    RECT r = Rect(child);
    // A child is moved in its parent's client coordinates, here to (100, 75), which is (300, 175)
    // on the screen. Screen coordinates used for the move would add the parent's origin twice and
    // give (500, 275).
    EXPECT_EQ(r.left, 200 + 100);
    EXPECT_EQ(r.top, 100 + 75);
}

const MenuItemTemplate kItems[] = {menu::Item("&Go", 1)};
const MenuItemTemplate kBar[] = {menu::Popup("&File", kItems),   menu::Popup("&Edit", kItems),
                                 menu::Popup("&View", kItems),   menu::Popup("&Options", kItems),
                                 menu::Popup("&Window", kItems), menu::Popup("&Help", kItems)};
// The count must match the number of entries in kBar.
const MenuTemplate kMenu = {kBar, 6};

// A frame with a menu bar that wraps at narrow widths, fitted around a bordered child dialog.
TEST_F(WindowPlacementTest, FitsTheFrameToTheChildAndFittingTwiceChangesNothing) {
    HMENU menu = LoadMenuIndirectA(&kMenu);
    HWND frame = CreateWindowExA(0, "static", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                 500, 400, nullptr, menu, nullptr, nullptr);
    HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, "static", "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                 10, 10, 90, 60, frame, nullptr, nullptr, nullptr);
    // Taken once, before any fitting, so that both rounds are held to the same size.
    RECT childClient;
    GetClientRect(child, &childClient);
    // The second round starts from a frame that already fits. A menu height or border counted
    // wrongly would make the frame grow or shrink again.
    for (int round = 0; round < 2; ++round) {
        FitWindowToChild(frame, child);
        RECT fc;
        GetClientRect(frame, &fc);
        EXPECT_EQ(fc.right, childClient.right) << round;
        EXPECT_EQ(fc.bottom, childClient.bottom) << round;
        // The child's client area starts at the frame's client origin.
        POINT frameOrigin{0, 0}, childOrigin{0, 0};
        ClientToScreen(frame, &frameOrigin);
        ClientToScreen(child, &childOrigin);
        // With the client origins together, the child's own border lies outside the frame's client
        // area.
        EXPECT_EQ(childOrigin.x, frameOrigin.x) << round;
        EXPECT_EQ(childOrigin.y, frameOrigin.y) << round;
    }
}

} // namespace
