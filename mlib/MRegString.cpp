/*
 * Sets a text default before the first read, so that a failed read still has it to answer.
 */
#include "mlib/MRegString.h"

const MRuntimeClass MRegString::s_runtimeClass{"MRegString", sizeof(MRegString), 0xFFFF, nullptr,
                                               &MRegValue::s_runtimeClass};

MRegString::MRegString(UINT keyPathId, const char* valueName, const char* defaultText)
    : MRegValue(keyPathId, valueName) {
    // A null default leaves the kept text empty, as the base constructor made it.
    if (defaultText)
        m_value = defaultText;
    ReadText();
}

MRegString::MRegString(const char* keyPath, const char* valueName, const char* defaultText)
    : MRegValue(keyPath, valueName) {
    if (defaultText)
        m_value = defaultText;
    ReadText();
}

const MRuntimeClass* MRegString::ClassOf() const {
    return &s_runtimeClass;
}
