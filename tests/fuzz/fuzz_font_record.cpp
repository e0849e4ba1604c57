// Fuzz harness: the font record of the MessageFont setting, read from a settings file and
// composed again.
//
// The input is the record (up to its first line break or zero byte). Checked: the parts are
// sane; a record composed from them reads back as the same parts and composes to the same
// text, where it fits the 254 characters a profile value reads back. A face or style name
// holding two double quotes in a row is left out of that check: the splitting rules collapse
// any run of double quotes inside a field into one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "settings/MProfile.h"
#include "settings/MProfileFont.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string g_path;

struct Parts {
    LOGFONTA logFont{};
    COLORREF color = 0;
    std::string style;
    int32_t pointSize = 0;
    MString record;
};

Parts ReadRecord(const std::string& record) {
    fuzzsupport::WriteWholeFile(g_path, "[F]\n R = " + record + "\n");
    MProfile profile(g_path.c_str());
    MProfileFont font(profile, "F", "R");
    Parts parts;
    parts.record = font.Read();
    parts.logFont = font.GetLogFont();
    parts.color = font.GetColor();
    parts.style = font.GetStyleName().GetString();
    parts.pointSize = font.GetPointSize();
    FUZZ_CHECK(font.IsLoaded());
    FUZZ_CHECK(font.GetRecordLength() == parts.record.GetLength());
    FUZZ_CHECK(parts.record.GetLength() <= MProfile::kReadRoom - 1);
    FUZZ_CHECK(strnlen(parts.logFont.lfFaceName, LF_FACESIZE) < LF_FACESIZE);
    return parts;
}

bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    g_path = fuzzsupport::Folder() + "/font.ini";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string record(reinterpret_cast<const char*>(data), size);
    record = record.substr(0, record.find_first_of(std::string("\n\0", 2)));
    const Parts first = ReadRecord(record);

    const MString composed = MProfileFont::ComposeRecord(first.logFont, first.color,
                                                         first.style.c_str(), first.pointSize);
    const bool collapses = std::strstr(first.logFont.lfFaceName, "\"\"") != nullptr ||
                           first.style.find("\"\"") != std::string::npos;
    if (composed.GetLength() > MProfile::kReadRoom - 1 || collapses)
        return 0;
    const Parts second = ReadRecord(composed.GetString());
    FUZZ_CHECK(second.record == composed);
    FUZZ_CHECK(SameLogFont(first.logFont, second.logFont));
    FUZZ_CHECK(first.color == second.color);
    FUZZ_CHECK(first.style == second.style);
    FUZZ_CHECK(first.pointSize == second.pointSize);
    FUZZ_CHECK(MProfileFont::ComposeRecord(second.logFont, second.color, second.style.c_str(),
                                           second.pointSize) == composed);
    return 0;
}
