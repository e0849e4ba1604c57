/*
 * Checks text output on a memory DC: font metrics, measuring, DrawText layout, clipping, mnemonic
 * underlines and font enumeration. Most tests create a Canvas, select a font through SelectedFont,
 * measure with Extent or Calc, then draw and scan the pixels, so measured and drawn results are
 * held against each other. The font guard must be destroyed before its Canvas, as it restores the
 * previous font into that DC. Enumerate gathers callback results into a vector for the last tests.
 * Since glyph shapes depend on the installed fonts, many expectations are ranges or relations
 * rather than fixed pixel values.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/Win.h"
#include "platform/gdi/FontEngine.h"

using gditest::Canvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0);

// Keeps a font selected for one scope. Guards on the same DC may nest, because each remembers the
// font it replaced and scopes end in reverse order. The DC must outlive the guard.
class SelectedFont {
public:
    SelectedFont(HDC dc, int height, const char* face, int weight = FW_NORMAL, BOOL italic = 0,
                 BOOL underline = 0)
        : m_dc(dc) {
        m_font = CreateFontA(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             VARIABLE_PITCH | FF_SWISS, face);
        m_old = SelectObject(dc, m_font);
    }
    ~SelectedFont() {
        // The old font goes back first, so the new one is no longer in use by the DC when it is
        // deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

// Measures in the font currently selected into dc. The length is passed explicitly, so an empty
// string is a valid input.
SIZE Extent(HDC dc, const std::string& s) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, s.data(), static_cast<int>(s.size()), &size));
    return size;
}

// DT_CALCRECT makes DrawText adjust the rectangle instead of drawing. r is a copy, so the caller's
// rectangle stays as it was and the adjusted one is returned.
RECT Calc(HDC dc, const std::string& s, RECT r, UINT format) {
    DrawTextA(dc, s.data(), static_cast<int>(s.size()), &r, format | DT_CALCRECT);
    return r;
}

TEST(GdiTextTest, MetricsFollowTheLogicalHeightRules) {
    Canvas canvas(10, 10);
    {
        SelectedFont font(canvas.dc(), -20, "Arial");
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        // A negative height asks for the character height, which is the cell height less the
        // internal leading. With -20 the difference must be exactly 20, however tall the whole
        // cell is.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH); // set = variable pitch
        EXPECT_EQ(Extent(canvas.dc(), "x").cy, tm.tmHeight);
    }
    {
        SelectedFont font(canvas.dc(), 20, "Arial", FW_BOLD, TRUE, TRUE);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        // A positive height is the cell height including leading. The font must not exceed the
        // requested 20, but rounding to a usable size may leave it slightly smaller, down to 17
        // here.
        EXPECT_LE(tm.tmHeight, 20);
        EXPECT_GE(tm.tmHeight, 17);
        EXPECT_GE(tm.tmWeight, FW_BOLD);
        EXPECT_TRUE(tm.tmItalic);
        EXPECT_TRUE(tm.tmUnderlined);
        char face[LF_FACESIZE];
        // The face name is the requested one, even if another installed font supplies the glyphs.
        GetTextFaceA(canvas.dc(), sizeof face, face);
        EXPECT_STREQ(face, "Arial");
    }
}

TEST(GdiTextTest, LongerTextIsWiderAndBoldIsWider) {
    Canvas canvas(10, 10);
    SelectedFont font(canvas.dc(), -14, "MS Sans Serif");
    int previous = 0;
    for (const char* s : {"", "W", "Wi", "Win", "Wind", "Windows 95"}) {
        const int w = Extent(canvas.dc(), s).cx;
        // While previous is 0 the bound drops to -1, so the empty string may measure 0. After a
        // nonzero width each longer string must be strictly wider.
        EXPECT_GT(w, previous - (previous == 0 ? 1 : 0)) << s;
        previous = w;
    }
    const int normal = Extent(canvas.dc(), "Windows 95").cx;
    // This selects the bold font over the normal one, so the normal width has to be measured
    // before this line.
    SelectedFont bold(canvas.dc(), -14, "MS Sans Serif", FW_BOLD);
    EXPECT_GT(Extent(canvas.dc(), "Windows 95").cx, normal);
}

TEST(GdiTextTest, InvalidUtf8BytesMeasureAsWindows1252Characters) {
    Canvas canvas(10, 10);
    SelectedFont font(canvas.dc(), -16, "Arial");
    // Byte 0x80 alone is not valid UTF-8 and is read as Windows-1252, where it is the euro sign;
    // E2 82 AC is the same character in UTF-8. Likewise E9 and C3 A9 both mean e with an acute
    // accent. Equal widths show that both spellings reach the same glyph.
    EXPECT_EQ(Extent(canvas.dc(), "\x80").cx, Extent(canvas.dc(), "\xE2\x82\xAC").cx);
    EXPECT_EQ(Extent(canvas.dc(), "caf\xE9").cx, Extent(canvas.dc(), "caf\xC3\xA9").cx);
}

TEST(GdiTextTest, CalcRectBoundsTheTextThatWordBreakThenFills) {
    Canvas canvas(300, 300);
    HDC dc = canvas.dc();
    SelectedFont font(dc, -14, "Times New Roman");
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running";
    // DT_NOCLIP matters for the drawing step: ink outside the measured block stays visible and
    // fails the checks instead of being cut away.
    const UINT flags = DT_WORDBREAK | DT_CENTER | DT_NOCLIP | DT_NOPREFIX;
    const RECT calc = Calc(dc, text, RECT{10, 20, 150, 290}, flags);
    EXPECT_EQ(calc.left, 10);
    EXPECT_EQ(calc.top, 20);
    EXPECT_LE(calc.right, 150);
    EXPECT_GT(calc.right, 100);
    // The height is a whole number of text lines, and the sentence is too long for fewer than
    // three of them in a width of 140.
    EXPECT_EQ((calc.bottom - calc.top) % tm.tmHeight, 0);
    EXPECT_GE((calc.bottom - calc.top) / tm.tmHeight, 3);
    // Drawing into the measured block gives the same lines: the ink stays inside it and
    // reaches its last line.
    RECT r = calc;
    // A length of -1 means the text ends at its null byte, which std::string guarantees after its
    // data. The return value is the height drawn, and it must match the measured one.
    const int height = DrawTextA(dc, text.data(), -1, &r, flags);
    EXPECT_EQ(height, calc.bottom - calc.top);
    const RECT ink = canvas.InkBox(RECT{0, 0, 300, 300}, kWhite);
    // One pixel of slack on either side allows for glyphs that reach slightly past their advance
    // width.
    EXPECT_GE(ink.left, calc.left - 1);
    EXPECT_LE(ink.right, calc.right + 1);
    EXPECT_GE(ink.top, calc.top);
    EXPECT_LE(ink.bottom, calc.bottom);
    // Ink has to show up within the last line's height; text broken into fewer lines than measured
    // would stop above it.
    EXPECT_GT(ink.bottom, calc.bottom - tm.tmHeight);
}

TEST(GdiTextTest, CalcRectOfSingleLinesAndLongWords) {
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    SelectedFont font(dc, -12, "Arial");
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const RECT one = Calc(dc, "Setup", RECT{5, 5, 500, 500}, DT_SINGLELINE);
    // The rectangle shrinks from 495 pixels to the text width, while its left and top corner stays
    // at (5, 5).
    EXPECT_EQ(one.right - one.left, Extent(dc, "Setup").cx);
    EXPECT_EQ(one.bottom - one.top, tm.tmHeight);
    // A word wider than the rectangle stays whole: the width grows to hold it.
    const RECT word = Calc(dc, "Incomprehensibilities", RECT{0, 0, 10, 100}, DT_WORDBREAK);
    // The rectangle is 10 wide and there is no space to break at, so the right edge moves out to
    // the full word on a single line.
    EXPECT_EQ(word.right, Extent(dc, "Incomprehensibilities").cx);
    EXPECT_EQ(word.bottom, tm.tmHeight);
    // Line ends.
    const RECT lines = Calc(dc, "one\r\ntwo\nthree\rfour", RECT{0, 0, 500, 500}, 0);
    // CR LF counts as one break, and a lone LF or CR as one each, which makes three breaks and
    // four lines. The width is that of the longest line, not of the last.
    EXPECT_EQ(lines.bottom, 4 * tm.tmHeight);
    EXPECT_EQ(lines.right, Extent(dc, "three").cx);
}

TEST(GdiTextTest, PrefixesAreMeasuredAndUnderlined) {
    Canvas canvas(200, 60);
    HDC dc = canvas.dc();
    SelectedFont font(dc, -16, "Arial");
    const RECT big{0, 0, 200, 60};
    // A single ampersand marks the next letter and takes no width, a doubled one stands for one
    // literal ampersand, and DT_NOPREFIX keeps it as ordinary text.
    EXPECT_EQ(Calc(dc, "&File", big, DT_SINGLELINE).right, Extent(dc, "File").cx);
    EXPECT_EQ(Calc(dc, "&File", big, DT_SINGLELINE | DT_NOPREFIX).right, Extent(dc, "&File").cx);
    EXPECT_EQ(Calc(dc, "R&&D", big, DT_SINGLELINE).right, Extent(dc, "R&D").cx);

    // "&File" draws as "File" plus a line under the F only.
    Canvas plain(200, 60);
    // Both canvases need the same font, so that the underline is the one difference left between
    // the two drawings.
    SelectedFont plainFont(plain.dc(), -16, "Arial");
    RECT r = big;
    DrawTextA(dc, "&File", -1, &r, DT_SINGLELINE);
    r = big;
    DrawTextA(plain.dc(), "File", -1, &r, DT_SINGLELINE);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int fWidth = Extent(dc, "F").cx;
    int extraUnderF = 0, extraElsewhere = 0;
    // Only the rows from the baseline to the bottom of the cell are compared, as that is where an
    // underline lies. Differences are sorted by whether they fall within the width of the F.
    for (int y = tm.tmAscent; y < tm.tmHeight; ++y)
        for (int x = 0; x < 100; ++x)
            if (canvas.At(x, y) != plain.At(x, y))
                (x < fWidth ? extraUnderF : extraElsewhere)++;
    EXPECT_GT(extraUnderF, 0);
    EXPECT_EQ(extraElsewhere, 0);
}

// The rows where "&l" and "l" differ (the mnemonic underline), drawn in `rect`.
std::vector<int> UnderlineRows(Canvas& canvas, RECT rect, UINT format, bool* overGlyph) {
    // Draws "l" and keeps its pixels, clears the area, draws "&l" the same way and collects the
    // rows that changed, in ascending order. The canvas must be at least 80 by 40, as that whole
    // area is read. Rows below the rectangle are included on purpose, to see where an unclipped
    // line lands.
    const RECT all{0, 0, 80, 40};
    std::vector<COLORREF> plain;
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r = rect;
    DrawTextA(canvas.dc(), "l", -1, &r, format);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            plain.push_back(canvas.At(x, y));
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    r = rect;
    DrawTextA(canvas.dc(), "&l", -1, &r, format);
    std::vector<int> rows;
    *overGlyph = false;
    for (int y = 0; y < 40; ++y) {
        bool differs = false;
        for (int x = 0; x < 80; ++x)
            if (canvas.At(x, y) != plain[static_cast<size_t>(y) * 80 + x]) {
                // A changed pixel that was already inked in the plain drawing means that the
                // underline runs into the letter. The letter l suits this because it has no part
                // below the baseline.
                differs = true;
                *overGlyph = *overGlyph || plain[static_cast<size_t>(y) * 80 + x] != kWhite;
            }
        if (differs)
            rows.push_back(y);
    }
    return rows;
}

TEST(GdiTextTest, AMnemonicUnderlineStaysWholeInAShortRectangle) {
    // A font as tall as the rectangle: its cell does not fit, and its underline lies just
    // below the rectangle's last row.
    for (const char* face : {"DejaVu Serif", "Liberation Serif", "DejaVu Sans"})
        for (int height : {16, 17}) {
            SCOPED_TRACE(std::string(face) + " in " + std::to_string(height) + " pixels");
            Canvas canvas(80, 40);
            SelectedFont font(canvas.dc(), -height, face);
            TEXTMETRICA tm{};
            GetTextMetricsA(canvas.dc(), &tm);
            // Guards the premise: with a negative height the cell also holds leading, so it must
            // come out taller than the rectangle, or the rest would prove nothing.
            ASSERT_GT(tm.tmHeight, height);
            bool overGlyph = false;
            const RECT rect{0, 0, 80, height};
            // Without clipping these rows show the font's own underline position and thickness,
            // the reference for the clipped drawing.
            const std::vector<int> unclipped =
                UnderlineRows(canvas, rect, DT_SINGLELINE | DT_NOCLIP, &overGlyph);
            ASSERT_FALSE(unclipped.empty());
            ASSERT_GE(unclipped.back(), height); // where the font puts it: outside
            const std::vector<int> kept = UnderlineRows(canvas, rect, DT_SINGLELINE, &overGlyph);
            // Equal counts mean that the line was moved up whole. Plain clipping would have
            // dropped the rows past the edge.
            EXPECT_EQ(kept.size(), unclipped.size()); // every row of the line
            ASSERT_FALSE(kept.empty());
            EXPECT_LT(kept.back(), height); // inside the rectangle
            EXPECT_FALSE(overGlyph);        // and still below the letter
            // Centred in the rectangle the line fits where the font puts it, and stays there.
            const std::vector<int> centred =
                UnderlineRows(canvas, rect, DT_SINGLELINE | DT_VCENTER, &overGlyph);
            // Centring a cell taller than the rectangle starts it above the top edge: a 20-pixel
            // cell in 16 rows would begin at row -2. That lifts the underline into the rectangle,
            // so clipping must change nothing.
            EXPECT_EQ(centred, UnderlineRows(canvas, rect, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP,
                                             &overGlyph));
        }
}

TEST(GdiTextTest, AlignmentAndClipping) {
    Canvas canvas(200, 100);
    HDC dc = canvas.dc();
    SelectedFont font(dc, -14, "Arial");
    const RECT area{20, 10, 180, 90};
    struct Case {
        UINT format;
        int expectLeft;  // -1: not checked
        int expectRight; // -1: not checked
    };
    const int w = Extent(dc, "Mid").cx;
    // The area is 160 wide, so centred text starts at half the leftover space. If "Mid" measured
    // 24 pixels, its left edge would be (200 - 24) / 2 = 88.
    const Case cases[] = {
        {DT_LEFT, 20, -1},
        {DT_RIGHT, -1, 180},
        {DT_CENTER, (20 + 180 - w) / 2, -1},
    };
    for (const Case& c : cases) {
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT r = area;
        DrawTextA(dc, "Mid", -1, &r, c.format | DT_SINGLELINE);
        const RECT ink = canvas.InkBox(all, kWhite);
        if (c.expectLeft >= 0) {
            // Ink rarely begins exactly at the text origin because glyphs carry side bearings, so
            // two pixels of difference are accepted.
            EXPECT_NEAR(ink.left, c.expectLeft, 2) << c.format;
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(ink.right, c.expectRight, 2) << c.format;
        }
    }
    // Vertical centring of a single line.
    RECT all{0, 0, 200, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r = area;
    DrawTextA(dc, "Mid", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const RECT ink = canvas.InkBox(all, kWhite);
    // The line's cell is centred, not its ink. "Mid" leaves the descender space empty, so the
    // ink's middle may sit up to 4 pixels away from the area's middle at y = 50.
    EXPECT_NEAR((ink.top + ink.bottom) / 2, (area.top + area.bottom) / 2, 4);

    // Without DT_NOCLIP nothing is drawn outside the rectangle.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The rectangle is 20 by 6 pixels, too small for the text in both directions, so both the
    // right and the bottom edge have something to cut.
    RECT small{10, 10, 30, 16};
    DrawTextA(dc, "Clipped text", -1, &small, DT_SINGLELINE);
    EXPECT_EQ(canvas.InkBox(all, kWhite).right <= 30 && canvas.InkBox(all, kWhite).bottom <= 16,
              true);
    small = RECT{10, 10, 30, 16};
    DrawTextA(dc, "Clipped text", -1, &small, DT_SINGLELINE | DT_NOCLIP);
    // The same text without clipping must pass x = 30, which proves that the previous check was
    // not met merely because the text was short.
    EXPECT_GT(canvas.InkBox(all, kWhite).right, 30);
}

TEST(GdiTextTest, OpaqueTextFillsTheCellAndTransparentTextDoesNot) {
    Canvas canvas(100, 40, kWhite);
    HDC dc = canvas.dc();
    SelectedFont font(dc, -16, "Arial");
    // The background mode is still the default of a new DC, OPAQUE, so the red is painted behind
    // the glyphs.
    SetBkColor(dc, kRed);
    TextOutA(dc, 0, 0, "ab", 2);
    const SIZE size = Extent(dc, "ab");
    // Everything that is not white counts as ink here, including the red background, so the box
    // must equal the measured text cell exactly.
    EXPECT_EQ(canvas.InkBox(RECT{0, 0, 100, 40}, kWhite), (RECT{0, 0, size.cx, size.cy}));
    EXPECT_EQ(canvas.At(0, 0), kRed);
    SetBkMode(dc, TRANSPARENT);
    // Drawn at x = 50, clear of the first text, so that white at its corner can only mean the cell
    // was left unfilled.
    TextOutA(dc, 50, 0, "ab", 2);
    EXPECT_EQ(canvas.At(50, 0), kWhite);
    EXPECT_NE(canvas.InkBox(RECT{50, 0, 100, 40}, kWhite), (RECT{0, 0, 0, 0}));
    // TA_UPDATECP moves the current position past the text.
    SetTextAlign(dc, TA_UPDATECP);
    // With TA_UPDATECP the coordinates given to TextOut are ignored and the text starts at the
    // current position. It therefore ends at 3 plus the text width, not at the width alone.
    MoveToEx(dc, 3, 20, nullptr);
    TextOutA(dc, 0, 0, "ab", 2);
    POINT p;
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 3 + size.cx);
}

TEST(GdiTextTest, DialogBaseUnitsComeFromTheSystemFont) {
    // The low word is the average character width of the system font and the high word its height.
    // Dialog layouts scale by both, so they are held to a narrow range.
    const LONG units = GetDialogBaseUnits();
    EXPECT_GE(LOWORD(units), 5);
    EXPECT_LE(LOWORD(units), 12);
    EXPECT_GE(HIWORD(units), 13);
    EXPECT_LE(HIWORD(units), 16);
}

// Renders a page of fonts, sizes, weights and alignments. The PNG goes to $ORVANE_GDI_TEST_PAGE
// when set (to look at), else to a temporary file.
TEST(GdiTextTest, TestPageRenders) {
    const int W = 640, H = 480;
    Canvas canvas(W, H, RGB(250, 250, 245));
    HDC dc = canvas.dc();
    SetBkMode(dc, TRANSPARENT);
    struct Line {
        const char* face;
        int height;
        int weight;
        BOOL italic;
        BOOL underline;
        COLORREF color;
    };
    const Line lines[] = {
        {"MS Sans Serif", -11, FW_NORMAL, 0, 0, kBlack},
        {"MS Sans Serif", -11, FW_BOLD, 0, 0, kBlack},
        {"Arial", -14, FW_NORMAL, 0, 0, RGB(0, 0, 128)},
        {"Arial", -14, FW_BOLD, 1, 0, RGB(0, 0, 128)},
        {"Times New Roman", -18, FW_NORMAL, 0, 0, RGB(128, 0, 0)},
        {"Times New Roman", -18, FW_NORMAL, 1, 1, RGB(128, 0, 0)},
        {"Courier New", -13, FW_NORMAL, 0, 0, RGB(0, 96, 0)},
        {"Arial", -28, FW_BOLD, 0, 0, kBlack},
    };
    int y = 8;
    for (const Line& l : lines) {
        // The guard lives for one pass of the loop, so each line is drawn and measured in its own
        // font and the DC has its earlier font back before the next.
        SelectedFont font(dc, l.height, l.face, l.weight, l.italic, l.underline);
        SetTextColor(dc, l.color);
        char text[160];
        // The text ends in an incomplete UTF-8 sequence, so those two bytes are drawn as
        // Windows-1252 characters. snprintf cuts anything beyond the buffer and still terminates
        // it, which keeps the strlen below valid.
        snprintf(text, sizeof text,
                 "%s %d%s%s: The quick brown fox jumps over the lazy dog 0123 \xE9\x80", l.face,
                 -l.height, l.weight >= FW_BOLD ? " bold" : "", l.italic ? " italic" : "");
        TextOutA(dc, 8, y, text, static_cast<int>(std::strlen(text)));
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        // The next line starts below the full cell of this one plus a gap of 4, so mixed sizes do
        // not overlap.
        y += tm.tmHeight + 4;
    }
    SelectedFont font(dc, -13, "Arial");
    SetTextColor(dc, kBlack);
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(160, 160, 160));
    HGDIOBJ oldPen = SelectObject(dc, grey);
    // The null brush leaves rectangles unfilled, so the frames below are outlines and the page
    // colour shows through.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const char* para = "Word-wrapped text in a box: DrawTextA breaks lines at spaces so that "
                       "every line fits, and a &prefixed letter is underlined.";
    const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i) {
        // The boxes are 200 wide and 210 apart, starting at 8, 218 and 428. The last one ends at
        // 628, inside the 640-pixel page.
        RECT box{8 + i * 210, y + 10, 8 + i * 210 + 200, y + 110};
        // The frame lies one pixel outside the text box. Rectangle excludes its right and bottom
        // edges, so adding 1 there puts the border just past the box.
        Rectangle(dc, box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
        DrawTextA(dc, para, -1, &box, DT_WORDBREAK | aligns[i]);
    }
    RECT single{8, y + 125, 632, y + 165};
    Rectangle(dc, single.left - 1, single.top - 1, single.right + 1, single.bottom + 1);
    DrawTextA(dc, "Single line, centred both ways", -1, &single,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The grey pen must leave the DC before it is deleted. The brush is a stock object and needs
    // no deletion, but the DC is still returned to its earlier state.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(grey);

    const char* env = std::getenv("ORVANE_GDI_TEST_PAGE");
    // A variable that is set but empty counts as unset and leads to the temporary folder.
    std::string path = env && *env ? env : testing::TempDir() + "gdi-test-page.png";
    ASSERT_TRUE(platform::gdi::SaveBitmapPng(canvas.bitmap(), path.c_str()));
    // Text landed on the page.
    EXPECT_NE(canvas.InkBox(RECT{0, 0, W, 40}, RGB(250, 250, 245)), (RECT{0, 0, 0, 0}));
}

// One callback result, stored by value so that it stays usable after the enumeration call has
// returned.
struct Enumerated {
    ENUMLOGFONTA font;
    NEWTEXTMETRICA metrics;
    DWORD type;
};

// A null family lists one face for each family; a name lists the styles of that family. The
// default of -1 can never equal the number of faces seen, so the enumeration then runs to its end.
std::vector<Enumerated> Enumerate(const char* family, int stopAfter = -1) {
    struct Context {
        std::vector<Enumerated> seen;
        int stopAfter;
    } context{{}, stopAfter};
    Canvas canvas(1, 1);
    EnumFontFamiliesA(
        canvas.dc(), family,
        [](const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM p) {
            // A lambda used as a C callback cannot capture, so the context travels through the
            // LPARAM argument.
            auto* c = reinterpret_cast<Context*>(p);
            // The callback is declared with the basic structures, but for TrueType fonts the
            // pointers lead to the larger ones that begin with them, which also hold the style
            // name and the ntm flags.
            c->seen.push_back({*reinterpret_cast<const ENUMLOGFONTA*>(lf),
                               *reinterpret_cast<const NEWTEXTMETRICA*>(tm), type});
            // Returning 0 ends the enumeration. With stopAfter 2 the first face returns 1 and the
            // second returns 0, so two faces are kept.
            return static_cast<int>(c->seen.size()) == c->stopAfter ? 0 : 1;
        },
        reinterpret_cast<LPARAM>(&context));
    return context.seen;
}

TEST(GdiTextTest, EveryInstalledFamilyIsEnumeratedOnceAndMakesItsOwnFont) {
    const std::vector<Enumerated> families = Enumerate(nullptr);
    ASSERT_FALSE(families.empty());
    std::vector<std::string> names;
    for (const Enumerated& e : families) {
        names.push_back(e.font.elfLogFont.lfFaceName);
        EXPECT_EQ(e.type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        // The upright face stands for its family, unless the family has none.
        if (e.font.elfLogFont.lfItalic) {
            // An italic representative is accepted only when listing that family's styles finds
            // nothing upright.
            for (const Enumerated& style : Enumerate(e.font.elfLogFont.lfFaceName))
                EXPECT_TRUE(style.font.elfLogFont.lfItalic) << names.back();
        }
    }
    // Strictly ascending order between neighbours, ignoring case, proves that the list is sorted
    // and that no family appears twice.
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(strcasecmp(names[i - 1].c_str(), names[i].c_str()), 0) << names[i];
    // The fonts the program depends on are there, by their own names.
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Mono"})
        EXPECT_NE(std::find(names.begin(), names.end(), family), names.end()) << family;
    // A family's LOGFONTA makes a font of that very family.
    for (const Enumerated& e : families) {
        platform::gdi::FontInstance* font = platform::gdi::FontEngine::Resolve(e.font.elfLogFont);
        ASSERT_NE(font, nullptr);
        // The resolved font must carry the enumerated name, so a fallback to some other family
        // would be caught here.
        EXPECT_STRCASEEQ(font->Metrics().faceName.c_str(), e.font.elfLogFont.lfFaceName);
    }
}

TEST(GdiTextTest, AFamilyIsEnumeratedStyleByStyle) {
    // The name is given in lower case to show that matching ignores case, while the faces below
    // report the family's own spelling.
    const std::vector<Enumerated> styles = Enumerate("dejavu sans mono");
    ASSERT_GE(styles.size(), 2u);
    bool regular = false, bold = false;
    for (const Enumerated& e : styles) {
        EXPECT_STREQ(e.font.elfLogFont.lfFaceName, "DejaVu Sans Mono");
        // The low two bits of lfPitchAndFamily hold the pitch. The text metrics express the same
        // fact the other way round, so for this font their bit must be clear.
        EXPECT_EQ(e.font.elfLogFont.lfPitchAndFamily & 0x03, FIXED_PITCH);
        EXPECT_EQ(e.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0); // set means variable
        const std::string style = reinterpret_cast<const char*>(e.font.elfStyle);
        // Italic faces are left out of both searches, so a bold italic alone cannot stand in for
        // the bold style, nor a light italic for the regular one.
        if (e.font.elfLogFont.lfWeight >= FW_BOLD && !e.font.elfLogFont.lfItalic) {
            bold = true;
            EXPECT_NE(style.find("Bold"), std::string::npos);
            EXPECT_TRUE(e.metrics.ntmFlags & NTM_BOLD);
        }
        if (e.font.elfLogFont.lfWeight == FW_NORMAL && !e.font.elfLogFont.lfItalic) {
            regular = true;
            EXPECT_TRUE(e.metrics.ntmFlags & NTM_REGULAR);
        }
    }
    EXPECT_TRUE(regular);
    EXPECT_TRUE(bold);
    // An unknown family gives no faces at all when enumerated; no substitute is reported.
    EXPECT_TRUE(Enumerate("No Such Family At All").empty());
}

TEST(GdiTextTest, EnumerationStopsWhenTheCallbackSaysSo) {
    EXPECT_EQ(Enumerate(nullptr, 2).size(), 2u);
    Canvas canvas(1, 1);
    auto stop = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 0; };
    auto go = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 7; };
    // The call returns whatever the last callback returned: 0 from stop, 7 from go. When no
    // callback runs, because the family is unknown or the DC is null, the result is 0.
    EXPECT_EQ(EnumFontFamiliesA(canvas.dc(), nullptr, stop, 0), 0);
    EXPECT_EQ(EnumFontFamiliesA(canvas.dc(), nullptr, go, 0), 7);
    EXPECT_EQ(EnumFontFamiliesA(canvas.dc(), "No Such Family", go, 0), 0);
    EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, go, 0), 0);
}

} // namespace
