/*
 * Checks memory, screen, page and window DCs through the GDI calls, on the headless backend, where
 * exact pixels and object counts can be compared. The first tests draw into a Canvas and read its
 * pixels back. The window tests create windows on a small desktop, pump their messages until the
 * first painting is over, and then look at the screen itself. The last test installs a backend of
 * its own to count requests for the screen's pixels. Backend and density are shared by the whole
 * process, so tests that change them reset the desktop before they end.
 */
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <utility>

#include "GdiTestSupport.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/BackendDriver.h"

using gditest::Canvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

TEST(DeviceContextTest, NewMemoryDcHoldsTheDefaultMonochromeBitmap) {
    // A null DC asks for one compatible with the screen. Even so it starts with a single
    // monochrome pixel, so a bitmap has to be selected before anything larger can be drawn.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HGDIOBJ current = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(current, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // A bitmap compatible with this DC is monochrome too, as documented.
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    ASSERT_EQ(GetObjectA(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContextTest, SelectObjectReturnsThePreviousObjectOfEachKind) {
    Canvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    // Each kind of object has its own place in the DC, so selecting the brush does not disturb the
    // pen and each call returns the stock object of its kind.
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
    // Putting the old objects back returns ours, and it has to happen before the deletes, since an
    // object still selected is not deleted.
    EXPECT_EQ(SelectObject(canvas.dc(), oldPen), pen);
    EXPECT_EQ(SelectObject(canvas.dc(), oldBrush), brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(DeviceContextTest, ABitmapIsSelectedIntoOneDcAtATimeAndNotDeletedWhileSelected) {
    Canvas canvas(4, 4);
    HDC other = CreateCompatibleDC(canvas.dc());
    // The canvas's own DC already holds this bitmap, so the second DC refuses it and answers null.
    EXPECT_EQ(SelectObject(other, canvas.bitmap()), nullptr);
    EXPECT_FALSE(DeleteObject(canvas.bitmap()));
    // Still usable: the refused delete left it alone.
    EXPECT_EQ(canvas.At(0, 0), kWhite);
    DeleteDC(other);
}

TEST(DeviceContextTest, StaleAndForeignHandlesFailCleanly) {
    HBRUSH brush = CreateSolidBrush(kRed);
    ASSERT_TRUE(DeleteObject(brush));
    Canvas canvas(4, 4);
    RECT r{0, 0, 4, 4};
    // Each call has its own way to fail: FillRect answers 0, SelectObject null, DeleteObject
    // FALSE, GetObjectType 0 and GetPixel CLR_INVALID. The deleted brush must not be found again
    // by any of them.
    EXPECT_EQ(FillRect(canvas.dc(), &r, brush), 0);
    EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);
    // Handles of another kind, and values that were never handles.
    EXPECT_EQ(SelectObject(canvas.dc(), canvas.dc()), nullptr);
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(canvas.bitmap()), 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(uintptr_t{12345}), 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(uintptr_t{1})));
    // The fill with the deleted brush left the pixels as they were.
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

// Two states are stacked. Level 1 holds the defaults; level 2 adds the red brush, blue text and
// MM_LOENGLISH. Going back one step undoes just the background mode, and going back to level 1
// undoes the rest and empties the stack.
TEST(DeviceContextTest, SaveAndRestoreBringBackObjectsAndAttributes) {
    Canvas canvas(4, 4);
    HDC dc = canvas.dc();
    HBRUSH brush = CreateSolidBrush(kRed);
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, brush);
    SetTextColor(dc, kBlue);
    SetMapMode(dc, MM_LOENGLISH);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkMode(dc, TRANSPARENT);
    // A negative number counts back from the newest state, while a positive one, as used further
    // down, names a level returned by SaveDC.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextColor(dc), kBlue);
    EXPECT_FALSE(DeleteObject(brush)); // held by the current state
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(RestoreDC(dc, 1)); // nothing saved any more
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(DeviceContextTest, MappingModesConvertPoints) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    struct Case {
        int mode;
        POINT device;
        POINT logical;
    };
    // The numbers assume 96 pixels to the inch. 96 pixels are 100 hundredths of an inch, 254
    // tenths of a millimetre or 1440 twips. Outside MM_TEXT the y axis points up, so device y 96
    // becomes -100 and device y -48 becomes 720.
    const Case cases[] = {
        {MM_TEXT, {10, 20}, {10, 20}},
        {MM_LOENGLISH, {96, 96}, {100, -100}},
        {MM_LOMETRIC, {96, 0}, {254, 0}},
        {MM_TWIPS, {96, -48}, {1440, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_NE(SetMapMode(dc, c.mode), 0);
        POINT p = c.device;
        ASSERT_TRUE(DPtoLP(dc, &p, 1));
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
        // The point converted above is converted back, so the pair of calls must return to the
        // device values without a rounding error.
        ASSERT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x);
        EXPECT_EQ(p.y, c.device.y);
    }
    SetMapMode(dc, MM_TEXT);
    // The viewport origin is given in device pixels, and under MM_TEXT logical (0, 0) lands right
    // on it.
    SetViewportOrgEx(dc, 5, 7, nullptr);
    POINT p{0, 0};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
    // Drawing follows the mapping: logical (0, 0) is pixel (5, 7).
    EXPECT_NE(SetPixel(dc, 0, 0, kRed), CLR_INVALID);
    // With the origin back at zero, (5, 7) names the same pixel in logical and device units again.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EXPECT_EQ(canvas.At(5, 7), kRed);
}

// The screen's logical inch is the display's density: LOGPIXELSX/Y, the fixed mapping modes
// and the stock fonts (sized in points) follow it; a page keeps its own resolution.
TEST(DeviceContextTest, TheLogicalInchFollowsTheDensity) {
    struct Case {
        int dpi;
        LONG guiFont, fixedFont, systemFont;
    };
    // The first two fonts have negative heights, which measure the characters without internal
    // leading: 8 points are 8 * 96 / 72 = 10.67, so -11, and 10 points at 120 dpi are 16.67, so
    // -17. The system font has a positive cell height that grows from 16 in proportion: 16 * 120 /
    // 96 = 20.
    const Case cases[] = {
        {96, -11, -13, 16}, {120, -13, -17, 20}, {144, -16, -20, 24}, {192, -21, -27, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        headless::ResetDesktop();
        headless::SetDpi(c.dpi);
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), c.dpi);
        // The width in millimetres is worked out from 640 pixels and the density, in whole
        // numbers: at 96 dpi 162560 / 960 gives 169.
        EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE), 640 * 254 / (10 * c.dpi));
        ReleaseDC(nullptr, screen);
        // The canvas is made after SetDpi, so its DC belongs to the new density.
        Canvas canvas(4, 4);
        SetMapMode(canvas.dc(), MM_LOENGLISH);
        // One inch to the right and one inch down in hundredths; y is negative because this mode
        // counts upwards.
        POINT inch{100, -100};
        ASSERT_TRUE(LPtoDP(canvas.dc(), &inch, 1));
        EXPECT_EQ(inch.x, c.dpi);
        EXPECT_EQ(inch.y, c.dpi);
        const std::pair<int, LONG> fonts[] = {{DEFAULT_GUI_FONT, c.guiFont},
                                              {ANSI_FIXED_FONT, c.fixedFont},
                                              {SYSTEM_FONT, c.systemFont}};
        for (auto [stock, height] : fonts) {
            LOGFONTA lf{};
            ASSERT_EQ(GetObjectA(GetStockObject(stock), sizeof lf, &lf),
                      static_cast<int>(sizeof lf));
            EXPECT_EQ(lf.lfHeight, height) << "stock object " << stock;
        }
    }
    // Puts the usual density back, on which the expected numbers of other tests depend.
    headless::ResetDesktop();
    // A 300-dpi page: an inch of MM_LOENGLISH is 300 of its pixels whatever the screen's.
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // dmFields tells which members of the structure are filled in. A positive print quality is a
    // resolution in dots per inch.
    mode.dmFields = DM_PRINTQUALITY;
    mode.dmPrintQuality = 300;
    // No document is started on this DC; it serves just to convert one point.
    HDC page = CreateDCA("PNG", "Page", "x.png", &mode);
    ASSERT_NE(page, nullptr);
    SetMapMode(page, MM_LOENGLISH);
    POINT inch{100, -100};
    ASSERT_TRUE(LPtoDP(page, &inch, 1));
    EXPECT_EQ(inch.x, 300);
    EXPECT_EQ(inch.y, 300);
    DeleteDC(page);
}

