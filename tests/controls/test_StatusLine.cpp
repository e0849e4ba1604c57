// StatusLine: its frame pixels, text alignment and prefix handling, text colour, and when it
// paints nothing.
#include "controls/StatusLine.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

class StatusLineTest : public ControlsTest {
protected:
    // The columns of the control's row `y` whose pixel is `color`.
    std::vector<int> ColumnsOf(HWND hwnd, int y, COLORREF color) {
        RECT r;
        GetClientRect(hwnd, &r);
        std::vector<int> xs;
        for (int x = 0; x < r.right; ++x)
            if (ClientPixel(hwnd, x, y) == color)
                xs.push_back(x);
        return xs;
    }
    // Whether any pixel of the text rectangle differs from the face colour.
    bool HasInk(HWND hwnd, const RECT& area) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ClientPixel(hwnd, x, y) != GetSysColor(COLOR_BTNFACE))
                    return true;
        return false;
    }
    // The leftmost and rightmost columns of the text rectangle holding ink: pixels of `ink`, or
    // with no colour given, any pixel that is not the face colour.
    std::pair<int, int> InkColumns(HWND hwnd, COLORREF ink = CLR_INVALID) {
        RECT r;
        GetClientRect(hwnd, &r);
        int first = -1, last = -1;
        for (int x = 5; x < r.right - 6; ++x)
            for (int y = 2; y < r.bottom - 2; ++y)
                if (IsInk(ClientPixel(hwnd, x, y), ink)) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return {first, last};
    }
    static bool IsInk(COLORREF pixel, COLORREF ink) {
        return ink == CLR_INVALID ? pixel != GetSysColor(COLOR_BTNFACE) : pixel == ink;
    }
};

TEST_F(StatusLineTest, DrawsTheSunkenFrameAtItsInsets) {
    HWND h = MakeControl(kStatusLineClassName, "", 10, 10, 60, 16);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF white = RGB(255, 255, 255);
    // Top edge: dark from x = 3 to W - 4 at y = 1; left edge dark at x = 3.
    EXPECT_EQ(ClientPixel(h, 2, 1), face);
    EXPECT_EQ(ClientPixel(h, 3, 1), shadow);
    EXPECT_EQ(ClientPixel(h, 56, 1), shadow);
    EXPECT_EQ(ClientPixel(h, 57, 1), face);
    EXPECT_EQ(ClientPixel(h, 3, 13), shadow);
    EXPECT_EQ(ClientPixel(h, 3, 15), face);
    // The white bottom line starts at x = 3: it covers the left edge's last pixel.
    EXPECT_EQ(ClientPixel(h, 3, 14), white);
    // Bottom edge white at y = H - 2, right edge white at x = W - 4 up to y = 2.
    EXPECT_EQ(ClientPixel(h, 4, 14), white);
    EXPECT_EQ(ClientPixel(h, 55, 14), white);
    EXPECT_EQ(ClientPixel(h, 56, 14), white);
    EXPECT_EQ(ClientPixel(h, 56, 2), white);
    EXPECT_EQ(ClientPixel(h, 57, 8), face);
    // Everything else is the face: the rows outside the frame and the empty inside.
    EXPECT_EQ(ColumnsOf(h, 0, face).size(), 60u);
    EXPECT_EQ(ColumnsOf(h, 15, face).size(), 60u);
    EXPECT_FALSE(HasInk(h, RECT{4, 2, 56, 14}));
}

