/*
 * Finds a help topic file on disk, parses its line-based text into topics and answers lookups on
 * the result. Load runs the whole chain: TopicFileFor picks the file, its bytes are read into one
 * string, and Parse turns that into a HelpFile. ByName and ByContext then walk the topics in file
 * order, so the first match wins where two topics share a name or number. The lookups that return
 * topics hand out pointers into the topics vector, which hold only while the HelpFile and that
 * vector stay unchanged.
 */
#include "platform/ui/HelpFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "platform/core/InstallLayout.h"

namespace fs = std::filesystem;

namespace platform::ui {

namespace {

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Splits a line of text into plain runs and [[target|text]] links.
std::vector<HelpRun> Runs(const std::string& line) {
    std::vector<HelpRun> runs;
    size_t i = 0;
    while (i < line.size()) {
        size_t open = line.find("[[", i);
        if (open == std::string::npos) {
            runs.push_back(HelpRun{line.substr(i), ""});
            break;
        }
        // A "[[" with no "]]" after it is not a link: the rest of the line stays plain text,
        // brackets included.
        size_t close = line.find("]]", open + 2);
        if (close == std::string::npos) {
            runs.push_back(HelpRun{line.substr(i), ""});
            break;
        }
        if (open > i)
            runs.push_back(HelpRun{line.substr(i, open - i), ""});
        std::string inner = line.substr(open + 2, close - open - 2);
        size_t bar = inner.find('|');
        // Without a bar the inner text serves as both target and shown text, so "[[setup]]" shows
        // "setup" and leads to "setup". Only the target is trimmed; spaces in the shown text are
        // kept.
        std::string target = Trim(bar == std::string::npos ? inner : inner.substr(0, bar));
        std::string text = bar == std::string::npos ? inner : inner.substr(bar + 1);
        // An empty target marks plain text, so a link like "[[|here]]" gets a single space
        // instead. It stays a link, and because Parse trims topic names the space matches none of
        // them.
        runs.push_back(HelpRun{text, target.empty() ? std::string(" ") : target});
        i = close + 2;
    }
    return runs;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

std::optional<std::string> HelpFile::TopicFileFor(const std::string& helpPath) {
    return TopicFileIn(helpPath, platform::InstallLayout::DataDirectories());
}

std::optional<std::string> HelpFile::TopicFileIn(const std::string& helpPath,
                                                 const std::vector<std::string>& dataDirectories) {
    if (helpPath.empty())
        return std::nullopt;
    fs::path p(helpPath);
    // stem() drops only the last extension: "help/SAVER.HLP" looks for "SAVER.help" in "help".
    std::string wanted = p.stem().string() + ".help";
    // The exact name first (the usual case, and a folder too large to scan stays cheap), then
    // the name in any case.
    auto findIn = [&](const fs::path& dir) -> std::optional<std::string> {
        std::error_code ec;
        fs::path exact = dir / wanted;
        if (fs::is_regular_file(exact, ec))
            return exact.string();
        // Errors land in ec instead of being thrown, so a folder that is missing or can't be read
        // ends the scan and counts as not found.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (EqualNoCase(it->path().filename().string(), wanted) && it->is_regular_file(ec))
                return it->path().string();
        return std::nullopt;
    };
    // A bare file name has no parent path and is looked for in the current folder.
    if (auto found = findIn(p.has_parent_path() ? p.parent_path() : fs::path(".")))
        return found;
    // Not where it was named: the program's help topics are installed apart from the program
    // (share/orvane), while the program names its help file beside itself.
    for (const std::string& dir : dataDirectories)
        if (auto found = findIn(dir))
            return found;
    return std::nullopt;
}

std::optional<HelpFile> HelpFile::Load(const std::string& helpPath) {
    std::optional<std::string> file = TopicFileFor(helpPath);
    if (!file)
        return std::nullopt;
    // Binary mode passes the bytes through as they are; Parse strips the carriage returns of CRLF
    // lines itself.
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str());
}

HelpFile HelpFile::Parse(const std::string& text) {
    HelpFile file;
    std::istringstream in(text);
    std::string line;
    // Null until the first @topic line, then the last element of file.topics. push_back may move
    // the elements, so the pointer is taken again after each one.
    HelpTopic* topic = nullptr;
    bool paragraphOpen = false;
    auto endParagraph = [&] { paragraphOpen = false; };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Comment lines are skipped before any paragraph handling, so one in the middle of a
        // paragraph doesn't split it.
        if (!line.empty() && line[0] == '#')
            continue;
        if (!line.empty() && line[0] == '@') {
            size_t space = line.find(' ');
            std::string key =
                line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
            std::string value = space == std::string::npos ? "" : Trim(line.substr(space + 1));
            // Every '@' line ends the open paragraph, even one whose key is unknown and otherwise
            // ignored.
            endParagraph();
            if (key == "title") {
                file.title = value;
            } else if (key == "topic") {
                file.topics.push_back(HelpTopic{});
                topic = &file.topics.back();
                topic->name = value;
            } else if (topic && key == "context") {
                char* end = nullptr;
                // Base 0 accepts decimal, 0x and leading-zero octal forms, so "1010" and "0x3F2"
                // give the same context. A value that doesn't start with a number leaves end at
                // its beginning and adds nothing.
                unsigned long v = strtoul(value.c_str(), &end, 0);
                if (end && end != value.c_str())
                    topic->contexts.push_back(static_cast<DWORD>(v));
            } else if (topic && key == "keywords") {
                std::stringstream ks(value);
                std::string k;
                while (std::getline(ks, k, ';'))
                    if (!Trim(k).empty())
                        topic->keywords.push_back(Trim(k));
            } else if (topic && key == "heading") {
                topic->heading = value;
            }
            continue;
        }
        // Text before the first topic belongs to none and is dropped.
        if (!topic)
            continue;
        if (Trim(line).empty()) {
            endParagraph();
            continue;
        }
        // Tested on the untrimmed line, so an indented "- " is ordinary text.
        bool bullet = line.size() >= 2 && line[0] == '-' && line[1] == ' ';
        std::string content = bullet ? Trim(line.substr(2)) : Trim(line);
        if (!paragraphOpen || bullet) {
            topic->paragraphs.push_back(HelpParagraph{bullet, {}});
            paragraphOpen = true;
        } else {
            // The line break inside a paragraph becomes a space: the lines "one" and "two" give
            // the runs "one", " ", "two".
            topic->paragraphs.back().runs.push_back(HelpRun{" ", ""});
        }
        for (HelpRun& r : Runs(content))
            topic->paragraphs.back().runs.push_back(std::move(r));
        // A list item is one line.
        if (bullet)
            paragraphOpen = false;
    }
    return file;
}

// Goes through Parse so the built-in topic has the same structure as one read from a file. The
// text must keep its @topic line, since front() needs a topic to return.
HelpTopic HelpFile::HelpOnHelp() {
    HelpFile f = Parse(
        "@topic helponhelp\n"
        "@heading How to Use Help\n"
        "Help shows one topic at a time. Underlined green words are jumps: click one, or press "
        "Tab to reach it and Enter to follow it, to see the topic it names.\n"
        "\n"
        "- Contents shows the first topic of the program's Help.\n"
        "- Search lists the keywords of the Help topics: type the first letters of a word or "
        "choose one from the list, choose Show Topics, then Go To.\n"
        "- Back returns to the topic you saw before.\n"
        "\n"
        "Use the scroll bar, the arrow keys or Page Up and Page Down to see the rest of a long "
        "topic.\n");
    return f.topics.front();
}

// A contentsName that matches no topic is passed over rather than failing. The result is null only
// when the file has no topics.
const HelpTopic* HelpFile::Contents() const {
    if (!contentsName.empty())
        if (const HelpTopic* t = ByName(contentsName))
            return t;
    if (const HelpTopic* t = ByName("contents"))
        return t;
    return topics.empty() ? nullptr : &topics.front();
}

const HelpTopic* HelpFile::ByContext(DWORD context) const {
    for (const HelpTopic& t : topics)
        if (std::find(t.contexts.begin(), t.contexts.end(), context) != t.contexts.end())
            return &t;
    return nullptr;
}

const HelpTopic* HelpFile::ByName(const std::string& name) const {
    for (const HelpTopic& t : topics)
        if (EqualNoCase(t.name, name))
            return &t;
    return nullptr;
}

// A target of digits alone is read as a decimal context number and not tried as a name: "1010"
// goes to ByContext(1010), while "3d" goes to ByName.
const HelpTopic* HelpFile::Resolve(const std::string& target) const {
    if (!target.empty() && std::all_of(target.begin(), target.end(), [](char c) {
            return isdigit(static_cast<unsigned char>(c));
        }))
        return ByContext(static_cast<DWORD>(strtoul(target.c_str(), nullptr, 10)));
    return ByName(target);
}

// Of spellings that differ only in case, the first one met in the file is kept, so "Setup"
// followed by "setup" lists "Setup".
std::vector<std::string> HelpFile::Keywords() const {
    std::vector<std::string> all;
    for (const HelpTopic& t : topics)
        for (const std::string& k : t.keywords)
            if (std::none_of(all.begin(), all.end(),
                             [&](const std::string& have) { return EqualNoCase(have, k); }))
                all.push_back(k);
    std::sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return all;
}

std::vector<const HelpTopic*> HelpFile::TopicsFor(const std::string& keyword) const {
    std::vector<const HelpTopic*> out;
    for (const HelpTopic& t : topics)
        for (const std::string& k : t.keywords)
            if (EqualNoCase(k, keyword)) {
                out.push_back(&t);
                // One match is enough; a topic that carries the keyword twice is still listed
                // once.
                break;
            }
    return out;
}

} // namespace platform::ui