TEST(DeviceContextTest, ClipCallsNarrowDrawingAndReportTheirType) {
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 20, 20}));
    EXPECT_EQ(IntersectClipRect(dc, 5, 5, 15, 15), SIMPLEREGION);
    // The hole lies inside the 10 by 10 square. The region is no longer one rectangle, but its
    // bounding box stays {5, 5, 15, 15}.
    EXPECT_EQ(ExcludeClipRect(dc, 8, 8, 10, 10), COMPLEXREGION);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{5, 5, 15, 15}));
    // Right and bottom edges are exclusive, so `edge` meets the clip in the single pixel (14, 14),
    // which is enough to be visible. `outside` ends at 5, just where the clip begins.
    RECT inside{8, 8, 10, 10}, outside{0, 0, 5, 5}, edge{14, 14, 30, 30};
    EXPECT_FALSE(RectVisible(dc, &inside));
    EXPECT_FALSE(RectVisible(dc, &outside));
    EXPECT_TRUE(RectVisible(dc, &edge));
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, red);
    EXPECT_EQ(GetPixel(dc, 4, 4), CLR_INVALID); // outside the clip
    // Saved so that the clip can be lifted for looking at all pixels and then brought back by
    // RestoreDC.
    SaveDC(dc);
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(canvas.At(14, 14), kRed);
    EXPECT_EQ(canvas.At(15, 15), kWhite);
    // This pixel lies in the excluded hole, so the fill left it white.
    EXPECT_EQ(canvas.At(8, 9), kWhite);
    RestoreDC(dc, -1);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{5, 5, 15, 15})); // the clip is part of the saved state
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(region)); // the DC keeps a copy
    EXPECT_EQ(GetPixel(dc, 3, 3), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    DeleteObject(red);
}

