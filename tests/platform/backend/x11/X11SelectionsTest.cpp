// What the selections decide without a display: the Latin-1 text of the STRING target, to and
// from the UTF-8 the program holds.
#include <gtest/gtest.h>

#include "platform/backend/x11/X11Selections.h"

namespace {

struct TextCase {
    const char* utf8;
    const char* latin1;
};

TEST(X11SelectionsTest, Utf8BecomesLatin1WithAQuestionMarkForWhatItLacks) {
    const TextCase cases[] = {
        {"45", "45"},
        {"", ""},
        {"caf\xC3\xA9", "caf\xE9"},  // é
        {"\xC3\xBF", "\xFF"},        // ÿ, the last Latin-1 letter
        {"\u20AC5", "?5"},           // the euro sign
        {"\xF0\x9F\x98\x80!", "?!"}, // a four-byte character
        {"a\xC3", "a?"},             // cut short at the end
        {"\x80x", "?x"},             // a stray continuation byte
        {"\xC3(", "?("},             // a lead byte without its continuation
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(x11::X11Selections::ToLatin1(c.utf8), c.latin1) << c.utf8;
}

TEST(X11SelectionsTest, Latin1BecomesUtf8AndBack) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    std::string utf8 = x11::X11Selections::FromLatin1(all);
    EXPECT_EQ(utf8.size(), 127u + 2 * 128u);
    EXPECT_EQ(x11::X11Selections::FromLatin1("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(x11::X11Selections::ToLatin1(utf8), all);
}

} // namespace
