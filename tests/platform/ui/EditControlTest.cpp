// The single-line "edit" control: typing (as WM_CHAR a subclass can filter), notifications,
// the text limit, selection by keyboard and mouse, read-only, clipboard and primary
// selection, scrolling.
#include "UiTestSupport.h"

#include "platform/core/Platform.h"
#include "platform/ui/Clipboard.h"

using uitest::Host;

namespace {

// Fixture for tests that put one edit, id 401, into a Host window, which plays the parent and
// records the notification codes it is sent. Tests drive the edit by queued input followed by a
// pump, or by messages sent directly, and then compare its text, its selection and the recorded
// codes.
class EditTest : public uitest::UiTest {
protected:
    // A style passed in replaces the default, so a test that wants ES_AUTOHSCROLL as well as
    // another style must name both. The edit is given the focus, which already notifies the
    // parent; tests that compare exact codes clear host.notes first.
    HWND MakeEdit(Host& host, DWORD style = ES_AUTOHSCROLL, int width = 120) {
        HWND e =
            host.Make("edit", "", style | WS_TABSTOP, 10, 10, width, 20, 401, WS_EX_CLIENTEDGE);
        SetFocus(e);
        uitest::Pump();
        return e;
    }
    // Reads the ends through the two pointers, which carry full 32-bit values, where the packed
    // return value has only 16 bits for each.
    static std::pair<DWORD, DWORD> Sel(HWND e) {
        DWORD s = 0, t = 0;
        SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&t));
        return {s, t};
    }
};

TEST_F(EditTest, TypedTextArrivesWithChangeNotifications) {
    Host host;
    HWND e = MakeEdit(host);
    host.notes.clear();
    headless::Type("30");
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(e), "30");
    // Each character changes the text: EN_UPDATE then EN_CHANGE.
    EXPECT_EQ(host.Codes(401), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    host.notes.clear();
    SetWindowTextA(e, "45");
    EXPECT_EQ(host.Codes(401), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    // Setting the text puts the caret back at the start, with nothing selected.
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 0}));
}

// A subclass sees the characters first, as the in-house numeric edit needs.
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK DigitsOnly(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Codes below 0x20 pass through, since Backspace and other control keys also arrive as WM_CHAR
    // and the edit must still get them. Returning 0 without forwarding drops the character.
    if (msg == WM_CHAR && wParam >= 0x20 && !isdigit(static_cast<int>(wParam)))
        return 0;
    return CallWindowProcA(g_editProc, hwnd, msg, wParam, lParam);
}

TEST_F(EditTest, ASubclassCanFilterTypedCharacters) {
    Host host;
    HWND e = MakeEdit(host);
    // The call returns the procedure it replaces, which DigitsOnly needs to forward everything
    // else.
    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(e, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DigitsOnly)));
    headless::Type("1a2-3");
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(e), "123");
}

TEST_F(EditTest, TheLimitStopsTypingButNotSetText) {
    Host host;
    HWND e = MakeEdit(host);
    // With room for one character the q goes in and the x is refused, which is what EN_MAXTEXT
    // reports last.
    SendMessageA(e, EM_LIMITTEXT, 1, 0);
    headless::Type("qx");
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(e), "q");
    EXPECT_EQ(host.Codes(401).back(), EN_MAXTEXT);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 1);
    // The limit applies to what the user enters, so four characters set by the program are kept
    // whole.
    SetWindowTextA(e, "None");
    EXPECT_EQ(uitest::TextOf(e), "None");
    // Zero does not mean that nothing may be typed but selects the largest limit, which reads back
    // as 0x7FFFFFFE.
    SendMessageA(e, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, KeysMoveTheCaretAndShiftSelects) {
    Host host;
    HWND e = MakeEdit(host);
    SetWindowTextA(e, "hello world");
    SendMessageA(e, EM_SETSEL, 11, 11);
    struct Step {
        UINT vk;
        bool shift;
        bool ctrl;
        DWORD start, end;
    };
    // The steps build on each other, starting with the caret at 11. Left goes to 10, Shift+Left
    // selects 9 to 10, and Shift+Home stretches that to 0 from the same anchor. A plain Right only
    // collapses the selection to its right end, 10. Ctrl+Left jumps to the start of "world" at 6,
    // and Shift+End selects up to 11.
    const Step steps[] = {
        {VK_LEFT, false, false, 10, 10}, {VK_LEFT, true, false, 9, 10},
        {VK_HOME, true, false, 0, 10},   {VK_RIGHT, false, false, 10, 10},
        {VK_LEFT, false, true, 6, 6},    {VK_END, true, false, 6, 11},
    };
    for (const Step& s : steps) {
        if (s.shift)
            headless::KeyDown(VK_SHIFT);
        if (s.ctrl)
            headless::KeyDown(VK_CONTROL);
        uitest::Key(s.vk);
        // Pumped before the modifiers are released, because their state is read when the key is
        // handled.
        uitest::Pump();
        if (s.ctrl)
            headless::KeyUp(VK_CONTROL);
        if (s.shift)
            headless::KeyUp(VK_SHIFT);
        EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{s.start, s.end})) << s.vk;
    }
    // Typing replaces the selection; Backspace and Delete remove one character.
    headless::Type("there");
    uitest::Key(VK_HOME);
    uitest::Key(VK_DELETE);
    uitest::Key(VK_END);
    uitest::Key(VK_BACK);
    uitest::Pump();
    // The selected "world" becomes "there", Home and Delete take the h, and End and Backspace take
    // the last e.
    EXPECT_EQ(uitest::TextOf(e), "ello ther");
}