TEST(DeviceContextTest, NothingLeaksThroughDcsAndObjects) {
    const size_t before = platform::gdi::LiveObjectCount();
    {
        Canvas canvas(8, 8);
        HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        SaveDC(canvas.dc());
        TextOutA(canvas.dc(), 0, 0, "x", 1);
        SelectObject(canvas.dc(), old);
        // The font is no longer the current one, but SaveDC was called while it was, and that
        // state would bring it back.
        EXPECT_FALSE(DeleteObject(font)); // a saved state still holds it
        RestoreDC(canvas.dc(), -1);
        // RestoreDC has just selected the font again, so the old one must be selected a second
        // time before the delete can succeed.
        SelectObject(canvas.dc(), old);
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_GT(platform::gdi::LiveObjectCount(), before);
    }
    // The canvas has gone with its block, so its DC and bitmap must have left the count too. The
    // backend's own count has to agree.
    EXPECT_EQ(platform::gdi::LiveObjectCount(), before);
    EXPECT_EQ(headless::LiveGdiObjectCount(), before);
}

// ---- Window DCs ------------------------------------------------------------------------------

class WindowDcTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(200, 150);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "GdiTestWindow";
        // A class brush may be a system colour index plus one; the one keeps index 0 apart from a
        // null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&wc);
        s_paints.clear();
    }

    struct PaintRecord {
        RECT rcPaint;
        BOOL fErase;
    };
    // Static because the window procedure has no fixture object to reach. SetUp empties the list
    // and TearDown switches the painting off, so nothing carries over to the next test.
    static inline std::vector<PaintRecord> s_paints;
    static inline bool s_paintBlue = false;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_PAINT && s_paintBlue) {
            PAINTSTRUCT ps;
            // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
            // It sends the erase message as well, so fErase tells whether anyone has erased the
            // background.
            HDC dc = BeginPaint(hwnd, &ps);
            s_paints.push_back({ps.rcPaint, ps.fErase});
            // Far larger than the windows used here, so the clip alone decides which pixels turn
            // blue.
            RECT all{0, 0, 1000, 1000};
            HBRUSH blue = CreateSolidBrush(kBlue);
            FillRect(dc, &all, blue);
            DeleteObject(blue);
            EndPaint(hwnd, &ps);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    static COLORREF Screen(int x, int y) {
        // Reads through the DC of the whole screen, so it sees what is left after all windows have
        // been drawn over each other.
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        return c;
    }

    void TearDown() override { s_paintBlue = false; }
};

