// MProfileInt: a signed 32-bit integer key, read with the platform's integer reader (the
// leading signed decimal number of the value; 0 for a present but empty or non-numeric value;
// the default for a missing key) and written in signed decimal.
#pragma once

#include <cstdint>

#include "settings/MProfileValue.h"

class MProfileInt : public MProfileValue {
public:
    MProfileInt(MProfile& profile, UINT sectionId, UINT keyId, int32_t defaultValue = 0);
    MProfileInt(MProfile& profile, const char* section, const char* key, int32_t defaultValue = 0);

    // The value, read from the file on first use.
    int32_t Read();
    // Stores the value and writes it at once.
    void Write(int32_t value);

private:
    int32_t m_value;
};
