// MProfileLong: a signed 32-bit long key, read as text and converted like the C library's
// decimal-to-long conversion (so "12abc" reads 12 and "abc" or an empty value reads 0; a missing
// key gives the default) and written in signed decimal.
#pragma once

#include <cstdint>

#include "settings/MProfileValue.h"

class MProfileLong : public MProfileValue {
public:
    MProfileLong(MProfile& profile, UINT sectionId, UINT keyId, int32_t defaultValue = 0);
    MProfileLong(MProfile& profile, const char* section, const char* key, int32_t defaultValue = 0);

    // The value, read from the file on first use.
    int32_t Read();
    // Stores the value and writes it at once.
    void Write(int32_t value);

private:
    int32_t m_value;
};
