// MProfileFont: a font record key: the logical font, the text colour, the style name and the
// point size of a font chosen in the font dialog, stored as one line of 17 comma-separated
// fields:
//
//   height,width,escapement,orientation,weight,italic,underline,strikeOut,charSet,
//   outPrecision,clipPrecision,quality,pitchAndFamily,"face",colour,style,pointSize
//
// e.g. -27,0,0,0,700,0,0,0,0,3,2,1,34,"Arial",255,Bold,20 for a bold 20-point red Arial. The
// first five are signed decimals, the next eight unsigned bytes; the face name is quoted (a
// double quote inside it is doubled), the colour is a decimal colour reference, the style name
// is unquoted (quoted only if it holds a comma, a double quote or a line break, which would
// otherwise break the record). An empty record means "no font chosen".
//
// Reading splits at commas outside double quotes; a missing trailing field leaves its member 0
// or empty, and fields past the seventeenth are ignored.
#pragma once

#include <cstdint>

#include "platform/gdi/WinGdi.h"
#include "settings/MProfileValue.h"

class MProfileFont : public MProfileValue {
public:
    static constexpr int kFieldCount = 17;

    MProfileFont(MProfile& profile, UINT sectionId, UINT keyId);
    MProfileFont(MProfile& profile, const char* section, const char* key);

    // Reads the record from the file on first use and parses it. Returns the record text.
    const MString& Read();
    // The parts of the record, read from the file on first use. All are 0 or empty when the
    // record is empty.
    const LOGFONTA& GetLogFont();
    int32_t GetRecordLength();
    const MString& GetStyleName();
    COLORREF GetColor();
    int32_t GetPointSize();

    // Composes the record from the parts, keeps them, and writes the record at once. A face
    // name longer than 31 characters is cut.
    void Store(const LOGFONTA& logFont, COLORREF color, const char* styleName, int32_t pointSize);
    // Writes the empty record and marks the value not loaded.
    void Reset();

    // The record text for the parts (the face name cut at 31 characters).
    static MString ComposeRecord(const LOGFONTA& logFont, COLORREF color, const char* styleName,
                                 int32_t pointSize);

private:
    // Sets the parts from m_record (all 0 or empty first) and marks the value loaded.
    void ParseRecord();

    MString m_record;
    MString m_styleName;
    int32_t m_pointSize{0};
    COLORREF m_color{0};
    LOGFONTA m_logFont{};
};
