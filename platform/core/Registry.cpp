// The registry calls over the per-user store file (see WinReg.h for its form).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ProfileFile.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinReg.h"

using platform::ProfileFile;

namespace {

constexpr const char* kStoreFile = "registry.ini";

struct Root {
    HKEY key;
    const char* name;
};
const Root kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}, {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
};

// An open key: its full path (root name first) and the rights it was opened with.
struct OpenKey {
    std::string path;
    REGSAM access = 0;
};

// Open keys by handle value. Handles count up from a small base in steps of 4 and are never
// reused while the process runs, so a closed handle stays invalid.
std::map<ULONG_PTR, OpenKey>& OpenKeys() {
    static auto* s_keys = new std::map<ULONG_PTR, OpenKey>();
    return *s_keys;
}

std::optional<OpenKey> Find(HKEY key) {
    for (const Root& r : kRoots)
        if (r.key == key)
            return OpenKey{r.name, KEY_ALL_ACCESS};
    auto it = OpenKeys().find(reinterpret_cast<ULONG_PTR>(key));
    if (it == OpenKeys().end())
        return std::nullopt;
    return it->second;
}

HKEY AddOpenKey(OpenKey key) {
    static ULONG_PTR s_next = 0x1000;
    s_next += 4;
    OpenKeys()[s_next] = std::move(key);
    return reinterpret_cast<HKEY>(s_next);
}

// A key path the store cannot hold: a section name ends at ']' and at a line end, and is read
// without the blanks around it, so a path ending in a blank or tab would not read back as
// itself.
bool IsBadKeyName(const std::string& name) {
    return name.find_first_of("]\r\n") != std::string::npos || name.back() == ' ' ||
           name.back() == '\t';
}

// The sub-key path joined to `base`, with empty components (doubled, leading or trailing
// backslashes) dropped. Nullopt for a path the store cannot hold.
std::optional<std::string> Join(const std::string& base, LPCSTR subKey) {
    std::string out = base;
    std::string part;
    const std::string sub = subKey ? subKey : "";
    for (size_t i = 0; i <= sub.size(); ++i) {
        if (i == sub.size() || sub[i] == '\\') {
            if (!part.empty())
                out += "\\" + part;
            part.clear();
        } else {
            part += sub[i];
        }
    }
    if (IsBadKeyName(out))
        return std::nullopt;
    return out;
}

std::optional<std::string> StorePath() {
    return ProfileFile::ResolvePath(kStoreFile);
}

ProfileFile ReadStore() {
    std::optional<std::string> path = StorePath();
    std::optional<std::string> contents = path ? ProfileFile::ReadFile(*path) : std::nullopt;
    return ProfileFile(contents.value_or(std::string()));
}

// Applies `edit` to the store file (see ProfileFile::Update); false when it cannot be written.
template <class Edit> bool UpdateStore(Edit&& edit) {
    std::optional<std::string> path = StorePath();
    return path && ProfileFile::Update(*path, std::forward<Edit>(edit));
}

bool IsRootPath(const std::string& path) {
    return path.find('\\') == std::string::npos;
}

// Whether the section is a key below `path`. Names compare as the profile file compares them,
// over their whole length, so that a section name holding a zero byte is no key of its first
// part.
bool IsBelow(const std::string& section, const std::string& path) {
    return section.size() > path.size() + 1 && section[path.size()] == '\\' &&
           ProfileFile::SameName(section.substr(0, path.size()), path);
}

bool HasSubKey(const ProfileFile& store, const std::string& path) {
    for (const std::string& section : store.Sections())
        if (IsBelow(section, path))
            return true;
    return false;
}

// A key exists when it is a root, has a section of its own, or has a sub-key that does.
bool KeyExists(const ProfileFile& store, const std::string& path) {
    if (IsRootPath(path))
        return true;
    for (const std::string& section : store.Sections())
        if (ProfileFile::SameName(section, path))
            return true;
    return HasSubKey(store, path);
}

