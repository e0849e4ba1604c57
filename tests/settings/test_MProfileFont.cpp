/*
 * Checks a font setting that packs a LOGFONTA, a colour, a style name and a point size into one
 * comma-separated record of seventeen fields. ComposeRecord is tested alone as plain text. The
 * fixture tests send records through an INI file, either stored by one object and parsed by
 * another, or written raw to reach short, long and malformed input.
 */
#include "settings/MProfileFont.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TempProfile.h"

namespace {

// Fields without a parameter, such as width and character set, stay 0 from the empty initialiser.
LOGFONTA MakeFont(LONG height, LONG weight, BYTE italic, const char* face) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 34;
    // Copies at most 31 characters; the zeroed array supplies the terminator that strncpy leaves
    // out for a longer name.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Compares field by field, and the name as a string, so bytes after the name's terminator can't
// make equal fonts differ.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

class MProfileFontTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::string m_path = m_folder.File("font.ini");
    MProfile m_profile{m_path.c_str()};
};

TEST(MProfileFontRecordTest, ComposesTheDocumentedExample) {
    const LOGFONTA font = MakeFont(-27, 700, 0, "Arial");
    EXPECT_EQ(MProfileFont::ComposeRecord(font, 255, "Bold", 20),
              "-27,0,0,0,700,0,0,0,0,3,2,1,34,\"Arial\",255,Bold,20");
}

TEST(MProfileFontRecordTest, BytesAreWrittenUnsigned) {
    // As signed bytes, 255 and 204 would come out as -1 and -52, while the escapement of -900 must
    // keep its sign.
    LOGFONTA font = MakeFont(-13, 400, 255, "X");
    font.lfCharSet = 204;
    font.lfEscapement = -900;
    EXPECT_EQ(MProfileFont::ComposeRecord(font, 16777215, "Italic", 10),
              "-13,0,-900,0,400,255,0,0,204,3,2,1,34,\"X\",16777215,Italic,10");
}

TEST_F(MProfileFontTest, RoundTrip) {
    // The cases aim at the separators: commas and quotes inside the face name, a comma inside the
    // style name, and UTF-8 text. The name with the hex escapes is split into two literals because
    // the last escape would otherwise swallow the letter e after it.
    struct Case {
        LOGFONTA font;
        COLORREF color;
        const char* style;
        int32_t size;
    } cases[] = {
        {MakeFont(-27, 700, 0, "Arial"), 255, "Bold", 20},
        {MakeFont(-16, 400, 1, "Times New Roman"), 16711680, "Italic", 12},
        {MakeFont(12, 900, 255, "Face, with comma"), 16777215, "Bold Italic", 9},
        {MakeFont(-8, 400, 0, "Odd \"quoted\" face"), 0, "Regular", 6},
        {MakeFont(-20, 400, 0,
                  "Gr\xC3\xBC\xC3\x9F"
                  "e Sans"),
         65280, "Halbfett, kursiv", -1},
        {MakeFont(0, 0, 0, ""), 0, "", 0},
    };
    for (const auto& c : cases) {
        MProfileFont writer(m_profile, "S", "MessageFont");
        writer.Store(c.font, c.color, c.style, c.size);
        EXPECT_TRUE(SameFont(writer.GetLogFont(), c.font));

        // A second object has nothing loaded, so its values come from parsing the file and not
        // from what Store kept.
        MProfileFont reader(m_profile, "S", "MessageFont");
        EXPECT_EQ(reader.Read(), writer.Read());
        EXPECT_TRUE(SameFont(reader.GetLogFont(), c.font)) << reader.Read().GetString();
        EXPECT_EQ(reader.GetColor(), c.color);
        EXPECT_EQ(reader.GetStyleName(), c.style);
        EXPECT_EQ(reader.GetPointSize(), c.size);
        EXPECT_EQ(reader.GetRecordLength(), writer.Read().GetLength());
    }
}

