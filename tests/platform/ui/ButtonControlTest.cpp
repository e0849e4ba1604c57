// The "button" control: clicks by mouse and keyboard, automatic check boxes and radio
// buttons, default-button style, group boxes, owner drawing and the look of its states.
#include "UiTestSupport.h"

#include <algorithm>

using uitest::Host;

namespace {

// Drives the button window class through simulated input and window messages, then checks what the
// parent was told and what was painted. A test makes its controls on a Host, acts by pointer, key
// or message, and pumps the queue so that input and painting are done before it looks. Host
// records the notification codes by control id, and its handler lets a test answer messages such
// as WM_DRAWITEM itself. Looks are checked by reading pixels back from the control's own device
// context.
class ButtonTest : public uitest::UiTest {};

TEST_F(ButtonTest, AClickNotifiesOnlyWhenPressAndReleaseAreBothOnTheButton) {
    Host host;
    HWND b = host.Make("button", "&Push", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, 7);
    uitest::Click(b);
    uitest::Pump();
    EXPECT_EQ(host.Codes(7), (std::vector<int>{BN_CLICKED}));
    EXPECT_EQ(GetFocus(), b);
    // Pressed on it, released elsewhere: no click, and the button comes back up.
    POINT p = uitest::CenterOf(b);
    // Press and release are sent apart here, so the pushed state can be read while the button is
    // still held down.
    headless::MovePointer(p.x, p.y);
    headless::ButtonDown(0);
    uitest::Pump();
    EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The button is 80 wide, so 200 to the right of its centre is well outside it.
    headless::MovePointer(p.x + 200, p.y);
    headless::ButtonUp(0);
    uitest::Pump();
    // Still the one code from the first click: the release outside added none.
    EXPECT_EQ(host.Codes(7).size(), 1u);
    EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Space presses it from the keyboard.
    uitest::Key(VK_SPACE);
    uitest::Pump();
    // The key reaches the button because the first click left the focus on it; the count goes from
    // 1 to 2.
    EXPECT_EQ(host.Codes(7).size(), 2u);
}

TEST_F(ButtonTest, CheckBoxKindsAnswerClicksAsDocumented) {
    struct Case {
        DWORD type;
        std::vector<UINT> states; // after each of three clicks
    };
    // The automatic kinds change their own state, and a radio button never unchecks itself.
    // BS_CHECKBOX leaves the change to its parent, which does nothing here, so it stays unchecked
    // through all three clicks.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
    };
    for (const Case& c : cases) {
        Host host;
        HWND b = host.Make("button", "Box", c.type | WS_TABSTOP, 10, 10, 80, 16, 3);
        for (size_t i = 0; i < c.states.size(); ++i) {
            uitest::Click(b);
            uitest::Pump();
            EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), c.states[i]) << c.type << " click " << i;
        }
        // Three clicks give three notifications even where the state did not move, as with
        // BS_CHECKBOX.
        EXPECT_EQ(host.Codes(3).size(), 3u) << c.type;
        DestroyWindow(host.hwnd);
    }
}

