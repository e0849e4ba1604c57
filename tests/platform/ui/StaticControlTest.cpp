// The "static" control and the three-dimensional drawing helpers.
#include "UiTestSupport.h"

using uitest::Host;

namespace {

// Checks static controls by the pixels they paint and by their answers to messages, and checks
// DrawEdge on a bitmap in memory. The control tests pump after creating their windows, so that
// painting is done before GetPixel reads the result. Text is judged by where its dark pixels begin
// or how many there are, which avoids tying the tests to exact glyph shapes.
class StaticTest : public uitest::UiTest {};

// Counts the pixels of `r`, in client coordinates with right and bottom excluded, whose red, green
// and blue are all below 100. Each comparison adds 0 or 1 to the sum.
int DarkPixels(HWND hwnd, RECT r) {
    HDC dc = GetDC(hwnd);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            n += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
        }
    ReleaseDC(hwnd, dc);
    return n;
}

TEST_F(StaticTest, TextIsAlignedAsItsStyleSays) {
    Host host;
    HWND l = host.Make("static", "Timeout:", SS_LEFT, 0, 0, 200, 20, 1);
    HWND c = host.Make("static", "Timeout:", SS_CENTER, 0, 30, 200, 20, 2);
    HWND r = host.Make("static", "Timeout:", SS_RIGHT, 0, 60, 200, 20, 3);
    uitest::Pump();
    // Scans column by column from the left and returns the first column with a dark pixel, or -1
    // if there is none. The inner break leaves only the column, so the outer loop also tests
    // `found`.
    auto firstDarkColumn = [](HWND h) {
        HDC dc = GetDC(h);
        int found = -1;
        for (int x = 0; x < 200 && found < 0; ++x)
            for (int y = 0; y < 20; ++y)
                if (GetPixel(dc, x, y) == RGB(0, 0, 0) || GetRValue(GetPixel(dc, x, y)) < 80) {
                    found = x;
                    break;
                }
        ReleaseDC(h, dc);
        return found;
    };
    int left = firstDarkColumn(l), centre = firstDarkColumn(c), right = firstDarkColumn(r);
    EXPECT_LE(left, 2);
    // Text and width are the same in all three, so only the style moves the start. A text 50
    // pixels wide would begin near 0, 75 and 150, well over 40 apart.
    EXPECT_GT(centre, left + 40);
    EXPECT_GT(right, centre + 40);
}

TEST_F(StaticTest, PrefixCharactersUnderlineUnlessNoPrefix) {
    Host host;
    HWND a = host.Make("static", "&&A", SS_LEFT, 0, 0, 100, 20, 1);
    HWND b = host.Make("static", "&&A", SS_LEFT | SS_NOPREFIX, 0, 30, 100, 20, 2);
    uitest::Pump();
    // With prefixes "&&A" shows "&A"; without, "&&A": more ink.
    EXPECT_LT(DarkPixels(a, RECT{0, 0, 100, 20}), DarkPixels(b, RECT{0, 0, 100, 20}));
}

TEST_F(StaticTest, ShapesImagesFontsAndHitTesting) {
    Host host;
    HWND black = host.Make("static", "", SS_BLACKRECT, 10, 10, 30, 20, 1);
    HWND text = host.Make("static", "x", SS_LEFT, 50, 10, 30, 20, 2);
    HWND notify = host.Make("static", "x", SS_LEFT | SS_NOTIFY, 90, 10, 30, 20, 3);
    uitest::Pump();
    HDC dc = GetDC(black);
    EXPECT_EQ(GetPixel(dc, 15, 10), RGB(0, 0, 0));
    ReleaseDC(black, dc);
    // Without SS_NOTIFY the control lets the mouse through to what lies beneath; with it the
    // control is hit itself, which the click below needs to produce STN_CLICKED.
    EXPECT_EQ(SendMessageA(text, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessageA(notify, WM_NCHITTEST, 0, 0), HTCLIENT);
    uitest::Click(notify);
    uitest::Pump();
    EXPECT_EQ(host.Codes(3), (std::vector<int>{STN_CLICKED}));
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(SendMessageA(text, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    HICON icon = LoadIconA(nullptr, IDI_EXCLAMATION);
    HWND img = host.Make("static", "", SS_ICON, 10, 40, 32, 32, 4);
    // The message returns the image it replaces, and the new control has none yet.
    EXPECT_EQ(SendMessageA(img, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageA(img, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    uitest::Pump();
    EXPECT_GT(DarkPixels(img, RECT{0, 0, 32, 32}), 20);
}

TEST_F(StaticTest, DrawEdgeUsesTheDocumentedColours) {
    HDC dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    struct Case {
        UINT edge;
        COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   white = GetSysColor(COLOR_BTNHIGHLIGHT), black = RGB(0, 0, 0);
    const Case cases[] = {
        {EDGE_RAISED, face, black, white, shadow},
        {EDGE_SUNKEN, shadow, white, black, face},
        {EDGE_ETCHED, shadow, white, white, shadow},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, 20, 20};
        // BF_ADJUST shrinks the rectangle by the edge's two rings of one pixel each, so 0 to 20
        // becomes 2 to 18.
        EXPECT_TRUE(DrawEdge(dc, &r, c.edge, BF_RECT | BF_ADJUST));
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.right, 18);
        // Row 10 crosses both sides of the square: x 0 and 1 are the outer and inner left, 19 and
        // 18 the outer and inner right.
        EXPECT_EQ(GetPixel(dc, 0, 10), c.outerTopLeft) << c.edge;
        EXPECT_EQ(GetPixel(dc, 19, 10), c.outerBottomRight) << c.edge;
        EXPECT_EQ(GetPixel(dc, 1, 10), c.innerTopLeft) << c.edge;
        EXPECT_EQ(GetPixel(dc, 18, 10), c.innerBottomRight) << c.edge;
    }
    // The bitmap has to leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

} // namespace
