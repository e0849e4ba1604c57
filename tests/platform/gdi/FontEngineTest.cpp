/*
 * Checks how a LOGFONTA request turns into a font: which family a face name or pitch maps to, how
 * the sign of the height decides the pixel size, and how glyphs are rasterised and cached. One
 * helper builds the requests, which go to MapFamily for the family name alone or to Resolve for a
 * usable font with metrics and glyphs. The tests that resolve Arial and Times New Roman expect the
 * Liberation fonts to load in their place.
 */
#include "platform/gdi/FontEngine.h"

#include <cstring>
#include <gtest/gtest.h>

#include "platform/Win.h"

using platform::gdi::FontEngine;

namespace {

// The value-initialised struct leaves the last byte of lfFaceName zero, so a face cut at
// LF_FACESIZE - 1 characters is still terminated.
LOGFONTA Font(int height, const char* face, int weight = FW_NORMAL, BYTE pitchAndFamily = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

TEST(FontEngineTest, FaceNamesMapToInstalledFamilies) {
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        const char* family;
    };
    // With an empty face the choice falls to pitchAndFamily, so FF_ROMAN gives the serif family
    // and FIXED_PITCH the monospaced one.
    const Case cases[] = {
        {"MS Sans Serif", 0, "sans-serif"},    {"ms sans serif", 0, "sans-serif"},
        {"Arial", 0, "Liberation Sans"},       {"Times New Roman", 0, "Liberation Serif"},
        {"Courier New", 0, "Liberation Mono"}, {"", FF_ROMAN, "Liberation Serif"},
        {"", FIXED_PITCH, "Liberation Mono"},  {"", FF_SWISS, "sans-serif"},
        {"DejaVu Serif", 0, "DejaVu Serif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontEngine::MapFamily(Font(-12, c.face, FW_NORMAL, c.pitchAndFamily)), c.family)
            << c.face;
    // The mapped families are real fonts.
    auto* arial = FontEngine::Resolve(Font(-12, "Arial"));
    ASSERT_NE(arial, nullptr);
    EXPECT_EQ(arial->Metrics().faceName, "Liberation Sans");
    auto* times = FontEngine::Resolve(Font(-12, "Times New Roman"));
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->Metrics().faceName, "Liberation Serif");
}

TEST(FontEngineTest, NegativeHeightIsTheCharacterHeight) {
    for (int h : {8, 11, 13, 20, 36}) {
        auto* font = FontEngine::Resolve(Font(-h, "Arial"));
        ASSERT_NE(font, nullptr);
        const auto& m = font->Metrics();
        // A height of -13 asks for 13 pixels without the internal leading, so the whole cell is
        // taller than 13.
        EXPECT_EQ(m.height - m.internalLeading, h);
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.internalLeading, 0);
    }
}

TEST(FontEngineTest, PositiveHeightIsTheLargestCellThatFits) {
    for (int h : {10, 13, 16, 24, 40}) {
        auto* font = FontEngine::Resolve(Font(h, "Times New Roman"));
        // One pixel per em more is the next size up. Its cell must already exceed h, which proves
        // that the size chosen for h was the largest fit.
        auto* bigger = FontEngine::Resolve(Font(-(font->Ppem() + 1), "Times New Roman"));
        ASSERT_TRUE(font && bigger);
        EXPECT_LE(font->Metrics().height, h);
        EXPECT_GT(bigger->Metrics().height, h);
    }
}

TEST(FontEngineTest, GlyphsAreAntialiasedUnlessAskedOtherwise) {
    // Coverage of 0 or 255 is a pixel fully off or on; a value between them appears only with
    // antialiasing.
    auto hasGrey = [](const platform::gdi::Glyph& g) {
        for (uint8_t c : g.coverage)
            if (c > 0 && c < 255)
                return true;
        return false;
    };
    auto* smooth = FontEngine::Resolve(Font(-20, "Arial"));
    // Held by reference because its address is compared again below, after another font has been
    // resolved.
    const auto& a = smooth->GetGlyph(U'a');
    EXPECT_GT(a.width, 0);
    EXPECT_GT(a.advance, 0);
    EXPECT_TRUE(hasGrey(a));
    LOGFONTA lf = Font(-20, "Arial");
    lf.lfQuality = NONANTIALIASED_QUALITY;
    auto* sharp = FontEngine::Resolve(lf);
    EXPECT_FALSE(hasGrey(sharp->GetGlyph(U'a')));
    // Cached: the same glyph object each time, the same instance for the same font.
    EXPECT_EQ(&smooth->GetGlyph(U'a'), &a);
    EXPECT_EQ(FontEngine::Resolve(Font(-20, "Arial")), smooth);
}

TEST(FontEngineTest, BoldIsHeavierAndCharactersBeyondTheFaceFallBack) {
    auto* normal = FontEngine::Resolve(Font(-16, "MS Sans Serif"));
    auto* bold = FontEngine::Resolve(Font(-16, "MS Sans Serif", FW_BOLD));
    int sumNormal = 0, sumBold = 0;
    for (char c : std::string("Wide Words"))
        sumNormal += normal->Advance(static_cast<char32_t>(c)),
            sumBold += bold->Advance(static_cast<char32_t>(c));
    EXPECT_GT(sumBold, sumNormal);
    EXPECT_GE(bold->Metrics().weight, FW_SEMIBOLD);
    // An arrow is not in Liberation Sans but is in the fallback face.
    auto* arial = FontEngine::Resolve(Font(-16, "Arial"));
    EXPECT_GT(arial->GetGlyph(U'\u2192').coverage.size(), 0u);
}

} // namespace
