// MProfileValue: what every typed profile value holds: the profile file it is bound to (not
// owned; it outlives the value), the section and key names, and whether the value has been
// loaded.
//
// A typed value reads its key once, on first use, and keeps what it read; a write stores the
// value, marks it loaded and writes the file at once. A value therefore never notices a change
// another object makes to the same key after it has loaded: make a fresh value where fresh data
// is needed. Names given as string ids are loaded from the string table when the value is made.
#pragma once

#include "platform/core/WinTypes.h"
#include "settings/MProfile.h"

class MProfileValue {
public:
    MProfileValue(MProfile& profile, UINT sectionId, UINT keyId);
    MProfileValue(MProfile& profile, const char* section, const char* key);
    virtual ~MProfileValue() = default;

    bool IsLoaded() const { return m_loaded; }
    const MString& GetSection() const { return m_section; }
    const MString& GetKey() const { return m_key; }
    MProfile& GetProfile() const { return *m_profile; }

protected:
    MProfile* m_profile;
    MString m_section;
    MString m_key;
    bool m_loaded{false};
};
