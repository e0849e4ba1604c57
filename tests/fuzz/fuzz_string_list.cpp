// Fuzz harness: splitting delimited text into a string list, with and without the quote rules.
//
// The input is a delimiter byte, a flags byte, and two texts separated by the unit separator
// 0x1F (each cut at a zero byte). The first text is split; the second goes on from it, as the
// next line of the same text, when the flags ask for it. Checked: plain splitting gives the
// fields between the delimiters; on text without double quotes the quote-aware split gives the
// same fields (a final CR LF of each removed, no empty last field); and a split into a list
// that already holds elements appends after them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mlib/MStringList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::vector<std::string> Texts(const MStringList& list, int32_t from = 0) {
    std::vector<std::string> out;
    for (int32_t i = from; i < list.GetCount(); ++i) {
        const char* text = list.GetText(i);
        FUZZ_CHECK(text != nullptr);
        out.emplace_back(text);
    }
    FUZZ_CHECK(list.GetText(list.GetCount()) == nullptr);
    FUZZ_CHECK(list.GetText(-1) == nullptr);
    return out;
}

// Fields between delimiters, empty ones included except an empty last one.
std::vector<std::string> PlainFields(const std::string& text, char delimiter) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == delimiter) {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const char delimiter = static_cast<char>(data[0]);
    const bool goOn = (data[1] & 1) != 0;
    std::vector<std::string> parts = fuzzsupport::SplitInput(data + 2, size - 2, 2);
    for (std::string& part : parts)
        part = part.substr(0, part.find('\0'));
    if (delimiter == '\0')
        return 0;

    MStringList plain;
    const int32_t count = plain.SplitPlain(parts[0].c_str(), delimiter);
    FUZZ_CHECK(count == plain.GetCount());
    FUZZ_CHECK(Texts(plain) == PlainFields(parts[0], delimiter));

    MStringList quoted;
    const bool open = quoted.Split(parts[0].c_str(), delimiter);
    const std::vector<std::string> fields = Texts(quoted);
    if (parts[0].find('"') == std::string::npos && delimiter != '"') {
        FUZZ_CHECK(!open);
        // Each field loses a final CR LF; a last field that this empties is not appended.
        auto cleaned = [](std::string field) {
            if (field.size() >= 2 && field.compare(field.size() - 2, 2, "\r\n") == 0)
                field.resize(field.size() - 2);
            return field;
        };
        std::vector<std::string> expected;
        std::string field;
        for (char c : parts[0]) {
            if (c == delimiter) {
                expected.push_back(cleaned(field));
                field.clear();
            } else {
                field.push_back(c);
            }
        }
        if (!cleaned(field).empty())
            expected.push_back(cleaned(field));
        FUZZ_CHECK(fields == expected);
    }

    // The next text appends after the fields already there; only an open quoted field is
    // taken back to go on.
    const bool continuing = goOn && open;
    quoted.Split(parts[1].c_str(), delimiter,
                 continuing ? MStringList::Continue::Yes : MStringList::Continue::No);
    const std::vector<std::string> after = Texts(quoted);
    const size_t kept = continuing ? fields.size() - 1 : fields.size();
    FUZZ_CHECK(after.size() >= kept);
    for (size_t i = 0; i < kept; ++i)
        FUZZ_CHECK(after[i] == fields[i]);

    // A field keeps what the post-processing leaves of it.
    for (const std::string& field : after) {
        MString copy(field.c_str());
        MStringList::PostProcessField(copy);
        FUZZ_CHECK(copy.GetLength() <= static_cast<int32_t>(field.size()));
    }
    return 0;
}
