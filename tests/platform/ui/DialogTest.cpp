// The dialog manager: templates in dialog units, WM_INITDIALOG, tab order, groups and arrow
// keys, mnemonics, Enter and Escape, modal runs that keep dispatching, EndDialog, the dialog
// item calls and control colours.
#include <algorithm>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/DrawTarget.h"
#include "platform/core/ResourceTable.h"

using uitest::ModalScript;

namespace {

// Control ids the tests use to look controls up and to name them in expected lists. Their values
// follow no layout order: tab order and z-order come from the position in kItems, so a list such
// as kEdit, kBrowse, kCheck shows that position decides and not the number. The three radio ids
// must stay consecutive, because CheckRadioButton takes them as a range from first to last.
enum {
    kEdit = 500,
    kCheck = 507,
    kCheck2 = 509,
    kRadio1 = 600,
    kRadio2 = 601,
    kRadio3 = 602,
    kBrowse = 501,
    kLabel = 700,
    kList = 400,
};

// The order is part of what is tested: z-order and tab order both follow it. WS_GROUP opens a
// group that runs up to the next WS_GROUP, so the three radio buttons form one that the label
// closes. Only the first of them is given WS_TABSTOP, so Tab enters the group at kRadio1 and
// leaves it for kList. The mnemonic letters are all different, so each Alt key has a single
// target.
const DialogItemTemplate kItems[] = {
    dlg::GroupBox("Bitma&p", -1, 5, 0, 160, 31),
    dlg::EditText(kEdit, 10, 12, 113, 12, ES_AUTOHSCROLL),
    dlg::PushButton("&Browse", kBrowse, 126, 11, 35, 14),
    dlg::AutoCheckBox("Ctr&l", kCheck, 11, 40, 22, 10),
    dlg::AutoCheckBox("&Shift", kCheck2, 39, 40, 26, 10),
    dlg::AutoRadioButton("&One", kRadio1, 11, 54, 40, 10, WS_GROUP | WS_TABSTOP),
    dlg::AutoRadioButton("&Two", kRadio2, 11, 66, 40, 10),
    dlg::AutoRadioButton("T&hree", kRadio3, 11, 78, 40, 10),
    dlg::LText("&Items:", kLabel, 70, 54, 40, 8, WS_GROUP),
    dlg::ListBox(kList, 70, 64, 60, 40, WS_VSCROLL | WS_TABSTOP),
    dlg::DefPushButton("OK", IDOK, 70, 110, 35, 15, WS_GROUP),
    dlg::PushButton("Cancel", IDCANCEL, 121, 110, 35, 15),
};

// WS_VISIBLE is left out, and Modeless() adds it to a copy, while the modal tests pass the
// template as it is. Position and size are in dialog units, and the unit test repeats the 170 and
// 130, so both places must change together.
const DialogTemplate kTemplate = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                  0,
                                  22,
                                  42,
                                  170,
                                  130,
                                  "Test Dialog",
                                  "MS Sans Serif",
                                  8,
                                  kItems,
                                  static_cast<int>(std::size(kItems))};

// What RecordingProc saw during one test. The fixture owns it, so every test starts with an empty
// one.
struct Recorder {
    std::vector<int> commands;
    std::vector<UINT> messages;
    LPARAM initParam = 0;
    HWND initFocus = nullptr;
    // When false, IDOK is recorded but the dialog stays open, so a test can press Enter more than
    // once.
    bool endOnOk = true;
};
// A dialog procedure is a plain function without access to the fixture, so it reaches the running
// test's Recorder through this pointer. It is set only between SetUp and TearDown.
Recorder* g_rec = nullptr;

