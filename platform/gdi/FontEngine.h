// Real fonts for the text calls: fontconfig finds a font file for a logical font, FreeType
// rasterises its glyphs (antialiased unless NONANTIALIASED_QUALITY is asked for), and every
// rasterised glyph is kept for the life of the process, so drawing the same text again costs
// only the blending.
//
// Logical-font height rules: a negative height is the character (em) height in pixels; a
// positive height is the cell height, and the largest size whose cell fits is taken; 0 gives a
// 16-pixel cell. Cell metrics come from the font's OS/2 Windows ascent and descent, as the
// Windows rasteriser takes them. Weights of 600 and more on a face without a bold style are
// emboldened, italics on a face without an italic are slanted.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/WinGdi.h"

namespace platform::gdi {

struct Glyph {
    int left = 0; // bitmap's left edge relative to the pen position
    int top = 0;  // rows of the bitmap above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;               // whole pixels
    std::vector<uint8_t> coverage; // width * height, 0..255
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0; // ascent + descent: the cell
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    int overhang = 0;
    bool italic = false;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;
    int underlineOffset = 1; // top of the underline, pixels below the baseline
    int underlineThickness = 1;
    int strikeOffset = 3; // top of the strike-out line, pixels above the baseline
    int strikeThickness = 1;
    std::string faceName; // the family name of the font file used
};

class FontInstance {
public:
    FontInstance(void* face, void* fallbackFace, int ppem, bool embolden, bool oblique,
                 bool antialias);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    FontMetrics& MutableMetrics() { return m_metrics; }
    int Ppem() const { return m_ppem; }
    const Glyph& GetGlyph(char32_t codepoint);
    int Advance(char32_t codepoint) { return GetGlyph(codepoint).advance; }

private:
    Glyph Render(char32_t codepoint);

    void* m_face;         // FT_Face, owned
    void* m_fallbackFace; // FT_Face for characters the face lacks, owned; may be null
    int m_ppem;
    bool m_embolden;
    bool m_oblique;
    bool m_antialias;
    FontMetrics m_metrics;
    std::array<std::unique_ptr<Glyph>, 256> m_latin;
    std::unordered_map<char32_t, Glyph> m_other;
};

// One face of an installed scalable font family, as fontconfig lists it.
struct InstalledFace {
    std::string family;   // the family's (English) name
    std::string style;    // "Regular", "Bold Italic", ...
    std::string fullName; // "DejaVu Sans Bold"
    int weight = FW_NORMAL;
    bool italic = false;
    bool fixedPitch = false;
    bool latin = false; // has the Latin letters
};

class FontEngine {
public:
    // Every face of the scalable fonts installed now, ordered by family (case-blind) and then
    // by weight and slant. Families whose names start with a dot (hidden) are left out.
    static std::vector<InstalledFace> InstalledFaces();

    // The font for a logical font; never null while any scalable font is installed (a face
    // that is not found falls back to the system sans-serif font). Instances are shared and
    // live as long as the process.
    static FontInstance* Resolve(const LOGFONTA& logFont);

    // The fontconfig family a logical font's face name and pitch/family map to.
    static std::string MapFamily(const LOGFONTA& logFont);
};

} // namespace platform::gdi
