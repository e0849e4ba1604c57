/*
 * Turns a LOGFONTA into a ready-to-draw font: the requested face name is mapped to an installed
 * family, fontconfig finds the nearest file, and FreeType opens it and is set to a pixel size
 * derived from the requested height and width. Weight or slant that the file lacks is synthesised
 * when glyphs are rendered. Instances are cached by their normalised request and kept for the life
 * of the process, so callers borrow the pointers and must not delete them. Glyphs are rendered on
 * first use and kept in the instance. Listing the installed faces is a separate path that touches
 * neither cache nor FreeType.
 */
#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <strings.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace platform::gdi {
namespace {

// A failed initialisation is remembered as null and not retried; OpenFace then fails for every
// file.
FT_Library Library() {
    // Fonts live as long as the process: the library and every face are never released, so no
    // object that outlives a static destructor can find them gone.
    static FT_Library s_library = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return static_cast<FT_Library>(nullptr);
        return library;
    }();
    return s_library;
}

// Describes the file fontconfig chose, which may differ from the request in family, weight and
// slant. Resolve compares the two to decide what to synthesise.
struct MatchedFile {
    std::string path;
    int index = 0;
    int weight = FW_NORMAL; // OpenType scale
    bool italic = false;
    std::string family;
};

// Finds the nearest installed font, not an exact one: an unknown family normally still succeeds
// with a substitute. False means that fontconfig could not start or offered no file.
bool MatchFont(const std::string& family, int weight, bool italic, MatchedFile* out) {
    static bool s_init = FcInit() == FcTrue;
    if (!s_init)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Fontconfig has a weight scale of its own, where bold is 200 instead of 700, so weights are
    // converted on the way in and again on the way out.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitution steps must run before the match: the first applies the configured aliases,
    // such as the one behind "sans-serif", and the second fills in properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The strings belong to the match pattern, so they are copied before it is destroyed
        // below.
        out->path = reinterpret_cast<const char*>(file);
        int value = 0;
        out->index = FcPatternGetInteger(match, FC_INDEX, 0, &value) == FcResultMatch ? value : 0;
        out->weight = FcPatternGetInteger(match, FC_WEIGHT, 0, &value) == FcResultMatch
                          ? FcWeightToOpenType(value)
                          : FW_NORMAL;
        out->italic = FcPatternGetInteger(match, FC_SLANT, 0, &value) == FcResultMatch &&
                      value != FC_SLANT_ROMAN;
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            out->family = reinterpret_cast<const char*>(name);
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

// The caller owns the returned face. Fonts made only of bitmaps are refused, since all sizing here
// works from font units and scaled outlines.
FT_Face OpenFace(const MatchedFile& file) {
    FT_Library library = Library();
    if (!library)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return face;
}

// The face's Windows cell in font units: (ascent, descent).
std::pair<int, int> CellUnits(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF is how FreeType marks a font without this table. A zero cell is also passed
    // over, as it would fit any requested height.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    // FreeType's descender is negative below the baseline; the cell wants a positive depth.
    return {face->ascender, -face->descender};
}

// Rounds up so that no part of a glyph's cell is cut off: 1854 units at 16 pixels over 2048 are
// 14.48, giving 15. The formula holds for units of zero or more.
int CeilScaled(int units, int ppem, int unitsPerEm) {
    return static_cast<int>((static_cast<int64_t>(units) * ppem + unitsPerEm - 1) / unitsPerEm);
}

// Unlike CeilScaled this also takes negative values, rounding halves away from zero.
int RoundScaled(int units, int ppem, int unitsPerEm) {
    double v = static_cast<double>(units) * ppem / unitsPerEm;
    return static_cast<int>(std::lround(v));
}

bool EqualsNoCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

} // namespace

FontInstance::FontInstance(void* face, void* fallbackFace, int ppem, bool embolden, bool oblique,
                           bool antialias)
    : m_face(face), m_fallbackFace(fallbackFace), m_ppem(ppem), m_embolden(embolden),
      m_oblique(oblique), m_antialias(antialias) {}

// The instance owns both faces. Those held in Resolve's cache are never destroyed, because the map
// itself is never deleted.
FontInstance::~FontInstance() {
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_fallbackFace)
        FT_Done_Face(static_cast<FT_Face>(m_fallbackFace));
}

// Codepoints below 256 have direct slots and the rest go through a lookup. A glyph that failed to
// render is stored too, as an empty one, so the failure is not retried on each draw.
const Glyph& FontInstance::GetGlyph(char32_t codepoint) {
    if (codepoint < 256) {
        auto& slot = m_latin[codepoint];
        if (!slot)
            slot = std::make_unique<Glyph>(Render(codepoint));
        return *slot;
    }
    auto it = m_other.find(codepoint);
    if (it == m_other.end())
        it = m_other.emplace(codepoint, Render(codepoint)).first;
    return it->second;
}

