// The "listbox" control: sorting, the item calls, selection notifications that come only from
// the user's real changes, double clicks, keyboard navigation, its scroll bar and integral
// height.
#include "UiTestSupport.h"

using uitest::Host;

namespace {

// Drives list boxes with messages and simulated mouse and keyboard input, then checks their state
// and what they report to their parent. Most tests fill a sorted list through MakeList, and their
// expected indexes come from its order: Blank Screen 0, Blinds 1, bounce 2, Centered 3, Eraser 4,
// Message 5, Random 6, Reflection 7, Slide Left 8, Wallpaper 9. The Host is the parent and records
// notification codes by control id; clearing its notes starts a fresh record. Messages are pumped
// between an input and the checks on its effect.
class ListBoxTest : public uitest::UiTest {
protected:
    // The names are added out of order, so the expected indexes can come only from LBS_SORT. The
    // control gets id 400, the one the tests pass to Codes.
    HWND MakeList(Host& host,
                  DWORD style = LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL) {
        HWND l =
            host.Make("listbox", "", style | WS_TABSTOP, 10, 10, 150, 100, 400, WS_EX_CLIENTEDGE);
        for (const char* s : {"Random", "Blank Screen", "bounce", "Eraser", "Wallpaper",
                              "Slide Left", "Centered", "Blinds", "Reflection", "Message"})
            SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        uitest::Pump();
        return l;
    }
    static std::string Item(HWND l, int i) {
        char buf[64] = {};
        // LB_GETTEXT is given no buffer size, so an item read here may have at most 63 characters.
        SendMessageA(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    static POINT ItemPoint(HWND l, int i) {
        // The rectangle is in client coordinates. The point lies 10 pixels in and halfway down the
        // row, so the item must be scrolled into view for a click to hit it.
        RECT r;
        SendMessageA(l, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return uitest::ScreenPoint(l, r.left + 10, (r.top + r.bottom) / 2);
    }
};

TEST_F(ListBoxTest, SortedListsKeepTheirItemsInCaseBlindOrder) {
    Host host;
    HWND l = MakeList(host);
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(Item(l, 0), "Blank Screen");
    EXPECT_EQ(Item(l, 1), "Blinds");
    EXPECT_EQ(Item(l, 2), "bounce");
    EXPECT_EQ(Item(l, 9), "Wallpaper");
    EXPECT_EQ(SendMessageA(l, LB_GETTEXTLEN, 2, 0), 6);
    EXPECT_EQ(SendMessageA(l, LB_GETTEXTLEN, 10, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("RANDOM")),
              6);
    EXPECT_EQ(
        SendMessageA(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("bl")), 0);
    // The search begins after the given item: starting at 0 passes over Blank Screen and finds
    // Blinds.
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("bl")), 1);
    // Deleting returns the number of items left, 10 - 1 = 9.
    EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 0, 0), 9);
    SendMessageA(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, OnlyARealChangeByTheUserNotifiesTheSelection) {
    Host host;
    HWND l = MakeList(host);
    EXPECT_EQ(SendMessageA(l, LB_SETCURSEL, 3, 0), 3);
    uitest::Pump();
    EXPECT_TRUE(host.Codes(400).empty() || std::find(host.Codes(400).begin(), host.Codes(400).end(),
                                                     LBN_SELCHANGE) == host.Codes(400).end());
    host.notes.clear();
    uitest::ClickAt(ItemPoint(l, 1));
    uitest::Pump();
    // The click first gives the list the focus, then moves the selection from 3 to 1.
    EXPECT_EQ(host.Codes(400), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    host.notes.clear();
    // The same item again: no change, no notification.
    headless::AdvanceClock(1000);
    // The clock was moved on by a second so that this click does not pair with the previous one
    // into a double click.
    uitest::ClickAt(ItemPoint(l, 1));
    uitest::Pump();
    EXPECT_TRUE(host.Codes(400).empty());
    // A double click notifies it as such.
    uitest::DoubleClickAt(ItemPoint(l, 2));
    uitest::Pump();
    // The first click of the pair moves the selection from 1 to 2, hence LBN_SELCHANGE before
    // LBN_DBLCLK. The list already has the focus, so no LBN_SETFOCUS comes.
    EXPECT_EQ(host.Codes(400), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxTest, TheKeyboardMovesTheSelection) {
    Host host;
    HWND l = MakeList(host);
    SetFocus(l);
    SendMessageA(l, LB_SETCURSEL, 0, 0);
    struct Step {
        UINT vk;
        int sel;
    };
    const Step steps[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_UP, 1},   {VK_END, 9},
                          {VK_HOME, 0}, {VK_NEXT, 5}, {VK_PRIOR, 0}};
    int rows = 0;
    RECT r;
    GetClientRect(l, &r);
    // Counts only the rows that fit whole.
    rows = r.bottom / static_cast<int>(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0));
    for (const Step& s : steps) {
        uitest::Key(s.vk);
        uitest::Pump();
        // Page Down from the top stops at the last whole row, which depends on the item height:
        // with 6 rows that is index 5.
        int expect = s.vk == VK_NEXT ? std::min(9, rows - 1) : s.sel;
        EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), expect) << s.vk;
    }
    headless::Type("w");
    uitest::Pump();
    EXPECT_EQ(Item(l, static_cast<int>(SendMessageA(l, LB_GETCURSEL, 0, 0))), "Wallpaper");
    int changes = 0;
    for (int c : host.Codes(400))
        changes += c == LBN_SELCHANGE;
    // Seven steps and the typed letter each move the selection once; the LB_SETCURSEL before them
    // adds nothing.
    EXPECT_EQ(changes, 8);
}

