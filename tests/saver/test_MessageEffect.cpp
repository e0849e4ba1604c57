/*
 * Checks an effect that shows a picture with a message centred in the space below it. Placement is
 * tested against a text block measured with DrawTextA, and the inked area found on the screen must
 * lie within it. Other tests cover ampersands, long words, line breaks, and the stored font and
 * colour, also at the reduced size of a preview. The last one compares the drawn text with a
 * reference drawn directly through GDI. Text and picture have different colours in each test, so
 * that either can be found by colour alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SaverTestSupport.h"
#include "mlib/MString.h"
#include "saver/MessageEffect.h"

namespace {

using namespace savertest;

class MessageEffectTest : public SaverTest {
protected:
    // The text block DrawTextA would lay out for `text` in the frame's default font, `width`
    // wide, with its top at `top`.
    static RECT Measure(const std::string& text, int top, int width, HFONT font = nullptr) {
        // DT_CALCRECT draws nothing and only adjusts the rectangle. The bottom that comes back is
        // an absolute position, so the text height is bottom less top. The large starting bottom
        // keeps the height from being limited.
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Stays null when no font is given; the DC then measures with its default font and there
        // is nothing to put back.
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        RECT r{0, top, width, 100000};
        DrawTextA(dc, text.c_str(), -1, &r,
                  DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
        if (old)
            SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return r;
    }
    static void UseFont(int height, COLORREF color) {
        LOGFONTA font{};
        // Callers pass a negative height, which GDI takes as the character height without the
        // internal leading.
        font.lfHeight = height;
        font.lfWeight = FW_BOLD;
        lstrcpyA(font.lfFaceName, "Arial");
        SaverSettings::MessageFont().Store(font, color, "Bold", 20);
    }
};

TEST_F(MessageEffectTest, TheDefaultMessageIsCentredBetweenThePictureAndTheBottom) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 60, kRed);
    auto* effect = FullScreen<MessageEffect>();
    EXPECT_FALSE(effect->IsAnimated());
    Screen shot;
    EXPECT_RECT(shot.BoxOf(kRed), 270, 90, 370, 150); // centred in the upper half
    const std::string text = MString(311u).GetString();
    ASSERT_FALSE(text.empty());
    const RECT measured = Measure(text, 150, 640);
    const int width = measured.right - measured.left;
    const int left = (640 - width) / 2;
    // The measured bottom already includes the 150, so this is half of the space left over. With
    // text 16 high the bottom is 166 and top = 150 + (480 - 166) / 2 = 307.
    const int top = 150 + (480 - measured.bottom) / 2;
    const RECT ink = shot.BoxOf(kBlack);
    // Letters do not fill their cells, so the ink is only required to lie inside the block; the
    // width check below makes sure that it is nearly the whole line.
    EXPECT_GE(ink.left, left);
    EXPECT_LE(ink.right, left + width);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + (measured.bottom - 150));
    EXPECT_GT(ink.right - ink.left, width * 9 / 10);
    EXPECT_EQ(shot.Count(kWhite), 0); // drawn transparently on the blue
}

TEST_F(MessageEffectTest, BlackTextOnABlackBackgroundStandsOnWhite) {
    SaverSettings::Message().Write("Gone fishing");
    UseSolidPicture(100, 60, kRed);
    FullScreen<MessageEffect>();
    Screen shot;
    // The white boxes behind the letters are the only thing that sets black text apart from a
    // black background.
    const RECT paper = shot.BoxOf(kWhite);
    EXPECT_GT(paper.right - paper.left, 40);
    EXPECT_GT(shot.Count(kBlack, paper), 0); // the letters on the white boxes
}

TEST_F(MessageEffectTest, AmpersandsAreShownAsTheyAre) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(10, 10, kRed);
    SaverSettings::Message().Write("&&&");
    auto* effect = FullScreen<MessageEffect>();
    const RECT three = Screen().BoxOf(kBlack);
    SaverSettings::Message().Write("&&&&&&");
    // The effect keeps running, so the new text can appear only if the repaint reads the message
    // again.
    effect->Invalidate(FALSE);
    headless::PumpUntilIdle();
    const RECT six = Screen().BoxOf(kBlack);
    const int threeWidth = three.right - three.left;
    const int sixWidth = six.right - six.left;
    EXPECT_GT(threeWidth, 0);
    // Twice the ampersands must give twice the width. Prefix handling would drop some of them and
    // underline another, which would also change the height compared below. A few pixels are
    // allowed for the spacing at the ends.
    EXPECT_NEAR(sixWidth, 2 * threeWidth, 4);
    EXPECT_EQ(six.bottom - six.top, three.bottom - three.top); // no underline
}

TEST_F(MessageEffectTest, ALongWordIsOneLineCutByBothEdges) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(10, 10, kRed);
    // There is no space to break at, so the line runs past the window; being centred, it is cut at
    // the left and at the right.
    SaverSettings::Message().Write(std::string(200, 'W').c_str());
    FullScreen<MessageEffect>();
    const RECT ink = Screen().BoxOf(kBlack);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 640);
    EXPECT_LT(ink.bottom - ink.top, 30);
}

TEST_F(MessageEffectTest, LongTextIsBrokenAtWordsToTheWidth) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(10, 10, kRed);
    std::string text;
    // About 300 characters with spaces between the words, too long for one line of 640 pixels.
    for (int i = 0; i < 60; ++i)
        text += "lake ";
    SaverSettings::Message().Write(text.c_str());
    FullScreen<MessageEffect>();
    const RECT ink = Screen().BoxOf(kBlack);
    EXPECT_GT(ink.left, 0);
    EXPECT_LT(ink.right, 640);
    EXPECT_GT(ink.bottom - ink.top, 30); // several lines
}

TEST_F(MessageEffectTest, TheRecordGivesFontAndColourScaledInAPreview) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(10, 10, kGreen);
    UseFont(-40, kRed);
    SaverSettings::Message().Write("Hello");
    auto* full = FullScreen<MessageEffect>();
    const RECT big = Screen().BoxOf(kRed);
    // The full-screen window is ended before the preview is made, so its large red text is not
    // counted as part of the preview.
    End(full);
    Forget(full);
    HWND panel = Panel(0, 0, 400, 300);
    Preview<MessageEffect>(panel, RECT{0, 0, 320, 240});
    const RECT small = Screen().BoxOf(kRed, RECT{0, 0, 320, 240});
    const int bigHeight = big.bottom - big.top;
    const int smallHeight = small.bottom - small.top;
    EXPECT_GT(bigHeight, 20);
    // The preview is 320 wide against 640, so the font is halved. Doubling the small size also
    // doubles its rounding, hence the tolerance.
    EXPECT_NEAR(smallHeight * 2, bigHeight, 4);
    EXPECT_NEAR((small.right - small.left) * 2, big.right - big.left, 8);
}

TEST_F(MessageEffectTest, APictureHigherThanHalfTheWindowStartsBelowTheTop) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 300, kRed);
    SaverSettings::Message().Write("Below");
    FullScreen<MessageEffect>();
    Screen shot;
    EXPECT_RECT(shot.BoxOf(kRed), 270, 1, 370, 301);
    const RECT measured = Measure("Below", 301, 640);
    // The space for the text starts at 301, the picture's bottom edge, and the block is centred
    // from there down to 480.
    const int top = 301 + (480 - measured.bottom) / 2;
    const RECT ink = shot.BoxOf(kBlack);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + (measured.bottom - 301));
}

// The red ink of "Quick" drawn in `face` at 40 pixels on blue: how many pixels are pure red,
// and the size of their box.
struct Ink {
    int count = 0;
    int width = 0;
    int height = 0;
    // Compares count, width and height together; the position is not part of it, so text drawn at
    // different places can be equal.
    bool operator==(const Ink&) const = default;
};

// Draws the word with plain GDI calls, so that the effect's result can be compared with something
// the effect had no part in.
Ink ReferenceInk(const char* face) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 120);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // The same blue as the effect's background in the test, so that pixels blended at the letters'
    // edges come out alike on both sides.
    HBRUSH blue = CreateSolidBrush(kBlue);
    const RECT all{0, 0, 400, 120};
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    LOGFONTA lf{};
    lf.lfHeight = -40;
    lf.lfWeight = FW_NORMAL;
    lstrcpyA(lf.lfFaceName, face);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 10, 10, "Quick", 5);
    Ink ink;
    // Starts inside out, so the first red pixel sets all four edges: one at (12, 20) gives {12,
    // 20, 13, 21}. Right and bottom are exclusive, hence the + 1.
    RECT box{400, 120, 0, 0};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            if (GetPixel(dc, x, y) == kRed) {
                ++ink.count;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
    ink.width = box.right - box.left;
    ink.height = box.bottom - box.top;
    // Font and bitmap are deselected before they are deleted, since GDI objects must not be
    // deleted while a DC uses them.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

bool Installed(const char* face) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The callback returns 1, which becomes the result of the call. For a family that does not
    // exist it is not called, and the result is 0.
    const int found = EnumFontFamiliesA(
        dc, face, [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 1; }, 0);
    DeleteDC(dc);
    return found != 0;
}

TEST_F(MessageEffectTest, AFacePickedFromTheInstalledFontsIsTheFaceDrawn) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    // A green picture, so that the red pixels on the screen come from the text alone.
    UseSolidPicture(10, 10, kGreen);
    SaverSettings::Message().Write("Quick");
    std::vector<Ink> drawn;
    for (const char* face : {"DejaVu Serif", "DejaVu Sans Mono", "Liberation Serif"}) {
        SCOPED_TRACE(face);
        // Without this a missing family could be replaced by the same fallback on both sides, and
        // the comparison would still succeed.
        ASSERT_TRUE(Installed(face)); // a family the font dialog offers
        LOGFONTA font{};
        font.lfHeight = -40;
        font.lfWeight = FW_NORMAL;
        lstrcpyA(font.lfFaceName, face);
        SaverSettings::MessageFont().Store(font, kRed, "Regular", 30);
        auto* effect = FullScreen<MessageEffect>();
        Screen shot;
        const RECT box = shot.BoxOf(kRed);
        Ink ink{shot.Count(kRed), box.right - box.left, box.bottom - box.top};
        End(effect);
        Forget(effect);
        EXPECT_EQ(ink, ReferenceInk(face));
        // Kept for the comparisons after the loop: if all faces were drawn with one and the same
        // font, they would fail.
        drawn.push_back(ink);
    }
    // Each face draws differently.
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], drawn[2]);
    EXPECT_NE(drawn[1], drawn[2]);
}

} // namespace
