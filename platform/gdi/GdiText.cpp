// Text calls: fonts, text output, DrawTextA layout, measuring and metrics.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextLayout.h"

using platform::gdi::DeviceContext;
using platform::gdi::FindDc;
using platform::gdi::FontEngine;
using platform::gdi::FontInstance;
using platform::gdi::FontObject;
using platform::gdi::ObjectTable;
using platform::gdi::RenderTarget;
using platform::gdi::TextChar;
using platform::gdi::TextLayout;
using platform::gdi::TextLine;
namespace raster = platform::gdi::raster;

namespace {

// Finds the DC's font, or the system font if the handle is unknown, and resolves it on first use,
// keeping the instance in the FontObject for later calls. A non-null result has an instance, so
// callers dereference it unchecked. A known font that fails to resolve gives null, not the system
// font.
FontObject* SelectedFont(const DeviceContext& dc) {
    FontObject* font = platform::gdi::FindFont(dc.state.font);
    if (!font)
        font = platform::gdi::FindFont(platform::gdi::StockObject(SYSTEM_FONT));
    if (font && !font->instance)
        font->instance = FontEngine::Resolve(font->logFont);
    return font && font->instance ? font : nullptr;
}

// Colours must go through here before reaching the raster calls, since a monochrome target needs
// the reduced pixel value.
uint32_t TargetPixel(const DeviceContext& dc, const RenderTarget& t, COLORREF color) {
    const uint32_t p = dc.PixelOf(color);
    return t.mono ? raster::MonoOf(p) : p;
}

// The target with its clip narrowed to `rect` (surface coordinates).
RenderTarget Clipped(const RenderTarget& t, const RECT& rect) {
    // Only the clip list changes; the origin and pixel format are copied, so coordinates and
    // colours worked out for `t` hold for the result too.
    RenderTarget out = t;
    out.clip.clear();
    for (const RECT& c : t.clip) {
        const RECT r = platform::IntersectRects(c, rect);
        if (!platform::RectIsEmpty(r))
            out.clip.push_back(r);
    }
    return out;
}

// No character is marked for underlining: mnemonics belong to DrawTextA, and here an ampersand is
// plain text.
std::vector<TextChar> Chars(const char* text, size_t length) {
    std::vector<TextChar> chars;
    for (char32_t c : TextLayout::Decode(text, length))
        chars.push_back(TextChar{c, false});
    return chars;
}

// Colours here are target pixels from TargetPixel, not COLORREFs.
struct RunStyle {
    uint32_t text = 0;
    uint32_t background = 0;
    bool opaque = false;
    // Distance between tab stops in pixels; 0 draws a tab like any other character.
    int tabWidth = 0;
    // Not owned. It needs an entry for each decoded character, and when set it overrides both
    // glyph advances and tab stops.
    const INT* dx = nullptr; // per-character advances, optional
    // The lowest row (surface y, exclusive) a mnemonic underline may reach; one that would
    // reach further is drawn higher, as long as it stays below the baseline.
    int underlineBottom = INT_MAX;
};

// Draws one line of characters with its baseline at `baseline`, starting at `x` (surface
// coordinates). Returns the run's width.
int DrawRun(RenderTarget& t, const FontObject& font, FontInstance& fi, int x, int baseline,
            const std::vector<TextChar>& chars, const RunStyle& style) {
    const auto& m = fi.Metrics();
    auto advance = [&](char32_t c) { return fi.Advance(c); };
    int width = 0;
    // The width is needed before any glyph is drawn, because the background and the font's own
    // underline span the whole run.
    if (style.dx) {
        for (size_t i = 0; i < chars.size(); ++i)
            width += style.dx[i];
    } else {
        width = TextLayout::Measure(chars, advance, style.tabWidth);
    }
    // Filled once for the whole run, before the glyphs; filling per character would erase the
    // parts of a glyph that reach into its neighbour's cell.
    if (style.opaque)
        raster::FillSolid(t, RECT{x, baseline - m.ascent, x + width, baseline + m.descent},
                          style.background);
    int pen = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codepoint;
        const platform::gdi::Glyph& g = fi.GetGlyph(c);
        // A glyph without coverage, such as a space, draws nothing but still moves the pen below.
        if (!g.coverage.empty())
            raster::BlendCoverage(t, x + pen + g.left, baseline - g.top, g.coverage.data(), g.width,
                                  g.height, g.width, style.text);
        // A tab moves to the next stop strictly beyond the pen: with stops every 64 pixels, a pen
        // at 70 goes to 128, and a pen at exactly 64 also goes to 128.
        int next;
        if (style.dx)
            next = pen + style.dx[i];
        else if (c == U'\t' && style.tabWidth > 0)
            next = (pen / style.tabWidth + 1) * style.tabWidth;
        else
            next = pen + g.advance;
        if (chars[i].underline) {
            int top = baseline + m.underlineOffset;
            // With the baseline at 100, offset 2 and thickness 1, the underline ends at 103. If
            // underlineBottom is 102, it moves up one row to start at 101. If underlineBottom is
            // 99, the shift would reach 98 and is held at the baseline, 100.
            const int over = top + m.underlineThickness - style.underlineBottom;
            if (over > 0)
                top = std::max(baseline, top - over);
            // Spans the character's full advance rather than its ink, so neighbouring underlined
            // characters join up.
            raster::FillSolid(t, RECT{x + pen, top, x + next, top + m.underlineThickness},
                              style.text);
        }
        pen = next;
    }
    // The font's own underline covers the whole run and is not raised by underlineBottom, which
    // concerns mnemonics alone.
    if (font.logFont.lfUnderline)
        raster::FillSolid(t,
                          RECT{x, baseline + m.underlineOffset, x + width,
                               baseline + m.underlineOffset + m.underlineThickness},
                          style.text);
    // The strike offset is measured upwards from the baseline, whereas the underline offset is
    // measured downwards.
    if (font.logFont.lfStrikeOut)
        raster::FillSolid(t,
                          RECT{x, baseline - m.strikeOffset, x + width,
                               baseline - m.strikeOffset + m.strikeThickness},
                          style.text);
    return width;
}

