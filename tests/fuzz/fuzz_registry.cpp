// Fuzz harness: the registry calls over their store file.
//
// The input is the store file's contents, a sub-key path, a value name and a value, separated by
// the unit separator 0x1F; the first byte of the value is its type, the rest its bytes. The key
// is created below HKEY_CURRENT_USER and the value written into it. Checked: every section that
// names a key in the store's form opens; every value of every such key reads the same with no
// buffer, with a buffer one byte too small (ERROR_MORE_DATA, the size reported, the buffer
// untouched) and with enough room; a created key opens, and says whether it was new; a written
// value reads back as WinReg.h says (a text up to its first zero, anything else byte for byte)
// and every other value reads as before; whatever is refused leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Win.h"
#include "platform/core/ProfileFile.h"
#include "tests/fuzz/FuzzSupport.h"

using platform::ProfileFile;

namespace {

struct Root {
    HKEY key;
    const char* name;
};
const Root kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}, {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
};

std::string StorePath() {
    return fuzzsupport::Folder() + "/velk/registry.ini";
}

std::string StoreText() {
    return ProfileFile::ReadFile(StorePath()).value_or(std::string());
}

// A section that names a key as the store writes one: a root's name, then sub-key names after
// single backslashes, none empty, without a zero byte, ']' or a line break, the whole not ending
// in a blank or tab. Gives the root and the sub-key path.
std::optional<std::pair<HKEY, std::string>> KeyOfSection(const std::string& section) {
    const size_t slash = section.find('\\');
    const std::string root = section.substr(0, slash);
    const std::string sub = slash == std::string::npos ? std::string() : section.substr(slash + 1);
    if (slash != std::string::npos &&
        (sub.empty() || sub.front() == '\\' || sub.back() == '\\' ||
         sub.find("\\\\") != std::string::npos || sub.back() == ' ' || sub.back() == '\t'))
        return std::nullopt;
    if (sub.find_first_of(std::string("]\r\n\0", 4)) != std::string::npos)
        return std::nullopt;
    for (const Root& r : kRoots)
        if (ProfileFile::SameName(root, r.name))
            return std::make_pair(r.key, sub);
    return std::nullopt;
}

// A sub-key path as the calls take it: empty names (doubled, leading and trailing backslashes)
// dropped.
std::string WithoutEmptyNames(const std::string& subKey) {
    std::string out, name;
    for (size_t i = 0; i <= subKey.size(); ++i) {
        if (i < subKey.size() && subKey[i] != '\\') {
            name += subKey[i];
            continue;
        }
        if (!name.empty())
            out += (out.empty() ? "" : "\\") + name;
        name.clear();
    }
    return out;
}

struct Value {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    bool operator==(const Value& other) const { return type == other.type && bytes == other.bytes; }
};

// Reads a value the three ways and checks that they agree.
std::optional<Value> Query(HKEY key, const char* name) {
    DWORD type = 0xFFFF, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    Value value;
    value.type = type;
    // Enough room, and more: the bytes past the value stay as they were.
    std::vector<BYTE> room(size + 8, 0xA5);
    DWORD roomSize = static_cast<DWORD>(room.size());
    type = 0xFFFF;
    FUZZ_CHECK(RegQueryValueExA(key, name, nullptr, &type, room.data(), &roomSize) ==
               ERROR_SUCCESS);
    FUZZ_CHECK(type == value.type && roomSize == size);
    for (size_t i = size; i < room.size(); ++i)
        FUZZ_CHECK(room[i] == 0xA5);
    value.bytes.assign(room.begin(), room.begin() + size);
    if (size > 0) {
        // One byte too few (a real block even when that is none).
        std::vector<BYTE> small(size, 0x5A);
        DWORD smallSize = size - 1;
        type = 0xFFFF;
        FUZZ_CHECK(RegQueryValueExA(key, name, nullptr, &type, small.data(), &smallSize) ==
                   ERROR_MORE_DATA);
        FUZZ_CHECK(smallSize == size && type == value.type);
        for (BYTE b : small)
            FUZZ_CHECK(b == 0x5A);
    }
    return value;
}