// The value name as the store writes it; nullopt for a name it cannot hold.
std::optional<std::string> StoredName(LPCSTR valueName) {
    std::string name = valueName ? valueName : "";
    if (name.empty())
        return std::string("@");
    if (name == "@" || name.find_first_of("=\r\n") != std::string::npos || name.front() == '[' ||
        name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t')
        return std::nullopt;
    return name;
}

struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

std::string EncodeText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string Encode(DWORD type, const BYTE* data, DWORD size) {
    if (type == REG_SZ) {
        size_t n = 0;
        while (n < size && data[n])
            ++n;
        return EncodeText(std::string(reinterpret_cast<const char*>(data), n));
    }
    char buf[16];
    if (type == REG_DWORD && size == 4) {
        DWORD v;
        std::memcpy(&v, data, 4);
        std::snprintf(buf, sizeof buf, "dword:%08x", v);
        return buf;
    }
    std::string out = "hex";
    if (type != REG_BINARY) {
        std::snprintf(buf, sizeof buf, "(%x)", type);
        out += buf;
    }
    out += ":";
    for (DWORD i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", data[i]);
        out += buf;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<Value> DecodeDword(const std::string& data) {
    if (data.size() != 14 || data.rfind("dword:", 0) != 0)
        return std::nullopt;
    DWORD n = 0;
    for (size_t i = 6; i < 14; ++i) {
        int d = HexDigit(data[i]);
        if (d < 0)
            return std::nullopt;
        n = n * 16 + static_cast<DWORD>(d);
    }
    Value v;
    v.type = REG_DWORD;
    v.bytes.resize(4);
    std::memcpy(v.bytes.data(), &n, 4);
    return v;
}

std::optional<Value> DecodeBytes(const std::string& data) {
    const size_t colon = data.find(':');
    if (data.rfind("hex", 0) != 0 || colon == std::string::npos)
        return std::nullopt;
    Value v;
    v.type = REG_BINARY;
    if (colon > 3) {
        if (data[3] != '(' || data[colon - 1] != ')' || colon < 6)
            return std::nullopt;
        char* end = nullptr;
        const std::string digits = data.substr(4, colon - 5);
        v.type = static_cast<DWORD>(std::strtoul(digits.c_str(), &end, 16));
        if (*end)
            return std::nullopt;
    }
    const std::string rest = data.substr(colon + 1);
    for (size_t i = 0; i < rest.size();) {
        if (i + 2 > rest.size() || HexDigit(rest[i]) < 0 || HexDigit(rest[i + 1]) < 0)
            return std::nullopt;
        v.bytes.push_back(static_cast<BYTE>(HexDigit(rest[i]) * 16 + HexDigit(rest[i + 1])));
        i += 2;
        if (i < rest.size() && rest[i++] != ',')
            return std::nullopt;
    }
    return v;
}

// The value a stored line's data stands for. The profile reader has already taken off the
// enclosing quotes of a text. Unquoted data in no known form reads as text, as written.
Value Decode(const std::string& data, bool quoted) {
    if (!quoted) {
        if (std::optional<Value> v = DecodeDword(data))
            return *v;
        if (std::optional<Value> v = DecodeBytes(data))
            return *v;
    }
    Value v;
    v.type = REG_SZ;
    for (size_t i = 0; i < data.size(); ++i) {
        char c = data[i];
        if (quoted && c == '\\' && i + 1 < data.size()) {
            const char e = data[++i];
            c = e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        }
        v.bytes.push_back(static_cast<BYTE>(c));
    }
    v.bytes.push_back(0);
    return v;
}

// The raw data of a value line, and whether it was written in quotes.
std::optional<std::pair<std::string, bool>>
RawValue(const ProfileFile& store, const std::string& path, const std::string& name) {
    std::optional<std::string> v = store.Get(path, name);
    if (!v)
        return std::nullopt;
    // The reader takes off one pair of enclosing quotes; ask the file's line itself whether
    // there were any, so that a text that looks like dword: data stays text.
    std::optional<std::string> raw = store.GetRaw(path, name);
    return std::make_pair(*v, raw && *raw != *v);
}

} // namespace

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<OpenKey> base = Find(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::optional<std::string> path = Join(base->path, subKey);
    if (!path)
        return ERROR_INVALID_PARAMETER;
    if (!KeyExists(ReadStore(), *path))
        return ERROR_FILE_NOT_FOUND;
    *result = AddOpenKey(OpenKey{*path, access});
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                        const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<OpenKey> base = Find(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::optional<std::string> path = Join(base->path, subKey);
    if (!path)
        return ERROR_INVALID_PARAMETER;
    bool created = false;
    if (!KeyExists(ReadStore(), *path)) {
        const std::string section = *path;
        bool ok = UpdateStore([&](ProfileFile& f) {
            if (KeyExists(f, section))
                return false;
            created = f.AddSection(section);
            return created;
        });
        if (!ok)
            return ERROR_ACCESS_DENIED;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = AddOpenKey(OpenKey{*path, access});
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    for (const Root& r : kRoots)
        if (r.key == key)
            return ERROR_SUCCESS;
    return OpenKeys().erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS
                                                              : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size) {
    std::optional<OpenKey> k = Find(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;
    if (!(k->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    std::optional<std::string> name = StoredName(valueName);
    if (!name)
        return ERROR_FILE_NOT_FOUND;
    const ProfileFile store = ReadStore();
    auto raw = RawValue(store, k->path, *name);
    if (!raw)
        return ERROR_FILE_NOT_FOUND;
    const Value v = Decode(raw->first, raw->second);
    if (type)
        *type = v.type;
    const DWORD needed = static_cast<DWORD>(v.bytes.size());
    if (!size)
        return ERROR_SUCCESS;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed)
        std::memcpy(data, v.bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data,
                       DWORD size) {
    std::optional<OpenKey> k = Find(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    std::optional<std::string> name = StoredName(valueName);
    if (!name)
        return ERROR_INVALID_PARAMETER;
    static const BYTE kNothing = 0;
    const std::string stored = Encode(type, data ? data : &kNothing, size);
    const std::string path = k->path;
    bool ok = UpdateStore([&](ProfileFile& f) { return f.Set(path, *name, stored); });
    return ok ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
    std::optional<OpenKey> k = Find(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (!(k->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    std::optional<std::string> name = StoredName(valueName);
    if (!name)
        return ERROR_FILE_NOT_FOUND;
    bool found = false;
    const std::string path = k->path;
    bool ok = UpdateStore([&](ProfileFile& f) {
        found = f.Get(path, *name).has_value();
        return found && f.Set(path, *name, std::nullopt);
    });
    if (!ok)
        return ERROR_ACCESS_DENIED;
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    std::optional<OpenKey> k = Find(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    std::optional<std::string> path = Join(k->path, subKey);
    if (!path || IsRootPath(*path))
        return ERROR_INVALID_PARAMETER;
    LSTATUS status = ERROR_SUCCESS;
    const std::string section = *path;
    bool ok = UpdateStore([&](ProfileFile& f) {
        if (!KeyExists(f, section)) {
            status = ERROR_FILE_NOT_FOUND;
            return false;
        }
        if (HasSubKey(f, section)) {
            status = ERROR_ACCESS_DENIED;
            return false;
        }
        // A key written twice in the file (by hand) goes with all its sections.
        bool deleted = false;
        while (f.DeleteSection(section))
            deleted = true;
        if (!deleted)
            status = ERROR_FILE_NOT_FOUND;
        return deleted;
    });
    return ok ? status : ERROR_ACCESS_DENIED;
}
