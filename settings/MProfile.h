// MProfile: one INI-style profile file, and the text forms in which the program's values are
// read from and written to it.
//
// The platform's profile calls do the file work: section and key names match without regard to
// case, a missing file, section or key gives the caller's default, and a write creates the
// directory, the file, the section and the key as needed, atomically. Nothing here reports an
// error: a read falls back to the default, and a write the platform refuses is lost.
//
// Forms: integers and longs are written in signed decimal ("-5"); booleans as "Yes" or "No"
// and read leniently (see ReadBool); texts unchanged, and read back as at most 254 characters.
// Texts are bytes, so UTF-8 passes through unchanged.
#pragma once

#include <cstdint>

#include "mlib/MObject.h"
#include "mlib/MString.h"

class MProfile : public MObject {
public:
    // How a name given to the constructor is placed.
    enum class Place {
        Path,             // the name is the file's full path
        WindowsDirectory, // a bare file name in the Windows directory (win.ini, velk.ini)
    };

    // Room a text is read into: at most kReadRoom - 1 (254) characters come back.
    static constexpr int kReadRoom = 255;

    MProfile() = default;
    explicit MProfile(const char* name, Place place = Place::Path);

    const MString& GetPath() const { return m_path; }
    void SetPath(const char* path) { m_path = path; }

    // The Windows directory, asked of the platform once and kept, always ending in '/'. On
    // this system it is the program's configuration folder ($XDG_CONFIG_HOME/velk). Its case
    // is kept: Linux paths are case-sensitive.
    static const MString& WindowsDirectory();
    // The directory of the running executable, computed once and kept, always ending in '/'.
    static const MString& ProgramDirectory();
    // `path` cut after its last '/' or '\' (whichever is later): the directory with its
    // separator; empty when there is none.
    static MString DirectoryOf(const char* path);

    // The key's text (at most 254 characters), or `defaultText` (null: empty) when it is
    // missing.
    MString ReadString(const char* section, const char* key,
                       const char* defaultText = nullptr) const;
    // The integer reader: the leading signed decimal number of the key's text (as ReadLong
    // converts it), 0 for a present but empty or non-numeric value, `defaultValue` when the
    // key is missing.
    int32_t ReadInt(const char* section, const char* key, int32_t defaultValue) const;
    // The key's text converted like the C library's decimal-to-long conversion (leading blanks
    // skipped, optional sign, digits up to the first non-digit, 0 when there are none; the
    // result saturates at the 32-bit limits); `defaultValue` when the key is missing.
    int32_t ReadLong(const char* section, const char* key, int32_t defaultValue) const;
    // True when the key's text, upper-cased, begins with Y, 1 or T, or with ON; a present but
    // empty value is false; `defaultValue` when the key is missing.
    bool ReadBool(const char* section, const char* key, bool defaultValue) const;

    // Writes the text unchanged; a null text writes the empty text (the key is never deleted).
    // The platform's reader drops blanks around a value and one pair of enclosing quotes, so a
    // text that has either is written inside one more pair of double quotes and reads back
    // unchanged. (Line breaks cannot be stored: the platform writes them as blanks.)
    void WriteString(const char* section, const char* key, const char* text) const;
    void WriteInt(const char* section, const char* key, int32_t value) const;
    void WriteLong(const char* section, const char* key, int32_t value) const;
    // Writes "Yes" or "No".
    void WriteBool(const char* section, const char* key, bool value) const;

    // The conversions above on a given text, for readers of composite values.
    static int32_t TextToLong(const char* text);
    static bool TextToBool(const char* text);

private:
    MString m_path;
};
