// MEditInt: which typed characters it lets through, how it puts back a refused number, and
// how it holds pastes to the same rule.
#include "mlib/MEditInt.h"

#include "mlib/MDNDEdit.h"
#include "mlib/MEdit.h"
#include "mlib/MListBox.h"
#include "platform/core/Platform.h"
#include "platform/ui/Clipboard.h"
#include "tests/mlib/MlibUiTestSupport.h"

using namespace mlibtest;

namespace {

class MEditIntTest : public MlibUiTest {
protected:
    void SetUp() override {
        MlibUiTest::SetUp();
        WriteProfileStringA("intl", "sDecimal", nullptr);
        WriteProfileStringA("intl", "sThousand", nullptr);
    }
    void TearDown() override {
        if (m_edit && m_edit->m_hWnd)
            m_edit->DestroyWindow();
        delete m_edit;
        if (m_parent)
            DestroyWindow(m_parent);
    }
    // A focused MEditInt holding `text`, caret at its end.
    MEditInt& Make(const char* text, DWORD style = 0) {
        m_parent = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 40, nullptr,
                                   nullptr, nullptr, nullptr);
        HWND h = CreateWindowExA(0, "edit", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, 5,
                                 5, 150, 20, m_parent, nullptr, nullptr, nullptr);
        m_edit = new MEditInt();
        EXPECT_TRUE(m_edit->SubclassWindow(h));
        SetFocus(h);
        m_edit->SetSel(static_cast<int>(strlen(text)), static_cast<int>(strlen(text)));
        headless::PumpUntilIdle();
        return *m_edit;
    }
    // Types `text`; returns the beeps it caused.
    int Type(const char* text) {
        const int before = headless::BeepCount();
        headless::Type(text);
        headless::PumpUntilIdle();
        return headless::BeepCount() - before;
    }
    std::string EditText() const { return Text(m_edit->m_hWnd); }

    HWND m_parent = nullptr;
    MEditInt* m_edit = nullptr;
};

TEST_F(MEditIntTest, ReportsItsRuntimeClassesAndDefaults) {
    MEditInt edit;
    EXPECT_STREQ(edit.ClassOf()->m_className, "MEditInt");
    EXPECT_EQ(edit.ClassOf()->m_schema, 0xFFFFu);
    EXPECT_EQ(edit.ClassOf()->m_createObject, nullptr);
    EXPECT_TRUE(edit.ClassOf()->IsDerivedFrom(&MEdit::s_runtimeClass));
    EXPECT_TRUE(edit.ClassOf()->IsDerivedFrom(&MDNDEdit::s_runtimeClass));
    EXPECT_EQ(MDNDEdit::s_runtimeClass.m_baseClass, nullptr);
    EXPECT_STREQ(MListBox::s_runtimeClass.m_className, "MListBox");
    EXPECT_EQ(edit.GetMinimum(), INT32_MIN);
    EXPECT_EQ(edit.GetMaximum(), INT32_MAX);
    EXPECT_FALSE(edit.GetAllowSign());
    EXPECT_STREQ(edit.GetDecimalSeparator(), ".");
    EXPECT_STREQ(edit.GetThousandSeparator(), ",");
}

struct TypedCase {
    const char* typed;
    bool allowSign;
    const char* expected;
    int beeps;
};

TEST_F(MEditIntTest, LetsThroughDigitsFullStopSeparatorsAndSignsWhenAllowed) {
    const TypedCase cases[] = {
        {"12", false, "12", 0},       {"x", false, "", 1},      {"1a2", false, "12", 1},
        {"-", false, "", 1},          {"+", false, "", 1},      {"-5", true, "-5", 0},
        {"1,000", false, "1,000", 0}, {"2.5", false, "2.5", 0}, {" ", false, "", 1},
    };
    for (const TypedCase& c : cases) {
        MEditInt& edit = Make("");
        edit.SetAllowSign(c.allowSign);
        EXPECT_EQ(Type(c.typed), c.beeps) << c.typed;
        EXPECT_EQ(EditText(), c.expected) << c.typed;
        TearDown();
        m_edit = nullptr;
        m_parent = nullptr;
    }
}

TEST_F(MEditIntTest, TheLocalesSeparatorsAreLetThrough) {
    WriteProfileStringA("intl", "sDecimal", ";");
    WriteProfileStringA("intl", "sThousand", "'");
    Make("");
    EXPECT_EQ(Type("1'000;5"), 0);
    EXPECT_EQ(EditText(), "1'000;5");
    EXPECT_EQ(Type(","), 1);
}

TEST_F(MEditIntTest, ANumberOutOfRangeIsPutBackWithItsCaretAndABeep) {
    MEditInt& edit = Make("10");
    edit.SetRange(0, 100);
    EXPECT_EQ(Type("5"), 1);
    EXPECT_EQ(EditText(), "10");
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(Type("0"), 0);
    EXPECT_EQ(EditText(), "100");
}

