// Fuzz harness: the profile (INI) file reader and writer.
//
// The input is a file's contents, a section name, a key name and a value, separated by the
// unit separator 0x1F, and the first byte of the value picks the edit (set a value, delete the
// key, delete the section). Checked: the file reads back byte for byte; every listed name finds
// its value; a write under a name that cannot be stored changes nothing; a value written reads
// back by the reading rules; every line the edit does not touch is kept, and so is every value
// of every other key.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ProfileFile.h"
#include "tests/fuzz/FuzzSupport.h"

using platform::ProfileFile;

namespace {

struct Line {
    std::string text;
    std::string end;
};

// The lines of a file as the platform's reader sees them: ended by LF or CR LF.
std::vector<Line> LinesOf(const std::string& contents) {
    std::vector<Line> lines;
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
        lines.push_back(line);
    }
    return lines;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(const std::string& a, const std::string& b) {
    std::string x = TrimBlanks(a), y = TrimBlanks(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (Lower(x[i]) != Lower(y[i]))
            return false;
    return true;
}

// What a written value reads back as: one line (line breaks become blanks), without the blanks
// around it and without one pair of enclosing quotes.
std::string ReadBackOf(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    value = TrimBlanks(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

using Values = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

// Every listed (section, key) and what it reads.
Values AllValues(const ProfileFile& file) {
    Values values;
    for (const std::string& section : file.Sections())
        for (const std::string& key : file.Keys(section))
            values[{section, key}] = file.Get(section, key);
    return values;
}

// The lines of `after` are those of `before` with one stretch of at most `removed` lines
// replaced by at most `added` lines; a kept line keeps its end, except that a last line
// without one may gain one.
void CheckOtherLinesKept(const std::vector<Line>& before, const std::vector<Line>& after,
                         size_t removed, size_t added) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head].text == after[head].text)
        ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail].text == after[after.size() - 1 - tail].text)
        ++tail;
    FUZZ_CHECK(before.size() - head - tail <= removed);
    FUZZ_CHECK(after.size() - head - tail <= added);
    auto keptEnd = [&](size_t b, size_t a) {
        FUZZ_CHECK(before[b].end == after[a].end ||
                   (b + 1 == before.size() && before[b].end.empty()));
    };
    for (size_t i = 0; i < head; ++i)
        keptEnd(i, i);
    for (size_t i = 0; i < tail; ++i)
        keptEnd(before.size() - 1 - i, after.size() - 1 - i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = fuzzsupport::SplitInput(data, size, 4);
    const std::string& contents = parts[0];
    const std::string& section = parts[1];
    const std::string& key = parts[2];
    const char edit = parts[3].empty() ? 's' : parts[3][0];
    const std::string value = parts[3].empty() ? std::string() : parts[3].substr(1);

    // Reading.
    ProfileFile file(contents);
    FUZZ_CHECK(file.Contents() == contents);
    const Values before = AllValues(file);
    for (const auto& [name, read] : before)
        FUZZ_CHECK(read.has_value());
    const std::vector<std::string> sectionsBefore = file.Sections();
    const std::vector<Line> linesBefore = LinesOf(contents);

    // Writing.
    bool changed = false;
    bool sectionEdit = false;
    size_t removed = 1, added = 3;
    if (edit == 'd') {
        changed = file.Set(section, key, std::nullopt);
        added = 0;
    } else if (edit == 'D') {
        changed = file.DeleteSection(section);
        sectionEdit = true;
        removed = linesBefore.size();
        added = 0;
    } else {
        const bool storable =
            ProfileFile::CanStoreSection(section) && ProfileFile::CanStoreKey(key);
        changed = file.Set(section, key, value);
        if (!storable) {
            FUZZ_CHECK(!changed);
        } else {
            const std::optional<std::string> read = file.Get(section, key);
            FUZZ_CHECK(read.has_value() && *read == ReadBackOf(value));
            ProfileFile reread(file.Contents());
            FUZZ_CHECK(reread.Get(section, key) == read);
        }
    }
    const std::string written = file.Contents();
    if (!changed) {
        FUZZ_CHECK(written == contents);
        return 0;
    }
    CheckOtherLinesKept(linesBefore, LinesOf(written), removed, added);

    // Every other key reads as before, and no section is renamed or lost.
    ProfileFile reread(written);
    std::vector<std::string> sectionsAfter = reread.Sections();
    if (!sectionEdit) {
        FUZZ_CHECK(sectionsAfter.size() >= sectionsBefore.size());
        sectionsAfter.resize(sectionsBefore.size());
        FUZZ_CHECK(sectionsAfter == sectionsBefore);
    }
    for (const auto& [name, read] : before) {
        if (SameName(name.first, section) && (sectionEdit || SameName(name.second, key)))
            continue;
        FUZZ_CHECK(reread.Get(name.first, name.second) == read);
    }
    return 0;
}
