// The About sheet and its page, run as the About command runs them.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "about/AboutSheet.h"
#include "about/MAboutVELKPage.h"
#include "mlib/MString.h"
#include "resources/AboutTemplate.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace about_template;
using uitest::ModalScript;

namespace {

// Opens the real About sheet and inspects it from inside its modal loop. Run hands the loop a
// one-step script: the step asks the sheet for its current page, passes both windows to the test's
// `look`, then clicks OK so that the call can return. The windows can be examined only inside
// `look`, so tests copy texts, rectangles, fonts or pixel counts into locals there and check them
// after Run. Controls such as the title and the icon button are looked up on the page, while OK
// and Apply belong to the sheet.
class AboutSheetTest : public uitest::UiTest {
protected:
    // Runs the sheet; `look` sees the sheet and its page while it is open.
    INT_PTR Run(UINT iconId, std::function<void(HWND sheet, HWND page)> look) {
        // The script has to exist before ShowAboutSheet is called, because that call does not
        // return until the sheet has ended.
        ModalScript script({
            ModalScript::Do([&](HWND sheet) {
                HWND page =
                    reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                look(sheet, page);
                uitest::Click(GetDlgItem(sheet, IDOK));
            }),
        });
        return ShowAboutSheet(nullptr, 2, 258, 100, iconId);
    }
};

RECT ScreenRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

TEST_F(AboutSheetTest, TheSheetShowsTitleVersionAndNotice) {
    std::string caption, title, version, notice;
    // Starts as true so that the check below fails if `look` is never run.
    bool hasApply = true;
    EXPECT_EQ(Run(2,
                  [&](HWND sheet, HWND page) {
                      caption = uitest::TextOf(sheet);
                      title = uitest::TextOf(GetDlgItem(page, kTitle));
                      version = uitest::TextOf(GetDlgItem(page, kVersion));
                      notice = uitest::TextOf(GetDlgItem(page, kNotice));
                      hasApply = GetDlgItem(sheet, ID_APPLY_NOW) != nullptr;
                  }),
              IDOK);
    EXPECT_EQ(caption, "About VELK Orvane Screen Saver");
    EXPECT_EQ(title, "VELK Orvane Screen Saver");
    EXPECT_EQ(version, "Version 1.03 for Windows 95");
    // The notice is two strings joined with nothing between them, so any space at the seam has to
    // be in the strings themselves.
    EXPECT_EQ(notice, std::string(MString(20905)) + std::string(MString(20906)));
    EXPECT_FALSE(hasApply);
}

TEST_F(AboutSheetTest, TheIconButtonIs72PixelsWithTheIconAt64) {
    RECT button{};
    bool disabled = false;
    int iconPixelsMatching = 0, framePixels = 0;
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2));
    ASSERT_NE(icon, nullptr);
    Run(2, [&](HWND, HWND page) {
        HWND b = GetDlgItem(page, kIconButton);
        button = ScreenRect(b);
        disabled = !IsWindowEnabled(b);
        HDC dc = GetDC(b);
        // What the icon looks like over the page's face, as the button shows it doubled.
        HDC ref = CreateCompatibleDC(dc);
        // Made compatible with the button's DC: a new memory DC holds a monochrome bitmap, and one
        // matching it would lose the icon's colours.
        HBITMAP bits = CreateCompatibleBitmap(dc, 32, 32);
        HGDIOBJ old = SelectObject(ref, bits);
        BitBlt(ref, 0, 0, 32, 32, dc, 2, 2, SRCCOPY); // the face under the icon's top left
        // The face colour is read where the icon's top left pixel falls, so the comparison relies
        // on the icon being transparent there.
        HBRUSH face = CreateSolidBrush(GetPixel(dc, 2, 2));
        const RECT all{0, 0, 32, 32};
        FillRect(ref, &all, face);
        DeleteObject(face);
        DrawIcon(ref, 0, 0, icon);
        // Each icon pixel must appear as a 2 x 2 block. For x = 7, y = 5 the button's pixel (9, 7)
        // is compared with the icon's pixel (3, 2).
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                iconPixelsMatching += GetPixel(dc, 2 + x, 2 + y) == GetPixel(ref, x / 2, y / 2);
        // Row 0 and column 67 are the top and right edges of a 68-pixel square: 64 for the icon
        // and 2 on either side. The corner (67, 0) lies on both and is counted twice, which gives
        // 2 * 68 in all.
        for (int i = 0; i < 68; ++i)
            framePixels +=
                (GetPixel(dc, i, 0) == RGB(0, 0, 0)) + (GetPixel(dc, 67, i) == RGB(0, 0, 0));
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(ref, old);
        DeleteObject(bits);
        DeleteDC(ref);
        ReleaseDC(b, dc);
    });
    EXPECT_EQ(button.right - button.left, 72);
    EXPECT_EQ(button.bottom - button.top, 72);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(iconPixelsMatching, 64 * 64);
    EXPECT_EQ(framePixels, 2 * 68);
}

