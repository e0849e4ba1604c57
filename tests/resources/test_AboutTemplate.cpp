// Template 20907: the About page's controls and their roles.
#include <gtest/gtest.h>
#include <strings.h>

#include "platform/Win.h"
#include "resources/AboutTemplate.h"

using namespace about_template;

namespace {

// Reads the About page's template straight from the resources and checks its items without
// creating a dialog. Find returns the first item with a given id, or null, so each id is asserted
// once before its fields are used; the loop over the texts does this for the version and the
// notice.
const DialogItemTemplate* Find(const DialogTemplate* t, int id) {
    for (int i = 0; i < t->itemCount; ++i)
        if (t->items[i].id == id)
            return &t->items[i];
    return nullptr;
}

TEST(AboutTemplateTest, ThePageHoldsTheIconTextsPictureAndNotice) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(kTemplateId), RT_DIALOG);
    ASSERT_NE(res, nullptr);
    const auto* t = static_cast<const DialogTemplate*>(LockResource(LoadResource(module, res)));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->style & WS_CHILD);

    const DialogItemTemplate* button = Find(t, kIconButton);
    ASSERT_NE(button, nullptr);
    EXPECT_STRCASEEQ(button->className, "button");
    // The button's type is a number in the low style bits, so it is masked out and compared whole.
    EXPECT_EQ(button->style & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_TRUE(button->style & WS_DISABLED);

    for (int id : {kTitle, kVersion, kNotice}) {
        const DialogItemTemplate* text = Find(t, id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_STRCASEEQ(text->className, "static");
        EXPECT_TRUE(text->style & WS_VISIBLE);
    }
    const DialogItemTemplate* notice = Find(t, kNotice);
    EXPECT_EQ(notice->cx, 200);
    EXPECT_EQ(notice->cy, 40);

    const DialogItemTemplate* top = Find(t, kPictureTop);
    ASSERT_NE(top, nullptr);
    // Hidden and without size, this item matters here only for its position.
    EXPECT_FALSE(top->style & WS_VISIBLE);
    EXPECT_EQ(top->cx, 0);
    EXPECT_EQ(top->cy, 0);
    // The picture starts below the texts and ends above the notice (72 pixels tall: about 44
    // dialog units of the template's font).
    EXPECT_GT(top->y, Find(t, kVersion)->y + Find(t, kVersion)->cy);
    // The 46 is the picture's height of about 44 units and 2 to spare.
    EXPECT_LE(top->y + 46, notice->y);
    EXPECT_LE(notice->y + notice->cy, t->cy);
    EXPECT_LE(notice->x + notice->cx, t->cx);
}

} // namespace