TEST_F(EditTest, SetSelAndGetSelFollowTheDocumentedForms) {
    Host host;
    HWND e = MakeEdit(host);
    SetWindowTextA(e, "abcdef");
    struct Case {
        WPARAM start;
        LPARAM end;
        DWORD s, t;
    };
    // An end of -1 means the end of the text, reversed ends come back in order, and an end past
    // the text is cut to its length, so 2 to 99 gives 2 to 6.
    const Case cases[] = {{1, 3, 1, 3}, {0, -1, 0, 6}, {4, 2, 2, 4}, {2, 99, 2, 6}};
    for (const Case& c : cases) {
        SendMessageA(e, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{c.s, c.t}));
        // With null pointers the ends come back only in the return value, start in the low word
        // and end in the high one.
        EXPECT_EQ(SendMessageA(e, EM_GETSEL, 0, 0), MAKELONG(c.s, c.t));
    }
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0); // deselects, caret stays
    auto [s, t] = Sel(e);
    EXPECT_EQ(s, t);
    SendMessageA(e, EM_SETSEL, 1, 3);
    // TRUE makes the replacement undoable, which the undo below relies on. It turns "bc" into
    // "XY".
    SendMessageA(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XY"));
    EXPECT_EQ(uitest::TextOf(e), "aXYdef");
    EXPECT_TRUE(SendMessageA(e, EM_CANUNDO, 0, 0));
    SendMessageA(e, EM_UNDO, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "abcdef");
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    Host host;
    HWND e = MakeEdit(host);
    SetWindowTextA(e, "copy me");
    SendMessageA(e, EM_SETSEL, 0, 4);
    headless::KeyDown(VK_CONTROL);
    uitest::Key('C');
    uitest::Pump();
    headless::KeyUp(VK_CONTROL);
    // The caret goes to the end first, so the paste is added there and does not replace the copied
    // word.
    SendMessageA(e, EM_SETSEL, 7, 7);
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "copy mecopy");
    // Five characters, so the space goes with the word and the paste at the start restores the
    // text exactly.
    SendMessageA(e, EM_SETSEL, 0, 5);
    SendMessageA(e, WM_CUT, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "mecopy");
    SendMessageA(e, EM_SETSEL, 0, 0);
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "copy mecopy");
}

