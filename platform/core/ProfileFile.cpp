#include "platform/core/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/ConfigFolder.h"

namespace platform {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HoldsLineBreakOrZero(const std::string& name) {
    return name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// The temporary files of writers of `base` are named "." base "." and six characters.
bool IsTemporaryOf(const std::string& name, const std::string& base) {
    std::string prefix = "." + base + ".";
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

// Removes temporary files that writers killed between making and renaming them left behind.
// Only a writer holding the lock makes one, so under the lock every one found is stale.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (struct dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        if (IsTemporaryOf(name, base))
            unlink((dir + "/" + name).c_str());
    }
    closedir(d);
}

bool WriteAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links starting at a path ends at (the path itself when it is no
// link, whether or not it exists), and the folder of each link on the way and of the file.
struct LinkChain {
    std::string file;
    std::vector<std::string> folders;
    bool linked = false;
};

// Nullopt for a chain that loops or runs longer than the system itself would follow.
std::optional<LinkChain> FollowLinks(const std::string& path) {
    constexpr int kMostLinks = 40;
    LinkChain chain;
    chain.file = path;
    for (int links = 0;; ++links) {
        chain.folders.push_back(FolderOf(chain.file));
        struct stat st;
        if (lstat(chain.file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return chain;
        if (links == kMostLinks)
            return std::nullopt;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(chain.file.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            return std::nullopt;
        const std::string to(target.data(), static_cast<size_t>(n));
        // A relative target is relative to the folder that holds the link.
        chain.file = to[0] == '/' ? to : chain.folders.back() + "/" + to;
        chain.linked = true;
    }
}

// Whether every folder the chain passes may hold settings.
bool MayHoldSettings(const LinkChain& chain) {
    for (const std::string& folder : chain.folders)
        if (!ConfigFolder::Trusts(folder))
            return false;
    return true;
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty())
        return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash)))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

ProfileFile::ProfileFile(std::string contents) {
    size_t pos = 0;
    while (pos < contents.size()) {
        size_t nl = contents.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = contents.substr(pos);
            pos = contents.size();
        } else {
            line.text = contents.substr(pos, nl - pos);
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            pos = nl + 1;
        }
        m_lines.push_back(std::move(line));
    }
}

bool ProfileFile::IsSectionLine(const std::string& text, std::string* name) {
    std::string t = Trim(text);
    if (t.empty() || t[0] != '[')
        return false;
    size_t close = t.find(']');
    *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

bool ProfileFile::IsKeyLine(const std::string& text, std::string* key, std::string* value) {
    size_t eq = text.find('=');
    std::string k = Trim(eq == std::string::npos ? text : text.substr(0, eq));
    if (k.empty())
        return false;
    *key = k;
    std::string v = eq == std::string::npos ? std::string() : Trim(text.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    *value = v;
    return true;
}

bool ProfileFile::SameName(const std::string& a, const std::string& b) {
    // Over the whole length: a name read from a file may hold a zero byte, and "a" is not the
    // same name as "a" followed by a zero and "b".
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

bool ProfileFile::CanStoreSection(const std::string& section) {
    std::string name = Trim(section);
    return !HoldsLineBreakOrZero(name) && name.find(']') == std::string::npos;
}

bool ProfileFile::CanStoreKey(const std::string& key) {
    std::string name = Trim(key);
    return !name.empty() && name[0] != '[' && name.find('=') == std::string::npos &&
           !HoldsLineBreakOrZero(name);
}

int ProfileFile::FindSection(const std::string& section) const {
    std::string name;
    std::string wanted = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (IsSectionLine(m_lines[i].text, &name) && SameName(name, wanted))
            return static_cast<int>(i);
    return -1;
}

int ProfileFile::SectionEnd(int header) const {
    std::string name;
    size_t i = static_cast<size_t>(header) + 1;
    while (i < m_lines.size() && !IsSectionLine(m_lines[i].text, &name))
        ++i;
    return static_cast<int>(i);
}

std::optional<std::string> ProfileFile::Get(const std::string& section,
                                            const std::string& key) const {
    int h = FindSection(section);
    if (h < 0)
        return std::nullopt;
    int end = SectionEnd(h);
    std::string k, v;
    std::string wanted = Trim(key);
    for (int i = h + 1; i < end; ++i)
        if (IsKeyLine(m_lines[i].text, &k, &v) && SameName(k, wanted))
            return v;
    return std::nullopt;
}

std::optional<std::string> ProfileFile::GetRaw(const std::string& section,
                                               const std::string& key) const {
    int h = FindSection(section);
    if (h < 0)
        return std::nullopt;
    int end = SectionEnd(h);
    std::string k, v;
    for (int i = h + 1; i < end; ++i) {
        const std::string& text = m_lines[static_cast<size_t>(i)].text;
        if (IsKeyLine(text, &k, &v) && SameName(k, key)) {
            size_t eq = text.find('=');
            return eq == std::string::npos ? std::string() : Trim(text.substr(eq + 1));
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProfileFile::Sections() const {
    std::vector<std::string> out;
    std::string name;
    for (const Line& l : m_lines)
        if (IsSectionLine(l.text, &name))
            out.push_back(name);
    return out;
}

std::vector<std::string> ProfileFile::Keys(const std::string& section) const {
    std::vector<std::string> out;
    int h = FindSection(section);
    if (h < 0)
        return out;
    int end = SectionEnd(h);
    std::string k, v;
    for (int i = h + 1; i < end; ++i)
        if (IsKeyLine(m_lines[i].text, &k, &v))
            out.push_back(k);
    return out;
}

std::string ProfileFile::LineEnd() const {
    for (const Line& l : m_lines)
        if (!l.end.empty())
            return l.end;
    return "\n";
}

void ProfileFile::EndLine(size_t index, const std::string& nl) {
    // A last line that ends in a lone CR keeps it as part of its text: a LF added after it would
    // turn the CR into a CR LF line end and change what the line says.
    const std::string& text = m_lines[index].text;
    m_lines[index].end = !text.empty() && text.back() == '\r' ? "\r\n" : nl;
}

bool ProfileFile::Set(const std::string& section, const std::string& key,
                      const std::optional<std::string>& value) {
    if (value && (!CanStoreSection(section) || !CanStoreKey(key)))
        return false;
    std::string sec = Trim(section);
    std::string name = Trim(key);
    std::string line;
    if (value) {
        line = *value;
        for (char& c : line)
            if (c == '\r' || c == '\n')
                c = ' ';
    }
    std::string nl = LineEnd();
    int h = FindSection(sec);
    if (h < 0) {
        if (!value)
            return false;
        if (!m_lines.empty() && m_lines.back().end.empty())
            EndLine(m_lines.size() - 1, nl);
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back(Line{"", nl});
        m_lines.push_back(Line{"[" + sec + "]", nl});
        m_lines.push_back(Line{name + "=" + line, nl});
        return true;
    }
    int end = SectionEnd(h);
    std::string k, v;
    for (int i = h + 1; i < end; ++i) {
        if (!IsKeyLine(m_lines[i].text, &k, &v) || !SameName(k, name))
            continue;
        if (!value) {
            m_lines.erase(m_lines.begin() + i);
            return true;
        }
        std::string text = k + "=" + line;
        if (m_lines[i].text == text)
            return false;
        m_lines[i].text = text;
        return true;
    }
    if (!value)
        return false;
    // A new key goes after the section's last non-blank line.
    int at = end;
    while (at > h + 1 && Trim(m_lines[at - 1].text).empty())
        --at;
    if (at > 0 && m_lines[at - 1].end.empty())
        EndLine(static_cast<size_t>(at - 1), nl);
    m_lines.insert(m_lines.begin() + at, Line{name + "=" + line, nl});
    return true;
}

bool ProfileFile::DeleteSection(const std::string& section) {
    int h = FindSection(section);
    if (h < 0)
        return false;
    int end = SectionEnd(h);
    m_lines.erase(m_lines.begin() + h, m_lines.begin() + end);
    return true;
}

bool ProfileFile::AddSection(const std::string& section) {
    if (FindSection(section) >= 0)
        return false;
    std::string nl = LineEnd();
    if (!m_lines.empty() && m_lines.back().end.empty())
        EndLine(m_lines.size() - 1, nl);
    if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
        m_lines.push_back(Line{"", nl});
    m_lines.push_back(Line{"[" + section + "]", nl});
    return true;
}

std::string ProfileFile::Contents() const {
    std::string out;
    for (const Line& l : m_lines) {
        out += l.text;
        out += l.end;
    }
    return out;
}

std::optional<std::string> ProfileFile::ResolvePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (name.find('/') != std::string::npos)
        return name;
    std::optional<std::string> dir = ConfigFolder::Path();
    if (!dir) {
        ConfigFolder::ReportNoHome();
        return std::nullopt;
    }
    return *dir + "/" + name;
}

std::optional<std::string> ProfileFile::ReadFile(const std::string& path) {
    std::optional<LinkChain> chain = FollowLinks(path);
    if (!chain || !MayHoldSettings(*chain))
        return std::nullopt;
    // Opened without blocking so that a pipe put in the file's place cannot hang the reader;
    // only a regular file is read (a device such as /dev/zero would never end).
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string data;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        data.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok)
        return std::nullopt;
    return data;
}

bool UpdateProfileFile(const std::string& path, bool (*edit)(ProfileFile&, void*), void* context) {
    // A file that is a symbolic link (into a folder of dotfiles, say) is written where the link
    // leads, and the link stays. A link that leads nowhere makes its file, in a folder that
    // exists.
    std::optional<LinkChain> chain = FollowLinks(path);
    if (!chain)
        return false;
    // Nothing is made in a place that may not hold settings, and what was made is examined
    // again, so that a folder another user made meanwhile is not taken either.
    if (!ConfigFolder::Trusts(FolderOf(path)))
        return false;
    if (!chain->linked && !MakeDirectories(FolderOf(path)))
        return false;
    if (!MayHoldSettings(*chain))
        return false;
    // A companion lock file serialises writers of this process and of others; the file itself
    // cannot carry the lock because the rename replaces it. It stays beside the name the
    // writers use, so a linked file leaves no lock file beside its target.
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string lockPath = FolderOf(path) + "/." + base + ".lock";
    const std::string& target = chain->file;
    const std::string dir = FolderOf(target);
    base = target.substr(target.find_last_of('/') + 1);
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return false;
    int locked;
    while ((locked = flock(lockFd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        close(lockFd);
        return false;
    }
    RemoveStaleTemporaries(dir, base);
    bool ok = false;
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    std::optional<std::string> current = ProfileFile::ReadFile(target);
    // Never overwrite what could not be read, nor a read-only file. The rename would replace
    // either without asking, and root may write any file: a file without a single write
    // permission bit is read-only for every writer.
    bool refused =
        exists && (!current || access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0);
    if (refused) {
        flock(lockFd, LOCK_UN);
        close(lockFd);
        return false;
    }
    ProfileFile file(current.value_or(std::string()));
    if (!edit(file, context)) {
        ok = true; // nothing to change
    } else {
        std::string tmp = dir + "/." + base + ".XXXXXX";
        std::vector<char> tmpl(tmp.begin(), tmp.end());
        tmpl.push_back(0);
        int fd = mkstemp(tmpl.data());
        if (fd >= 0) {
            bool written = WriteAll(fd, file.Contents());
            if (written && exists)
                fchmod(fd, st.st_mode & 07777);
            written = written && fsync(fd) == 0;
            written = (close(fd) == 0) && written;
            if (written && rename(tmpl.data(), target.c_str()) == 0)
                ok = true;
            else
                unlink(tmpl.data());
        }
    }
    flock(lockFd, LOCK_UN);
    close(lockFd);
    return ok;
}

} // namespace platform
