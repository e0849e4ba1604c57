// Kernel and shell calls: profile files, the Windows directory, modules and resources, global
// memory, starting programs, finding files.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/BackendDriver.h"
#include "platform/core/ConfigFolder.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Platform.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

using platform::ProfileFile;

namespace {

// Copies `text` into a caller's buffer of `size` characters: at most size - 1 characters and
// a terminating zero. Returns the number of characters copied.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    // A text that is too long is cut silently: "abcdef" with size 4 gives "abc" and the result 3,
    // so a result of size - 1 can mean truncation.
    DWORD n = static_cast<DWORD>(std::min<size_t>(text.size(), size - 1));
    memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

// A list of names, each terminated by a zero, the whole ended by a second zero; truncated to
// the buffer with the documented size - 2 result.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    DWORD pos = 0;
    for (const std::string& n : names) {
        // The last byte is kept free for the zero that ends the list. With size 8, "abc" and
        // "defg" give "abc", 0, "de", 0, 0 and the result 6.
        if (pos + n.size() + 1 > size - 1) {
            // Room for part of the name with its own zero. It is 0 when the previous name's zero
            // already sits at size - 2, and then only the final zero is written.
            DWORD room = size - 1 - pos;
            if (room > 0) {
                memcpy(buffer + pos, n.data(), room - 1 > n.size() ? n.size() : room - 1);
                buffer[size - 2] = 0;
            }
            buffer[size - 1] = 0;
            return size - 2;
        }
        memcpy(buffer + pos, n.data(), n.size());
        pos += static_cast<DWORD>(n.size());
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return pos;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

} // namespace

// ---- Profile files -------------------------------------------------------------------------

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
    if (!buffer || size == 0)
        return 0;
    // A path that cannot be resolved or a file that cannot be read acts as an empty file, so the
    // lists come out empty and a lookup falls through to the default.
    std::optional<std::string> path = ProfileFile::ResolvePath(fileName);
    std::optional<std::string> contents = path ? ProfileFile::ReadFile(*path) : std::nullopt;
    ProfileFile file(contents.value_or(std::string()));
    // A null section asks for the section names, a null key for the names of the keys in that
    // section. The section test comes first, so the key is ignored when both are null.
    if (!section)
        return CopyList(file.Sections(), buffer, size);
    if (!key)
        return CopyList(file.Keys(section), buffer, size);
    std::optional<std::string> value = file.Get(section, key);
    if (value)
        return CopyOut(*value, buffer, size);
    // Only the default loses its trailing blanks here; a value found in the file is copied as Get
    // returned it.
    return CopyOut(TrimRight(defaultValue ? defaultValue : ""), buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    // Only a missing key gives the default; a key that is present but empty reads as 0.
    std::optional<std::string> path = ProfileFile::ResolvePath(fileName);
    std::optional<std::string> contents = path ? ProfileFile::ReadFile(*path) : std::nullopt;
    std::optional<std::string> value =
        ProfileFile(contents.value_or(std::string())).Get(section, key);
    if (!value)
        return static_cast<UINT>(defaultValue);
    // Text past 255 characters is ignored.
    char buf[256];
    CopyOut(*value, buf, sizeof buf);
    // Leading blanks, an optional sign, then decimal digits up to the first other character;
    // no digits gives 0.
    const char* p = buf;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Stops growing at 0xFFFFFFFF, so a long row of digits cannot overflow the 64-bit sum:
        // "99999999999" reads as 0xFFFFFFFF.
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
        if (v > 0xFFFFFFFFull)
            v = 0xFFFFFFFFull;
    }
    UINT r = static_cast<UINT>(v);
    // Negation wraps in unsigned arithmetic: "-5" returns 0xFFFFFFFB, which is -5 again once cast
    // to INT.
    return negative ? 0u - r : r;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section || !fileName || !*fileName)
        return FALSE;
    std::optional<std::string> path = ProfileFile::ResolvePath(fileName);
    if (!path)
        return FALSE;
    std::string sec = section;
    // An absent key and an absent value are kept apart from empty ones, because null means
    // deletion: no key drops the whole section, while a key without a value is handed to Set as
    // nullopt.
    std::optional<std::string> k = key ? std::optional<std::string>(key) : std::nullopt;
    std::optional<std::string> v = value ? std::optional<std::string>(value) : std::nullopt;
    // A value written under a name that would not read back as itself (a key beginning with '['
    // or holding '=', a section holding ']', a line break) is refused before the file is touched.
    // (A line break in a value becomes a blank when it is set.)
    if (k && v && (!ProfileFile::CanStoreSection(sec) || !ProfileFile::CanStoreKey(*k)))
        return FALSE;
    // The lambda edits the parsed file inside Update, and its result feeds into whether the write
    // counts as successful.
    bool ok = ProfileFile::Update(*path, [&](ProfileFile& f) {
        if (!k)
            return f.DeleteSection(sec);
        return f.Set(sec, *k, v);
    });
    return ok ? TRUE : FALSE;
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                        DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, "win.ini");
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, "win.ini");
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    // The broadcast below is sent, not posted, because its parameter is the caller's own pointer,
    // which need not outlive this call.
    BOOL ok = WritePrivateProfileStringA(section, key, value, "win.ini");
    // Every top-level window hears of a change of the Windows settings, with the section's name.
    if (ok && section)
        SendMessageA(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(section));
    return ok;
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    std::optional<std::string> folder = platform::ConfigFolder::Path();
    if (!folder) {
        if (buffer && size)
            buffer[0] = 0;
        return 0;
    }
    const std::string& dir = *folder;
    // The result has two meanings: the length without the zero when the path fits, the size needed
    // with the zero when it does not. For a path of 10 characters, size 10 returns 11 and size 11
    // returns 10.
    if (!buffer || size <= dir.size())
        return static_cast<UINT>(dir.size() + 1);
    return CopyOut(dir, buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }

