// The "scrollbar" control: range and position, and the codes of WM_HSCROLL for every action.
#include "UiTestSupport.h"

using uitest::Host;

namespace {

// Drives a horizontal scroll bar control with direct calls, mouse input and keys, and checks the
// WM_HSCROLL notifications its parent window receives. The tests start from MakeBar, so the range
// is 0 to 100 and the position 50. Host records the notifications, and Codes reduces them to their
// scroll codes in order of arrival. After queuing mouse or key input a test pumps before it reads
// the notes, and time passes by explicit clock steps, which makes the repeat counts exact.
class ScrollBarTest : public uitest::UiTest {
protected:
    HWND MakeBar(Host& host) {
        HWND b = host.Make("scrollbar", "", SBS_HORZ | WS_TABSTOP, 20, 20, 160, 16, 504);
        // The range goes first: a position is kept inside the range, so 50 needs a range that
        // holds it.
        SetScrollRange(b, SB_CTL, 0, 100, TRUE);
        SetScrollPos(b, SB_CTL, 50, TRUE);
        uitest::Pump();
        return b;
    }
    static std::vector<int> Codes(const Host& host) {
        std::vector<int> out;
        for (const auto& n : host.Notes(WM_HSCROLL))
            out.push_back(n.id);
        return out;
    }
};

TEST_F(ScrollBarTest, RangeAndPositionCallsKeepThePositionInRange) {
    Host host;
    HWND b = MakeBar(host);
    int min = -1, max = -1;
    EXPECT_TRUE(GetScrollRange(b, SB_CTL, &min, &max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    // The return value is the position before the call, 50; the new one, 150, is cut to the
    // maximum of 100.
    EXPECT_EQ(SetScrollPos(b, SB_CTL, 150, TRUE), 50);
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 100);
    SetScrollPos(b, SB_CTL, -5, TRUE);
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 0);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(b, SB_CTL, &si));
    EXPECT_EQ(si.nMax, 100);
    // The other bars of a window are not supported.
    EXPECT_EQ(GetScrollPos(host.hwnd, SB_HORZ), 0);
    EXPECT_FALSE(SetScrollRange(b, SB_VERT, 0, 1, FALSE));
}

TEST_F(ScrollBarTest, EachPartSendsItsCodeAndEndScroll) {
    Host host;
    HWND b = MakeBar(host);
    struct Case {
        int x;
        int code;
    };
    // Left arrow, left page, right page, right arrow (thumb in the middle).
    const Case cases[] = {
        {4, SB_LINELEFT}, {30, SB_PAGELEFT}, {130, SB_PAGERIGHT}, {155, SB_LINERIGHT}};
    // x counts from the left end of the 160-pixel bar: 4 and 155 fall on the arrows, 30 and 130 on
    // either side of the thumb around 80.
    for (const Case& c : cases) {
        host.notes.clear();
        uitest::ClickClient(b, c.x, 8);
        uitest::Pump();
        EXPECT_EQ(Codes(host), (std::vector<int>{c.code, SB_ENDSCROLL})) << c.x;
        headless::AdvanceClock(1000); // no double click
    }
    // The bar does not move by itself.
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 50);
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsAfterADelay) {
    Host host;
    HWND b = MakeBar(host);
    POINT p = uitest::ScreenPoint(b, 4, 8);
    headless::MovePointer(p.x, p.y);
    headless::ButtonDown(0);
    uitest::Pump();
    // One millisecond short of the 400 ms delay, so only the code sent by the press itself is
    // there.
    headless::AdvanceClock(399);
    EXPECT_EQ(Codes(host).size(), 1u);
    // The 1 reaches 400 ms and brings the first repeat, then 150 ms bring three more at 50 ms
    // each: 1 + 1 + 3 = 5.
    headless::AdvanceClock(1 + 50 * 3);
    EXPECT_EQ(Codes(host).size(), 5u);
    headless::ButtonUp(0);
    uitest::Pump();
    EXPECT_EQ(Codes(host).back(), SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndReleasingReportsThePosition) {
    Host host;
    HWND b = MakeBar(host);
    POINT start = uitest::ScreenPoint(b, 80, 8); // the thumb at 50 sits in the middle
    headless::MovePointer(start.x, start.y);
    headless::ButtonDown(0);
    headless::MovePointer(start.x + 20, start.y);
    headless::MovePointer(start.x + 40, start.y);
    uitest::Pump();
    headless::ButtonUp(0);
    uitest::Pump();
    std::vector<uitest::Host::Note> notes = host.Notes(WM_HSCROLL);
    // The checks below index back to size() - 3, which would wrap around with fewer notes.
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(notes.front().id, SB_THUMBTRACK);
    EXPECT_GT(notes.front().code, 50);
    EXPECT_EQ(notes[notes.size() - 2].id, SB_THUMBPOSITION);
    EXPECT_EQ(notes[notes.size() - 2].code, notes[notes.size() - 3].code);
    EXPECT_EQ(notes.back().id, SB_ENDSCROLL);
    // The bar only reports the drag; moving the position is left to the window that gets the
    // notifications.
    EXPECT_EQ(GetScrollPos(b, SB_CTL), 50);
}

TEST_F(ScrollBarTest, KeysSendTheirCodesAndEndScrollOnRelease) {
    Host host;
    HWND b = MakeBar(host);
    SetFocus(b);
    struct Case {
        UINT vk;
        int code;
    };
    const Case cases[] = {{VK_LEFT, SB_LINELEFT},  {VK_RIGHT, SB_LINERIGHT},
                          {VK_PRIOR, SB_PAGELEFT}, {VK_NEXT, SB_PAGERIGHT},
                          {VK_HOME, SB_LEFT},      {VK_END, SB_RIGHT}};
    for (const Case& c : cases) {
        host.notes.clear();
        uitest::Key(c.vk);
        uitest::Pump();
        EXPECT_EQ(Codes(host), (std::vector<int>{c.code, SB_ENDSCROLL})) << c.vk;
    }
}

} // namespace