TEST_F(MProfileFontTest, ParsesStoredRecords) {
    struct Case {
        const char* record;
        LONG height, width, escapement, orientation, weight;
        // 257 keeps 257 - 256 = 1 as the italic byte, and 300 keeps 300 - 256 = 44 as pitch and
        // family.
        BYTE italic, pitchAndFamily;
        const char* face;
        COLORREF color;
        const char* style;
        int32_t size;
    } cases[] = {
        {"-27,0,0,0,700,0,0,0,0,3,2,1,34,\"Arial\",255,Bold,20", -27, 0, 0, 0, 700, 0, 34, "Arial",
         255, "Bold", 20},
        // Only five fields: the rest is 0 or empty.
        {"-27,5,10,20,700", -27, 5, 10, 20, 700, 0, 0, "", 0, "", 0},
        // A quoted face name may hold a comma.
        {"-12,0,0,0,400,1,0,0,0,0,0,0,0,\"My, Face\",128,Italic,9", -12, 0, 0, 0, 400, 1, 0,
         "My, Face", 128, "Italic", 9},
        // Fields beyond the seventeenth are ignored; bytes keep their low 8 bits.
        {"1,2,3,4,5,257,0,0,0,0,0,0,300,\"F\",6,S,7,extra,more", 1, 2, 3, 4, 5, 1, 44, "F", 6, "S",
         7},
        // A face name longer than 31 characters is cut.
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\",0,,0", 0, 0, 0, 0, 0,
         0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 0, "", 0},
        {"garbage", 0, 0, 0, 0, 0, 0, 0, "", 0, "", 0},
    };
    for (const auto& c : cases) {
        WriteWholeFile(m_path, std::string("[S]\nF=") + c.record + "\n");
        // No Read is needed first: the getters load and parse the record themselves. Text without
        // a number converts to 0, so the garbage record gives a font of zeros and not an error.
        MProfileFont font(m_profile, "S", "F");
        const LOGFONTA& lf = font.GetLogFont();
        EXPECT_EQ(lf.lfHeight, c.height) << c.record;
        EXPECT_EQ(lf.lfWidth, c.width) << c.record;
        EXPECT_EQ(lf.lfEscapement, c.escapement) << c.record;
        EXPECT_EQ(lf.lfOrientation, c.orientation) << c.record;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.record;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.record;
        EXPECT_EQ(lf.lfUnderline, 0) << c.record;
        EXPECT_EQ(lf.lfPitchAndFamily, c.pitchAndFamily) << c.record;
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.record;
        EXPECT_EQ(font.GetColor(), c.color) << c.record;
        EXPECT_EQ(font.GetStyleName(), c.style) << c.record;
        EXPECT_EQ(font.GetPointSize(), c.size) << c.record;
    }
}

TEST_F(MProfileFontTest, EmptyOrMissingRecordMeansNoFont) {
    MProfileFont missing(m_profile, "S", "F");
    EXPECT_EQ(missing.GetRecordLength(), 0);
    EXPECT_EQ(missing.GetLogFont().lfHeight, 0);
    EXPECT_STREQ(missing.GetLogFont().lfFaceName, "");
    // The getters count as a load even though the key was missing.
    EXPECT_TRUE(missing.IsLoaded());

    WriteWholeFile(m_path, "[S]\nF=\n");
    MProfileFont empty(m_profile, "S", "F");
    EXPECT_EQ(empty.GetRecordLength(), 0);
    EXPECT_EQ(empty.GetColor(), 0u);
}

TEST_F(MProfileFontTest, ResetWritesTheEmptyRecord) {
    MProfileFont font(m_profile, "S", "F");
    font.Store(MakeFont(-27, 700, 0, "Arial"), 255, "Bold", 20);
    // Reset keeps the key with an empty value and drops the loaded state. That state is checked
    // before the getters below, which load the record again.
    font.Reset();
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(FileLines(m_path), (std::vector<std::string>{"[S]", "F="}));
    EXPECT_EQ(font.GetRecordLength(), 0);
    EXPECT_EQ(font.GetLogFont().lfWeight, 0);
}

TEST_F(MProfileFontTest, UnterminatedFaceNameIsCutAt31) {
    LOGFONTA font{};
    // Fills the whole array and leaves no terminator, so a plain string copy would run past its
    // end.
    std::memset(font.lfFaceName, 'Q', sizeof font.lfFaceName);
    MProfileFont value(m_profile, "S", "F");
    value.Store(font, 0, "", 0);
    EXPECT_EQ(std::strlen(value.GetLogFont().lfFaceName), 31u);
    // A new object parses the file, so the stored record is checked as well as the copy in memory.
    EXPECT_EQ(std::strlen(MProfileFont(m_profile, "S", "F").GetLogFont().lfFaceName), 31u);
}

} // namespace