TEST_F(ButtonTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroupOnly) {
    Host host;
    // A group runs from one WS_GROUP control up to the next in creation order, so A and B form one
    // group and C starts another.
    HWND a = host.Make("button", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 60, 16, 1);
    HWND b = host.Make("button", "B", BS_AUTORADIOBUTTON, 10, 30, 60, 16, 2);
    HWND c = host.Make("button", "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 60, 16, 3);
    // BM_SETCHECK touches just the button it is sent to, so A and C both start checked. The click
    // on B must then clear A and leave C alone.
    SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
    uitest::Click(b);
    uitest::Pump();
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, DialogCodesNameTheButtonKinds) {
    Host host;
    struct Case {
        DWORD style;
        LRESULT code;
    };
    // Dialog code uses these answers to move the default button and to treat radio buttons as a
    // group. A group box answers like a static control because it takes no input.
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    int id = 10;
    for (const Case& c : cases) {
        HWND b = host.Make("button", "x", c.style, 0, 0, 10, 10, id++);
        EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
    }
    HWND b = host.Make("button", "x", BS_PUSHBUTTON, 0, 0, 10, 10, 99);
    // BM_SETSTYLE turns the existing push button into a default one in place. The style is masked
    // before comparing because the same word also holds the window style bits.
    SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, AGroupBoxLetsThePointerThroughToItsParent) {
    Host host;
    HWND g = host.Make("button", "Group", BS_GROUPBOX, 10, 10, 200, 100, 5);
    EXPECT_EQ(SendMessageA(g, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    // The point (100, 60) lies inside the box, which spans 10 to 210 across and 10 to 110 down,
    // yet the box must not report a click.
    uitest::ClickClient(host.hwnd, 100, 60);
    uitest::Pump();
    EXPECT_TRUE(host.Codes(5).empty());
}

TEST_F(ButtonTest, AnOwnerDrawnButtonIsDrawnByItsParentWithItsState) {
    Host host;
    std::vector<DRAWITEMSTRUCT> draws;
    host.handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam, bool* handled) -> LRESULT {
        if (msg != WM_DRAWITEM)
            return 0;
        // The structure is copied because the pointer in lParam is good only during the message.
        // The same holds for its hDC, so painting is done here and the later checks read the other
        // fields.
        draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        FillRect(draws.back().hDC, &draws.back().rcItem,
                 static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        *handled = true;
        return TRUE;
    };
    HWND b = host.Make("button", "", BS_OWNERDRAW, 20, 20, 72, 72, 1083);
    uitest::Pump();
    // Stops the test here when nothing was drawn, since back() on an empty vector is undefined.
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
    EXPECT_EQ(draws.back().CtlID, 1083u);
    EXPECT_EQ(draws.back().hwndItem, b);
    // The item rectangle is in the button's own coordinates, so its right edge is the width 72,
    // not 20 + 72.
    EXPECT_EQ(draws.back().rcItem.right, 72);
    HDC dc = GetDC(b);
    EXPECT_EQ(GetPixel(dc, 36, 36), RGB(0, 0, 0));
    ReleaseDC(b, dc);
    // Disabling must cause a fresh draw, as the state is read from the latest record.
    EnableWindow(b, FALSE);
    uitest::Pump();
    EXPECT_TRUE(draws.back().itemState & ODS_DISABLED);
}

TEST_F(ButtonTest, WhatTheOwnerLeavesUndrawnShowsTheParentsBackground) {
    Host host;
    host.handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam, bool* handled) -> LRESULT {
        if (msg != WM_DRAWITEM)
            return 0;
        const auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Paints just the top left 10 by 10 of the 72 by 72 button, so (5, 5) turns black while
        // the middle and the last pixel (71, 71) keep the background.
        const RECT corner{0, 0, 10, 10};
        FillRect(dis->hDC, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        *handled = true;
        return TRUE;
    };
    HWND b = host.Make("button", "", BS_OWNERDRAW, 20, 20, 72, 72, 1083);
    uitest::Pump();
    HDC dc = GetDC(b);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 36, 36), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, 71, 71), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(b, dc);
}

TEST_F(ButtonTest, ACheckedFlatBoxWithoutTextShowsItsMark) {
    Host host;
    HWND b = host.Make("button", "", BS_AUTOCHECKBOX | BS_FLAT, 10, 10, 13, 13, 513);
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    uitest::Pump();
    HDC dc = GetDC(b);
    // The flat frame is the shadow colour, the inside white, the check mark black.
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_WINDOW));
    int dark = 0;
    // Counts black pixels in the 9 by 9 inside of the box, 81 in all, so the test asks for a mark
    // without fixing its shape.
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x)
            dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
    EXPECT_GT(dark, 10);
    ReleaseDC(b, dc);
}