// The clipboard keys of both families, each with what it leaves in the edit and on the
// clipboard. The edit holds "copy me" with "copy" selected; the clipboard holds "[x]".
TEST_F(EditTest, TheClipboardKeysCutCopyAndPaste) {
    struct Case {
        const char* name;
        UINT modifier;
        UINT vk;
        const char* text;
        const char* clipboard;
    };
    // A paste replaces the selected "copy" and leaves the clipboard alone, while a cut leaves "
    // me" with its leading space.
    const Case cases[] = {
        {"Ctrl+C", VK_CONTROL, 'C', "copy me", "copy"},
        {"Ctrl+X", VK_CONTROL, 'X', " me", "copy"},
        {"Ctrl+V", VK_CONTROL, 'V', "[x] me", "[x]"},
        {"Ctrl+Ins", VK_CONTROL, VK_INSERT, "copy me", "copy"},
        {"Shift+Del", VK_SHIFT, VK_DELETE, " me", "copy"},
        {"Shift+Ins", VK_SHIFT, VK_INSERT, "[x] me", "[x]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        HWND e = MakeEdit(host);
        SetWindowTextA(e, "copy me");
        // Puts a known text on the clipboard for each case, so that what the case before left
        // there cannot make this one pass.
        ASSERT_TRUE(platform::ui::SetClipboardText(host.hwnd, "[x]"));
        SendMessageA(e, EM_SETSEL, 0, 4);
        headless::KeyDown(c.modifier);
        uitest::Key(c.vk);
        uitest::Pump();
        headless::KeyUp(c.modifier);
        uitest::Pump();
        EXPECT_EQ(uitest::TextOf(e), c.text);
        // The fallback makes an empty clipboard show up as a readable mismatch.
        EXPECT_EQ(platform::ui::ClipboardText(host.hwnd).value_or("(none)"), c.clipboard);
        DestroyWindow(host.hwnd);
    }
}

TEST_F(EditTest, ClearDeletesTheSelectionWithoutTouchingTheClipboard) {
    Host host;
    HWND e = MakeEdit(host);
    // The clipboard gets a text of its own, so a clear that worked like a cut would replace it
    // with "bc".
    platform::ui::SetClipboardText(host.hwnd, "kept");
    SetWindowTextA(e, "abcdef");
    SendMessageA(e, EM_SETSEL, 1, 3);
    SendMessageA(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "adef");
    EXPECT_EQ(platform::ui::ClipboardText(host.hwnd), "kept");
}

TEST_F(EditTest, APasteTakesTheFirstLineOnly) {
    Host host;
    HWND e = MakeEdit(host);
    // The control has a single line, so what follows the line break is dropped.
    platform::ui::SetClipboardText(host.hwnd, "one\ntwo");
    SendMessageA(e, WM_PASTE, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "one");
}

TEST_F(EditTest, APasswordIsNotCopied) {
    Host host;
    HWND e = MakeEdit(host, ES_AUTOHSCROLL | ES_PASSWORD);
    platform::ui::SetClipboardText(host.hwnd, "before");
    SetWindowTextA(e, "secret");
    // The whole text is selected, so the copy has something to take and is refused only because of
    // the password style.
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, WM_COPY, 0, 0);
    EXPECT_EQ(platform::ui::ClipboardText(host.hwnd), "before");
    // Nor does selecting it make it the primary selection.
    EXPECT_NE(platform::PrimarySelection().value_or(""), "secret");
}

// A number-only edit takes a paste of digits whole and refuses any other whole.
TEST_F(EditTest, ANumberOnlyEditRefusesAPasteThatIsNotAllDigits) {
    struct Case {
        const char* clipboard;
        const char* text;
        int beeps;
    };
    // The paste goes between the 1 and the 2. "4a" is refused whole, so not even the 4 gets in.
    // "7\n8" is accepted as 7, which shows that the text is cut to its first line before the
    // digits are checked.
    const Case cases[] = {{"45", "1452", 0}, {"4a", "12", 1}, {"-3", "12", 1}, {"7\n8", "172", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        Host host;
        HWND e = MakeEdit(host, ES_AUTOHSCROLL | ES_NUMBER);
        SetWindowTextA(e, "12");
        SendMessageA(e, EM_SETSEL, 1, 1);
        platform::ui::SetClipboardText(host.hwnd, c.clipboard);
        // The beep count keeps growing, so each case measures the difference from here.
        int beeps = headless::BeepCount();
        host.notes.clear();
        SendMessageA(e, WM_PASTE, 0, 0);
        EXPECT_EQ(uitest::TextOf(e), c.text);
        EXPECT_EQ(headless::BeepCount() - beeps, c.beeps);
        EXPECT_EQ(host.Codes(401).empty(), c.beeps != 0); // a refused paste changes nothing
        DestroyWindow(host.hwnd);
    }
}

// Ctrl+V goes through WM_PASTE, so a subclass that filters the text sees it.
WNDPROC g_pasteEditProc = nullptr;
int g_pastesSeen = 0;
// Counts the message and still forwards it, so the text is really pasted and the test can check
// both.
LRESULT CALLBACK CountPastes(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PASTE)
        ++g_pastesSeen;
    return CallWindowProcA(g_pasteEditProc, hwnd, msg, wParam, lParam);
}

