/*
 * Shows the picture in the upper part of the window with the message below it, composed off screen
 * and copied in one blit. Font, colour and text are read from the settings on every draw, so a
 * change appears with the next paint. The text is measured first and then drawn centred in the
 * space left over.
 */
#include "saver/MessageEffect.h"

#include <cstdint>

#include "drawing/ClientVisibility.h"
#include "drawing/DrawGuards.h"
#include "mlib/MString.h"
#include "settings/SaverSettings.h"

namespace {

constexpr UINT kTextFormat = DT_WORDBREAK | DT_CENTER | DT_NOCLIP | DT_NOPREFIX;

// The product is formed in 64 bits so it cannot overflow. A height of -48 for 600 of 1080 pixels
// gives -26, as division drops the fraction; a zero denominator returns the value unscaled.
LONG Scale(LONG value, int numerator, int denominator) {
    return denominator ? static_cast<LONG>(static_cast<int64_t>(value) * numerator / denominator)
                       : value;
}

} // namespace

void MessageEffect::Start() {
    SaverEffect::Start();
    LoadPicture();
}

void MessageEffect::Draw(HDC dc, bool) {
    if (!m_pPicture || !IsClientVisible(m_hWnd))
        return;
    const SIZE client = ClientSize();
    const PictureSize size = ScaledPictureSize();
    const int x = (client.cx - size.width) / 2;
    int y = 1;
    if (size.height < client.cy / 2)
        y = (client.cy / 2 - size.height) / 2;

    OffscreenFrame frame(dc, client.cx, client.cy);
    if (!frame.Ok())
        return;
    HDC out = frame.Dc();
    FillBackground(out);
    DrawPicture(out, x, y, size);

    // Font and colour of the record; an empty record means the default font and black.
    MProfileFont fontSetting = SaverSettings::MessageFont();
    HFONT font = nullptr;
    COLORREF textColor = 0;
    if (!fontSetting.Read().IsEmpty()) {
        LOGFONTA logFont = fontSetting.GetLogFont();
        textColor = fontSetting.GetColor();
        const SIZE screen = ScreenSize();
        // In a window narrower than the screen, such as the preview, the font shrinks with it,
        // each axis by its own ratio.
        if (client.cx < screen.cx) {
            logFont.lfWidth = Scale(logFont.lfWidth, client.cx, screen.cx);
            logFont.lfHeight = Scale(logFont.lfHeight, client.cy, screen.cy);
        }
        font = CreateFontIndirectA(&logFont);
    }
    HGDIOBJ previousFont = nullptr;
    if (font) {
        previousFont = SelectObject(out, font);
        SetTextColor(out, textColor);
    }

    MProfileString messageSetting = SaverSettings::Message();
    MString text = messageSetting.Read();
    if (text.IsEmpty())
        text = MString(kDefaultMessageId);

    // With the text in the background colour it would vanish; it is then drawn opaque, on the
    // context's default (white) text background.
    if (textColor != m_backgroundColor)
        SetBkMode(out, TRANSPARENT);

    const int top = y + size.height;
    RECT measured{0, top, client.cx, client.cy};
    // DT_CALCRECT draws nothing; it wraps the text at the client's width and sets the rectangle to
    // the size needed.
    DrawTextA(out, text, -1, &measured, DT_CALCRECT | kTextFormat);
    const int textWidth = measured.right - measured.left;
    const int textBottom = measured.bottom;
    RECT placed;
    placed.left = (client.cx - textWidth) / 2;
    placed.right = placed.left + textWidth;
    // With top = 300, a client height of 600 and text 60 high, textBottom is 360 and the offset
    // 120: the text runs from 420 to 480, with 120 pixels free above and below.
    placed.top = top + (client.cy - textBottom) / 2;
    placed.bottom = placed.top + (textBottom - top);
    DrawTextA(out, text, -1, &placed, kTextFormat);

    if (previousFont)
        SelectObject(out, previousFont);
    if (font)
        DeleteObject(font);
    BitBlt(dc, 0, 0, client.cx, client.cy, out, 0, 0, SRCCOPY);
}