// ---- Modules and resources -------------------------------------------------------------------

extern "C" {
// The linker defines these two symbols as the bounds of the section platform_res. Being weak, they
// are null in a program that has no such section, which FindResourceRecord tests before walking
// it.
extern const platform::ResourceRecord __start_platform_res[] __attribute__((weak));
extern const platform::ResourceRecord __stop_platform_res[] __attribute__((weak));
}

namespace platform {

namespace {
// A static inside the function is built on first use, so AddResource also works from the
// constructors of other files' globals.
std::vector<ResourceRecord>& AddedResources() {
    static std::vector<ResourceRecord> added;
    return added;
}

// A resource is known either by number or by name. The number can be asked for as an integer
// resource or as text, so "#12" finds id 12; names compare case-blind, and a named record never
// matches a number.
bool Matches(ULONG_PTR id, const char* name, LPCSTR want) {
    if (IS_INTRESOURCE(want))
        return !name && id == reinterpret_cast<ULONG_PTR>(want);
    const char* w = want;
    if (w[0] == '#')
        return !name && id == static_cast<ULONG_PTR>(strtoul(w + 1, nullptr, 10));
    if (name)
        return strcasecmp(name, w) == 0;
    return false;
}
} // namespace

void AddResource(const ResourceRecord& record) { AddedResources().push_back(record); }
void RemoveAddedResources() { AddedResources().clear(); }

const ResourceRecord* FindResourceRecord(LPCSTR type, LPCSTR name) {
    if (!type || !name)
        return nullptr;
    auto match = [&](const ResourceRecord& r) {
        return Matches(r.typeId, r.typeName, type) && Matches(r.nameId, r.name, name);
    };
    auto& added = AddedResources();
    // Added records go before the linked ones, the newest first, so a later one hides an earlier
    // one of the same type and name. The result points into the list and holds only until the list
    // changes.
    for (auto it = added.rbegin(); it != added.rend(); ++it)
        if (match(*it))
            return &*it;
    if (__start_platform_res && __stop_platform_res)
        for (const ResourceRecord* r = __start_platform_res; r < __stop_platform_res; ++r)
            if (match(*r))
                return r;
    return nullptr;
}

} // namespace platform

namespace {
// The program's one module: an arbitrary non-null value.
HMODULE const kProgramModule = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x400000));
} // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName)
        return kProgramModule;
    // Only the modules a simulated desktop has made known exist besides the program's own.
    std::string key = moduleName;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    const auto& modules = platform::WindowSystem::Get().simulatedModules;
    auto it = modules.find(key);
    // The table's keys are taken to be in lower case. "FOO.DLL" is looked up as "foo.dll" and then
    // as "foo"; a name without the extension is tried only as given.
    if (it == modules.end() && key.size() > 4 && key.compare(key.size() - 4, 4, ".dll") == 0)
        it = modules.find(key.substr(0, key.size() - 4));
    return it == modules.end() ? nullptr : it->second;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module && module != kProgramModule)
        return 0;
    // One byte is held back from readlink, which does not write a terminating zero.
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = 0;
    return CopyOut(path, buffer, size);
}