INT_PTR CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A dialog left open by a test still hears of its end (its focus going) at the next test's
    // fresh desktop, when there is nothing to record into any more.
    if (!g_rec)
        return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        // The value given to the creating call arrives here as lParam, and wParam holds the
        // control that is about to get the focus.
        g_rec->initParam = lParam;
        g_rec->initFocus = reinterpret_cast<HWND>(wParam);
        // TRUE lets the dialog manager put the focus on the control named in wParam; FALSE would
        // mean that the procedure had set it by itself.
        return TRUE;
    case WM_COMMAND:
        // The low word is the control id and the high word the notification code. Focus and text
        // notifications of the edit are therefore recorded as kEdit, just as a click on a button
        // is recorded as its id.
        g_rec->commands.push_back(LOWORD(wParam));
        // The id doubles as the result, so a modal run returns IDOK or IDCANCEL. Cancel ends the
        // dialog whatever endOnOk says.
        if ((LOWORD(wParam) == IDOK && g_rec->endOnOk) || LOWORD(wParam) == IDCANCEL)
            EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_rec = &m_rec;
    }
    // The pointer is cleared before the base class tears down, so a message that arrives from then
    // on is not written into m_rec, which dies with the fixture.
    void TearDown() override {
        g_rec = nullptr;
        UiTest::TearDown();
    }
    // Creates the dialog shown and without a modal loop, then pumps so that its pending messages
    // are handled before the test looks at it. The 77 is the init parameter that the first test
    // expects back.
    HWND Modeless() {
        DialogTemplate t = kTemplate;
        t.style |= WS_VISIBLE;
        HWND d = CreateDialogIndirectParamA(nullptr, &t, nullptr, RecordingProc, 77);
        uitest::Pump();
        return d;
    }
    Recorder m_rec;
};

TEST_F(DialogTest, TemplateUnitsFollowTheFontsBaseUnits) {
    HWND d = Modeless();
    ASSERT_NE(d, nullptr);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // Base units measured the documented way from the dialog font.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE s;
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &s);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The average letter width is taken over both cases with rounding: a total of 338 pixels gives
    // 338 / 26 = 13, and (13 + 1) / 2 = 7. The vertical unit is the full height of the font.
    int cx = (s.cx / 26 + 1) / 2, cy = tm.tmHeight;
    RECT client;
    GetClientRect(d, &client);
    // A horizontal unit is a quarter of cx and a vertical one an eighth of cy. Adding half the
    // divisor rounds to the nearest pixel: with cx = 6 the width is (1020 + 2) / 4 = 255.
    EXPECT_EQ(client.right, (170 * cx + 2) / 4);
    EXPECT_EQ(client.bottom, (130 * cy + 4) / 8);
    RECT r{10, 12, 10 + 113, 12 + 12};
    ASSERT_TRUE(MapDialogRect(d, &r));
    RECT er;
    GetWindowRect(GetDlgItem(d, kEdit), &er);
    POINT o{0, 0};
    // GetWindowRect answers in screen coordinates, so the client origin is converted too, and the
    // differences below are then client coordinates.
    ClientToScreen(d, &o);
    EXPECT_EQ(er.left - o.x, r.left);
    EXPECT_EQ(er.top - o.y, r.top);
    // The size is mapped from a zero origin, because the difference of two mapped corners can
    // round differently. With cx = 7, left 10 becomes 18 and right 123 becomes 215, a width of
    // 197, while 113 on its own becomes 198.
    RECT size{0, 0, 113, 12};
    MapDialogRect(d, &size);
    EXPECT_EQ(er.right - er.left, size.right);
    EXPECT_EQ(er.bottom - er.top, size.bottom);
    // Bordered fields get the sunken client edge.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(d, kEdit), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(m_rec.initParam, 77);
    // The group box comes first in the template but is no tab stop, so the edit is the first
    // control that can take the focus.
    EXPECT_EQ(m_rec.initFocus, GetDlgItem(d, kEdit));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kEdit));
}

