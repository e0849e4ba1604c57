/*
 * Caches one integer key. The default waits in m_value until the first Read, which replaces it
 * with the result of ReadInt; Write fills the same cache, so later reads do not go back to the
 * file.
 */
#include "settings/MProfileInt.h"

MProfileInt::MProfileInt(MProfile& profile, UINT sectionId, UINT keyId, int32_t defaultValue)
    : MProfileValue(profile, sectionId, keyId), m_value(defaultValue) {}

MProfileInt::MProfileInt(MProfile& profile, const char* section, const char* key,
                         int32_t defaultValue)
    : MProfileValue(profile, section, key), m_value(defaultValue) {}

int32_t MProfileInt::Read() {
    if (!m_loaded) {
        m_value = m_profile->ReadInt(m_section, m_key, m_value);
        m_loaded = true;
    }
    return m_value;
}

void MProfileInt::Write(int32_t value) {
    m_value = value;
    m_loaded = true;
    m_profile->WriteInt(m_section, m_key, value);
}
