// MRegString: a registry value that holds a text (see MRegValue).
#pragma once

#include "mlib/MRegValue.h"

class MRegString : public MRegValue {
public:
    // A given default becomes the kept text (not loaded); then the value is read.
    MRegString(UINT keyPathId, const char* valueName, const char* defaultText = nullptr);
    MRegString(const char* keyPath, const char* valueName, const char* defaultText = nullptr);

    const MString& Read() { return ReadText(); }
    void Write(const char* text) { WriteText(text); }

    const MRuntimeClass* ClassOf() const override;
    static const MRuntimeClass s_runtimeClass;
};
