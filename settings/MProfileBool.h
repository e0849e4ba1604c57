// MProfileBool: a boolean key, written as "Yes" or "No" and read leniently: true when the
// value, upper-cased, begins with Y, 1 or T, or with ON; anything else, an empty value included,
// is false; a missing key gives the default.
#pragma once

#include "settings/MProfileValue.h"

class MProfileBool : public MProfileValue {
public:
    MProfileBool(MProfile& profile, UINT sectionId, UINT keyId, bool defaultValue = false);
    MProfileBool(MProfile& profile, const char* section, const char* key,
                 bool defaultValue = false);

    // The value, read from the file on first use.
    bool Read();
    // Stores the value and writes it at once.
    void Write(bool value);
    // Sets a new default and forgets the loaded value, so that the next Read goes to the file
    // again.
    void Reload(bool defaultValue);

private:
    bool m_value;
};
