/*
 * Keeps an integer in the base class's text form. The default goes in first, 5 as "5", and the
 * read that follows replaces it only when it succeeds.
 */
#include "mlib/MRegInt.h"

const MRuntimeClass MRegInt::s_runtimeClass{"MRegInt", sizeof(MRegInt), 0xFFFF, nullptr,
                                            &MRegValue::s_runtimeClass};

MRegInt::MRegInt(UINT keyPathId, const char* valueName, int32_t defaultValue)
    : MRegValue(keyPathId, valueName) {
    m_value.Format("%d", defaultValue);
    ReadText();
}

MRegInt::MRegInt(const char* keyPath, const char* valueName, int32_t defaultValue)
    : MRegValue(keyPath, valueName) {
    m_value.Format("%d", defaultValue);
    ReadText();
}

const MRuntimeClass* MRegInt::ClassOf() const {
    return &s_runtimeClass;
}