// The template's font is given in points, so at a higher density the font is taller, the
// dialog units with it, and the whole dialog grows about in proportion.
TEST_F(DialogTest, TheDialogGrowsWithTheDensity) {
    struct Case {
        int dpi;
        int charHeight; // the 8-point font's character height
    };
    // The heights are 8 * dpi / 72, rounded: 96 gives 10.67, so 11, and 120 gives 13.33, so 13.
    // The 96 case must stay first, since it fills at96, which the later ones are measured against.
    const Case cases[] = {{96, 11}, {120, 13}, {144, 16}, {192, 21}};
    SIZE at96{0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        headless::ResetDesktop();
        headless::SetDpi(c.dpi);
        HWND d = Modeless();
        ASSERT_NE(d, nullptr);
        LOGFONTA lf{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0)), sizeof lf, &lf);
        // A negative lfHeight asks for a character height and not a cell height, hence the minus
        // sign.
        EXPECT_EQ(lf.lfHeight, -c.charHeight);
        RECT client;
        GetClientRect(d, &client);
        if (c.dpi == 96)
            at96 = SIZE{client.right, client.bottom};
        const double scale = c.dpi / 96.0;
        // Fonts and base units round to whole pixels, so growth is not exact: from 96 to 120 dpi
        // the character height grows 13 / 11 = 1.18 times and the scale 1.25 times. The 12 percent
        // tolerance leaves room for that.
        EXPECT_NEAR(client.right, at96.cx * scale, at96.cx * scale * 0.12);
        EXPECT_NEAR(client.bottom, at96.cy * scale, at96.cy * scale * 0.12);
        // The OK button still lies inside the client area.
        RECT ok;
        GetWindowRect(GetDlgItem(d, IDOK), &ok);
        // Two points are converted, the rectangle's two corners, from screen to client
        // coordinates, so that the bottom can be compared with client.bottom.
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&ok), 2);
        EXPECT_LE(ok.bottom, client.bottom);
        DestroyWindow(d);
    }
}

TEST_F(DialogTest, TabVisitsTheTabStopsInTemplateOrderAndShiftTabGoesBack) {
    HWND d = Modeless();
    ASSERT_EQ(GetFocus(), GetDlgItem(d, kEdit));
    std::vector<int> visited;
    for (int i = 0; i < 7; ++i) {
        // Each press is pumped before the focus is read, since the key only moves it once it is
        // dispatched.
        uitest::Key(VK_TAB);
        uitest::Pump();
        visited.push_back(GetDlgCtrlID(GetFocus()));
    }
    // The walk starts at the edit, so the list begins with the control after it. It ends on
    // Cancel, which is why Shift+Tab then leads to OK.
    EXPECT_EQ(visited,
              (std::vector<int>{kBrowse, kCheck, kCheck2, kRadio1, kList, IDOK, IDCANCEL}));
    // Modifiers count as they are when the key is handled: hold Shift while pumping.
    headless::KeyDown(VK_SHIFT);
    uitest::Key(VK_TAB);
    uitest::Pump();
    headless::KeyUp(VK_SHIFT);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);
}

TEST_F(DialogTest, ControlsAreStackedInCreationOrderAndAGroupBoxLetsPressesThrough) {
    HWND d = Modeless();
    // The z-order is the template's order: the group box first, above the edit inside it.
    std::vector<int> stacked;
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        stacked.push_back(GetDlgCtrlID(c));
    // The group box was given the id -1, which comes back as the 16-bit value 0xFFFF.
    EXPECT_EQ(stacked, (std::vector<int>{0xFFFF, kEdit, kBrowse, kCheck, kCheck2, kRadio1, kRadio2,
                                         kRadio3, kLabel, kList, IDOK, IDCANCEL}));
    HWND edit = GetDlgItem(d, kEdit);
    // The edit has the focus from the start, so it is moved away first; otherwise the check after
    // the click would pass even if the press never arrived.
    SetFocus(GetDlgItem(d, kCheck));
    uitest::Click(edit);
    uitest::Pump();
    EXPECT_EQ(GetFocus(), edit) << "the press went through the group box to the edit";
    // The edit shows inside the group box: its window colour, not the dialog's.
    POINT inside = uitest::CenterOf(edit);
    // The pointer position is in screen coordinates, and so is the surface that is read. Twenty
    // pixels left of the centre is still well inside the edit.
    uint32_t px = platform::ScreenSurface()->Row(inside.y)[inside.x - 20];
    EXPECT_EQ(px, platform::PixelFromColorRef(GetSysColor(COLOR_WINDOW)));
}

