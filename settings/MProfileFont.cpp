/*
 * Keeps a font choice in two forms that must agree: the record text in m_record and the parts
 * parsed from it. The getters go through Read, which loads and parses once, so no part is handed
 * out before the record has been read. Store works the other way, composing the text from the
 * parts and writing it. ComposeRecord and ParseRecord have to use the same field order, since a
 * field is known only by its position.
 */
#include "settings/MProfileFont.h"

#include <cstring>

#include "mlib/MStringList.h"

namespace {

constexpr int kFaceNameMax = LF_FACESIZE - 1;

// The face name as stored in a logical font: at most 31 characters, even when the array that
// holds it lacks a terminator.
MString FaceNameOf(const LOGFONTA& logFont) {
    MString face;
    const size_t length = strnlen(logFont.lfFaceName, kFaceNameMax);
    std::memcpy(face.GetBuffer(static_cast<int32_t>(length)), logFont.lfFaceName, length);
    face.ReleaseBuffer(static_cast<int32_t>(length));
    return face;
}

// A field between double quotes, with each double quote inside doubled, so that the record's
// reader gives back exactly `text`.
MString Quoted(const MString& text) {
    MString inner(text);
    inner.ReplaceAll("\"", "\"\"", false);
    return "\"" + inner + "\"";
}

} // namespace

MProfileFont::MProfileFont(MProfile& profile, UINT sectionId, UINT keyId)
    : MProfileValue(profile, sectionId, keyId) {}

MProfileFont::MProfileFont(MProfile& profile, const char* section, const char* key)
    : MProfileValue(profile, section, key) {}

const MString& MProfileFont::Read() {
    if (!m_loaded) {
        // m_record doubles as the default. It is empty before the first load and after Reset, so a
        // missing key parses as no font chosen.
        m_record = m_profile->ReadString(m_section, m_key, m_record);
        ParseRecord();
    }
    return m_record;
}

const LOGFONTA& MProfileFont::GetLogFont() {
    Read();
    return m_logFont;
}

int32_t MProfileFont::GetRecordLength() {
    return Read().GetLength();
}

const MString& MProfileFont::GetStyleName() {
    Read();
    return m_styleName;
}

COLORREF MProfileFont::GetColor() {
    Read();
    return m_color;
}

int32_t MProfileFont::GetPointSize() {
    Read();
    return m_pointSize;
}

void MProfileFont::ParseRecord() {
    m_styleName.Empty();
    m_pointSize = 0;
    m_color = 0;
    m_logFont = LOGFONTA{};
    // Set before the early return, so an empty record counts as loaded too and is not read from
    // the file again on each getter call.
    m_loaded = true;
    if (m_record.IsEmpty()) {
        return;
    }

    MStringList fields;
    fields.Split(m_record, ',');
    auto number = [&](int index) { return MProfile::TextToLong(fields.GetText(index)); };
    // Keeps the low eight bits of an out-of-range number: 256 becomes 0 and -1 becomes 255.
    auto byte = [&](int index) { return static_cast<BYTE>(number(index) & 0xFF); };
    const int count = fields.GetCount();

    // A missing field reads as 0 or empty: GetText gives null past the end.
    m_logFont.lfHeight = number(0);
    m_logFont.lfWidth = number(1);
    m_logFont.lfEscapement = number(2);
    m_logFont.lfOrientation = number(3);
    m_logFont.lfWeight = number(4);
    m_logFont.lfItalic = byte(5);
    m_logFont.lfUnderline = byte(6);
    m_logFont.lfStrikeOut = byte(7);
    m_logFont.lfCharSet = byte(8);
    m_logFont.lfOutPrecision = byte(9);
    m_logFont.lfClipPrecision = byte(10);
    m_logFont.lfQuality = byte(11);
    m_logFont.lfPitchAndFamily = byte(12);
    // The count is checked because strncpy must not be given the null that GetText returns for a
    // missing field. Without a face field the name stays empty from the reset above.
    if (count > 13) {
        const char* face = fields.GetText(13);
        std::strncpy(m_logFont.lfFaceName, face, kFaceNameMax);
        m_logFont.lfFaceName[kFaceNameMax] = '\0';
    }
    m_color = static_cast<COLORREF>(number(14));
    m_styleName = fields.GetText(15);
    m_pointSize = number(16);
}

MString MProfileFont::ComposeRecord(const LOGFONTA& logFont, COLORREF color, const char* styleName,
                                    int32_t pointSize) {
    MString record;
    // The format ends in a comma, so the face name appended next becomes the fourteenth field,
    // index 13 in ParseRecord.
    record.Format("%d,%d,%d,%d,%d,%u,%u,%u,%u,%u,%u,%u,%u,", static_cast<int>(logFont.lfHeight),
                  static_cast<int>(logFont.lfWidth), static_cast<int>(logFont.lfEscapement),
                  static_cast<int>(logFont.lfOrientation), static_cast<int>(logFont.lfWeight),
                  unsigned{logFont.lfItalic}, unsigned{logFont.lfUnderline},
                  unsigned{logFont.lfStrikeOut}, unsigned{logFont.lfCharSet},
                  unsigned{logFont.lfOutPrecision}, unsigned{logFont.lfClipPrecision},
                  unsigned{logFont.lfQuality}, unsigned{logFont.lfPitchAndFamily});
    record += Quoted(FaceNameOf(logFont));

    MString tail;
    // Written as signed because TextToLong saturates at the 32-bit limits. A colour of 0xFFFFFFFF
    // goes out as -1 and casts back to the same bits, whereas 4294967295 would come back as
    // 2147483647.
    tail.Format(",%d,", static_cast<int>(static_cast<int32_t>(color)));
    record += tail;

    // The style name goes unquoted, as the font dialog reports it; only a name that would
    // otherwise split or swallow the following field is quoted.
    const MString style(styleName);
    const bool needsQuotes = style.Find(",") >= 0 || style.Find("\"") >= 0 ||
                             style.Find("\r") >= 0 || style.Find("\n") >= 0;
    record += needsQuotes ? Quoted(style) : style;

    tail.Format(",%d", static_cast<int>(pointSize));
    record += tail;
    return record;
}

void MProfileFont::Store(const LOGFONTA& logFont, COLORREF color, const char* styleName,
                         int32_t pointSize) {
    m_record = ComposeRecord(logFont, color, styleName, pointSize);
    m_logFont = logFont;
    // Taken out before the array is cleared: logFont may be the reference GetLogFont returned, and
    // the memset would then wipe the name being copied. At most 31 characters go into the zeroed
    // array, so a terminator always remains.
    const MString face = FaceNameOf(logFont);
    std::memset(m_logFont.lfFaceName, 0, sizeof m_logFont.lfFaceName);
    std::memcpy(m_logFont.lfFaceName, face.GetString(), static_cast<size_t>(face.GetLength()));
    m_color = color;
    m_styleName = styleName;
    m_pointSize = pointSize;
    m_loaded = true;
    m_profile->WriteString(m_section, m_key, m_record);
}

void MProfileFont::Reset() {
    m_record.Empty();
    m_profile->WriteString(m_section, m_key, "");
    // The parts still hold the old font here, but each getter calls Read first, which parses the
    // now empty record and clears them.
    m_loaded = false;
}