Glyph FontInstance::Render(char32_t codepoint) {
    Glyph glyph;
    // Control characters take no room (line breaks are handled by the layout).
    if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0 && codepoint != 0x80))
        return glyph;
    FT_Face face = static_cast<FT_Face>(m_face);
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Index 0 is the font's missing-glyph box. The fallback is used only if it really has the
    // character; otherwise the main face's box is drawn.
    if (index == 0 && m_fallbackFace) {
        FT_Face fallback = static_cast<FT_Face>(m_fallbackFace);
        FT_UInt other = FT_Get_Char_Index(fallback, codepoint);
        if (other != 0) {
            face = fallback;
            index = other;
        }
    }
    // Hinting has to suit the rendering mode chosen below: light for grey coverage, mono for
    // one-bit output.
    FT_Int32 loadFlags = m_antialias ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, loadFlags) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    // Slant and emboldening alter the outline, so they must come before it is turned into a
    // bitmap.
    if (m_oblique)
        FT_GlyphSlot_Oblique(slot);
    if (m_embolden)
        FT_GlyphSlot_Embolden(slot);
    // Advances are in 1/64 pixel, rounded to nearest: 480 (7.5 pixels) gives 8. It is read after
    // emboldening, which widens it, and before rendering, so a glyph that fails to render still
    // takes its room.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, m_antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // The slot belongs to the face and is overwritten by the next load, so the coverage is copied
    // out. A space has no pixels here but keeps its advance.
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows may be padded, so they are stepped by the bitmap's pitch and packed to exactly the
        // glyph's width.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One-bit rows hold eight pixels per byte, leftmost in the highest bit. They are
            // widened to 0 or 255, so both modes yield one coverage byte per pixel.
            for (int x = 0; x < glyph.width; ++x)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            std::memcpy(out, row, static_cast<size_t>(glyph.width));
        }
    }
    return glyph;
}

std::vector<InstalledFace> FontEngine::InstalledFaces() {
    std::vector<InstalledFace> faces;
    static bool s_init = FcInit() == FcTrue;
    if (!s_init)
        return faces;
    FcPattern* pattern = FcPatternCreate();
    // Only the properties named here are present in the listed patterns; a property read below
    // must be added to this set first.
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FULLNAME, FC_WEIGHT, FC_SLANT,
                         FC_SPACING, FC_CHARSET, static_cast<char*>(nullptr));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (pattern)
        FcPatternDestroy(pattern);
    if (objects)
        FcObjectSetDestroy(objects);
    if (!set)
        return faces;
    // Returns an empty string for a missing value, which is also what ends the search over family
    // names.
    auto text = [](FcPattern* p, const char* object, int index) {
        FcChar8* value = nullptr;
        return FcPatternGetString(p, object, index, &value) == FcResultMatch && value
                   ? std::string(reinterpret_cast<const char*>(value))
                   : std::string();
    };
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        // A family may carry several names (localised ones, or a wider grouping first); the
        // English one is the name programs ask for.
        std::string family = text(p, FC_FAMILY, 0);
        // Names and their languages are parallel lists under the same index. Without an English
        // entry the first name stands.
        for (int n = 0; !text(p, FC_FAMILY, n).empty(); ++n)
            if (text(p, FC_FAMILYLANG, n) == "en") {
                family = text(p, FC_FAMILY, n);
                break;
            }
        if (family.empty() || family[0] == '.')
            continue;
        InstalledFace face;
        face.family = family;
        face.style = text(p, FC_STYLE, 0);
        face.fullName = text(p, FC_FULLNAME, 0);
        if (face.fullName.empty())
            face.fullName = family + (face.style.empty() ? "" : " " + face.style);
        int value = 0;
        if (FcPatternGetInteger(p, FC_WEIGHT, 0, &value) == FcResultMatch)
            face.weight = FcWeightToOpenType(value);
        face.italic =
            FcPatternGetInteger(p, FC_SLANT, 0, &value) == FcResultMatch && value != FC_SLANT_ROMAN;
        // Spacing at or above FC_MONO includes character-cell fonts; dual-width fonts rank lower
        // and count as proportional.
        face.fixedPitch =
            FcPatternGetInteger(p, FC_SPACING, 0, &value) == FcResultMatch && value >= FC_MONO;
        FcCharSet* chars = nullptr;
        // Two letters stand in for the whole Latin alphabet. The character set belongs to the
        // pattern and is not freed here.
        face.latin = FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
                     FcCharSetHasChar(chars, 'A') && FcCharSetHasChar(chars, 'z');
        faces.push_back(std::move(face));
    }
    // Frees the patterns as well, which is possible because each face holds copies of its strings.
    FcFontSetDestroy(set);
    // Puts the faces of a family next to each other, upright before italic and light before heavy,
    // with the style name as the last tie-break.
    std::sort(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
        int c = strcasecmp(a.family.c_str(), b.family.c_str());
        if (c != 0)
            return c < 0;
        if (a.italic != b.italic)
            return !a.italic;
        if (a.weight != b.weight)
            return a.weight < b.weight;
        return a.style < b.style;
    });
    return faces;
}