BOOL TextOutImpl(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, int length,
                 const INT* dx) {
    // Serves both TextOutA and ExtTextOutA. Positions go from logical to device coordinates
    // through the DC, then to surface coordinates by adding the target's origin; alignment is
    // applied in between, in device pixels.
    DeviceContext* dc = FindDc(hdc);
    if (!dc || length < 0 || (length > 0 && !text))
        return FALSE;
    FontObject* font = SelectedFont(*dc);
    RenderTarget t;
    if (!font || !dc->Resolve(&t))
        return FALSE;
    FontInstance& fi = *font->instance;
    const auto& m = fi.Metrics();
    const auto chars = Chars(text, static_cast<size_t>(length));
    RunStyle style;
    style.text = TargetPixel(*dc, t, dc->state.textColor);
    style.background = TargetPixel(*dc, t, dc->state.bkColor);
    style.opaque = dc->state.bkMode == OPAQUE;
    style.dx = dx;

    RECT box{0, 0, 0, 0};
    // The rectangle is filled for ETO_OPAQUE whatever the background mode is, and even with no
    // text, which lets callers use an empty string to paint a solid box.
    if (rect) {
        box = dc->ToDeviceRect(*rect);
        box.left += t.origin.x;
        box.right += t.origin.x;
        box.top += t.origin.y;
        box.bottom += t.origin.y;
        if (options & ETO_OPAQUE)
            raster::FillSolid(t, box, style.background);
    }
    // Made after the fill. The unclipped `t` is kept because the notifications below use it.
    RenderTarget clipped = (rect && (options & ETO_CLIPPED)) ? Clipped(t, box) : t;

    const UINT align = dc->state.textAlign;
    const bool updateCp = align & TA_UPDATECP;
    // With TA_UPDATECP the text starts at the DC's current position and the x and y arguments are
    // ignored.
    const POINT start = updateCp ? dc->state.position : POINT{x, y};
    const POINT p = dc->ToDevice(start.x, start.y);
    int width = 0;
    // Must agree with the width DrawRun works out for itself, or alignment and drawing drift
    // apart. That is why the tab width is 0 here, as it is in `style`.
    if (dx) {
        for (size_t i = 0; i < chars.size(); ++i)
            width += dx[i];
    } else {
        width = TextLayout::Measure(
            chars, [&](char32_t c) { return fi.Advance(c); }, 0);
    }
    int left = p.x;
    // TA_CENTER contains the TA_RIGHT bit, so the full value has to be tested first; otherwise
    // centred text would be treated as right-aligned.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    // By default y is the top of the cell. With ascent 12, descent 3 and y at 50, the baseline is
    // 62 for top, 47 for bottom and 50 for TA_BASELINE. TA_BASELINE contains the TA_BOTTOM bit,
    // hence the order of the tests.
    int baseline = p.y + m.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = p.y;
    else if (align & TA_BOTTOM)
        baseline = p.y - m.descent;
    const int sx = left + t.origin.x, sb = baseline + t.origin.y;
    DrawRun(clipped, *font, fi, sx, sb, chars, style);
    // Widened by a character on each side and a row above and below, because glyph ink may reach
    // outside the advance box.
    DeviceContext::Notify(t, RECT{sx - m.maxCharWidth, sb - m.ascent - 1,
                                  sx + width + m.maxCharWidth, sb + m.descent + 1});
    if (rect && (options & ETO_OPAQUE))
        DeviceContext::Notify(t, box);
    // The current position moves past the text (TA_CENTER leaves it where it is).
    if (updateCp && (align & TA_CENTER) != TA_CENTER)
        dc->state.position = dc->ToLogical((align & TA_RIGHT) ? p.x - width : p.x + width, p.y);
    return TRUE;
}

} // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // The casts keep the low eight bits, so a flag value such as 256 turns into 0.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // At most 31 characters are copied; `lf` starts zeroed, so the name stays terminated even when
    // it is cut.
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Stores a copy and hands ownership to the object table. No face is looked up yet: SelectedFont
// does that on first use, so a font that cannot be resolved still gets a handle here.
HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont)
        return nullptr;
    auto font = std::make_unique<FontObject>();
    font->logFont = *logFont;
    // The caller's structure may fill the whole array without a terminator, and later code reads
    // the name as a C string.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(ObjectTable::Get().Add(std::move(font)));
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    return TextOutImpl(hdc, x, y, 0, nullptr, text, length, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const INT* dx) {
    // A larger length would turn negative in the cast to int.
    if (length > 0x7FFFFFFF)
        return FALSE;
    return TextOutImpl(hdc, x, y, options, rect, text, static_cast<int>(length), dx);
}