TEST_F(DialogTest, ArrowKeysMoveWithinAGroupAndCheckAutomaticRadioButtons) {
    HWND d = Modeless();
    // Sets a known start, because the template checks none of the three.
    CheckRadioButton(d, kRadio1, kRadio3, kRadio1);
    SetFocus(GetDlgItem(d, kRadio1));
    uitest::Key(VK_DOWN);
    uitest::Pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadio2);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio2), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio1), BST_UNCHECKED);
    // The first of these presses goes from kRadio2 to kRadio3. The second finds the label opening
    // the next group, so it returns to kRadio1.
    uitest::Key(VK_DOWN);
    uitest::Key(VK_DOWN); // wraps within the group
    uitest::Pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadio1);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio1), BST_CHECKED);
}

TEST_F(DialogTest, ACheckBoxIsToggledByTheMouseAndByItsMnemonic) {
    HWND d = Modeless();
    HWND check = GetDlgItem(d, kCheck);
    uitest::Click(check);
    uitest::Pump();
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_CHECKED);
    EXPECT_EQ(GetFocus(), check);
    // Alt+L, the mnemonic of "Ctr&l", from the edit field.
    SetFocus(GetDlgItem(d, kEdit));
    uitest::AltKey('l');
    uitest::Pump();
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_UNCHECKED);
    EXPECT_EQ(GetFocus(), check);
    // Without Alt too, where the focus does not take characters (a button).
    headless::Type("l");
    uitest::Pump();
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_CHECKED);
    // One command each for the click, Alt+L and the plain letter. Counting by id leaves out the
    // edit's own notifications, which are recorded in the same list.
    EXPECT_EQ(std::count(m_rec.commands.begin(), m_rec.commands.end(), kCheck), 3);
}

TEST_F(DialogTest, MnemonicsOfLabelsAndGroupBoxesMoveToTheNextControl) {
    HWND d = Modeless();
    // Starts on a control that is neither target, so each mnemonic has to move the focus.
    SetFocus(GetDlgItem(d, kBrowse));
    uitest::AltKey('i'); // "&Items:" labels the list
    uitest::Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kList));
    uitest::AltKey('p'); // "Bitma&p" group box: its first control, the edit
    uitest::Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kEdit));
    // A push button's mnemonic clicks it without taking the focus.
    uitest::AltKey('b');
    uitest::Pump();
    // The focus stays in the edit, so no focus notification comes after the click and the button's
    // command is still the last one.
    EXPECT_EQ(m_rec.commands.back(), kBrowse);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kEdit));
}