// On the screen A covers x 10 to 109 and y 10 to 89, its child 30 to 59 both ways, and B starts at
// (60, 50). B is created last and therefore lies above A.
TEST_F(WindowDcTest, WindowDcIsClippedByChildrenAndWindowsAbove) {
    HWND a = CreateWindowExA(0, "GdiTestWindow", "A", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80,
                             nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "GdiTestWindow", "C", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, a,
                                 nullptr, nullptr, nullptr);
    HWND b = CreateWindowExA(0, "GdiTestWindow", "B", WS_POPUP | WS_VISIBLE, 60, 50, 100, 80,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(a && child && b);
    // Painting from the creation must be finished first, or it would later cover the red.
    headless::PumpUntilIdle();
    HDC dc = GetDC(a);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{-50, -50, 500, 500};
    FillRect(dc, &all, red);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    // The child cuts a hole and B a corner out of the region, but what remains still touches all
    // four sides of A, so the box is the full client area.
    EXPECT_EQ(box, (RECT{0, 0, 100, 80}));
    // The first rectangle lies wholly under the child, which covers 20 to 49 in A's coordinates.
    // The second reaches out above and to the left of it, and part of it is enough.
    RECT underChild{25, 25, 35, 35}, aroundChild{15, 15, 25, 25};
    EXPECT_FALSE(RectVisible(dc, &underChild));
    EXPECT_TRUE(RectVisible(dc, &aroundChild));
    EXPECT_EQ(ReleaseDC(a, dc), 1);
    DeleteObject(red);

    EXPECT_EQ(Screen(10, 10), kRed);  // A's corner
    EXPECT_EQ(Screen(109, 10), kRed); // A's right column
    EXPECT_NE(Screen(110, 10), kRed); // right of A
    EXPECT_NE(Screen(9, 10), kRed);   // left of A
    EXPECT_EQ(Screen(29, 30), kRed);  // left of the child
    EXPECT_NE(Screen(30, 30), kRed);  // the child
    EXPECT_NE(Screen(59, 59), kRed);  // the child's last pixel
    EXPECT_EQ(Screen(60, 45), kRed);  // just right of the child
    EXPECT_EQ(Screen(69, 49), kRed);  // just above B
    EXPECT_NE(Screen(70, 60), kRed);  // B covers A here
    EXPECT_NE(Screen(109, 89), kRed);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(WindowDcTest, DcOfADestroyedWindowDrawsNothing) {
    HWND a = CreateWindowExA(0, "GdiTestWindow", "A", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
    headless::PumpUntilIdle();
    HDC dc = GetDC(a);
    DestroyWindow(a);
    // The DC outlives its window with nothing visible left in it: drawing fails, but giving the
    // handle back still works.
    EXPECT_EQ(SetPixel(dc, 1, 1, kRed), CLR_INVALID);
    RECT r{0, 0, 10, 10};
    EXPECT_FALSE(RectVisible(dc, &r));
    EXPECT_EQ(ReleaseDC(a, dc), 1);
    EXPECT_EQ(GetDC(a), nullptr);
}

TEST_F(WindowDcTest, BeginPaintClipsToTheUpdateRegionAndReportsErasing) {
    HWND a = CreateWindowExA(0, "GdiTestWindow", "A", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr,
                             nullptr, nullptr, nullptr);
    // The first painting happens while s_paintBlue is off, so it leaves the class background and
    // no record.
    headless::PumpUntilIdle();
    s_paintBlue = true;
    s_paints.clear();
    RECT part{10, 5, 20, 15};
    // TRUE asks for the background to be erased before painting. The part covers x 10 to 19 and y
    // 5 to 14, and the pixels just beyond it must keep their colour.
    InvalidateRect(a, &part, TRUE);
    headless::PumpUntilIdle();
    ASSERT_EQ(s_paints.size(), 1u);
    EXPECT_EQ(s_paints[0].rcPaint, part);
    EXPECT_FALSE(s_paints[0].fErase); // the class brush erased it
    EXPECT_EQ(Screen(10, 5), kBlue);
    EXPECT_EQ(Screen(19, 14), kBlue);
    EXPECT_NE(Screen(20, 14), kBlue);
    EXPECT_NE(Screen(9, 5), kBlue);

    // Without a class brush the background stays to be erased.
    SetClassLongA(a, GCL_HBRBACKGROUND, 0);
    InvalidateRect(a, nullptr, TRUE);
    headless::PumpUntilIdle();
    ASSERT_EQ(s_paints.size(), 2u);
    // Nothing erased the background this time, so BeginPaint passes that duty on to the painter.
    EXPECT_TRUE(s_paints[1].fErase);
    EXPECT_EQ(s_paints[1].rcPaint, (RECT{0, 0, 60, 40}));
    DestroyWindow(a);
}

TEST_F(WindowDcTest, DefaultEraseFillsWithTheClassBrush) {
    HWND a = CreateWindowExA(0, "GdiTestWindow", "A", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr,
                             nullptr, nullptr, nullptr);
    headless::PumpUntilIdle();
    EXPECT_EQ(Screen(5, 5), GetSysColor(COLOR_WINDOW));
    DestroyWindow(a);
}

} // namespace

namespace {

// The headless desktop, counting how often the screen's pixels are asked for (on X11 each time
// is a capture of the whole root window).
class CountingBackend : public headless::HeadlessBackend {
public:
    CountingBackend() : HeadlessBackend(320, 200, 1000) {}
    platform::Surface* ScreenSurface() override {
        ++screenFetches;
        return HeadlessBackend::ScreenSurface();
    }
    int screenFetches = 0;
};

TEST(ScreenDcTest, TheScreenIsFetchedOnlyWhenItsPixelsAreUsed) {
    auto owned = std::make_unique<CountingBackend>();
    // The backend is handed over in the next step; this plain pointer remains to read the counter
    // and is not used once ResetDesktop has run.
    CountingBackend* backend = owned.get();
    platform::SetBackend(std::move(owned));

    // What the saver's bitmap pool and picture loading do with the screen DC.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // Size and pixel format are enough for a compatible bitmap, a compatible DC and the device
    // values, so none of these steps may ask for the screen's pixels.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 320);
    EXPECT_EQ(backend->screenFetches, 0);

    // Reading it does fetch it.
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(BitBlt(memory, 0, 0, 40, 30, screen, 0, 0, SRCCOPY));
    // At least one, as the number of requests a single copy makes is not laid down.
    EXPECT_GE(backend->screenFetches, 1);

    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    // Replaces the counting backend so that later tests find the usual one.
    headless::ResetDesktop();
}

} // namespace
