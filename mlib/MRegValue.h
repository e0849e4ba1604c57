// MRegValue: one named value under one registry key, kept as text.
//
// The key path reads the way the registry editor shows it, root name first:
// "HKEY_CURRENT_USER\Software\VELK\Orvane". It is split at its first backslash into the root
// name and the sub-key path (a path without a backslash is all root name). The root name must
// be one of the six below exactly, case included; any other name makes the value inert: it
// never reads, writes or deletes, and reading answers the default.
//
//   HKEY_CLASSES_ROOT  HKEY_CURRENT_USER  HKEY_LOCAL_MACHINE
//   HKEY_USERS         HKEY_CURRENT_CONFIG  HKEY_DYN_DATA
//
// The value is read from the registry once, on first use (or the first use after SetDefault),
// and kept; a write stores the text in the registry and keeps it. A read or write that fails
// leaves the kept text as it was: a value that cannot be read answers its default.
#pragma once

#include <cstdint>

#include "mlib/MObject.h"
#include "mlib/MString.h"
#include "platform/Win.h"

class MRegValue : public MObject {
public:
    // The key path is string `keyPathId`, loaded now.
    MRegValue(UINT keyPathId, const char* valueName);
    MRegValue(const char* keyPath, const char* valueName);

    // The value's text: read from the registry when valid and not yet loaded (at most 259
    // characters; the stored type is not checked), else the text kept (the default).
    const MString& ReadText();
    // ReadText turned into a number by the C library's decimal conversion (0 for no number),
    // kept within the signed 32-bit range.
    int32_t ReadInt();
    // Writes the text as a REG_SZ value, creating the key when needed; on success it is kept
    // and counts as loaded. Failures are silent.
    void WriteText(const char* text);
    // Writes the number's decimal text.
    void WriteInt(int32_t value);
    // Makes `text` (null: empty) the kept text and forgets that the value was loaded, so the
    // next read asks the registry again.
    void SetDefault(const char* text);
    // Deletes the value from its key; true when it was deleted.
    bool Delete();

    bool IsValid() const { return m_valid; }
    bool IsLoaded() const { return m_loaded; }
    // The root key, or null for a key path whose root name is unknown.
    HKEY GetRoot() const { return m_root; }
    const MString& GetKeyPath() const { return m_keyPath; }
    const MString& GetValueName() const { return m_valueName; }

    const MRuntimeClass* ClassOf() const override;
    static const MRuntimeClass s_runtimeClass;

protected:
    bool m_loaded{false};
    MString m_keyPath; // the sub-key path below the root
    MString m_valueName;
    HKEY m_root{nullptr};
    bool m_valid{false};
    MString m_value;

private:
    void SetKeyPath(const MString& path);
};