HMODULE LoadLibraryA(LPCSTR) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}
BOOL FreeLibrary(HMODULE) { return FALSE; }
FARPROC GetProcAddress(HMODULE, LPCSTR) { return nullptr; }

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (module && module != kProgramModule)
        return nullptr;
    // The type comes last in this call and first in FindResourceRecord. The handle is the record's
    // own address, which LoadResource and SizeofResource cast back.
    const platform::ResourceRecord* r = platform::FindResourceRecord(type, name);
    return reinterpret_cast<HRSRC>(const_cast<platform::ResourceRecord*>(r));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource)
        return nullptr;
    // The loaded handle is the address of the data itself, so LockResource returns it unchanged.
    // It has no GlobalBlock header and must not be given to GlobalLock, GlobalSize or GlobalFree.
    return const_cast<void*>(reinterpret_cast<const platform::ResourceRecord*>(resource)->data);
}

LPVOID LockResource(HGLOBAL resource) { return resource; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource)
        return 0;
    return reinterpret_cast<const platform::ResourceRecord*>(resource)->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // Cleared first, so the caller has an empty string when the id is unknown.
    buffer[0] = 0;
    // Each string is a record of its own, named by its id, whose data is read as zero-terminated
    // text.
    const platform::ResourceRecord* r =
        platform::FindResourceRecord(RT_STRING, MAKEINTRESOURCEA(id));
    if (!r || !r->data)
        return 0;
    return static_cast<int>(
        CopyOut(static_cast<const char*>(r->data), buffer, static_cast<DWORD>(size)));
}

// ---- Global memory ---------------------------------------------------------------------------
// A block is a header holding its size followed by the bytes; the handle is the header.

namespace {
struct GlobalBlock {
    size_t size;
    int locks;
};
} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    // Header and bytes come from one allocation, so GlobalFree needs a single free.
    void* p = (flags & GMEM_ZEROINIT) ? calloc(1, sizeof(GlobalBlock) + bytes)
                                      : malloc(sizeof(GlobalBlock) + bytes);
    if (!p)
        return nullptr;
    auto* b = static_cast<GlobalBlock*>(p);
    b->size = bytes;
    b->locks = 0;
    return b;
}

LPVOID GlobalLock(HGLOBAL memory) {
    if (!memory)
        return nullptr;
    auto* b = static_cast<GlobalBlock*>(memory);
    ++b->locks;
    // The address just past the header. The block does not move, so nested locks return the same
    // pointer, but this pointer is not the handle and cannot be given back to GlobalUnlock or
    // GlobalFree.
    return b + 1;
}

BOOL GlobalUnlock(HGLOBAL memory) {
    if (!memory)
        return FALSE;
    auto* b = static_cast<GlobalBlock*>(memory);
    // TRUE means still locked: after two locks the first unlock returns TRUE and the second FALSE.
    // Further unlocks stay at 0.
    if (b->locks > 0)
        --b->locks;
    return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    // The lock count is not consulted: the block goes even while locked. A null handle is harmless
    // to free.
    free(memory);
    return nullptr;
}

size_t GlobalSize(HGLOBAL memory) {
    return memory ? static_cast<GlobalBlock*>(memory)->size : 0;
}

// ---- Processes -------------------------------------------------------------------------------

namespace {

// Splits a parameter text into arguments: blanks separate, double quotes group (and are
// removed), nothing else is interpreted.
std::vector<std::string> SplitArguments(const std::string& text) {
    std::vector<std::string> args;
    std::string cur;
    // `have` records that an argument has begun even if it holds no characters, so a "" in the
    // text yields an empty argument while a run of blanks yields none.
    bool inQuotes = false, have = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (have)
                args.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    // The last argument has no blank after it. An unclosed quote simply runs to the end of the
    // text.
    if (have)
        args.push_back(cur);
    return args;
}

int StartProgram(const std::string& file, const std::string& parameters, const char* directory,
                 int showCommand) {
    if (file.empty())
        return SE_ERR_FNF;
    platform::ProgramStart start;
    start.file = file;
    // The first argument is the name as the caller gave it, even when start.file is changed below
    // to a path inside the directory.
    start.args.push_back(file);
    for (auto& a : SplitArguments(parameters))
        start.args.push_back(a);
    start.showCommand = showCommand;
    if (directory && *directory) {
        // A bad directory fails here, before anything is started. With "/opt" a file "tools/x"
        // becomes "/opt/tools/x", while a bare "x" is left as a name.
        struct stat st;
        if (stat(directory, &st) != 0 || !S_ISDIR(st.st_mode))
            return static_cast<int>(ERROR_PATH_NOT_FOUND);
        start.directory = directory;
        // A relative path names a file in that directory, as it would from there.
        if (file.find('/') != std::string::npos && file[0] != '/')
            start.file = start.directory + "/" + file;
    }
    return platform::Backend().StartProgram(start);
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCmd) {
    if (operation && strcasecmp(operation, "open") != 0)
        return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(SE_ERR_NOASSOC));
    // A null file becomes an empty name, which StartProgram answers with SE_ERR_FNF.
    int r = StartProgram(file ? file : "", parameters ? parameters : "", directory, showCmd);
    return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(r));
}

