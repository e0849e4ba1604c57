// The topic files the help viewer shows.
//
// Help file "X.HLP" is read from the text file beside it named "X.help" (the extension
// replaced; the name is matched without regard to case), or, when there is none, from the file
// of that name in the program's data folders (where an installed program keeps its help).
// The file is UTF-8 text:
//
//   # a comment
//   @title VELK Orvane Screen Saver Help      the viewer's caption
//   @topic contents                           a topic begins, with its name
//   @context 1010                             a context number that shows it (any number)
//   @keywords Setup; Bitmap; Speed            search keywords, separated by ';'
//   @heading Contents                         the topic's heading
//   Lines of text. A blank line ends a paragraph.
//   - A line that starts with "- " is a list item.
//   See [[setup|the Setup dialog]].           a link: a topic name or a context number,
//                                             then the text shown
//
// The contents topic is the one named "contents", else the first one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Win.h"

namespace platform::ui {

struct HelpRun {
    std::string text;
    std::string target; // a link's target; empty for plain text
};

struct HelpParagraph {
    bool bullet = false;
    std::vector<HelpRun> runs;
};

struct HelpTopic {
    std::string name;
    std::string heading;
    std::vector<DWORD> contexts;
    std::vector<std::string> keywords;
    std::vector<HelpParagraph> paragraphs;
};

class HelpFile {
public:
    // The topic file of help file `helpPath`, if one exists: beside `helpPath`, else by its name
    // in the program's data folders (InstallLayout::DataDirectories).
    static std::optional<std::string> TopicFileFor(const std::string& helpPath);
    // The same with the data folders given.
    static std::optional<std::string> TopicFileIn(const std::string& helpPath,
                                                  const std::vector<std::string>& dataDirectories);
    // Reads and parses the topic file of `helpPath`; nothing when there is none.
    static std::optional<HelpFile> Load(const std::string& helpPath);
    static HelpFile Parse(const std::string& text);
    // The built-in topic that explains the viewer itself.
    static HelpTopic HelpOnHelp();

    const HelpTopic* Contents() const;
    const HelpTopic* ByContext(DWORD context) const;
    const HelpTopic* ByName(const std::string& name) const;
    // A link target: a context number or a topic name.
    const HelpTopic* Resolve(const std::string& target) const;
    // Every keyword once (case-blind), sorted.
    std::vector<std::string> Keywords() const;
    // The topics carrying a keyword (case-blind).
    std::vector<const HelpTopic*> TopicsFor(const std::string& keyword) const;

    std::string title;
    std::vector<HelpTopic> topics;
    std::string contentsName; // HELP_SETCONTENTS
};

} // namespace platform::ui
