// MProfileString: a text key, written unchanged (unquoted) and read back as at most its first
// 254 characters; a missing key gives the default text.
#pragma once

#include <cstdint>

#include "settings/MProfileValue.h"

class MProfileString : public MProfileValue {
public:
    MProfileString(MProfile& profile, UINT sectionId, UINT keyId,
                   const char* defaultText = nullptr);
    MProfileString(MProfile& profile, const char* section, const char* key,
                   const char* defaultText = nullptr);

    // The text, read from the file on first use.
    const MString& Read();
    // The length of the text, read from the file on first use.
    int32_t GetLength() { return Read().GetLength(); }
    // Stores the text and writes it at once (null writes the empty text).
    void Write(const char* text);

private:
    MString m_value;
};
