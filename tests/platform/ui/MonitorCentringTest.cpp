// Windows centred "on the screen" on a screen of several monitors: a message box and a DS_CENTER
// dialog land in the middle of the monitor that holds their owner, or the pointer without one,
// never across the edge between two monitors.
#include "UiTestSupport.h"

#include <cstdlib>

using uitest::ModalScript;

namespace {

// 1600 x 600: 800 x 600 on the left, 800 x 480 on the right.
constexpr RECT kLeft{0, 0, 800, 600};
// Shorter than kLeft, so the vertical centres differ too: 240 here, 300 on the left. Centring on
// the whole 1600 x 600 screen would give (800, 300), which matches neither monitor.
constexpr RECT kRight{800, 0, 1600, 480};

class MonitorCentringTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        headless::SetScreenSize(1600, 600);
        headless::SetMonitors({kLeft, kRight});
        uitest::Pump();
    }
    // The window is 200 wide, so x = 750 spans 750 to 950: 50 pixels on the left monitor and 150
    // on the right. The caller destroys it.
    static HWND Owner(int x) {
        return CreateWindowExA(0, "static", "owner", WS_POPUP | WS_VISIBLE, x, 100, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
    }
    // Whether `window` lies centred (within a pixel) on `monitor`.
    static void ExpectCentredOn(HWND window, const RECT& monitor, const char* what) {
        RECT r{};
        GetWindowRect(window, &r);
        // Sums of opposite edges are twice the centre, which avoids rounding from a halving; a
        // difference of 2 is therefore one pixel. A window from 1100 to 1301 on kRight gives 2401
        // against 2400 and passes.
        EXPECT_LE(std::abs((r.left + r.right) - (monitor.left + monitor.right)), 2) << what;
        EXPECT_LE(std::abs((r.top + r.bottom) - (monitor.top + monitor.bottom)), 2) << what;
        // The monitors meet at x = 800, so only the left and right edges can cross from one to the
        // other.
        EXPECT_GE(r.left, monitor.left) << what;
        EXPECT_LE(r.right, monitor.right) << what;
    }
};

struct Case {
    const char* what;
    int ownerX; // -1: no owner
    POINT pointer;
    RECT monitor;
};
// Where there is an owner, the pointer is on the other monitor, so a placement that followed the
// pointer would fail.
const Case kCases[] = {
    {"owner on the left", 100, {1500, 100}, kLeft},
    {"owner on the right", 1000, {100, 100}, kRight},
    {"owner across the edge, mostly right", 750, {100, 100}, kRight},
    {"no owner, pointer on the right", -1, {1500, 100}, kRight},
    {"no owner, pointer on the left", -1, {10, 590}, kLeft},
};

TEST_F(MonitorCentringTest, AMessageBoxIsCentredOnItsOwnersMonitorElseThePointers) {
    for (const Case& c : kCases) {
        // The pointer has to be in place before the box opens, as an ownerless box takes its
        // monitor from it.
        headless::MovePointer(c.pointer.x, c.pointer.y);
        HWND owner = c.ownerX >= 0 ? Owner(c.ownerX) : nullptr;
        ModalScript script({ModalScript::Do([&](HWND box) {
            ExpectCentredOn(box, c.monitor, c.what);
            uitest::Key(VK_RETURN);
        })});
        EXPECT_EQ(MessageBoxA(owner, "Text", "Title", MB_OK), IDOK) << c.what;
        if (owner)
            DestroyWindow(owner);
    }
}

TEST_F(MonitorCentringTest, ACentredDialogIsCentredOnItsOwnersMonitorElseThePointers) {
    const DialogItemTemplate items[] = {dlg::DefPushButton("OK", IDOK, 10, 10, 35, 15)};
    // The position is left at zero; DS_CENTER is what has to move the dialog to the middle.
    const DialogTemplate centred = {WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER |
                                        WS_VISIBLE,
                                    0,
                                    0,
                                    0,
                                    120,
                                    60,
                                    "Centred",
                                    "MS Sans Serif",
                                    8,
                                    items,
                                    1};
    for (const Case& c : kCases) {
        headless::MovePointer(c.pointer.x, c.pointer.y);
        HWND owner = c.ownerX >= 0 ? Owner(c.ownerX) : nullptr;
        // A modeless dialog returns at once, so it can be measured directly without a ModalScript.
        HWND dialog = CreateDialogIndirectParamA(nullptr, &centred, owner, nullptr, 0);
        ASSERT_NE(dialog, nullptr) << c.what;
        ExpectCentredOn(dialog, c.monitor, c.what);
        DestroyWindow(dialog);
        if (owner)
            DestroyWindow(owner);
    }
}

} // namespace