TEST_F(EditTest, ThePasteKeysReachASubclassAsWmPaste) {
    Host host;
    HWND e = MakeEdit(host);
    // Keeps the replaced procedure for CountPastes to forward to.
    g_pasteEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(e, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CountPastes)));
    g_pastesSeen = 0;
    platform::ui::SetClipboardText(host.hwnd, "p");
    uitest::KeyWith(VK_CONTROL, 'V');
    uitest::Pump();
    uitest::KeyWith(VK_SHIFT, VK_INSERT);
    uitest::Pump();
    EXPECT_EQ(g_pastesSeen, 2);
    EXPECT_EQ(uitest::TextOf(e), "pp");
}

TEST_F(EditTest, SelectedTextBecomesThePrimarySelection) {
    Host host;
    HWND e = MakeEdit(host);
    SetWindowTextA(e, "hello world");
    // By keyboard: Shift+End from the start.
    uitest::Key(VK_HOME);
    uitest::KeyWith(VK_SHIFT, VK_END);
    uitest::Pump();
    EXPECT_EQ(platform::PrimarySelection(), "hello world");
    // By a double click on a word.
    POINT at =
        uitest::ScreenPoint(e, static_cast<int>(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 8, 0))), 10);
    // Character 8 is the r of "world", so the double click selects 6 to 11.
    uitest::DoubleClickAt(at);
    uitest::Pump();
    EXPECT_EQ(platform::PrimarySelection(), "world");
    // The clipboard is another thing.
    EXPECT_FALSE(platform::ui::ClipboardText(host.hwnd).has_value());
}

TEST_F(EditTest, TheMiddleButtonPastesThePrimarySelectionWhereItClicks) {
    Host host;
    HWND e = MakeEdit(host);
    HWND other = host.Make("edit", "", ES_AUTOHSCROLL, 10, 40, 120, 20, 402, WS_EX_CLIENTEDGE);
    SetWindowTextA(e, "abcd");
    SetWindowTextA(other, "XY");
    SendMessageA(other, EM_SETSEL, 0, 2); // "XY" becomes the primary selection
    // The left edge of character 2 lies between b and c, so the text must land there and not at
    // the caret, which setting the text left at 0.
    int x = static_cast<int>(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 2, 0)));
    POINT at = uitest::ScreenPoint(e, x, 10);
    headless::MovePointer(at.x, at.y);
    // Button 2 is the middle one, where 0 is the left.
    headless::ButtonDown(2);
    headless::ButtonUp(2);
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(e), "abXYcd");
    EXPECT_EQ(GetFocus(), e);
    // A read-only edit beeps and keeps its text.
    SendMessageA(e, EM_SETREADONLY, TRUE, 0);
    int beeps = headless::BeepCount();
    // The pointer has not moved, so this is the same click on the same place, now refused.
    headless::ButtonDown(2);
    headless::ButtonUp(2);
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(e), "abXYcd");
    EXPECT_EQ(headless::BeepCount(), beeps + 1);
}

TEST_F(EditTest, AReadOnlyEditRefusesChangesByTheUser) {
    Host host;
    HWND e = MakeEdit(host, ES_AUTOHSCROLL | ES_READONLY);
    SetWindowTextA(e, "fixed");
    headless::Type("x");
    uitest::Key(VK_BACK);
    uitest::Pump();
    // The message is sent directly, so the refusal has to come from the edit itself and not only
    // from its key handling.
    SendMessageA(e, WM_CUT, 0, 0);
    EXPECT_EQ(uitest::TextOf(e), "fixed");
    SendMessageA(e, EM_SETREADONLY, FALSE, 0);
    headless::Type("!");
    uitest::Pump();
    // The caret is still at the start, where setting the text put it, so the character goes in
    // front.
    EXPECT_EQ(uitest::TextOf(e), "!fixed");
}

TEST_F(EditTest, LosingTheFocusNotifiesTheParent) {
    Host host;
    HWND e = MakeEdit(host);
    HWND other = host.Make("button", "x", BS_PUSHBUTTON, 200, 10, 40, 20, 9);
    // Drops the notification from gaining the focus, so the list below holds only what the click
    // on the button causes.
    host.notes.clear();
    uitest::Click(other);
    uitest::Pump();
    EXPECT_EQ(host.Codes(401), (std::vector<int>{EN_KILLFOCUS}));
    uitest::Click(e);
    uitest::Pump();
    EXPECT_EQ(host.Codes(401).back(), EN_SETFOCUS);
}