// Lays the text out in device units, then either measures it (DT_CALCRECT) or draws it line by
// line through DrawRun. Returns the text height, or 0 on bad arguments or without a usable font.
int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !rect || (!text && length != 0))
        return 0;
    // A negative length means the text is null-terminated. Null text gets this far only with
    // length 0, so strlen never sees it.
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    FontObject* font = SelectedFont(*dc);
    if (!font)
        return 0;
    FontInstance& fi = *font->instance;
    const auto& m = fi.Metrics();
    const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    // Tab stops are eight average characters apart: 56 pixels for an average width of 7.
    const int tabWidth = 8 * m.aveCharWidth;
    const RECT r = dc->ToDeviceRect(*rect);
    auto advance = [&](char32_t c) { return fi.Advance(c); };
    const std::vector<TextLine> lines =
        TextLayout::Lay(text ? text : "", n, format, r.right - r.left, advance, tabWidth);
    const int total = lineHeight * static_cast<int>(lines.size());
    const bool single = format & DT_SINGLELINE;

    // Only the right and bottom edges are changed and nothing is drawn. Three lines of height 16,
    // the widest 80, in a rectangle at device (10, 20) give the device corner (90, 68), which is
    // converted back to logical units.
    if (format & DT_CALCRECT) {
        int maxWidth = 0;
        for (const TextLine& line : lines)
            maxWidth = std::max(maxWidth, line.width);
        const POINT corner = dc->ToLogical(r.left + maxWidth, r.top + total);
        rect->right = corner.x;
        rect->bottom = corner.y;
        return total;
    }

    int y = r.top;
    // Vertical alignment applies to DT_SINGLELINE alone; other text starts at the top.
    if (single && (format & DT_VCENTER))
        y = (r.top + r.bottom - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = r.bottom - lineHeight;
    // Aligned single lines report the distance from the rectangle's top to the text's bottom. For
    // top 10, bottom 40 and line height 16, centring gives y = 17 and a result of 23; bottom
    // alignment gives y = 24 and a result of 30.
    const int result = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? y + total - r.top : total;

    RenderTarget t;
    // Without a target to draw on, the caller still gets the height.
    if (!dc->Resolve(&t))
        return result;
    // Clipped works in surface coordinates, so the origin is added before narrowing the clip.
    RECT surfaceRect{r.left + t.origin.x, r.top + t.origin.y, r.right + t.origin.x,
                     r.bottom + t.origin.y};
    RenderTarget target = (format & DT_NOCLIP) ? t : Clipped(t, surfaceRect);
    RunStyle style;
    style.text = TargetPixel(*dc, t, dc->state.textColor);
    style.background = TargetPixel(*dc, t, dc->state.bkColor);
    style.opaque = dc->state.bkMode == OPAQUE;
    style.tabWidth = (format & DT_EXPANDTABS) ? tabWidth : 0;
    // A single line in a rectangle shorter than the font's cell (a check box's label, say)
    // keeps its mnemonic underline whole: the underline moves up into the rectangle rather than
    // losing its lower rows to the clipping.
    if (single && !(format & DT_NOCLIP))
        style.underlineBottom = surfaceRect.bottom;
    // Empty means that no line has been drawn yet. The first box replaces it, since a union would
    // stretch the reported area to the surface's corner.
    RECT drawn{0, 0, 0, 0};
    for (const TextLine& line : lines) {
        // Each line is aligned by its own width. One wider than the rectangle sticks out on both
        // sides when centred: width 120 in 0 to 100 starts at -10.
        int x = r.left;
        if (format & DT_CENTER)
            x = (r.left + r.right - line.width) / 2;
        else if (format & DT_RIGHT)
            x = r.right - line.width;
        const int sx = x + t.origin.x, sy = y + t.origin.y;
        // `y` tracks the top of the line, while DrawRun wants the baseline, so the ascent is
        // added.
        DrawRun(target, *font, fi, sx, sy + m.ascent, line.chars, style);
        const RECT box{sx - m.maxCharWidth, sy, sx + line.width + m.maxCharWidth, sy + lineHeight};
        drawn = platform::RectIsEmpty(drawn)
                    ? box
                    : RECT{std::min(drawn.left, box.left), std::min(drawn.top, box.top),
                           std::max(drawn.right, box.right), std::max(drawn.bottom, box.bottom)};
        y += lineHeight;
    }
    // One notification covers all lines, after the last is drawn.
    if (!platform::RectIsEmpty(drawn))
        DeviceContext::Notify(t, drawn);
    return result;
}