TEST_F(DialogTest, EnterChoosesTheDefaultButtonOrTheFocusedPushButtonAndEscapeCancels) {
    HWND d = Modeless();
    // Without this the first Enter would end the dialog and the rest of the test would have
    // nothing to press keys in.
    m_rec.endOnOk = false;
    SetFocus(GetDlgItem(d, kEdit));
    uitest::Key(VK_RETURN);
    uitest::Pump();
    ASSERT_FALSE(m_rec.commands.empty());
    EXPECT_EQ(m_rec.commands.back(), IDOK);
    SetFocus(GetDlgItem(d, kBrowse));
    // The focused push button shows as the default one.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(d, kBrowse), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // The button kind lives in the low style bits, so the mask is needed before comparing. Only
    // one button shows as default at a time: when Browse takes the role, OK gives it up until the
    // focus goes back to the edit.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    uitest::Key(VK_RETURN);
    uitest::Pump();
    EXPECT_EQ(m_rec.commands.back(), kBrowse);
    SetFocus(GetDlgItem(d, kEdit));
    EXPECT_EQ(GetWindowLongA(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // Escape records more than one command: first IDCANCEL, then the edit's notification as the
    // hidden dialog loses the focus. The index finds the first of them, where back() would give
    // kEdit.
    size_t before = m_rec.commands.size();
    uitest::Key(VK_ESCAPE);
    uitest::Pump();
    ASSERT_GT(m_rec.commands.size(), before);
    EXPECT_EQ(m_rec.commands[before], IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(d)); // EndDialog hid the modeless dialog
    // Hidden, it has given up the focus, and its edit said so.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(m_rec.commands.back(), kEdit);
}

// A window of its own whose timer must keep firing while a modal dialog runs.
int g_ticks = 0;
LRESULT CALLBACK TickProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        ++g_ticks;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Runs a modal dialog over a disabled owner while a third window's timer ticks, then checks that
// the owner is enabled and active again.
TEST_F(DialogTest, AModalDialogKeepsOtherWindowsTimersFiringAndReturnsItsResult) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TickProc;
    wc.lpszClassName = "TickWindow";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "TickWindow", "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 300,
                                 200, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExA(0, "TickWindow", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    SetTimer(other, 1, 1000, nullptr);
    // The counter is global, so it is cleared here for a repeated run.
    g_ticks = 0;
    DWORD start = GetTickCount();
    bool ownerDisabled = false;
    // The script must exist before the dialog call, which does not return until the dialog ends.
    // Its first step is tried again until it returns true, and only then does the next one run.
    ModalScript script({
        // Let two seconds pass inside the dialog: the loop waits for the timer each time.
        [&](HWND) { return GetTickCount() - start >= 2000; },
        ModalScript::Do([&](HWND modal) {
            // This has to be read while the dialog is open, since the owner is enabled again by
            // the time the call returns.
            ownerDisabled = !IsWindowEnabled(owner);
            EXPECT_EQ(GetActiveWindow(), modal);
            uitest::Click(GetDlgItem(modal, IDOK));
        }),
    });
    INT_PTR r = DialogBoxIndirectParamA(nullptr, &kTemplate, owner, RecordingProc, 5);
    EXPECT_EQ(r, IDOK);
    // Two seconds pass with a period of 1000 ms, so at least two ticks are due.
    EXPECT_GE(g_ticks, 2);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_TRUE(script.Done());
}

TEST_F(DialogTest, TheCloseCommandOfAModalDialogIsCancel) {
    // The close command reaches RecordingProc as IDCANCEL, which ends the dialog with that value.
    // It is posted, so the modal loop itself has to fetch it.
    ModalScript script(
        {ModalScript::Do([](HWND modal) { PostMessageA(modal, WM_SYSCOMMAND, SC_CLOSE, 0); })});
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &kTemplate, nullptr, RecordingProc, 0), IDCANCEL);
}