// The box of a check box, its mark, the circle of a radio button and the gap to the text are
// designed at 96 dpi and grow with the density.
TEST_F(ButtonTest, CheckBoxesAndRadioButtonsGrowWithTheDensity) {
    struct Case {
        int dpi;
        int box, mark, radio;
    };
    // Sizes are the 96 dpi ones times dpi / 96, rounded to nearest with halves up. At 144 the box
    // is 13 * 1.5 = 19.5, so 20, and the mark 7 * 1.5 = 10.5, so 11.
    const Case cases[] = {{96, 13, 7, 12}, {120, 16, 9, 15}, {144, 20, 11, 18}, {192, 26, 14, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        headless::ResetDesktop();
        // The density is set before the host exists, so the window and its controls are made at
        // that density.
        headless::SetDpi(c.dpi);
        Host host;
        HWND check = host.Make("button", "Ctrl", BS_AUTOCHECKBOX | BS_FLAT, 0, 0, 120, 40, 1);
        HWND radio = host.Make("button", "One", BS_AUTORADIOBUTTON, 0, 50, 120, 40, 2);
        SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
        uitest::Pump();
        // The bounding box of the pixels in `area` of `hwnd` for which `ink` holds.
        auto box = [](HWND hwnd, RECT area, auto ink) {
            HDC dc = GetDC(hwnd);
            // Starts inside out, so the first matching pixel sets all four edges. With no match
            // the width comes out negative and the size checks fail.
            RECT found{area.right, area.bottom, area.left, area.top};
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    if (ink(GetPixel(dc, x, y))) {
                        found.left = std::min<LONG>(found.left, x);
                        found.top = std::min<LONG>(found.top, y);
                        // Right and bottom are exclusive, so right minus left is the width in
                        // pixels.
                        found.right = std::max<LONG>(found.right, x + 1);
                        found.bottom = std::max<LONG>(found.bottom, y + 1);
                    }
            ReleaseDC(hwnd, dc);
            return found;
        };
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        auto notFace = [&](COLORREF p) { return p != face; };
        // One column wider than the box, so a box drawn too wide is noticed while the text stays
        // out of the search.
        const RECT left{0, 0, c.box + 1, 40};
        const RECT square = box(check, left, notFace);
        EXPECT_EQ(square.right - square.left, c.box);
        EXPECT_EQ(square.bottom - square.top, c.box);
        const RECT mark = box(check, square, [](COLORREF p) { return p == RGB(0, 0, 0); });
        EXPECT_EQ(mark.right - mark.left, c.mark);
        EXPECT_EQ(mark.bottom - mark.top, c.mark);
        // The text begins after the gap.
        const RECT text = box(check, RECT{c.box, 0, 120, 40}, notFace);
        // The gap is 4 pixels at 96 dpi and grows with the box: at 144 it is 20 * 4 / 13 = 6, so
        // the text starts at 26 or later.
        EXPECT_GE(text.left, c.box + c.box * 4 / 13);
        const RECT circle = box(radio, RECT{0, 0, c.radio + 1, 40}, notFace);
        EXPECT_EQ(circle.right - circle.left, c.radio);
        EXPECT_EQ(circle.bottom - circle.top, c.radio);
    }
}

TEST_F(ButtonTest, APushButtonIsDrawnRaisedAndSunkenWhilePressed) {
    Host host;
    HWND b = host.Make("button", "OK", BS_PUSHBUTTON, 10, 10, 75, 23, 1);
    uitest::Pump();
    HDC dc = GetDC(b);
    // The button is 75 by 23, so (74, 22) is its last pixel. Raised means a light top left edge, a
    // black outer edge at the bottom right and a shadow line just inside that.
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 74, 22), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 73, 21), GetSysColor(COLOR_BTNSHADOW));
    ReleaseDC(b, dc);
    // Shows the pressed look without the mouse, and the light and shadow edges change places.
    SendMessageA(b, BM_SETSTATE, TRUE, 0);
    uitest::Pump();
    dc = GetDC(b);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 74, 22), GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(b, dc);
}

} // namespace
