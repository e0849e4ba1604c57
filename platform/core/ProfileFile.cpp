#include "platform/core/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/WinKernel.h"

namespace platform {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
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

int ProfileFile::FindSection(const std::string& section) const {
    std::string name;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (IsSectionLine(m_lines[i].text, &name) && SameName(name, section))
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
    for (int i = h + 1; i < end; ++i)
        if (IsKeyLine(m_lines[i].text, &k, &v) && SameName(k, key))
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

bool ProfileFile::Set(const std::string& section, const std::string& key,
                      const std::optional<std::string>& value) {
    std::string nl = LineEnd();
    int h = FindSection(section);
    if (h < 0) {
        if (!value)
            return false;
        if (!m_lines.empty() && m_lines.back().end.empty())
            m_lines.back().end = nl;
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back(Line{"", nl});
        m_lines.push_back(Line{"[" + section + "]", nl});
        m_lines.push_back(Line{key + "=" + *value, nl});
        return true;
    }
    int end = SectionEnd(h);
    std::string k, v;
    for (int i = h + 1; i < end; ++i) {
        if (!IsKeyLine(m_lines[i].text, &k, &v) || !SameName(k, key))
            continue;
        if (!value) {
            m_lines.erase(m_lines.begin() + i);
            return true;
        }
        std::string text = k + "=" + *value;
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
        m_lines[at - 1].end = nl;
    m_lines.insert(m_lines.begin() + at, Line{key + "=" + *value, nl});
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
        m_lines.back().end = nl;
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

std::string ProfileFile::ResolvePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (name.find('/') != std::string::npos)
        return name;
    char dir[MAX_PATH * 4];
    GetWindowsDirectoryA(dir, sizeof dir);
    return std::string(dir) + "/" + name;
}

std::optional<std::string> ProfileFile::ReadFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::string data;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    if (!ok)
        return std::nullopt;
    return data;
}

bool UpdateProfileFile(const std::string& path, bool (*edit)(ProfileFile&, void*), void* context) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!MakeDirectories(dir))
        return false;
    // A companion lock file serialises writers of this process and of others; the file itself
    // cannot carry the lock because the rename replaces it.
    std::string lockPath = dir + "/." + base + ".lock";
    int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return false;
    if (flock(lockFd, LOCK_EX) != 0) {
        close(lockFd);
        return false;
    }
    bool ok = false;
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    std::optional<std::string> current = ProfileFile::ReadFile(path);
    if (exists && !current) {
        flock(lockFd, LOCK_UN);
        close(lockFd);
        return false; // unreadable: never overwrite what we could not read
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
            std::string data = file.Contents();
            size_t off = 0;
            bool written = true;
            while (off < data.size()) {
                ssize_t n = write(fd, data.data() + off, data.size() - off);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    written = false;
                    break;
                }
                off += static_cast<size_t>(n);
            }
            if (written && exists)
                fchmod(fd, st.st_mode & 07777);
            written = written && fsync(fd) == 0;
            written = (close(fd) == 0) && written;
            if (written && rename(tmpl.data(), path.c_str()) == 0)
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