TEST_F(DialogTest, DialogItemCallsReadAndWriteControls) {
    HWND d = Modeless();
    EXPECT_TRUE(SetDlgItemTextA(d, kEdit, "hello"));
    char buf[16];
    EXPECT_EQ(GetDlgItemTextA(d, kEdit, buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    // Failures give 0, which the ok flag tells apart from a real zero. 4294967296 is one past the
    // largest unsigned value and 2147483648 one past the largest signed one. Spaces around a
    // number are accepted, but letters after it are not.
    const Case cases[] = {
        {"42", FALSE, 42, TRUE},        {"-7", TRUE, static_cast<UINT>(-7), TRUE},
        {"-7", FALSE, 0, FALSE},        {"12x", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},          {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE}, {" 9 ", FALSE, 9, TRUE},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(d, kEdit, c.text);
        // Neither TRUE nor FALSE, so the check below also shows that the call wrote the flag.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(d, kEdit, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The parameter is unsigned, and the last argument makes it print as signed; with FALSE the
    // same bits would read 4294967284.
    SetDlgItemInt(d, kEdit, static_cast<UINT>(-12), TRUE);
    GetDlgItemTextA(d, kEdit, buf, sizeof buf);
    EXPECT_STREQ(buf, "-12");
    EXPECT_TRUE(CheckDlgButton(d, kCheck2, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck2), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessageA(d, kCheck2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(CheckDlgButton(d, 9999, BST_CHECKED));
    // The low word is the default button's id and the high word the mark that there is one.
    EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

INT_PTR CALLBACK ColouringProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    // Made once, at the first call, and shared by all later ones. The brush must outlive the
    // return, because the caller paints with it afterwards.
    static HBRUSH s_brush = CreateSolidBrush(RGB(0, 128, 0));
    if (msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC) {
        // The brush fills the area and the background colour goes behind the text, so both need
        // the same green.
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 128, 0));
        return reinterpret_cast<INT_PTR>(s_brush);
    }
    return msg == WM_INITDIALOG;
}

TEST_F(DialogTest, TheDialogsControlColourPaintsItsBackgroundAndLabels) {
    DialogTemplate t = kTemplate;
    t.style |= WS_VISIBLE;
    HWND d = CreateDialogIndirectParamA(nullptr, &t, nullptr, ColouringProc, 0);
    uitest::Pump();
    HDC dc = GetDC(d);
    // A point of the dialog's background and one inside the label "&Items:", between letters.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 128, 0));
    ReleaseDC(d, dc);
    HWND label = GetDlgItem(d, kLabel);
    HDC ldc = GetDC(label);
    RECT lr;
    GetClientRect(label, &lr);
    // The text starts at the left and is shorter than the label, so the bottom right corner shows
    // background only.
    EXPECT_EQ(GetPixel(ldc, lr.right - 1, lr.bottom - 1), RGB(0, 128, 0));
    ReleaseDC(label, ldc);
}

TEST_F(DialogTest, LaterControlsStackAboveEarlierOnesAndGetThePointer) {
    HWND d = Modeless();
    // The check box lies inside the group box's rectangle: it shows and takes the click.
    HWND check = GetDlgItem(d, kCheck);
    POINT p = uitest::CenterOf(check);
    EXPECT_EQ(WindowFromPoint(p), check);
    uitest::Click(GetDlgItem(d, kEdit));
    uitest::Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kEdit));
}

TEST_F(DialogTest, ResourceTemplatesAreFoundByIdAndAMissingOneFails) {
    // Registers the template under the number 4321 as a dialog resource; 4322 is left unregistered
    // for the failing calls below.
    platform::ResourceRecord rec{
        reinterpret_cast<ULONG_PTR>(RT_DIALOG), nullptr, 4321, nullptr, &kTemplate, 0, 0};
    platform::AddResource(rec);
    ModalScript script({ModalScript::Do([](HWND) { uitest::Key(VK_ESCAPE); })});
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(4321), nullptr,
                              RecordingProc, 0),
              IDCANCEL);
    // A modal call reports failure as -1, which no button id here uses, while the modeless call
    // below returns null.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(4322), nullptr,
                              RecordingProc, 0),
              -1);
    EXPECT_EQ(CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(4322), nullptr,
                                 RecordingProc, 0),
              nullptr);
    // The resource table outlives the test, so the added entry is taken out again.
    platform::RemoveAddedResources();
}

TEST_F(DialogTest, AChildDialogIsPartOfItsParentsWindow) {
    const DialogItemTemplate items[] = {
        dlg::PushButton("&Setup...", 402, 79, 111, 37, 14),
    };
    // WS_CHILD makes the frame a parent and not an owner. WS_VISIBLE is absent, so the panel stays
    // hidden until ShowWindow.
    DialogTemplate t{WS_CHILD | DS_SETFONT, 0, 0, 0, 290, 140, "", "MS Sans Serif", 8, items, 1};
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FrameLike";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "FrameLike", "frame", WS_OVERLAPPED | WS_VISIBLE, 20, 20, 500,
                                 300, nullptr, nullptr, nullptr, nullptr);
    HWND panel = CreateDialogIndirectParamA(nullptr, &t, frame, RecordingProc, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GetParent(panel), frame);
    EXPECT_FALSE(IsWindowVisible(panel));
    ShowWindow(panel, SW_SHOWNORMAL);
    // A dialog does not keep the focus for itself but passes it on to a control, here its only
    // button.
    SetFocus(panel);
    EXPECT_EQ(GetFocus(), GetDlgItem(panel, 402));
}

} // namespace