// Chooses the family name to ask fontconfig for. Names outside the table pass through unchanged
// and are left to fontconfig's own substitution.
std::string FontEngine::MapFamily(const LOGFONTA& logFont) {
    // The name may fill its field without a terminator; the extra zero byte supplies one.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, logFont.lfFaceName, LF_FACESIZE);
    const int family = logFont.lfPitchAndFamily & 0xF0;
    const int pitch = logFont.lfPitchAndFamily & 0x03;
    if (face[0] == '\0') {
        // Without a name, the pitch and family bits decide. Fixed pitch is tested first, so a
        // fixed-pitch roman request gets the monospaced font.
        if (pitch == FIXED_PITCH || family == FF_MODERN)
            return "Liberation Mono";
        if (family == FF_ROMAN)
            return "Liberation Serif";
        return "sans-serif";
    }
    static const std::pair<const char*, const char*> kMap[] = {
        {"MS Sans Serif", "sans-serif"},
        {"MS Shell Dlg", "sans-serif"},
        {"System", "sans-serif"},
        {"Small Fonts", "sans-serif"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"MS Serif", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Fixedsys", "Liberation Mono"},
        {"Terminal", "Liberation Mono"},
    };
    // Whole names are compared, ignoring case, so a longer name that merely starts with an entry
    // is not caught by it.
    for (const auto& [from, to] : kMap)
        if (EqualsNoCase(face, from))
            return to;
    return face;
}

FontInstance* FontEngine::Resolve(const LOGFONTA& logFont) {
    const std::string family = MapFamily(logFont);
    const int weight =
        logFont.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(logFont.lfWeight, 1, 1000);
    const bool italic = logFont.lfItalic != 0;
    const bool antialias = logFont.lfQuality != NONANTIALIASED_QUALITY;
    // Height 0 means a default cell of 16 pixels. Limiting the height also bounds the size search
    // below to about 4000 steps.
    const int height = logFont.lfHeight == 0 ? 16 : std::clamp<int>(logFont.lfHeight, -2000, 2000);
    const int width =
        std::clamp<int>(logFont.lfWidth < 0 ? -logFont.lfWidth : logFont.lfWidth, 0, 2000);

    // Built from the normalised values, so requests for height 0 and height 16 that agree
    // otherwise share one instance.
    std::string key = family + '|' + std::to_string(weight) + '|' + (italic ? "i" : "r") + '|' +
                      std::to_string(height) + '|' + std::to_string(width) + '|' +
                      (antialias ? "a" : "m");
    static auto* s_cache = new std::map<std::string, std::unique_ptr<FontInstance>>();
    auto it = s_cache->find(key);
    if (it != s_cache->end())
        return it->second.get();

    MatchedFile file;
    // Two fallbacks lead to the generic family: here when nothing matches, and below when the
    // matched file cannot be opened. A complete failure is not cached, so a later call tries
    // again.
    if (!MatchFont(family, weight, italic, &file) &&
        !MatchFont("sans-serif", weight, italic, &file))
        return nullptr;
    FT_Face face = OpenFace(file);
    if (!face) {
        if (!MatchFont("sans-serif", weight, italic, &file) || !(face = OpenFace(file)))
            return nullptr;
    }

    const int unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const auto [ascUnits, descUnits] = CellUnits(face);
    int ppem;
    // A negative height asks for the character size itself, a positive one for the full cell
    // including its internal leading.
    if (height < 0) {
        ppem = -height;
    } else {
        // The largest size whose cell fits the requested cell height.
        ppem = 1;
        // With ascent 1854, descent 434 and 2048 units per em, height 16 gives 14: its cell is 13
        // + 3 = 16, while 15 needs 14 + 4 = 18. The cell never shrinks as the size grows, so the
        // first misfit ends the search. Size 1 is used even if its cell is too tall.
        for (int candidate = 2; candidate <= height * 2; ++candidate) {
            int cell = CeilScaled(ascUnits, candidate, unitsPerEm) +
                       CeilScaled(descUnits, candidate, unitsPerEm);
            if (cell > height)
                break;
            ppem = candidate;
        }
    }

    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Half the widest advance serves as an estimate when the font states no average.
    int avgUnits = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                       ? os2->xAvgCharWidth
                       : face->max_advance_width / 2;
    int xppem = ppem;
    if (width > 0 && avgUnits > 0) {
        // Only the horizontal size is stretched. An average of 904 units at 14 pixels is 6.18
        // wide, so a requested width of 8 gives 14 * 8 / 6.18, rounded to 18. Width 0 keeps the
        // natural proportions.
        double natural = static_cast<double>(avgUnits) * ppem / unitsPerEm;
        xppem = std::max(1, static_cast<int>(std::lround(ppem * width / natural)));
    }
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem));

    // A second face for characters the chosen one lacks.
    FT_Face fallback = nullptr;
    MatchedFile fallbackFile;
    // Skipped when it is the same file, which could add no characters. The fallback gets the same
    // pixel sizes, because Render mixes glyphs of both faces in one text.
    if (MatchFont("DejaVu Sans", weight, italic, &fallbackFile) && fallbackFile.path != file.path) {
        fallback = OpenFace(fallbackFile);
        if (fallback)
            FT_Set_Pixel_Sizes(fallback, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem));
    }

    // Synthesised only when the request is at least semibold and the file is not: 700 on a 400
    // file is emboldened, 500 on the same file is left alone.
    const bool embolden = weight >= FW_SEMIBOLD && file.weight < FW_SEMIBOLD;
    const bool oblique = italic && !file.italic;
    // From here the instance owns both faces and releases them if it is destroyed.
    auto instance =
        std::make_unique<FontInstance>(face, fallback, ppem, embolden, oblique, antialias);
    FontMetrics& m = instance->MutableMetrics();
    m.ascent = CeilScaled(ascUnits, ppem, unitsPerEm);
    m.descent = CeilScaled(descUnits, ppem, unitsPerEm);
    m.height = m.ascent + m.descent;
    // The part of the cell beyond the character size: a cell of 16 at size 14 leaves 2.
    m.internalLeading = std::max(0, m.height - ppem);
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        // The line gap counts only as far as the Windows cell has not already used it up. A gap of
        // 200 with a cell of 2288 against 2188 leaves 100 units, or 2 pixels at size 40. Descender
        // is negative, so subtracting it adds the depth.
        int gap = hhea->Line_Gap - ((ascUnits + descUnits) - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, RoundScaled(gap, ppem, unitsPerEm));
    }
    // Widths scale with the horizontal size, all the vertical metrics with ppem.
    m.aveCharWidth = std::max(1, RoundScaled(avgUnits, xppem, unitsPerEm));
    m.maxCharWidth = std::max(1, RoundScaled(face->max_advance_width, xppem, unitsPerEm));
    // Reports the requested weight when it is synthesised, otherwise the weight of the file
    // actually found.
    m.weight = embolden ? weight : std::max(file.weight, 1);
    m.overhang = 0;
    m.italic = italic;
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    m.family = static_cast<BYTE>(logFont.lfPitchAndFamily & 0xF0);
    m.underlineThickness = std::max(1, RoundScaled(face->underline_thickness, ppem, unitsPerEm));
    // FreeType gives the centre of the line, negative below the baseline; this becomes the
    // distance down to its top edge. Position -217 and thickness 150 of 2048 at size 40 give 4 - 3
    // / 2 = 3.
    m.underlineOffset = std::max(1, RoundScaled(-face->underline_position, ppem, unitsPerEm) -
                                        m.underlineThickness / 2);
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        m.strikeThickness = std::max(1, RoundScaled(os2->yStrikeoutSize, ppem, unitsPerEm));
        // Measured upwards from the baseline, so the sign is not flipped as it is for the
        // underline.
        m.strikeOffset =
            RoundScaled(os2->yStrikeoutPosition, ppem, unitsPerEm) + m.strikeThickness / 2;
    } else {
        m.strikeThickness = m.underlineThickness;
        m.strikeOffset = m.ascent / 3 + m.strikeThickness;
    }
    // The family that was found, which can differ from the name asked for.
    m.faceName = file.family;
    if (embolden) {
        // The emboldened glyphs are wider; keep the averages honest.
        m.aveCharWidth += 1;
        m.maxCharWidth += 1;
    }

    // Taken before the instance moves into the cache; moving the owner leaves the object at the
    // same address.
    FontInstance* result = instance.get();
    s_cache->emplace(std::move(key), std::move(instance));
    return result;
}

} // namespace platform::gdi

// fontconfig loses a few hundred bytes while it parses its configuration files on start-up, a
// leak inside the library that nothing here can free. Sanitizer builds are told to ignore it
// (weak, so a program-wide list of suppressions can replace this one).
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
    // LeakSanitizer reads one suppression per line and drops leaks whose allocation stack matches
    // the name after the colon.
    return "leak:libfontconfig.so\n";
}