TEST_F(ListBoxTest, ItsScrollBarScrollsTheItems) {
    Host host;
    HWND l = MakeList(host);
    EXPECT_EQ(SendMessageA(l, LB_GETTOPINDEX, 0, 0), 0);
    RECT r;
    GetClientRect(l, &r);
    // The down arrow at the bottom right of the list.
    uitest::ClickClient(l, r.right - 5, r.bottom - 5);
    uitest::Pump();
    EXPECT_EQ(SendMessageA(l, LB_GETTOPINDEX, 0, 0), 1);
    // Selecting the last item must scroll it wholly into view.
    SendMessageA(l, LB_SETCURSEL, 9, 0);
    int top = static_cast<int>(SendMessageA(l, LB_GETTOPINDEX, 0, 0));
    EXPECT_GT(top, 1);
    RECT last;
    SendMessageA(l, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&last));
    EXPECT_LE(last.bottom, r.bottom);
}

TEST_F(ListBoxTest, IntegralHeightShrinksTheListToWholeItems) {
    Host host;
    // Without LBS_NOINTEGRALHEIGHT the leftover part of a row is cut off: with items 16 high, 100
    // pixels would become 96.
    HWND l = host.Make("listbox", "", LBS_NOTIFY | WS_VSCROLL, 10, 10, 100, 100, 1);
    RECT r;
    GetClientRect(l, &r);
    int h = static_cast<int>(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(r.bottom % h, 0);
    HWND free = host.Make("listbox", "", LBS_NOINTEGRALHEIGHT, 120, 10, 100, 100, 2);
    RECT fr;
    GetWindowRect(free, &fr);
    EXPECT_EQ(fr.bottom - fr.top, 100);
}

TEST_F(ListBoxTest, ItemDataAndOwnerDrawing) {
    Host host;
    std::vector<UINT> drawn;
    UINT measured = 0;
    // Set before the list is made, because WM_MEASUREITEM arrives during its creation.
    host.handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam, bool* handled) -> LRESULT {
        if (msg == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            m->itemHeight = 20;
            measured = m->CtlType;
            *handled = true;
            return TRUE;
        }
        if (msg == WM_DRAWITEM) {
            drawn.push_back(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->itemID);
            *handled = true;
            return TRUE;
        }
        return 0;
    };
    HWND l = host.Make("listbox", "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                       10, 10, 100, 100, 7);
    EXPECT_EQ(measured, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0), 20);
    SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    SendMessageA(l, LB_SETITEMDATA, 1, 1234);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 1, 0), 1234);
    uitest::Pump();
    // The list is unsorted, so "two" is item 1; its WM_DRAWITEM comes with the painting done by
    // Pump.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1u), drawn.end());
}

} // namespace
