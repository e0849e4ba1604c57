/*
 * Works as a one-time cache over ReadLong and WriteLong. Before loading, m_value is the default
 * handed to the profile; afterwards it is the value last read or written, and m_loaded tells the
 * two states apart.
 */
#include "settings/MProfileLong.h"

MProfileLong::MProfileLong(MProfile& profile, UINT sectionId, UINT keyId, int32_t defaultValue)
    : MProfileValue(profile, sectionId, keyId), m_value(defaultValue) {}

MProfileLong::MProfileLong(MProfile& profile, const char* section, const char* key,
                           int32_t defaultValue)
    : MProfileValue(profile, section, key), m_value(defaultValue) {}

int32_t MProfileLong::Read() {
    if (!m_loaded) {
        m_value = m_profile->ReadLong(m_section, m_key, m_value);
        m_loaded = true;
    }
    return m_value;
}

void MProfileLong::Write(int32_t value) {
    m_value = value;
    m_loaded = true;
    m_profile->WriteLong(m_section, m_key, value);
}
