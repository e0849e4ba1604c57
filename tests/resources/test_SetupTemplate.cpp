// Template 301: every control of the Setup dialog with its place, size, kind and tab order.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/Win.h"
#include "resources/SetupTemplate.h"
#include "tests/setup/PlainSetupDialog.h"

using namespace setup_template;

namespace {

// Compares the Setup dialog's template with a table of expected controls, then follows the Tab key
// through a live dialog. Template fetches the resource, and the table is matched to the items by
// index, so the order of its rows is part of what is tested. Kind selects which window class and
// style bits an item must have. The last test works on real windows and so also shows which
// controls the Tab key passes over.
enum class Kind { Group, Edit, Push, DefPush, Static, HScroll, Check, FlatCheck, Combo, Swatch };

// One row of the table. An id of -1 marks labels and group boxes, which share it and so can be
// told apart only by their index. Position and size are in dialog units, as in the template.
struct Expected {
    int id;
    Kind kind;
    const char* text;
    short x, y, cx, cy;
};

// In tab order, as the dialog lists them.
const Expected kControls[] = {
    {-1, Kind::Group, "Bitma&p", 5, 0, 160, 31},
    {500, Kind::Edit, "", 10, 12, 113, 12},
    {501, Kind::Push, "&Browse", 126, 11, 35, 14},
    {-1, Kind::Group, "&Message", 5, 31, 160, 32},
    {502, Kind::Edit, "", 10, 44, 111, 12},
    {503, Kind::Push, "&Font...", 126, 43, 35, 14},
    {-1, Kind::Group, "S&peed", 5, 65, 160, 31},
    {-1, Kind::Static, "Fast", 14, 81, 15, 8},
    {504, Kind::HScroll, "", 37, 79, 94, 11},
    {-1, Kind::Static, "Slow", 138, 81, 17, 8},
    {-1, Kind::Group, "HotKey", 5, 98, 160, 27},
    {507, Kind::Check, "Ctr&l", 11, 110, 22, 10},
    {509, Kind::Check, "&Shift", 39, 110, 26, 10},
    {508, Kind::Check, "Al&t", 71, 110, 20, 10},
    {511, Kind::Combo, "", 96, 108, 64, 70},
    {-1, Kind::Group, "Mouse Activation Corners", 169, 0, 97, 72},
    {-1, Kind::Group, "Active", 173, 10, 43, 57},
    {523, Kind::Swatch, "", 176, 25, 37, 26},
    {513, Kind::FlatCheck, "", 176, 25, 8, 8},
    {514, Kind::FlatCheck, "", 205, 25, 8, 8},
    {515, Kind::FlatCheck, "", 205, 43, 8, 8},
    {516, Kind::FlatCheck, "", 176, 43, 8, 8},
    {512, Kind::Check, "None", 177, 55, 29, 10},
    {-1, Kind::Group, "Inactive", 220, 10, 43, 57},
    {524, Kind::Swatch, "", 223, 25, 37, 26},
    {518, Kind::FlatCheck, "", 223, 25, 8, 8},
    {519, Kind::FlatCheck, "", 253, 25, 8, 8},
    {520, Kind::FlatCheck, "", 253, 43, 8, 8},
    {521, Kind::FlatCheck, "", 223, 43, 8, 8},
    {517, Kind::Check, "None", 223, 55, 29, 10},
    {-1, Kind::Group, "Background", 169, 72, 69, 31},
    {505, Kind::Swatch, "", 174, 84, 19, 14},
    {506, Kind::Push, "&Color...", 198, 84, 35, 14},
    {522, Kind::Check, "Keep On Top", 170, 105, 55, 10},
    {525, Kind::Check, "Hide Icon", 170, 115, 55, 10},
    {1, Kind::DefPush, "OK", 70, 130, 35, 15},
    {2, Kind::Push, "Cancel", 121, 130, 35, 15},
    {57670, Kind::Push, "&Help", 172, 130, 35, 15},
};

// Gives null when the resource is not found, so callers assert the result before they read it.
const DialogTemplate* Template() {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(kTemplateId), RT_DIALOG);
    return res ? static_cast<const DialogTemplate*>(LockResource(LoadResource(module, res)))
               : nullptr;
}

// Window class names ignore case, hence strcasecmp; a null name counts as no match instead of
// being passed to it.
bool IsClass(LPCSTR cls, const char* name) {
    return cls && strcasecmp(cls, name) == 0;
}

TEST(SetupTemplateTest, TheDialogIsTheScreenSaverSetup) {
    const DialogTemplate* t = Template();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "Screen Saver Setup");
    EXPECT_STREQ(t->fontFace, "MS Sans Serif");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->x, 22);
    EXPECT_EQ(t->y, 42);
    EXPECT_EQ(t->cx, 277);
    EXPECT_EQ(t->cy, 148);
    const DWORD frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Comparing with the whole mask requires all of these styles, where a test for non-zero would
    // accept any one of them.
    EXPECT_EQ(t->style & frame, frame);
}

