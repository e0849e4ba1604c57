// Fuzz harness: help topic files, parsed and looked up as the help viewer does.
//
// Checked: every topic is found by its name and by each of its contexts (the first topic that
// carries it); every link target resolves or gives nothing; every keyword is listed and finds
// the topics that carry it; the contents topic exists whenever a topic does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <strings.h>

#include "platform/ui/HelpFile.h"
#include "tests/fuzz/FuzzSupport.h"

using platform::ui::HelpFile;
using platform::ui::HelpTopic;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HelpFile file = HelpFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK((file.Contents() != nullptr) == !file.topics.empty());
    const std::vector<std::string> keywords = file.Keywords();
    for (size_t i = 1; i < keywords.size(); ++i)
        FUZZ_CHECK(strcasecmp(keywords[i - 1].c_str(), keywords[i].c_str()) != 0);
    for (const HelpTopic& topic : file.topics) {
        const HelpTopic* byName = file.ByName(topic.name);
        FUZZ_CHECK(byName != nullptr && strcasecmp(byName->name.c_str(), topic.name.c_str()) == 0);
        for (DWORD context : topic.contexts) {
            const HelpTopic* byContext = file.ByContext(context);
            FUZZ_CHECK(byContext != nullptr && byContext <= &topic);
        }
        for (const std::string& keyword : topic.keywords) {
            bool listed = false;
            for (const std::string& k : keywords)
                listed = listed || strcasecmp(k.c_str(), keyword.c_str()) == 0;
            FUZZ_CHECK(listed);
            bool found = false;
            for (const HelpTopic* t : file.TopicsFor(keyword))
                found = found || t == &topic;
            FUZZ_CHECK(found);
        }
        for (const auto& paragraph : topic.paragraphs)
            for (const auto& run : paragraph.runs)
                if (!run.target.empty())
                    file.Resolve(run.target);
    }
    return 0;
}