TEST_F(StatusLineTest, TheInsetsAreTheSameAtEverySize) {
    for (SIZE size : {SIZE{30, 10}, SIZE{200, 40}}) {
        HWND h = MakeControl(kStatusLineClassName, "", 10, 40, size.cx, size.cy);
        EXPECT_EQ(ClientPixel(h, 3, 1), GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(ClientPixel(h, size.cx - 4, size.cy - 2), RGB(255, 255, 255));
        StatusLine* line = ObjectOf<StatusLine>(h);
        ASSERT_TRUE(line);
        RECT t = line->TextRect();
        EXPECT_EQ(t.left, 5);
        EXPECT_EQ(t.top, 2);
        EXPECT_EQ(size.cx - t.right, 6);
        EXPECT_EQ(size.cy - t.bottom, 2);
        DestroyWindow(h);
    }
}

TEST_F(StatusLineTest, TakesItsTextFromTheCreationAndOnlyFromSetTextLater) {
    HWND h = MakeControl(kStatusLineClassName, "Ready", 10, 10, 100, 16);
    StatusLine* line = ObjectOf<StatusLine>(h);
    ASSERT_TRUE(line);
    EXPECT_STREQ(line->GetText(), "Ready");
    SetWindowTextA(h, "Other");
    EXPECT_STREQ(line->GetText(), "Ready");
    line->SetText("Saved");
    EXPECT_STREQ(line->GetText(), "Saved");
    // SetText repaints at once: no pending paint is left.
    RECT update;
    EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
}

// Where the text lands for each alignment style.
TEST_F(StatusLineTest, AlignsByTheStaticStyle) {
    struct Case {
        DWORD style;
        const char* what;
    };
    int lefts[3] = {};
    int rights[3] = {};
    const Case cases[] = {{SS_LEFT, "left"}, {SS_CENTER, "centre"}, {SS_RIGHT, "right"}};
    for (int i = 0; i < 3; ++i) {
        HWND h = MakeControl(kStatusLineClassName, "Mm", 10, 10, 120, 16, cases[i].style);
        auto [first, last] = InkColumns(h);
        lefts[i] = first;
        rights[i] = last;
        DestroyWindow(h);
        headless::PumpUntilIdle();
    }
    const int textWidth = TextWidth("Mm");
    EXPECT_GE(lefts[0], 5) << "left";
    EXPECT_LE(lefts[0], 7) << "left";
    EXPECT_NEAR((lefts[1] + rights[1]) / 2, 5 + (120 - 11) / 2, 2) << "centre";
    EXPECT_LT(rights[2], 120 - 6) << "right";
    EXPECT_GE(rights[2], 120 - 6 - 3) << "right";
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
    EXPECT_GT(textWidth, 0);
}

TEST_F(StatusLineTest, CentresOneLineVerticallyAndWrapsTextWithALineBreak) {
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    HWND one = MakeControl(kStatusLineClassName, "Mm", 10, 10, 80, 40);
    HWND two = MakeControl(kStatusLineClassName, "Mm\nMm", 100, 10, 80, 40);
    auto rowsWithInk = [&](HWND h) {
        std::pair<int, int> rows{-1, -1};
        for (int y = 2; y < 38; ++y)
            for (int x = 5; x < 74; ++x)
                if (ClientPixel(h, x, y) == ink) {
                    if (rows.first < 0)
                        rows.first = y;
                    rows.second = y;
                    break;
                }
        return rows;
    };
    auto single = rowsWithInk(one);
    auto wrapped = rowsWithInk(two);
    ASSERT_GE(single.first, 0);
    ASSERT_GE(wrapped.first, 0);
    // The single line sits in the middle; the wrapped text starts at the top and is taller.
    EXPECT_NEAR((single.first + single.second) / 2, 20, 3);
    EXPECT_LT(wrapped.first, single.first);
    EXPECT_GT(wrapped.second - wrapped.first, single.second - single.first + 4);
}

TEST_F(StatusLineTest, AnAmpersandIsAPrefixUnlessTheStyleSaysNoPrefix) {
    HWND prefix = MakeControl(kStatusLineClassName, "&M", 10, 10, 80, 16);
    HWND literal = MakeControl(kStatusLineClassName, "&M", 10, 40, 80, 16, SS_NOPREFIX);
    auto [pFirst, pLast] = InkColumns(prefix);
    auto [lFirst, lLast] = InkColumns(literal);
    // With the prefix only "M" is drawn (underlined); without it "&M" is wider.
    EXPECT_NEAR(pLast - pFirst + 1, TextWidth("M"), 2);
    EXPECT_NEAR(lLast - lFirst + 1, TextWidth("&M"), 2);
    // The underline: an ink row below the letter's baseline in the prefixed control only.
    auto underlineRow = [&](HWND h, int first, int last) {
        for (int y = 13; y >= 2; --y) {
            int run = 0;
            for (int x = first; x <= last; ++x)
                run += IsInk(ClientPixel(h, x, y), CLR_INVALID);
            if (run == last - first + 1)
                return y;
        }
        return -1;
    };
    const int underline = underlineRow(prefix, pFirst, pLast);
    EXPECT_GE(underline, 0);
    // No row of the literal text's "M" is fully inked below the letter like that.
    EXPECT_LT(underlineRow(literal, lLast - (pLast - pFirst), lLast), underline);
}

TEST_F(StatusLineTest, TextColourZeroIsTheButtonTextColourAndOthersAreUsedAsGiven) {
    HWND h = MakeControl(kStatusLineClassName, "MMMM", 10, 10, 80, 16);
    StatusLine* line = ObjectOf<StatusLine>(h);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetTextColor(), 0u);
    EXPECT_GE(InkColumns(h, GetSysColor(COLOR_BTNTEXT)).first, 0);
    line->SetTextColor(0xFF0000);
    line->SetText("MMMM");
    EXPECT_GE(InkColumns(h, RGB(0, 0, 255)).first, 0);
    EXPECT_LT(InkColumns(h, GetSysColor(COLOR_BTNTEXT)).first, 0);
}

TEST_F(StatusLineTest, ACoveredControlDrawsNothingAndLeavesItsRegionValid) {
    HWND h = MakeControl(kStatusLineClassName, "", 10, 10, 80, 16);
    StatusLine* line = ObjectOf<StatusLine>(h);
    ASSERT_TRUE(line);
    // Another program's window covers the whole host.
    RECT host;
    GetWindowRect(m_host, &host);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, "static", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT,
                                 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    headless::PumpUntilIdle();
    const COLORREF before = ClientPixel(h, 20, 8);
    line->SetText("MMMM");
    RECT update;
    EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
    EXPECT_EQ(ClientPixel(h, 20, 8), before);
    DestroyWindow(cover);
}

TEST_F(StatusLineTest, TakesMouseInputItselfAndErasesNothing) {
    HWND h = MakeControl(kStatusLineClassName, "", 10, 10, 80, 16);
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, 0), HTCLIENT);
    HDC dc = GetDC(h);
    RECT r{0, 0, 80, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    EXPECT_EQ(SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), TRUE);
    ReleaseDC(h, dc);
    EXPECT_EQ(ClientPixel(h, 1, 1), RGB(255, 0, 0));
}

} // namespace