TEST(SetupTemplateTest, EveryControlHasItsPlaceKindAndOrder) {
    const DialogTemplate* t = Template();
    ASSERT_NE(t, nullptr);
    // The loop indexes kControls by the template's count, so unequal counts have to end the test
    // here.
    ASSERT_EQ(t->itemCount, static_cast<int>(sizeof kControls / sizeof kControls[0]));
    for (int i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& item = t->items[i];
        const Expected& e = kControls[i];
        // Names the row in every failure below; the index is needed because many rows share the id
        // -1.
        SCOPED_TRACE(std::to_string(i) + ": " + e.text + " " + std::to_string(e.id));
        EXPECT_EQ(item.id, e.id);
        EXPECT_STREQ(item.text, e.text);
        EXPECT_EQ(item.x, e.x);
        EXPECT_EQ(item.y, e.y);
        EXPECT_EQ(item.cx, e.cx);
        EXPECT_EQ(item.cy, e.cy);
        EXPECT_TRUE(item.style & WS_VISIBLE);
        // Meaningful only for buttons, so only the button kinds below use it.
        const DWORD type = item.style & BS_TYPEMASK;
        switch (e.kind) {
        case Kind::Group:
            EXPECT_TRUE(IsClass(item.className, "button"));
            EXPECT_EQ(type, static_cast<DWORD>(BS_GROUPBOX));
            break;
        case Kind::Edit:
            EXPECT_TRUE(IsClass(item.className, "edit"));
            EXPECT_TRUE(item.style & ES_AUTOHSCROLL);
            // Checked in both directions: the bitmap's edit must have the style and the other edit
            // must not.
            EXPECT_EQ((item.style & ES_OEMCONVERT) != 0, e.id == kBitmapEdit);
            EXPECT_TRUE(item.style & WS_TABSTOP);
            break;
        case Kind::Push:
        case Kind::DefPush:
            EXPECT_TRUE(IsClass(item.className, "button"));
            EXPECT_EQ(type, static_cast<DWORD>(e.kind == Kind::DefPush ? BS_DEFPUSHBUTTON
                                                                       : BS_PUSHBUTTON));
            EXPECT_TRUE(item.style & WS_TABSTOP);
            break;
        case Kind::Static:
            EXPECT_TRUE(IsClass(item.className, "static"));
            break;
        case Kind::HScroll:
            EXPECT_TRUE(IsClass(item.className, "scrollbar"));
            // SBS_HORZ is zero and cannot be tested for, so horizontal means that the vertical bit
            // is clear.
            EXPECT_EQ(item.style & SBS_VERT, 0u);
            break;
        case Kind::Check:
        case Kind::FlatCheck:
            EXPECT_TRUE(IsClass(item.className, "button"));
            EXPECT_EQ(type, static_cast<DWORD>(BS_AUTOCHECKBOX));
            // The two kinds of check box differ only in this bit.
            EXPECT_EQ((item.style & BS_FLAT) != 0, e.kind == Kind::FlatCheck);
            EXPECT_TRUE(item.style & WS_TABSTOP);
            break;
        case Kind::Combo:
            EXPECT_TRUE(IsClass(item.className, "combobox"));
            // The combo box type is a number in the low two bits. CBS_DROPDOWNLIST is 3 and
            // contains the bit of CBS_DROPDOWN, 2, so both bits are compared.
            EXPECT_EQ(item.style & 3, static_cast<DWORD>(CBS_DROPDOWN));
            EXPECT_EQ(item.style & CBS_SORT, 0u);
            break;
        case Kind::Swatch:
            EXPECT_TRUE(IsClass(item.className, "VELKCOLOR32"));
            break;
        }
    }
}

TEST(SetupTemplateTest, TheTabKeyVisitsTheControlsInTheirOrder) {
    PlainSetupDialog dialog;
    std::vector<int> visited;
    // A null start asks for the first control that takes the Tab key.
    HWND first = GetNextDlgTabItem(dialog.hwnd, nullptr, FALSE);
    // The search wraps from the last control to the first, so the loop ends when it meets `first`
    // again. The limit of 64 stops a walk that never returns there; 25 stops are expected.
    for (HWND c = first; c && visited.size() < 64;) {
        visited.push_back(GetDlgCtrlID(c));
        c = GetNextDlgTabItem(dialog.hwnd, c, FALSE);
        if (c == first)
            break;
    }
    // The table's order without the group boxes, labels and colour swatches 523, 524 and 505,
    // which are no tab stops. Shift (509) comes before Alt (508), so the ids do not simply rise.
    const std::vector<int> expected = {500, 501, 502, 503, 504, 507, 509,  508, 511,
                                       513, 514, 515, 516, 512, 518, 519,  520, 521,
                                       517, 506, 522, 525, 1,   2,   57670};
    EXPECT_EQ(visited, expected);
}

} // namespace