// Adds up plain advances, with no tab expansion or mnemonic handling, so it matches TextOutA
// rather than DrawTextA. Empty text gives width 0 but still the font's height.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !size || length < 0 || (length > 0 && !text))
        return FALSE;
    FontObject* font = SelectedFont(*dc);
    if (!font)
        return FALSE;
    FontInstance& fi = *font->instance;
    int width = 0;
    for (char32_t c : TextLayout::Decode(text, static_cast<size_t>(length)))
        width += fi.Advance(c);
    size->cx = width;
    size->cy = fi.Metrics().height;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    return GetTextExtentPoint32A(hdc, text, length, size);
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !tm)
        return FALSE;
    FontObject* font = SelectedFont(*dc);
    if (!font)
        return FALSE;
    const auto& m = font->instance->Metrics();
    const LOGFONTA& lf = font->logFont;
    // Fields not set below read as zero.
    std::memset(tm, 0, sizeof *tm);
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    tm->tmWeight = m.weight;
    tm->tmOverhang = m.overhang;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x1E;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    // Italic, underline and strikeout reflect what the font was created with, whereas the weight
    // above comes from the resolved face.
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // The high four bits hold the family. If the creator left it open, one is chosen by pitch:
    // FF_MODERN for fixed, FF_SWISS for variable.
    BYTE family = static_cast<BYTE>(lf.lfPitchAndFamily & 0xF0);
    if (family == FF_DONTCARE)
        family = m.fixedPitch ? FF_MODERN : FF_SWISS;
    // As documented, the low bit set means a variable-pitch font.
    tm->tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR |
                                             (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    // DEFAULT_CHARSET is a request rather than an actual character set, so ANSI is reported in its
    // place.
    tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    return TRUE;
}

