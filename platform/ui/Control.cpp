/*
 * Gives controls their font handling, their talk with the parent window and their text helpers.
 * Colours are asked from the parent first, with DefaultControlColor as the fallback. Notify sends
 * its message synchronously, so the parent may destroy the control before it returns, and a caller
 * must stop using the control when it gets false. PrevChar is built on NextChar, so both agree on
 * where a character starts.
 */
#include "platform/ui/Control.h"

#include <cctype>
#include <vector>

#include "platform/ui/Paint3d.h"

namespace platform::ui {

// WM_GETFONT answers with the bare m_font instead, which is null until a font is set.
HFONT Control::Font() const {
    return m_font ? m_font : paint::SystemFont();
}

bool Control::CommonMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (msg) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(m_hwnd, nullptr, TRUE);
        *result = 0;
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(m_font);
        return true;
    case WM_ERASEBKGND:
        // Controls paint their whole area in WM_PAINT.
        *result = 1;
        return true;
    }
    return false;
}

std::string Control::WindowText() const {
    // One byte more than the length for the terminator that GetWindowTextA writes; the resize then
    // drops it.
    int n = GetWindowTextLengthA(m_hwnd);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowTextA(m_hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

bool Control::Notify(UINT code) {
    // Kept in a local because this object may be gone once the parent has handled the message.
    HWND hwnd = m_hwnd;
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(hwnd));
    return IsWindow(hwnd) != FALSE;
}

HBRUSH Control::ControlColor(HDC dc, UINT msg) {
    HWND parent = GetParent(m_hwnd);
    LRESULT brush = 0;
    if (parent)
        brush = SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(m_hwnd));
    if (!brush)
        brush = DefaultControlColor(dc, msg);
    return reinterpret_cast<HBRUSH>(brush);
}

LRESULT DefaultControlColor(HDC dc, UINT msg) {
    bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    int back = window ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(back));
    // A system colour index plus one stands for a brush in FillRect: COLOR_WINDOW, 5, gives 6.
    // Such a brush needs no deleting.
    return reinterpret_cast<LRESULT>(reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(back + 1)));
}

size_t NextChar(const std::string& text, size_t i) {
    if (i >= text.size())
        return text.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    // The lead byte gives the length: 0x41 one, 0xC3 two, 0xE2 three, 0xF0 four. A stray
    // continuation byte such as 0x80 counts as one.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (len == 1 || i + len > text.size())
        return i + 1;
    for (size_t k = 1; k < len; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return i + 1;
    // Overlong forms and surrogates are not valid sequences: their bytes stand alone.
    uint32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    // The lowest code point that needs each length. The bytes C0 80 decode to 0, below 0x80, so
    // the index moves by one byte only.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return i + 1;
    return i + len;
}

size_t PrevChar(const std::string& text, size_t i) {
    if (i == 0)
        return 0;
    // Walk forward from a little before: sequences are at most four bytes long.
    size_t start = i >= 4 ? i - 4 : 0;
    // A start inside a sequence does no harm: its continuation bytes step singly up to the next
    // lead byte. For "a" and a two-byte letter with i = 3, k goes 0, 1, 3 and the result is 1.
    size_t prev = start;
    for (size_t k = start; k < i;) {
        prev = k;
        k = NextChar(text, k);
    }
    return prev;
}

char MnemonicOf(const char* text) {
    if (!text || IS_INTRESOURCE(text))
        return 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        // A doubled ampersand is a literal one, so both are skipped: "R&&D &File" gives 'f'.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        if (p[1])
            return static_cast<char>(tolower(static_cast<unsigned char>(p[1])));
        return 0;
    }
    return 0;
}

} // namespace platform::ui
