#include "settings/MProfile.h"

#include <cstdio>

#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"
#include "platform/fw/AfxExceptions.h"

namespace {

// The Windows directory and the program directory end in '/' here. The classic program ended
// them in '\' and lower-cased the Windows directory; on Linux both would name another place.
MString WithSeparator(const char* directory) {
    MString result(directory);
    const char last = result[result.GetLength() - 1];
    if (!result.IsEmpty() && last != '/' && last != '\\') {
        result += '/';
    }
    return result;
}

MString DecimalText(int32_t value) {
    MString text;
    text.Format("%d", static_cast<int>(value));
    return text;
}

} // namespace

MProfile::MProfile(const char* name, Place place) {
    if (place == Place::WindowsDirectory) {
        m_path = WindowsDirectory() + name;
    } else {
        m_path = name;
    }
}

const MString& MProfile::WindowsDirectory() {
    static const MString s_directory = [] {
        char buffer[4096] = "";
        const UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
        if (length == 0 || length >= sizeof buffer) {
            buffer[0] = '\0';
        }
        return WithSeparator(buffer);
    }();
    return s_directory;
}

const MString& MProfile::ProgramDirectory() {
    static const MString s_directory = [] {
        char buffer[4096] = "";
        const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
        if (length == 0 || length >= sizeof buffer) {
            buffer[0] = '\0';
        }
        return DirectoryOf(buffer);
    }();
    return s_directory;
}

MString MProfile::DirectoryOf(const char* path) {
    MString text(path);
    const int32_t slash = text.ReverseFind('/');
    const int32_t backslash = text.ReverseFind('\\');
    const int32_t cut = slash > backslash ? slash : backslash;
    return cut < 0 ? MString() : text.Left(cut + 1);
}

// ---- Reading -------------------------------------------------------------------------------

MString MProfile::ReadString(const char* section, const char* key, const char* defaultText) const {
    char buffer[kReadRoom] = "";
    GetPrivateProfileStringA(section, key, defaultText ? defaultText : "", buffer, kReadRoom,
                             m_path);
    buffer[kReadRoom - 1] = '\0';
    return MString(buffer);
}

int32_t MProfile::ReadInt(const char* section, const char* key, int32_t defaultValue) const {
    // Read as text rather than with the platform's integer reader, which gives the default for
    // a present but empty value where the program's rule is 0 (an empty Timeout means 5 s).
    return ReadLong(section, key, defaultValue);
}

int32_t MProfile::ReadLong(const char* section, const char* key, int32_t defaultValue) const {
    return TextToLong(ReadString(section, key, DecimalText(defaultValue)));
}

bool MProfile::ReadBool(const char* section, const char* key, bool defaultValue) const {
    return TextToBool(ReadString(section, key, defaultValue ? "1" : "0"));
}

int32_t MProfile::TextToLong(const char* text) {
    if (!text) {
        return 0;
    }
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulated as a 64-bit magnitude and saturated, as a 32-bit strtol does on overflow.
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (magnitude <= INT64_C(0x80000000)) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    if (negative) {
        return magnitude >= INT64_C(0x80000000) ? INT32_MIN : static_cast<int32_t>(-magnitude);
    }
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}

bool MProfile::TextToBool(const char* text) {
    if (!text) {
        return false;
    }
    char start[3] = {text[0], text[0] ? text[1] : '\0', '\0'};
    CharUpperA(start);
    return start[0] == 'Y' || start[0] == '1' || start[0] == 'T' ||
           (start[0] == 'O' && start[1] == 'N');
}

// ---- Writing -------------------------------------------------------------------------------

void MProfile::WriteString(const char* section, const char* key, const char* text) const {
    try {
        // A null value would delete the key; the program never deletes one.
        const MString value(text);
        const int32_t length = value.GetLength();
        const char first = value[0];
        const char last = value[length - 1];
        const bool blankAround = first == ' ' || first == '\t' || last == ' ' || last == '\t';
        const bool quotedAround = length >= 2 && (first == '"' || first == '\'') && last == first;
        if (blankAround || quotedAround) {
            WritePrivateProfileStringA(section, key, "\"" + value + "\"", m_path);
        } else {
            WritePrivateProfileStringA(section, key, value, m_path);
        }
    } catch (const CMemoryException&) {
        // A text that cannot be copied for writing is not written, like any failed write.
    }
}

void MProfile::WriteInt(const char* section, const char* key, int32_t value) const {
    WriteString(section, key, DecimalText(value));
}

void MProfile::WriteLong(const char* section, const char* key, int32_t value) const {
    WriteString(section, key, DecimalText(value));
}

void MProfile::WriteBool(const char* section, const char* key, bool value) const {
    WriteString(section, key, value ? "Yes" : "No");
}