using Values = std::map<std::pair<std::string, std::string>, Value>;

// Every value of every key that the file's sections name, read through the registry calls. A
// value name that no caller can pass (holding a zero byte or a line break) is left out.
Values AllValues() {
    Values values;
    const ProfileFile store(StoreText());
    for (const std::string& section : store.Sections()) {
        std::optional<std::pair<HKEY, std::string>> key = KeyOfSection(section);
        if (!key)
            continue;
        HKEY open = nullptr;
        FUZZ_CHECK(RegOpenKeyExA(key->first, key->second.c_str(), 0, KEY_READ, &open) ==
                   ERROR_SUCCESS);
        for (const std::string& name : store.Keys(section)) {
            if (name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
                continue;
            std::optional<Value> value = Query(open, name == "@" ? "" : name.c_str());
            FUZZ_CHECK(value.has_value());
            values[{section, name}] = *value;
        }
        RegCloseKey(open);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzzsupport::SplitInput(data, size, 4);
    const std::string& contents = parts[0];
    // What a caller can pass: texts end at their first zero.
    const std::string subKey = parts[1].substr(0, parts[1].find('\0'));
    const std::string valueName = parts[2].substr(0, parts[2].find('\0'));
    const DWORD type = parts[3].empty() ? REG_SZ : static_cast<BYTE>(parts[3][0]);
    const std::string bytes = parts[3].empty() ? std::string() : parts[3].substr(1);

    fuzzsupport::WriteWholeFile(StorePath(), contents);
    const Values before = AllValues();

    // Creating the key.
    HKEY opened = nullptr;
    const LSTATUS existed = RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &opened);
    RegCloseKey(opened);
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LSTATUS created = RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (created != ERROR_SUCCESS) {
        FUZZ_CHECK(created == ERROR_INVALID_PARAMETER && existed == ERROR_INVALID_PARAMETER);
        FUZZ_CHECK(key == nullptr && StoreText() == contents);
        return 0;
    }
    FUZZ_CHECK(existed == ERROR_SUCCESS || existed == ERROR_FILE_NOT_FOUND);
    FUZZ_CHECK(disposition ==
               (existed == ERROR_SUCCESS ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY));
    if (existed == ERROR_SUCCESS)
        FUZZ_CHECK(StoreText() == contents);
    FUZZ_CHECK(RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &opened) ==
               ERROR_SUCCESS);
    RegCloseKey(opened);
    FUZZ_CHECK(AllValues() == before);

    // Writing the value.
    const std::string written = StoreText();
    const LSTATUS set =
        RegSetValueExA(key, valueName.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    if (set != ERROR_SUCCESS) {
        FUZZ_CHECK(set == ERROR_INVALID_PARAMETER && StoreText() == written);
        RegCloseKey(key);
        return 0;
    }
    Value expected;
    expected.type = type;
    expected.bytes.assign(bytes.begin(), bytes.end());
    if (type == REG_SZ) {
        expected.bytes.resize(std::strlen(bytes.c_str()));
        expected.bytes.push_back(0);
    }
    std::optional<Value> back = Query(key, valueName.c_str());
    FUZZ_CHECK(back.has_value() && *back == expected);
    RegCloseKey(key);

    const std::string path = WithoutEmptyNames(subKey);
    const std::string stored = valueName.empty() ? "@" : valueName;
    const Values after = AllValues();
    for (const auto& [name, value] : before) {
        std::optional<std::pair<HKEY, std::string>> k = KeyOfSection(name.first);
        if (k->first == HKEY_CURRENT_USER && ProfileFile::SameName(name.second, stored) &&
            ProfileFile::SameName(k->second, path))
            continue;
        auto it = after.find(name);
        FUZZ_CHECK(it != after.end() && it->second == value);
    }
    return 0;
}