// A null `name` asks for the buffer size, terminator included; otherwise the count copied excludes
// it. For "Arial" that is 6 with null, and with size 4 the buffer gets "Ari" and the result is 3.
int GetTextFaceA(HDC hdc, int size, LPSTR name) {
    DeviceContext* dc = FindDc(hdc);
    FontObject* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font)
        return 0;
    // The name asked for at creation is preferred, even if the face behind it is called something
    // else; the resolved name serves only when none was given.
    std::string face = font->logFont.lfFaceName;
    if (face.empty())
        face = font->instance->Metrics().faceName;
    if (!name)
        return static_cast<int>(face.size()) + 1;
    // Must come before the size - 1 below, which would become a huge unsigned value for size 0.
    if (size <= 0)
        return 0;
    const size_t n = std::min(face.size(), static_cast<size_t>(size - 1));
    std::memcpy(name, face.data(), n);
    name[n] = '\0';
    return static_cast<int>(n);
}

// `widths` needs last - first + 1 entries, indexed from `first`: 'A' to 'C' fills widths[0] to
// widths[2]. Codes are single Windows-1252 bytes, so 0x80 measures the euro sign.
BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, INT* widths) {
    DeviceContext* dc = FindDc(hdc);
    FontObject* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font || !widths || first > last || last > 0xFF)
        return FALSE;
    for (UINT c = first; c <= last; ++c)
        widths[c - first] =
            font->instance->Advance(TextLayout::FromWindows1252(static_cast<unsigned char>(c)));
    return TRUE;
}