TEST_F(EditTest, LosingTheFocusWithItsWindowNotifiesTheParentFirst) {
    // A panel holds the edit; the panel is destroyed, hidden, or its window minimised: each
    // time the parent hears EN_KILLFOCUS while it still exists.
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        Host host;
        HWND e = MakeEdit(host);
        host.notes.clear();
        // Case 0 destroys the edit itself, case 1 hides the host and case 2 minimises it.
        if (how == 0)
            DestroyWindow(e);
        else if (how == 1)
            ShowWindow(host.hwnd, SW_HIDE);
        else
            ShowWindow(host.hwnd, SW_MINIMIZE);
        // There is no pump before this check, so the notification must have been sent during the
        // call itself.
        EXPECT_EQ(host.Codes(401), (std::vector<int>{EN_KILLFOCUS}));
        EXPECT_EQ(GetFocus(), nullptr);
        DestroyWindow(host.hwnd);
    }
}

TEST_F(EditTest, WithoutAutomaticScrollTheTextMustFitAndWithItTheCaretStaysInView) {
    Host host;
    // Style 0 leaves out ES_AUTOHSCROLL, so characters that no longer fit the 40 pixels are
    // refused.
    HWND narrow = MakeEdit(host, 0, 40);
    headless::Type("wwwwwwwwwwwwwwwwwwww");
    uitest::Pump();
    std::string fitted = uitest::TextOf(narrow);
    // The exact number depends on the font's width, so the test asks only that some of the twenty
    // letters fit and not all.
    EXPECT_LT(fitted.size(), 20u);
    EXPECT_GT(fitted.size(), 0u);
    HWND wide = host.Make("edit", "", ES_AUTOHSCROLL, 10, 50, 40, 20, 402, WS_EX_CLIENTEDGE);
    SetFocus(wide);
    headless::Type("wwwwwwwwwwwwwwwwwwww");
    uitest::Pump();
    EXPECT_EQ(uitest::TextOf(wide).size(), 20u);
    // Index 20 is the place after the last character, where the caret stands after typing.
    LRESULT pos = SendMessageA(wide, EM_POSFROMCHAR, 20, 0);
    RECT r;
    GetClientRect(wide, &r);
    // The coordinate is a signed 16-bit value and can be negative in a scrolled edit: without the
    // cast, -3 would read as 65533.
    EXPECT_LE(static_cast<short>(LOWORD(pos)), r.right);
    EXPECT_GE(static_cast<short>(LOWORD(pos)), 0);
}

TEST_F(EditTest, AClickPlacesTheCaretAndADragSelects) {
    Host host;
    HWND e = MakeEdit(host);
    SetWindowTextA(e, "abcdefgh");
    LRESULT p2 = SendMessageA(e, EM_POSFROMCHAR, 2, 0);
    LRESULT p6 = SendMessageA(e, EM_POSFROMCHAR, 6, 0);
    // The low word is the left edge of the character, so a press there puts the caret before
    // character 2 and a release at character 6 ends the selection in front of it.
    POINT a = uitest::ScreenPoint(e, static_cast<short>(LOWORD(p2)), 8);
    POINT b = uitest::ScreenPoint(e, static_cast<short>(LOWORD(p6)), 8);
    headless::MovePointer(a.x, a.y);
    headless::ButtonDown(0);
    // The move comes between press and release, which makes it a drag. All of it is queued first
    // and handled by the one pump below.
    headless::MovePointer(b.x, b.y);
    headless::ButtonUp(0);
    uitest::Pump();
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{2, 6}));
}

TEST_F(EditTest, TheCaretBlinksOnlyWithTheFocus) {
    Host host;
    HWND e = MakeEdit(host);
    SetWindowTextA(e, "");
    uitest::Pump();
    HDC dc = GetDC(e);
    LRESULT p = SendMessageA(e, EM_POSFROMCHAR, 0, 0);
    // In an empty edit the caret stands at position 0. Three pixels down is inside its height, so
    // this one pixel shows whether it is drawn.
    int x = static_cast<short>(LOWORD(p)), y = static_cast<short>(HIWORD(p)) + 3;
    COLORREF on = GetPixel(dc, x, y);
    // Moving the clock on by hand brings the caret to its hidden phase without a real wait, so the
    // same pixel goes from black to the white background.
    headless::AdvanceClock(530);
    COLORREF off = GetPixel(dc, x, y);
    ReleaseDC(e, dc);
    EXPECT_EQ(on, RGB(0, 0, 0));
    EXPECT_EQ(off, RGB(255, 255, 255));
}

} // namespace