// The button follows SM_CXICON, which grows with the display's density, and so does the notice
// font, which follows the dialog base units.
TEST_F(AboutSheetTest, TheIconButtonAndTheNoticeGrowWithTheDensity) {
    struct Case {
        int dpi;
        int button;
    };
    // The sizes are twice the icon plus 8: a 32-pixel icon at 96 dpi gives 72, and a 40-pixel one
    // at 120 dpi gives 88. The 96 dpi case must stay first, as the later ones are measured against
    // its notice height.
    const Case cases[] = {{96, 72}, {120, 88}, {144, 104}, {192, 136}};
    LONG noticeAt96 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        headless::ResetDesktop();
        headless::SetDpi(c.dpi);
        RECT button{};
        LOGFONTA notice{};
        Run(2, [&](HWND, HWND page) {
            button = ScreenRect(GetDlgItem(page, kIconButton));
            HFONT font =
                reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(page, kNotice), WM_GETFONT, 0, 0));
            GetObjectA(font, sizeof notice, &notice);
        });
        EXPECT_EQ(button.right - button.left, c.button);
        EXPECT_EQ(button.bottom - button.top, c.button);
        if (c.dpi == 96)
            noticeAt96 = notice.lfHeight;
        // In proportion, but for the rounding of the system font's height and the "less one".
        const double expected = noticeAt96 * c.dpi / 96.0;
        // The heights are negative, so subtracting a tenth widens the tolerance. If the height at
        // 96 dpi were -9, 192 dpi would expect -18 give or take 3.8, and -21 to -15 would pass.
        EXPECT_NEAR(notice.lfHeight, expected, 2 - expected / 10);
    }
}

TEST_F(AboutSheetTest, AMissingIconLeavesTheButtonAreaAsTheDialogPaintedIt) {
    // The -1 stays, and fails the final check, if `look` is never run.
    int differentFromFace = -1;
    Run(4711, [&](HWND, HWND page) {
        HWND b = GetDlgItem(page, kIconButton);
        HDC pageDc = GetDC(page);
        // The page's own pixel near its corner serves as the reference, so no colour is assumed;
        // no control may cover that spot.
        const COLORREF face = GetPixel(pageDc, 1, 1);
        ReleaseDC(page, pageDc);
        HDC dc = GetDC(b);
        differentFromFace = 0;
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 72; ++x)
                differentFromFace += GetPixel(dc, x, y) != face;
        ReleaseDC(b, dc);
    });
    EXPECT_EQ(differentFromFace, 0);
}

TEST_F(AboutSheetTest, TheNoticeIsInArialFollowingTheDialogBaseUnits) {
    LOGFONTA notice{};
    Run(2, [&](HWND, HWND page) {
        auto font = reinterpret_cast<HFONT>(SendDlgItemMessageA(page, kNotice, WM_GETFONT, 0, 0));
        GetObjectA(font, sizeof notice, &notice);
    });
    const int baseHeight = HIWORD(GetDialogBaseUnits());
    // The multiplication comes first and the division drops the remainder: a base height of 16
    // gives 10 - 1 = 9, and 13 gives 8 - 1 = 7.
    EXPECT_EQ(MAboutVELKPage::NoticeCharacterHeight(), baseHeight * 5 / 8 - 1);
    // A negative lfHeight asks for a character height, without the internal leading; a positive
    // one would mean the cell height.
    EXPECT_EQ(notice.lfHeight, -(baseHeight * 5 / 8 - 1));
    EXPECT_STREQ(notice.lfFaceName, "Arial");
    EXPECT_EQ(notice.lfWeight, FW_NORMAL);
    EXPECT_EQ(notice.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
}

TEST_F(AboutSheetTest, ThePictureIsCentredWithItsTopAtThePlaceholder) {
    // The same id that Run passes to ShowAboutSheet, loaded separately as the reference for the
    // comparison.
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(100));
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    GetObjectA(picture, sizeof info, &info);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, picture);
    int mismatches = -1, left = 0, top = 0, width = 0;
    Run(2, [&](HWND, HWND page) {
        RECT client{};
        GetClientRect(page, &client);
        width = client.right;
        RECT placeholder = ScreenRect(GetDlgItem(page, kPictureTop));
        POINT at{placeholder.left, placeholder.top};
        // The placeholder's rectangle is in screen coordinates, but the page's DC counts from the
        // client area's corner.
        ScreenToClient(page, &at);
        left = (client.right - info.bmWidth) / 2;
        top = at.y;
        HDC dc = GetDC(page);
        mismatches = 0;
        // Every third pixel in both directions is enough to show a shifted or wrong picture, at
        // about a ninth of the reads.
        for (int y = 0; y < info.bmHeight; y += 3)
            for (int x = 0; x < info.bmWidth; x += 3)
                mismatches += GetPixel(dc, left + x, top + y) != GetPixel(source, x, y);
        ReleaseDC(page, dc);
    });
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(top, 0);
    // Centred: as much room on either side, to the pixel.
    EXPECT_LE(std::abs((width - left - info.bmWidth) - left), 1);
}

} // namespace