// With a family name every matching face is reported, ignoring case; without one, a single face
// per family. Returns the last callback result, which is 0 if the callback stopped the listing or
// nothing matched.
int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
    if (!FindDc(hdc) || !proc)
        return 0;
    // `chosen` points into this vector, so it must stay alive and unchanged until the callbacks
    // are done.
    const std::vector<platform::gdi::InstalledFace> faces = FontEngine::InstalledFaces();
    // Without a family: the face of each family nearest to regular (upright, weight 400).
    std::vector<const platform::gdi::InstalledFace*> chosen;
    for (const auto& face : faces) {
        if (face.family.size() >= LF_FACESIZE)
            continue; // a name CreateFontA could not be given whole
        if (family) {
            if (strcasecmp(face.family.c_str(), family) == 0)
                chosen.push_back(&face);
            continue;
        }
        // Italic outweighs any usual weight difference: upright 900 scores 500 and beats italic
        // 400, which scores 10000.
        auto distance = [](const platform::gdi::InstalledFace& f) {
            return (f.italic ? 10000 : 0) + std::abs(f.weight - FW_NORMAL);
        };
        // Only the last chosen face is compared, so getting one entry per family depends on faces
        // of a family being adjacent in the list. On a tie the earlier face stays.
        if (!chosen.empty() && chosen.back()->family == face.family) {
            if (distance(face) < distance(*chosen.back()))
                chosen.back() = &face;
        } else {
            chosen.push_back(&face);
        }
    }
    int result = 0;
    for (const platform::gdi::InstalledFace* face : chosen) {
        // Zeroed for each face, which keeps the strncpy copies below terminated when a name is
        // cut.
        ENUMLOGFONTA elf{};
        LOGFONTA& lf = elf.elfLogFont;
        lf.lfWeight = face->weight;
        lf.lfItalic = face->italic ? 1 : 0;
        lf.lfCharSet = face->latin ? ANSI_CHARSET : SYMBOL_CHARSET;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = static_cast<BYTE>(face->fixedPitch ? (FIXED_PITCH | FF_MODERN)
                                                                 : (VARIABLE_PITCH | FF_DONTCARE));
        std::strncpy(lf.lfFaceName, face->family.c_str(), LF_FACESIZE - 1);
        std::strncpy(reinterpret_cast<char*>(elf.elfFullName), face->fullName.c_str(),
                     LF_FULLFACESIZE - 1);
        std::strncpy(reinterpret_cast<char*>(elf.elfStyle), face->style.c_str(), LF_FACESIZE - 1);
        // No font is resolved at a size here, so height, ascent and the width fields stay zero.
        NEWTEXTMETRICA tm{};
        tm.tmWeight = face->weight;
        tm.tmItalic = lf.lfItalic;
        tm.tmCharSet = lf.lfCharSet;
        tm.tmDigitizedAspectX = 96;
        tm.tmDigitizedAspectY = 96;
        // As documented, the low bit set means a variable-pitch font.
        tm.tmPitchAndFamily =
            static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                              (face->fixedPitch ? 0 : TMPF_FIXED_PITCH));
        // Weights from 700 up count as bold. A face that is neither bold nor italic is marked
        // regular, including light ones such as 300.
        tm.ntmFlags = (face->italic ? NTM_ITALIC : 0) | (face->weight >= FW_BOLD ? NTM_BOLD : 0);
        if (!tm.ntmFlags)
            tm.ntmFlags = NTM_REGULAR;
        // The callback gets the LOGFONT at the start of `elf` and may cast it back to ENUMLOGFONTA
        // to read the full name and style. Both structures are locals, valid only during the call.
        result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&tm), TRUETYPE_FONTTYPE,
                      lParam);
        if (result == 0)
            break;
    }
    return result;
}

// Works from the system font without a DC, so it repeats the resolve-on-first-use step of
// SelectedFont. The low word is the average letter width, the high word the font height.
LONG GetDialogBaseUnits() {
    auto* font = platform::gdi::FindFont(platform::gdi::StockObject(SYSTEM_FONT));
    if (!font)
        return 0;
    if (!font->instance)
        font->instance = FontEngine::Resolve(font->logFont);
    if (!font->instance)
        return 0;
    int sum = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        sum += font->instance->Advance(static_cast<char32_t>(c)) +
               font->instance->Advance(static_cast<char32_t>(c - 'A' + 'a'));
    // The sum covers 52 letters, and adding 26 rounds to nearest: 390 gives 416 / 52 = 8, while
    // 370 gives 7.
    return MAKELONG((sum + 26) / 52, font->instance->Metrics().height);
}
