/*
 * Resolves a key path to a predefined root and a sub-key, then reads, writes and deletes one value
 * there as text. Registry calls are made only when m_valid is set, and m_loaded stops further
 * reads after one succeeds; a failed read leaves it false, so the next one tries again. The
 * integer methods go through the text methods. A key is opened for one operation and closed before
 * the method returns.
 */
#include "mlib/MRegValue.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

struct Root {
    const char* name;
    HKEY key;
};
const Root kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", HKEY_DYN_DATA},
};

// The room a value is read into, as the registry's own path limit.
constexpr DWORD kReadRoom = 260;

} // namespace

const MRuntimeClass MRegValue::s_runtimeClass{"MRegValue", sizeof(MRegValue), 0xFFFF, nullptr,
                                              &MObject::s_runtimeClass};

MRegValue::MRegValue(UINT keyPathId, const char* valueName) : m_valueName(valueName) {
    SetKeyPath(MString(keyPathId));
}

MRegValue::MRegValue(const char* keyPath, const char* valueName) : m_valueName(valueName) {
    SetKeyPath(MString(keyPath));
}

void MRegValue::SetKeyPath(const MString& path) {
    // For "HKEY_CURRENT_USER\Software" the backslash is at 17: Left(17) is the root name and
    // Mid(18) gives "Software".
    const int32_t slash = path.Find("\\");
    const MString rootName = slash < 0 ? path : path.Left(slash);
    m_keyPath = slash < 0 ? MString() : path.Mid(slash + 1);
    for (const Root& r : kRoots)
        if (rootName == r.name) {
            m_root = r.key;
            m_valid = true;
        }
}

const MString& MRegValue::ReadText() {
    if (!m_valid || m_loaded)
        return m_value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, m_keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return m_value;
    // The zeroed buffer has one byte more than the call may fill, so the text is terminated even
    // when the stored data is not.
    char buffer[kReadRoom + 1] = {};
    DWORD size = kReadRoom;
    const LSTATUS status = RegQueryValueExA(key, m_valueName, nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status == ERROR_SUCCESS) {
        // Whatever its type, the value is taken as text up to its first NUL.
        m_value = buffer;
        m_loaded = true;
    }
    return m_value;
}

int32_t MRegValue::ReadInt() {
    // Text after the digits is ignored, so "12abc" gives 12, and "3000000000" is held at
    // 2147483647.
    const long n = std::strtol(ReadText(), nullptr, 10);
    return static_cast<int32_t>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
}

void MRegValue::WriteText(const char* text) {
    if (!m_valid)
        return;
    const char* t = text ? text : "";
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(m_root, m_keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return;
    // The size includes the terminating NUL, as REG_SZ data needs: "12" is stored as 3 bytes.
    const LSTATUS status =
        RegSetValueExA(key, m_valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(t),
                       static_cast<DWORD>(std::strlen(t) + 1));
    RegCloseKey(key);
    if (status == ERROR_SUCCESS) {
        m_value = t;
        m_loaded = true;
    }
}

void MRegValue::WriteInt(int32_t value) {
    MString text;
    text.Format("%d", value);
    WriteText(text);
}

void MRegValue::SetDefault(const char* text) {
    m_loaded = false;
    m_value = text;
}

bool MRegValue::Delete() {
    if (!m_valid)
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(m_root, m_keyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    // Only the registry changes here; the kept text and m_loaded stay as they were.
    const bool deleted = RegDeleteValueA(key, m_valueName) == ERROR_SUCCESS;
    RegCloseKey(key);
    return deleted;
}

const MRuntimeClass* MRegValue::ClassOf() const {
    return &s_runtimeClass;
}