TEST_F(MEditIntTest, ASelectionIsPutBackToo) {
    MEditInt& edit = Make("50");
    edit.SetRange(0, 60);
    edit.SetSel(0, 1);
    EXPECT_EQ(Type("7"), 1); // "70" is out of range
    EXPECT_EQ(EditText(), "50");
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(Type("3"), 0); // the selection is still there: "30"
    EXPECT_EQ(EditText(), "30");
}

TEST_F(MEditIntTest, OnlyTheFirstSixCharactersAreCheckedAndALongTextKeepsItsTail) {
    MEditInt& edit = Make("1234567");
    edit.SetRange(0, 999999);
    EXPECT_EQ(Type("8"), 0); // the first six, 123456, are in range
    EXPECT_EQ(EditText(), "12345678");
    edit.SetRange(0, 100000);
    edit.SetSel(0, 0);
    EXPECT_EQ(Type("9"), 1); // 912345... is out of range: everything comes back
    EXPECT_EQ(EditText(), "12345678");
}

TEST_F(MEditIntTest, EmptyAndALoneMinusAreKept) {
    MEditInt& edit = Make("5");
    edit.SetRange(1, 100);
    edit.SetAllowSign(true);
    EXPECT_EQ(Type("\b"), 0);
    EXPECT_EQ(EditText(), "");
    EXPECT_EQ(Type("-"), 0);
    EXPECT_EQ(EditText(), "-");
    EXPECT_EQ(Type("3"), 1);
    EXPECT_EQ(EditText(), "-");
}

TEST_F(MEditIntTest, AReadOnlyEditRefusesEveryCharacter) {
    Make("12", ES_READONLY);
    EXPECT_EQ(Type("3\b"), 2);
    EXPECT_EQ(EditText(), "12");
}

} // namespace

// A paste is held to the typing rule as a whole: what it puts in must be characters that could
// be typed, and the number it leaves must be in range. The edit holds "12", caret at its end.
TEST_F(MEditIntTest, APasteIsHeldToTheTypingRule) {
    struct Case {
        const char* clipboard;
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"45", "1245", 0}, {"4x", "12", 1}, {"-4", "12", 1}, {"9999", "12", 1}, {"", "12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        MEditInt& edit = Make("12");
        edit.SetRange(0, 9999);
        ASSERT_TRUE(platform::ui::SetClipboardText(m_parent, c.clipboard));
        const int before = headless::BeepCount();
        edit.SendMessage(WM_PASTE, 0, 0);
        headless::PumpUntilIdle();
        EXPECT_EQ(EditText(), c.expected);
        EXPECT_EQ(headless::BeepCount() - before, c.beeps);
        TearDown();
        m_edit = nullptr;
        m_parent = nullptr;
    }
}

// The clipboard keys are commands of the edit, not characters to refuse: Ctrl+V pastes
// (through the same check) and Ctrl+C copies.
TEST_F(MEditIntTest, TheClipboardKeysWork) {
    MEditInt& edit = Make("30");
    edit.SetSel(0, -1);
    platform::ui::SetClipboardText(m_parent, "45");
    const int before = headless::BeepCount();
    headless::KeyDown(VK_CONTROL);
    headless::KeyDown('V');
    headless::KeyUp('V');
    headless::PumpUntilIdle();
    EXPECT_EQ(EditText(), "45");
    edit.SetSel(0, 1);
    headless::KeyDown('C');
    headless::KeyUp('C');
    headless::PumpUntilIdle();
    headless::KeyUp(VK_CONTROL);
    EXPECT_EQ(platform::ui::ClipboardText(m_parent), "4");
    EXPECT_EQ(headless::BeepCount(), before);
}

// The middle button's paste of the primary selection is checked the same way.
TEST_F(MEditIntTest, AMiddleButtonPasteIsHeldToTheTypingRule) {
    MEditInt& edit = Make("7");
    edit.SetRange(0, 100);
    RECT r;
    ::GetWindowRect(edit.m_hWnd, &r);
    for (const char* primary : {"abc", "999"}) {
        SCOPED_TRACE(primary);
        platform::SetPrimarySelection(primary);
        const int before = headless::BeepCount();
        headless::MovePointer(r.right - 3, (r.top + r.bottom) / 2);
        headless::ButtonDown(2);
        headless::ButtonUp(2);
        headless::PumpUntilIdle();
        EXPECT_EQ(EditText(), "7");
        EXPECT_EQ(headless::BeepCount() - before, 1);
    }
    platform::SetPrimarySelection("5");
    headless::ButtonDown(2);
    headless::ButtonUp(2);
    headless::PumpUntilIdle();
    EXPECT_EQ(EditText(), "75");
}

// A cut that would leave a number out of range is put back, as a Backspace would be.
TEST_F(MEditIntTest, ACutIsHeldToTheRangeToo) {
    MEditInt& edit = Make("50");
    edit.SetRange(10, 100);
    edit.SetSel(0, 1);
    const int before = headless::BeepCount();
    edit.SendMessage(WM_CUT, 0, 0);
    EXPECT_EQ(EditText(), "50");
    EXPECT_EQ(headless::BeepCount() - before, 1);
    edit.SetSel(0, -1);
    edit.SendMessage(WM_CLEAR, 0, 0); // empty is always kept
    EXPECT_EQ(EditText(), "");
}