UINT WinExec(LPCSTR commandLine, UINT showCmd) {
    std::vector<std::string> words = SplitArguments(commandLine ? commandLine : "");
    if (words.empty())
        return ERROR_FILE_NOT_FOUND;
    // The words are quoted again because StartProgram splits the text once more. The first split
    // removed all quotes, so none can be left inside a word, and both "b c" and an empty argument
    // come through whole.
    std::string rest;
    for (size_t i = 1; i < words.size(); ++i) {
        if (i > 1)
            rest += ' ';
        rest += '"' + words[i] + '"';
    }
    return static_cast<UINT>(StartProgram(words[0], rest, nullptr, static_cast<int>(showCmd)));
}

namespace platform {

std::optional<int> StartShowCommand() {
    // Read from the environment once, at the first call; later changes of the variable have no
    // effect.
    static const std::optional<int> s_command = []() -> std::optional<int> {
        const char* value = getenv(kStartShowVariable);
        if (!value || !*value)
            return std::nullopt;
        char* end = nullptr;
        long n = strtol(value, &end, 10);
        // The whole text must be a number, so "3x" is refused. SW_SHOWDEFAULT is refused too,
        // since it asks for the very command being looked up here.
        if (*end || n < SW_HIDE || n > SW_SHOWDEFAULT || n == SW_SHOWDEFAULT)
            return std::nullopt;
        return static_cast<int>(n);
    }();
    return s_command;
}

// Finds the executable for a program name: a name with a slash is taken as it is; otherwise
// the program's own folders (its directory, then the installed tree's helper folder) are
// searched first, then PATH. "X.EXE" also finds "x".
std::string FindProgram(const std::string& file) {
    // Tried in this order: "Help.EXE" gives "Help.EXE", then "help", then "Help". The name as
    // written wins when the folder has it.
    std::vector<std::string> names{file};
    if (file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".exe") == 0) {
        std::string stem = file.substr(0, file.size() - 4);
        std::string lower = stem;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        names.push_back(lower);
        names.push_back(stem);
    }
    // Folders usually have the execute bit as well, so the test for a regular file is needed.
    auto executable = [](const std::string& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
    };
    // Such a name is checked where it points, relative to the current directory, and is not
    // searched for in any folder.
    if (file.find('/') != std::string::npos) {
        for (const auto& n : names)
            if (executable(n))
                return n;
        return {};
    }
    std::vector<std::string> dirs = platform::InstallLayout::ProgramDirectories();
    if (const char* path = getenv("PATH")) {
        std::string p = path;
        size_t pos = 0;
        // An empty PATH entry is skipped and does not stand for the current directory. The <= lets
        // the text after a final colon be read as one more, empty, entry.
        while (pos <= p.size()) {
            size_t colon = p.find(':', pos);
            std::string d = p.substr(pos, colon == std::string::npos ? std::string::npos
                                                                     : colon - pos);
            if (!d.empty())
                dirs.push_back(d);
            if (colon == std::string::npos)
                break;
            pos = colon + 1;
        }
    }
    // Folders are the outer loop: any form of the name in an earlier folder beats the exact name
    // in a later one.
    for (const auto& d : dirs)
        for (const auto& n : names)
            if (executable(d + "/" + n))
                return d + "/" + n;
    return {};
}

} // namespace platform

void Sleep(DWORD milliseconds) {
    // A fixed deadline, so a wait that ends early for an event is resumed for the remaining time
    // only. Messages are not dispatched here, and a sleep of 0 returns without waiting.
    uint64_t until = platform::Backend().MonotonicMs() + milliseconds;
    while (platform::Backend().MonotonicMs() < until)
        platform::Backend().WaitForEvents(until);
}

