/*
 * Binds a value to its profile and names without reading any key: m_loaded starts false.
 */
#include "settings/MProfileValue.h"

MProfileValue::MProfileValue(MProfile& profile, UINT sectionId, UINT keyId)
    : m_profile(&profile), m_section(sectionId), m_key(keyId) {}

MProfileValue::MProfileValue(MProfile& profile, const char* section, const char* key)
    : m_profile(&profile), m_section(section), m_key(key) {}
