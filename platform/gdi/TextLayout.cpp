/*
 * Decodes text bytes to code points, then splits them into measured lines. Lay drives the work:
 * Decode runs first, then line breaks and "&" prefixes are resolved into paragraphs, so widths
 * never count a dropped "&". Each paragraph then goes whole to Measure or is broken up by Wrap.
 * Both add widths through Step, so tab stops fall alike in wrapped and unwrapped text. Nothing is
 * kept between calls.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/WinGdi.h"

namespace platform::gdi {
namespace {

constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Advances a running x over one character.
int Step(int x, char32_t c, const std::function<int(char32_t)>& advance, int tabWidth) {
    // A tab moves to the next multiple of tabWidth strictly beyond x: with tabWidth 8, x = 10
    // gives 16 and x = 16 gives 24. With tabWidth 0 the tab is measured by advance like other
    // characters.
    if (c == U'\t' && tabWidth > 0)
        return (x / tabWidth + 1) * tabWidth;
    return x + advance(c);
}

// Splits one paragraph (no line breaks inside) into lines that fit `width`.
void Wrap(const std::vector<TextChar>& para, int width, const std::function<int(char32_t)>& advance,
          int tabWidth, std::vector<TextLine>& out) {
    size_t i = 0;
    const size_t n = para.size();
    bool first = true;
    // The test on first lets an empty paragraph still produce one empty line, so blank lines keep
    // their place.
    while (i < n || first) {
        TextLine line;
        int x = 0;
        // The first word of the line (with the paragraph's leading spaces on its first line)
        // always goes on the line, however wide.
        if (!first)
            while (i < n && para[i].codepoint == U' ')
                ++i;
        while (i < n && para[i].codepoint == U' ') {
            x = Step(x, para[i].codepoint, advance, tabWidth);
            line.chars.push_back(para[i++]);
        }
        while (i < n && para[i].codepoint != U' ') {
            x = Step(x, para[i].codepoint, advance, tabWidth);
            line.chars.push_back(para[i++]);
        }
        line.width = x;
        first = false;
        // Further words while they fit.
        while (i < n) {
            // Looks ahead over the spaces and the next word without committing them. With width 50
            // and 10 per character, "ab cd ef" takes "ab" (20) and then "cd" (50, which still
            // fits); "ef" would reach 80, so i stays at the space before it and the next line
            // skips that space.
            size_t j = i;
            int xx = x;
            while (j < n && para[j].codepoint == U' ')
                xx = Step(xx, para[j++].codepoint, advance, tabWidth);
            if (j == n) {
                // Trailing spaces of the paragraph stay with its last line.
                for (size_t k = i; k < j; ++k)
                    line.chars.push_back(para[k]);
                // Not checked against width, so trailing spaces can make the line wider than it.
                line.width = xx;
                i = j;
                break;
            }
            size_t k = j;
            while (k < n && para[k].codepoint != U' ')
                xx = Step(xx, para[k++].codepoint, advance, tabWidth);
            if (xx > width)
                break;
            for (size_t m = i; m < k; ++m)
                line.chars.push_back(para[m]);
            x = xx;
            line.width = x;
            i = k;
        }
        out.push_back(std::move(line));
        if (i >= n)
            break;
    }
}

} // namespace

char32_t TextLayout::FromWindows1252(unsigned char byte) {
    // From 0xA0 up, Windows-1252 agrees with the Unicode code points, so only 0x80 to 0x9F need
    // the table.
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80];
    return byte;
}

std::vector<char32_t> TextLayout::Decode(const char* text, size_t length) {
    std::vector<char32_t> out;
    out.reserve(length);
    // Plain char may be signed; as unsigned, bytes from 0x80 up compare correctly with the ranges
    // below.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0, min = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, so they are left to the fallback.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
            min = 0x10000;
        }
        bool valid = extra > 0;
        if (valid) {
            for (int k = 1; k <= extra; ++k) {
                if (i + k >= length || (s[i + k] & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                // Each continuation byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        // Rejects overlong forms (E0 80 80 gives 0, below 0x800), values past Unicode's end, which
        // F4 can reach, and surrogates.
        if (valid && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (valid) {
            out.push_back(cp);
            i += static_cast<size_t>(extra) + 1;
        } else {
            // Only the lead byte is consumed, so the following bytes are tried afresh: a cut-off
            // E2 82 becomes 0xE2 and 0x201A.
            out.push_back(FromWindows1252(b));
            ++i;
        }
    }
    return out;
}

int TextLayout::Measure(const std::vector<TextChar>& chars,
                        const std::function<int(char32_t)>& advance, int tabWidth) {
    int x = 0;
    for (const TextChar& c : chars)
        x = Step(x, c.codepoint, advance, tabWidth);
    return x;
}

std::vector<TextLine> TextLayout::Lay(const char* text, size_t length, UINT format, int width,
                                      const std::function<int(char32_t)>& advance, int tabWidth) {
    const std::vector<char32_t> cps = Decode(text, length);
    const bool single = format & DT_SINGLELINE;
    const bool prefix = !(format & DT_NOPREFIX);
    // DT_SINGLELINE overrides DT_WORDBREAK.
    const bool wrap = (format & DT_WORDBREAK) && !single;
    const int tabs = (format & DT_EXPANDTABS) ? tabWidth : 0;

    // Paragraphs, with prefixes resolved.
    std::vector<std::vector<TextChar>> paragraphs(1);
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (!single && (c == U'\r' || c == U'\n')) {
            if (c == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n')
                ++i;
            paragraphs.emplace_back();
            continue;
        }
        if (prefix && c == U'&') {
            if (i + 1 >= cps.size())
                continue; // a final lone '&'
            const char32_t next = cps[i + 1];
            if (next == U'&') {
                paragraphs.back().push_back(TextChar{U'&', false});
                ++i;
                continue;
            }
            // Drops the "&" alone; the next pass handles the break.
            if (!single && (next == U'\r' || next == U'\n'))
                continue;
            paragraphs.back().push_back(TextChar{next, true});
            ++i;
            continue;
        }
        paragraphs.back().push_back(TextChar{c, false});
    }
    // A break at the very end does not start another line.
    if (paragraphs.size() > 1 && paragraphs.back().empty())
        paragraphs.pop_back();

    std::vector<TextLine> lines;
    for (const auto& para : paragraphs) {
        if (wrap) {
            Wrap(para, width, advance, tabs, lines);
        } else {
            TextLine line;
            line.chars = para;
            line.width = Measure(para, advance, tabs);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

} // namespace platform::gdi
