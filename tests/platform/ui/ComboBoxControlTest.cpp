// The "combobox" control: a drop-down list with an edit field, by mouse and keyboard, the text
// limit, the list calls and the notifications.
#include "UiTestSupport.h"

using uitest::Host;

namespace {

// Checks the combo box through its messages, its edit field and its open list. Tests start from
// MakeCombo, which fills a combo with a fixed set of key names and forgets the notifications so
// far, so that recorded codes belong to the test itself. They then act by pointer, key or message,
// pump, and compare the selection index, the field text and the codes under id 511. The expected
// indexes depend on the order of those names.
class ComboBoxTest : public uitest::UiTest {
protected:
    HWND MakeCombo(Host& host, DWORD style = CBS_DROPDOWN | WS_VSCROLL) {
        HWND c = host.Make("combobox", "", style | WS_TABSTOP, 10, 10, 120, 120, 511);
        for (const char* s : {"None", "Backspace", "Caps Lock", "Down", "End", "Enter", "Home",
                              "Insert", "Left", "F1", "F2", "F12"})
            SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        uitest::Pump();
        // Must follow the pump, or codes raised while the combo was being set up would be counted
        // by the test.
        host.notes.clear();
        return c;
    }
    // Walks the top-level windows from the top of the Z order and returns the first open list, or
    // null when there is none. The combo is not matched against it, so a test keeps one list open
    // at a time.
    static HWND ListOf(HWND combo) {
        // The open list is the visible top-level "ComboLBox" window.
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[16];
            GetClassNameA(h, cls, sizeof cls);
            if (strcmp(cls, "ComboLBox") == 0 && IsWindowVisible(h))
                return h;
        }
        (void)combo;
        return nullptr;
    }
};

TEST_F(ComboBoxTest, ItemsStayInInsertionOrderAndTheSelectionShowsInTheField) {
    Host host;
    HWND c = MakeCombo(host);
    EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 12);
    char buf[32];
    SendMessageA(c, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "Backspace");
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, 11, 0), 11);
    EXPECT_EQ(uitest::TextOf(c), "F12");
    // CB_ERR is the normal answer to clearing the selection with -1, and the field is emptied too.
    EXPECT_EQ(SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(uitest::TextOf(c), "");
    SetWindowTextA(c, "Q");
    EXPECT_EQ(uitest::TextOf(c), "Q");
    // Setting the text directly selects no item, so the index stays CB_ERR.
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);
    // Starting after -1 searches from the top, and case is ignored: "home" finds "Home" at index
    // 6.
    EXPECT_EQ(SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("home")),
              6);
    // The template height counts the open list; the control is as tall as its field.
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_LT(r.bottom - r.top, 40);
}

TEST_F(ComboBoxTest, TheListOpensByMouseAndAChoiceClosesIt) {
    Host host;
    HWND c = MakeCombo(host);
    RECT r;
    GetClientRect(c, &r);
    // Six pixels in from the right edge hits the drop-down arrow rather than the edit field.
    uitest::ClickClient(c, r.right - 6, r.bottom / 2);
    uitest::Pump();
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = ListOf(c);
    ASSERT_NE(list, nullptr);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    // The item rectangle is relative to the list window, so it is turned into screen coordinates
    // before the click.
    uitest::ClickAt(uitest::ScreenPoint(list, item.left + 5, (item.top + item.bottom) / 2));
    uitest::Pump();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(uitest::TextOf(c), "Down");
    std::vector<int> codes = host.Codes(511);
    std::vector<int> want = {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
    std::vector<int> seen;
    // Keeps just the four codes of interest in the order they came, so other notifications cannot
    // upset the comparison.
    for (int code : codes)
        if (std::find(want.begin(), want.end(), code) != want.end())
            seen.push_back(code);
    EXPECT_EQ(seen, want);
}

TEST_F(ComboBoxTest, AClickElsewhereCancelsTheOpenList) {
    Host host;
    HWND c = MakeCombo(host);
    SendMessageA(c, CB_SETCURSEL, 2, 0);
    SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
    uitest::Pump();
    HWND list = ListOf(c);
    ASSERT_NE(list, nullptr);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item));
    POINT over = uitest::ScreenPoint(list, item.left + 5, (item.top + item.bottom) / 2);
    // Hovering over item 5 moves the highlight but must not change the selection, which is still 2
    // after the cancel.
    headless::MovePointer(over.x, over.y); // the list follows the pointer
    uitest::ClickClient(host.hwnd, 350, 250);
    uitest::Pump();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(host.Codes(511).back(), CBN_CLOSEUP);
}

TEST_F(ComboBoxTest, TheKeyboardChangesTheSelectionAndOpensTheList) {
    Host host;
    HWND c = MakeCombo(host);
    SetFocus(c);
    SendMessageA(c, CB_SETCURSEL, 0, 0);
    // With the list closed, the arrow changes the selection at once, from 0 to 1.
    uitest::Key(VK_DOWN);
    uitest::Pump();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(uitest::TextOf(c), "Backspace");
    uitest::Key(VK_F4);
    uitest::Pump();
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    // Two steps down from index 1 reach 3, "Down", and Enter accepts it.
    uitest::Key(VK_DOWN);
    uitest::Key(VK_DOWN);
    uitest::Key(VK_RETURN);
    uitest::Pump();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(uitest::TextOf(c), "Down");
    // Alt+Down opens, Escape closes.
    headless::KeyDown(VK_MENU);
    uitest::Key(VK_DOWN);
    uitest::Pump();
    headless::KeyUp(VK_MENU);
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    uitest::Key(VK_ESCAPE);
    uitest::Pump();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, TheEditFieldTakesTypingUpToItsLimit) {
    Host host;
    HWND c = MakeCombo(host);
    SendMessageA(c, CB_LIMITTEXT, 1, 0);
    SendMessageA(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    // Forgets what the selection and the focus reported, so the CBN_EDITCHANGE found below comes
    // from typing.
    host.notes.clear();
    headless::Type("qz");
    uitest::Pump();
    // The focus selected the whole text, so the q replaced it; the z did not fit.
    EXPECT_EQ(uitest::TextOf(c), "q");
    std::vector<int> codes = host.Codes(511);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
}

TEST_F(ComboBoxTest, ADropDownListFieldChoosesByFirstLetter) {
    Host host;
    HWND c = MakeCombo(host, CBS_DROPDOWNLIST | WS_VSCROLL);
    SetFocus(c);
    headless::Type("f");
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(c), "F1");
    // The search goes on after the current item, so the same letter moves from F1 to F2.
    headless::Type("f");
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(c), "F2");
}

} // namespace
