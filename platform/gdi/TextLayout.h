// Turning text bytes into characters and lines.
//
// Bytes are read as UTF-8; a byte that does not start a complete, shortest-form UTF-8 sequence
// stands for its Windows-1252 character. DrawTextA's layout rules: lines end at CR, LF or
// CR LF (except with DT_SINGLELINE); without DT_NOPREFIX "&x" underlines x, "&&" is one "&" and
// a final lone "&" is dropped; DT_WORDBREAK breaks lines at spaces so that each fits the width,
// dropping the spaces at the break, and a word wider than the width stays whole on its own
// line; DT_EXPANDTABS puts tab stops every eight average character widths.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform::gdi {

struct TextChar {
    char32_t codepoint = 0;
    bool underline = false; // a prefixed character
};

struct TextLine {
    std::vector<TextChar> chars;
    int width = 0;
};

class TextLayout {
public:
    // Decodes bytes to code points (see above).
    static std::vector<char32_t> Decode(const char* text, size_t length);
    static char32_t FromWindows1252(unsigned char byte);

    // Lays text out for DrawTextA. `advance` gives a character's width; `tabWidth` is the tab
    // spacing for DT_EXPANDTABS; `width` is the rectangle's width for DT_WORDBREAK.
    static std::vector<TextLine> Lay(const char* text, size_t length, UINT format, int width,
                                     const std::function<int(char32_t)>& advance, int tabWidth);

    // Width of a run of characters starting at the line start (tabs expanded when tabWidth > 0).
    static int Measure(const std::vector<TextChar>& chars,
                       const std::function<int(char32_t)>& advance, int tabWidth);
};

} // namespace platform::gdi