// ---- Files -----------------------------------------------------------------------------------

namespace {
// What a find handle points to. FindFirstFileA creates it, each NextMatch moves its directory
// stream on, and FindClose closes the stream and deletes it.
struct FindState {
    std::string dir;
    std::string pattern;
    DIR* handle = nullptr;
};

bool NextMatch(FindState& s, WIN32_FIND_DATAA* data) {
    while (dirent* e = readdir(s.handle)) {
        // Names match case-blind. Without FNM_PERIOD a leading dot is nothing special, so "*" also
        // returns hidden files, "." and "..".
        if (fnmatch(s.pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0)
            continue;
        std::string full = s.dir + "/" + e->d_name;
        struct stat st;
        // Follows symbolic links; an entry whose target is gone, or that vanished since it was
        // read, is passed over.
        if (stat(full.c_str(), &st) != 0)
            continue;
        memset(data, 0, sizeof *data);
        data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                                                     : FILE_ATTRIBUTE_NORMAL;
        // The size is split into two 32-bit halves: 5 GiB, 0x140000000, gives low 0x40000000 and
        // high 1.
        data->nFileSizeLow = static_cast<DWORD>(st.st_size & 0xFFFFFFFF);
        data->nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
        CopyOut(e->d_name, data->cFileName, sizeof data->cFileName);
        return true;
    }
    return false;
}
} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data || !*pattern) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string p = pattern;
    std::replace(p.begin(), p.end(), '\\', '/');
    auto s = std::make_unique<FindState>();
    size_t slash = p.find_last_of('/');
    s->dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    s->pattern = slash == std::string::npos ? p : p.substr(slash + 1);
    // "*.*" matches every name, as on the platform.
    if (s->pattern == "*.*")
        s->pattern = "*";
    s->handle = opendir(s->dir.c_str());
    if (!s->handle) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (!NextMatch(*s, data)) {
        // The unique_ptr frees the state, but FindState has no destructor to close the stream, so
        // that is done by hand.
        closedir(s->handle);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // From here the caller owns the state and must hand it to FindClose.
    return s.release();
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    if (!find || find == INVALID_HANDLE_VALUE || !data)
        return FALSE;
    if (NextMatch(*static_cast<FindState*>(find), data))
        return TRUE;
    // Running out of names leaves the handle open; FindClose is still due.
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
}

BOOL FindClose(HANDLE find) {
    if (!find || find == INVALID_HANDLE_VALUE)
        return FALSE;
    auto* s = static_cast<FindState*>(find);
    closedir(s->handle);
    delete s;
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    struct stat st;
    if (!fileName || stat(fileName, &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if (access(fileName, W_OK) != 0)
        a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path))
        return 0;
    DWORD need = static_cast<DWORD>(strlen(path));
    // Too small a buffer returns the size needed, zero included: for "/home", size 5 returns 6 and
    // writes nothing, size 6 returns 5.
    if (!buffer || size <= need)
        return need + 1;
    return CopyOut(path, buffer, size);
}

BOOL SetCurrentDirectoryA(LPCSTR path) { return (path && chdir(path) == 0) ? TRUE : FALSE; }

DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart) {
    if (!fileName)
        return 0;
    std::string p = fileName;
    // Only a leading '/' makes a path absolute; anything else, the empty name included, is put
    // after the current directory.
    if (p.empty() || p[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return 0;
        p = std::string(cwd) + "/" + p;
    }
    // Fold "." and ".." segments without touching the file system.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < p.size()) {
        size_t slash = p.find('/', pos);
        std::string seg = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // A ".." at the root has nothing to remove and is ignored. "/a/./b/../c" becomes "/a/c",
        // and "/../x" becomes "/x". Empty segments drop out, so doubled slashes do no harm.
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        if (slash == std::string::npos)
            break;
        pos = slash + 1;
    }
    std::string full;
    for (auto& s : parts)
        full += "/" + s;
    if (full.empty())
        full = "/";
    // On this path neither the buffer nor filePart is written; the result is the size to call
    // again with.
    if (!buffer || size <= full.size())
        return static_cast<DWORD>(full.size() + 1);
    DWORD n = CopyOut(full, buffer, size);
    // Points into the caller's buffer, so it lives only as long as that buffer.
    if (filePart) {
        char* slash = strrchr(buffer, '/');
        *filePart = slash ? slash + 1 : buffer;
    }
    return n;
}
