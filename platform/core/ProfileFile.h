// One INI file as its lines, read and written with the platform's profile semantics: section
// and key names compare case-blind (ASCII) and without the blanks around them, values lose
// surrounding blanks and one pair of enclosing quotes, every line that is not touched is written
// back byte for byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class ProfileFile {
public:
    // Parses file contents (any of \r\n, \n line ends).
    explicit ProfileFile(std::string contents);

    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    // The value as the line holds it, with only the surrounding blanks taken off.
    std::optional<std::string> GetRaw(const std::string& section, const std::string& key) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string& section) const;

    // Whether two section or key names are one name: the same bytes up to ASCII case, over
    // their whole length (zero bytes included). Blanks count as given.
    static bool SameName(const std::string& a, const std::string& b);
    // Whether a name can be written so that it reads back as itself. Names are taken without
    // the blanks and tabs around them. No name may hold a line break (CR or LF) or a zero byte;
    // a key must not be empty, begin with '[' or hold '='; a section must not hold ']'.
    static bool CanStoreSection(const std::string& section);
    static bool CanStoreKey(const std::string& key);

    // Sets a key (creating section and key as needed), deletes a key (value nullopt) or a
    // whole section (DeleteSection). Returns whether the contents changed. Setting a value under
    // a name that cannot be stored changes nothing. A value is kept on one line: each line
    // break in it becomes a blank.
    bool Set(const std::string& section, const std::string& key,
             const std::optional<std::string>& value);
    bool DeleteSection(const std::string& section);
    // Adds an empty section at the end unless it exists. Returns whether it was added.
    bool AddSection(const std::string& section);

    std::string Contents() const;

    // The file name resolved the platform's way: a name without a directory lives in the
    // Windows directory (ConfigFolder::Path). Nullopt for such a name when there is no home
    // folder, which is said once on stderr.
    static std::optional<std::string> ResolvePath(const char* fileName);
    // Reads a regular file whole (nullopt when it cannot be read, or is not a regular file:
    // a folder, a pipe or a device). Never blocks on a pipe. Nullopt too when the file, or a
    // symbolic link on the way to it, lies in a folder that may not hold settings
    // (ConfigFolder::Trusts).
    static std::optional<std::string> ReadFile(const std::string& path);
    // Replaces the file's contents atomically (temporary file, fsync, rename) while holding an
    // exclusive lock on a companion lock file, after re-reading the file under the lock and
    // applying `edit` to it. Creates missing directories, for the user alone. A file that is a
    // symbolic link (or a chain of them) is written where the link leads: the temporary file
    // is made beside the final target and renamed over it, and the link stays as it is; a link
    // that leads to no file makes that file when its folder exists, and fails otherwise.
    // Returns false on any failure, in which case the file is unchanged: among them a file
    // that cannot be read whole (a folder, a file without read permission, anything but a
    // regular file), a read-only file (one that may not be written, or that has no write
    // permission bit at all), a chain of links that loops, and a folder on the way that may
    // not hold settings (ConfigFolder::Trusts), where nothing is made. Temporary files that a
    // writer killed before its rename left behind are removed under the lock.
    template <class Edit> static bool Update(const std::string& path, Edit&& edit);

private:
    struct Line {
        std::string text; // without the line end
        std::string end;  // "\r\n", "\n" or "" (last line without an end)
    };
    static bool IsSectionLine(const std::string& text, std::string* name);
    static bool IsKeyLine(const std::string& text, std::string* key, std::string* value);
    int FindSection(const std::string& section) const; // index of the header line or -1
    int SectionEnd(int header) const;                  // index after the section's last line
    std::string LineEnd() const;
    // Gives line `index`, which has none, the line end `nl` so that a line can follow it.
    void EndLine(size_t index, const std::string& nl);

    std::vector<Line> m_lines;
};

bool UpdateProfileFile(const std::string& path, bool (*edit)(ProfileFile&, void*), void* context);

template <class Edit> bool ProfileFile::Update(const std::string& path, Edit&& edit) {
    return UpdateProfileFile(
        path, [](ProfileFile& f, void* ctx) { return (*static_cast<Edit*>(ctx))(f); },
        static_cast<void*>(&edit));
}

} // namespace platform
