/*
 * Caches one yes-or-no key. m_value holds the default until the first Read passes it to the
 * profile and keeps the answer; Write sets m_loaded as well, so a Read after it returns the
 * written value without opening the file.
 */
#include "settings/MProfileBool.h"

MProfileBool::MProfileBool(MProfile& profile, UINT sectionId, UINT keyId, bool defaultValue)
    : MProfileValue(profile, sectionId, keyId), m_value(defaultValue) {}

MProfileBool::MProfileBool(MProfile& profile, const char* section, const char* key,
                           bool defaultValue)
    : MProfileValue(profile, section, key), m_value(defaultValue) {}

bool MProfileBool::Read() {
    if (!m_loaded) {
        m_value = m_profile->ReadBool(m_section, m_key, m_value);
        m_loaded = true;
    }
    return m_value;
}

void MProfileBool::Write(bool value) {
    m_value = value;
    m_loaded = true;
    m_profile->WriteBool(m_section, m_key, value);
}

void MProfileBool::Reload(bool defaultValue) {
    m_value = defaultValue;
    m_loaded = false;
}
