// MRegInt: a registry value that holds an integer as its decimal text (see MRegValue). A stored
// text that is not a number reads as 0; a value that cannot be read answers the default.
#pragma once

#include <cstdint>

#include "mlib/MRegValue.h"

class MRegInt : public MRegValue {
public:
    // The default's decimal text becomes the kept text; then the value is read.
    MRegInt(UINT keyPathId, const char* valueName, int32_t defaultValue = 0);
    MRegInt(const char* keyPath, const char* valueName, int32_t defaultValue = 0);

    int32_t Read() { return ReadInt(); }
    void Write(int32_t value) { WriteInt(value); }

    const MRuntimeClass* ClassOf() const override;
    static const MRuntimeClass s_runtimeClass;
};
