// The hot key picker on the controls of template 301: the key list, and the conversions between
// the controls and the packed SleepHotkey value.
#include <gtest/gtest.h>
#include <string>

#include "PlainSetupDialog.h"
#include "setup/HotKeyPicker.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace setup_template;

namespace {

class HotKeyPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_combo.Attach(m_dialog.Item(kKeyCombo)));
        m_fields.ctrlBox = m_dialog.Item(kCtrlBox);
        m_fields.altBox = m_dialog.Item(kAltBox);
        m_fields.shiftBox = m_dialog.Item(kShiftBox);
        ASSERT_TRUE(FillHotKeyList(&m_combo, 20951));
    }
    void TearDown() override { m_combo.Detach(); }

    void Check(int id, bool on) {
        SendMessageA(m_dialog.Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    bool Checked(int id) {
        return SendMessageA(m_dialog.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    std::string Text() { return uitest::TextOf(m_combo.m_hWnd); }
    // What the Setup dialog stores: the picker's value, with bit 28 when it names a key.
    uint32_t Stored() {
        EXPECT_TRUE(GetHotKeyControls(&m_combo, &m_fields));
        return m_fields.value ? m_fields.value | kHotKeyFourthBit : 0;
    }
    void Show(uint32_t value) {
        m_fields.value = value;
        ASSERT_TRUE(SetHotKeyControls(&m_combo, &m_fields));
    }
    void TypeInCombo(const char* text) {
        SetFocus(m_combo.m_hWnd);
        uitest::Pump();
        headless::Type(text);
        uitest::Pump();
    }

    PlainSetupDialog m_dialog;
    CComboBox m_combo;
    HotKeyFields m_fields;
};

TEST_F(HotKeyPickerTest, TheListHoldsTheKeyNamesInTableOrderWithNoneSelected) {
    ASSERT_EQ(m_combo.GetCount(), kHotKeyKeyCount);
    const char* const names[] = {
        "None", "Backspace", "Caps Lock", "Down",    "End",   "Enter", "Home", "Insert",
        "Left", "Num Lock",  "Page Down", "Page Up", "Right", "Space", "Tab",  "Up"};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_combo.GetLBText(i), names[i]);
    for (int f = 1; f <= 24; ++f) {
        EXPECT_EQ(m_combo.GetLBText(15 + f), "F" + std::to_string(f));
        EXPECT_EQ(HotKeyKeyTable[15 + f], 111 + f);
    }
    EXPECT_EQ(m_combo.GetCurSel(), 0);
    EXPECT_EQ(Text(), "None");
    // The edit field takes one character.
    TypeInCombo("xy");
    EXPECT_EQ(Text(), "x");
}

TEST_F(HotKeyPickerTest, EveryOperationRefusesWhatIsMissing) {
    CComboBox noWindow;
    EXPECT_FALSE(FillHotKeyList(nullptr, 20951));
    EXPECT_FALSE(FillHotKeyList(&noWindow, 20951));
    EXPECT_FALSE(FillHotKeyList(&m_combo, 0));
    EXPECT_FALSE(SetHotKeyControls(nullptr, &m_fields));
    EXPECT_FALSE(SetHotKeyControls(&m_combo, nullptr));
    EXPECT_FALSE(GetHotKeyControls(nullptr, &m_fields));
    EXPECT_FALSE(GetHotKeyControls(&m_combo, nullptr));
    EXPECT_EQ(m_combo.GetCount(), kHotKeyKeyCount); // the refused fill added nothing
}

// A stored value as the dialog shows it, and what OK then stores again.
struct Shown {
    uint32_t stored;
    const char* text;
    int selected;
    bool ctrl, shift, alt;
    uint32_t storedAgain;
};

TEST_F(HotKeyPickerTest, StoredValuesAreShownAndStoredAgain) {
    const Shown cases[] = {
        {0, "None", 0, false, false, false, 0},
        {0x1005007B, "F12", 27, true, false, true, 0x1005007B},
        {0x10020051, "Q", -1, false, true, false, 0x10020051},
        {32, "Space", 13, false, false, false, 0x10000020},
        {0x10000009, "Tab", 14, false, false, false, 0x10000009},
        {0x1007002F, "/", -1, true, true, true, 0x1007002F},
        // A typed "~" is stored as its code 126, which is also F15's: it reads back as F15.
        {0x1000007E, "F15", 30, false, false, false, 0x1000007E},
        // A key code not in the table shows the character of its low byte.
        {0x100001BA, "\xBA", -1, false, false, false, 0x100000BA},
        {0x10040087, "F24", 39, false, false, true, 0x10040087},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.stored);
        // Whatever the controls showed before.
        Check(kCtrlBox, !c.ctrl);
        Check(kShiftBox, !c.shift);
        Check(kAltBox, !c.alt);
        Show(c.stored);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(m_combo.GetCurSel(), c.selected);
        EXPECT_EQ(Checked(kCtrlBox), c.ctrl);
        EXPECT_EQ(Checked(kShiftBox), c.shift);
        EXPECT_EQ(Checked(kAltBox), c.alt);
        EXPECT_EQ(Stored(), c.storedAgain);
    }
}

TEST_F(HotKeyPickerTest, NoKeyStoresZeroWhateverBoxesAreChecked) {
    Show(0);
    Check(kCtrlBox, true);
    Check(kShiftBox, true);
    Check(kAltBox, true);
    EXPECT_EQ(Stored(), 0u);
    EXPECT_EQ(m_fields.value, 0u);
}

TEST_F(HotKeyPickerTest, CtrlAndAltWithF12) {
    Show(0);
    Check(kCtrlBox, true);
    Check(kAltBox, true);
    m_combo.SetCurSel(m_combo.FindStringExact(-1, "F12"));
    EXPECT_EQ(Stored(), 0x1005007Bu);
    Show(0x1005007B);
    EXPECT_EQ(Text(), "F12");
    EXPECT_TRUE(Checked(kCtrlBox));
    EXPECT_TRUE(Checked(kAltBox));
    EXPECT_FALSE(Checked(kShiftBox));
}

TEST_F(HotKeyPickerTest, ATypedLetterIsItsKeyCode) {
    Show(0);
    Check(kShiftBox, true);
    TypeInCombo("q");
    EXPECT_EQ(Text(), "q");
    EXPECT_EQ(Stored(), 0x10020051u);
    Show(0x10020051);
    EXPECT_EQ(Text(), "Q");
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    EXPECT_TRUE(Checked(kShiftBox));
    // The letters a and A are one key; a typed blank is the Space key's code.
    const std::pair<const char*, uint32_t> typed[] = {{"a", 65}, {"A", 65}, {"7", 55}, {" ", 32}};
    for (const auto& [text, code] : typed) {
        SCOPED_TRACE(text);
        Show(0);
        TypeInCombo(text);
        EXPECT_EQ(Stored(), kHotKeyFourthBit | code);
    }
}

TEST_F(HotKeyPickerTest, TheFourthBoxAndMissingBoxes) {
    HotKeyFields fields;
    fields.fourthBox = m_dialog.Item(kOnTop);
    fields.value = 0x10000070; // F1 with the fourth bit
    Check(kOnTop, false);
    Check(kCtrlBox, true);
    ASSERT_TRUE(SetHotKeyControls(&m_combo, &fields));
    EXPECT_TRUE(Checked(kOnTop));
    EXPECT_TRUE(Checked(kCtrlBox)); // not one of these fields' boxes: left alone
    ASSERT_TRUE(GetHotKeyControls(&m_combo, &fields));
    EXPECT_EQ(fields.value, 0x10000070u);
}

} // namespace
