/*
 * Caches one text key, with m_value serving first as the default and then as the loaded text.
 * After Write, Read returns the whole text from memory, even past the 254 characters a fresh
 * object would get from the file.
 */
#include "settings/MProfileString.h"

MProfileString::MProfileString(MProfile& profile, UINT sectionId, UINT keyId,
                               const char* defaultText)
    : MProfileValue(profile, sectionId, keyId), m_value(defaultText) {}

MProfileString::MProfileString(MProfile& profile, const char* section, const char* key,
                               const char* defaultText)
    : MProfileValue(profile, section, key), m_value(defaultText) {}

const MString& MProfileString::Read() {
    if (!m_loaded) {
        m_value = m_profile->ReadString(m_section, m_key, m_value);
        m_loaded = true;
    }
    return m_value;
}

void MProfileString::Write(const char* text) {
    // Copied first: `text` may be this value's own text.
    MString value(text);
    m_value = value;
    m_loaded = true;
    m_profile->WriteString(m_section, m_key, m_value);
}
