// Menus: templates, the item calls, the system menu, menu bars, modal tracking by mouse and
// keyboard with its WM_MENUSELECT sequence, popup menus, and accelerator tables.
#include "UiTestSupport.h"

#include "platform/core/ResourceTable.h"
#include "platform/ui/MenuTracker.h"
#include "platform/ui/NonClient.h"
#include <algorithm>

using uitest::ModalScript;

namespace {

// Builds a small menu and an accelerator table as resources, attaches the menu to a frame window
// and drives it with simulated input. Tracking a menu is modal: the call that opens it does not
// return until it closes, so each test prepares a ModalScript first and its steps run from inside
// the menu loop. FrameProc writes the menu messages it receives into a FrameLog, which the tests
// compare with the expected sequence afterwards. Expected ids, positions and counts all come from
// the tables below, so changing an entry changes the tests.
const MenuItemTemplate kFile[] = {
    menu::Item("&Setup...\tAlt+S", 100),
    menu::Separator(),
    menu::Item("E&xit Screen Saver", 101),
};
// Nine entries, separators included, since those take positions too: the first separator is at
// position 3 and command 111 at position 8.
const MenuItemTemplate kHelp[] = {
    menu::Item("&Contents\tF1", 102),
    menu::Item("&Search for Help on...", 104),
    menu::Item("&How to Use Help", 105),
    menu::Separator(),
    menu::Item("&VELK Software Newsletter", 115),
    menu::Item("VELK &Order Form", 108),
    menu::Separator(),
    menu::Item("&About VELK Screen Saver...", 106),
    menu::Item("S&ystem Status...", 111),
};
const MenuItemTemplate kBar[] = {menu::Popup("&File", kFile), menu::Popup("&Help", kHelp)};
const MenuTemplate kMenu2 = {kBar, 2};
// FVIRTKEY alone means F1 with no Shift, Ctrl or Alt. The command belongs to no menu item, so no
// greyed item can hold it back.
const ACCEL kAccel2[] = {{FVIRTKEY, VK_F1, 57670}};
// Both resources use id 2; menus and accelerators are told apart by type, and the fixture loads
// them by that number.
PLATFORM_RESOURCE(kMenuResource, RT_MENU, 2, &kMenu2, 0);
PLATFORM_RESOURCE(kAccelResource, RT_ACCELERATOR, 2, kAccel2, sizeof kAccel2);

// What the frame was told while a menu was open. Entry n of selectMenus belongs to entry n of
// selects.
struct FrameLog {
    std::vector<std::pair<UINT, UINT>> selects; // (item, flags) of WM_MENUSELECT
    std::vector<WPARAM> commands;
    std::vector<WPARAM> sysCommands;
    std::vector<UINT> order; // WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP
    std::vector<HMENU> selectMenus;
};
// The log of the running test, reached through a global because a window procedure gets no pointer
// to the fixture.
FrameLog* g_log = nullptr;

// Logs the menu messages and answers them itself; the rest gets default handling.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MENUSELECT:
        // The low word is a command id for a plain item but a position for an item that opens a
        // popup.
        g_log->selects.push_back({LOWORD(wParam), HIWORD(wParam)});
        g_log->selectMenus.push_back(reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_COMMAND:
        g_log->commands.push_back(wParam);
        return 0;
    case WM_SYSCOMMAND:
        // Not passed on to DefWindowProcA, so a command such as SC_MINIMIZE is recorded without
        // being carried out.
        g_log->sysCommands.push_back(wParam);
        return 0;
    case WM_ENTERMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_EXITMENULOOP:
        // The four messages share one list so that their relative order can be checked.
        g_log->order.push_back(msg);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Gives each test a visible frame with the menu bar of resource 2 and an empty log.
class MenuTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Must come before the window is created, since FrameProc writes through this pointer.
        g_log = &m_log;
        WNDCLASSA wc{};
        wc.lpfnWndProc = FrameProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "MenuFrame";
        RegisterClassA(&wc);
        m_menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2));
        m_frame = CreateWindowExA(0, "MenuFrame", "Frame",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 20, 20,
                                  300, 200, nullptr, m_menu, nullptr, nullptr);
        ShowWindow(m_frame, SW_SHOWNORMAL);
        uitest::Pump();
    }
    void TearDown() override {
        g_log = nullptr;
        UiTest::TearDown();
    }
    // The screen centre of menu bar item `i`.
    POINT BarItem(int i) {
        // MenuBarItems gives rectangles relative to the window's top left corner, not the client
        // area, hence the window rectangle is added.
        std::vector<RECT> items = platform::ui::MenuBarItems(m_frame);
        RECT wr;
        GetWindowRect(m_frame, &wr);
        RECT r = items[static_cast<size_t>(i)];
        return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }
    // The screen centre of item `i` of the open popup menu at `level`.
    static POINT PopupItem(int i, int level = 0) {
        std::vector<HWND> popups;
        // Walks the top-level windows from the top down. Each popup found goes to the front of the
        // list, so the lowest one, opened first, ends up at level 0 and its submenus follow.
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[16];
            GetClassNameA(h, cls, sizeof cls);
            // "#32768" is the system's window class for menus.
            if (strcmp(cls, "#32768") == 0 && IsWindowVisible(h))
                popups.insert(popups.begin(), h);
        }
        HWND p = popups.at(static_cast<size_t>(level));
        // The popup's layout is computed again from its menu; its rectangles are relative to the
        // popup window. An index outside the menu throws from at().
        auto* w = platform::ui::WindowObjects::Find<platform::ui::MenuPopupWindow>(p);
        platform::ui::PopupLayout layout = platform::ui::LayoutPopup(w->menu);
        RECT wr;
        GetWindowRect(p, &wr);
        RECT r = layout.items.at(static_cast<size_t>(i));
        return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }
    FrameLog m_log;
    HMENU m_menu = nullptr;
    HWND m_frame = nullptr;
};

TEST_F(MenuTest, ItemCallsFindItemsByCommandAndByPosition) {
    HMENU help = GetSubMenu(m_menu, 1);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(GetMenuItemCount(m_menu), 2);
    EXPECT_EQ(GetMenuItemCount(help), 9);
    EXPECT_EQ(GetMenuItemID(help, 0), 102u);
    EXPECT_EQ(GetMenuItemID(help, 3), 0u);                      // a separator
    EXPECT_EQ(GetMenuItemID(m_menu, 0), static_cast<UINT>(-1)); // a popup
    char text[64];
    // Searching by command goes down into the popups: 101 is in File but is found from the bar.
    // The result is the text length, with the ampersand counted.
    EXPECT_EQ(GetMenuStringA(m_menu, 101, text, sizeof text, MF_BYCOMMAND), 18);
    EXPECT_STREQ(text, "E&xit Screen Saver");
    EXPECT_TRUE(DeleteMenu(m_menu, 111, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(help), 8);
    EXPECT_FALSE(DeleteMenu(m_menu, 111, MF_BYCOMMAND));
    // CheckMenuItem and EnableMenuItem return the state from before the call, so each call here
    // also proves the effect of the one before it.
    EXPECT_EQ(CheckMenuItem(m_menu, 105, MF_BYCOMMAND | MF_CHECKED),
              static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m_menu, 105, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m_menu, 999, MF_BYCOMMAND), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(m_menu, 100, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(m_menu, 100, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(m_menu, 100, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // For a popup the bits from 8 up hold its item count: nine less the deleted one.
    EXPECT_EQ(GetMenuState(m_menu, 1, MF_BYPOSITION) >> 8, 8u); // a popup's count of items
    EXPECT_TRUE(AppendMenuA(help, MF_STRING, 200, "&New"));
    EXPECT_TRUE(InsertMenuA(help, 0, MF_BYPOSITION | MF_STRING, 201, "&First"));
    EXPECT_EQ(GetMenuItemID(help, 0), 201u);
    // Modifying by command also replaces the id, so 201 is gone and 202 stands in its place.
    EXPECT_TRUE(ModifyMenuA(help, 201, MF_BYCOMMAND | MF_STRING, 202, "&Changed"));
    EXPECT_EQ(GetMenuItemID(help, 0), 202u);
    EXPECT_EQ(GetMenu(m_frame), m_menu);
    EXPECT_TRUE(IsMenu(help));
    // Destroying a menu destroys its popups as well, so the Help handle dies with the bar. This
    // has to be the last step, as the earlier checks need the menu.
    EXPECT_TRUE(DestroyMenu(m_menu));
    EXPECT_FALSE(IsMenu(help));
}

TEST_F(MenuTest, TheMenuBarTakesRoomAboveTheClientArea) {
    RECT wr, cr;
    GetWindowRect(m_frame, &wr);
    GetClientRect(m_frame, &cr);
    RECT without{0, 0, cr.right, cr.bottom};
    // Computes the window size this client area would need with no menu; the real window is taller
    // by exactly the bar.
    AdjustWindowRectEx(&without, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    EXPECT_EQ((wr.bottom - wr.top) - (without.bottom - without.top), GetSystemMetrics(SM_CYMENU));
    SetMenu(m_frame, nullptr);
    RECT cr2;
    GetClientRect(m_frame, &cr2);
    // The window keeps its size, so the height of the removed bar goes to the client area.
    EXPECT_EQ(cr2.bottom - cr.bottom, GetSystemMetrics(SM_CYMENU));
}

// A popup's rows follow the menu font, and its columns and check marks the density: at 192 dpi
// the Help menu is about twice as large as at 96 and its check mark twice as wide.
TEST_F(MenuTest, PopupsGrowWithTheDensity) {
    HMENU help = GetSubMenu(m_menu, 1);
    // Taken before the density changes, for comparison.
    const platform::ui::PopupLayout at96 = platform::ui::LayoutPopup(help);
    headless::SetDpi(192);
    const platform::ui::PopupLayout at192 = platform::ui::LayoutPopup(help);
    // Text does not scale exactly, so a fifth of the size at 96 dpi is allowed either way: a width
    // of 200 may become 360 to 440.
    EXPECT_NEAR(at192.size.cx, 2 * at96.size.cx, at96.size.cx / 5);
    EXPECT_NEAR(at192.size.cy, 2 * at96.size.cy, at96.size.cy / 5);
    // Three pixels of textLeft are the same at both densities and the rest doubles: 23 would
    // become 43.
    EXPECT_EQ(at192.textLeft - 3, 2 * (at96.textLeft - 3));
    ASSERT_EQ(at192.items.size(), at96.items.size());
    EXPECT_EQ(at192.items[3].bottom - at192.items[3].top, 16); // a separator
    // The check mark of a checked item is 14 pixels square, inside its row.
    CheckMenuItem(help, 102, MF_BYCOMMAND | MF_CHECKED);
    RECT mark{0, 0, 0, 0};
    ModalScript script({ModalScript::Do([&](HWND) {
        HWND popup = nullptr;
        for (HWND h = GetTopWindow(nullptr); h && !popup; h = GetWindow(h, GW_HWNDNEXT)) {
            char cls[16];
            GetClassNameA(h, cls, sizeof cls);
            if (strcmp(cls, "#32768") == 0 && IsWindowVisible(h))
                popup = h;
        }
        ASSERT_NE(popup, nullptr);
        const RECT row = at192.items[0];
        // Starts inside out, so that the first mark pixel sets all four edges. If none is found
        // the width stays negative and the check below fails.
        mark = RECT{row.right, row.bottom, row.left, row.top};
        HDC dc = GetDC(popup);
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < at192.textLeft; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                // Opening by keyboard highlights the first item, so its mark may be drawn in the
                // highlight text colour. Stopping at textLeft keeps the letters out of the
                // measurement.
                if (p == GetSysColor(COLOR_MENUTEXT) || p == GetSysColor(COLOR_HIGHLIGHTTEXT)) {
                    mark.left = std::min<LONG>(mark.left, x);
                    mark.top = std::min<LONG>(mark.top, y);
                    // Right and bottom are exclusive, hence the + 1.
                    mark.right = std::max<LONG>(mark.right, x + 1);
                    mark.bottom = std::max<LONG>(mark.bottom, y + 1);
                }
            }
        ReleaseDC(popup, dc);
        // The first Escape closes the popup, the second leaves the menu bar.
        uitest::Key(VK_ESCAPE);
        uitest::Key(VK_ESCAPE);
    })});
    SetFocus(m_frame);
    uitest::AltKey('h');
    uitest::Pump();
    EXPECT_EQ(mark.right - mark.left, 14);
    EXPECT_EQ(mark.bottom - mark.top, 14);
}

TEST_F(MenuTest, MovingThroughTheMenuByMouseReportsEachHighlightAndTheChoice) {
    HMENU file = GetSubMenu(m_menu, 0);
    // Worked out before the menu opens, as the script needs the same point again later.
    POINT file0 = BarItem(0);
    ModalScript script({
        ModalScript::Do([&](HWND) { headless::MovePointer(PopupItem(0).x, PopupItem(0).y); }),
        ModalScript::Do([&](HWND) {
            // Over the separator nothing changes; then Exit.
            headless::MovePointer(PopupItem(1).x, PopupItem(1).y);
        }),
        ModalScript::Do([&](HWND) { headless::MovePointer(PopupItem(2).x, PopupItem(2).y); }),
        ModalScript::Do([&](HWND) { headless::MovePointer(BarItem(1).x, BarItem(1).y); }),
        ModalScript::Do([&](HWND) { headless::MovePointer(file0.x, file0.y); }),
        ModalScript::Do([&](HWND) { uitest::ClickAt(PopupItem(2)); }),
    });
    // Opens the File popup; the script then does the rest before control comes back to the checks.
    uitest::ClickAt(file0);
    uitest::Pump();
    EXPECT_TRUE(script.Done());
    using P = std::pair<UINT, UINT>;
    const UINT kMouse = MF_HILITE | MF_MOUSESELECT;
    // Popups are reported by position in the bar, items by command id. The final pair of 0 and
    // 0xFFFF, with a null menu, is how WM_MENUSELECT says that the menu has closed.
    std::vector<P> want = {
        {0, MF_POPUP | kMouse}, // the File popup
        {100, kMouse},          // Setup...
        {101, kMouse},          // Exit (the separator is skipped)
        {1, MF_POPUP | kMouse}, // the Help popup
        {0, MF_POPUP | kMouse}, // File again
        {101, kMouse},          // Exit, chosen
        {0, 0xFFFF},            // the menu closes
    };
    EXPECT_EQ(m_log.selects, want);
    // The menu reported is the one that holds the item: the bar for File itself, the File popup
    // for Setup.
    EXPECT_EQ(m_log.selectMenus.front(), m_menu);
    EXPECT_EQ(m_log.selectMenus[1], file);
    EXPECT_EQ(m_log.selectMenus.back(), nullptr);
    EXPECT_EQ(m_log.commands, (std::vector<WPARAM>{101}));
    // WM_INITMENUPOPUP comes again for each popup opened, so only the first three messages and the
    // last are fixed.
    ASSERT_GE(m_log.order.size(), 4u);
    EXPECT_EQ(m_log.order.front(), static_cast<UINT>(WM_ENTERMENULOOP));
    EXPECT_EQ(m_log.order[1], static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(m_log.order[2], static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(m_log.order.back(), static_cast<UINT>(WM_EXITMENULOOP));
}

TEST_F(MenuTest, TheKeyboardOpensMovesChoosesAndLeaves) {
    // Alt+H opens Help; Down twice; Enter chooses "&How to Use Help".
    ModalScript script({
        ModalScript::Do([](HWND) {
            // Help opens with its first item, 102, highlighted; two steps down pass 104 and reach
            // 105.
            uitest::Key(VK_DOWN);
            uitest::Key(VK_DOWN);
        }),
        ModalScript::Do([](HWND) { uitest::Key(VK_RETURN); }),
    });
    SetFocus(m_frame);
    uitest::AltKey('h');
    uitest::Pump();
    EXPECT_EQ(m_log.commands, (std::vector<WPARAM>{105}));
    // No MF_MOUSESELECT, because these highlights come from the keyboard.
    const UINT kKeys = MF_HILITE;
    std::vector<std::pair<UINT, UINT>> want = {
        {1, MF_POPUP | kKeys}, {102, kKeys}, {104, kKeys}, {105, kKeys}, {0, 0xFFFF}};
    EXPECT_EQ(m_log.selects, want);
    // F10 enters the bar, a mnemonic opens its popup, another chooses; Escape leaves.
    m_log = FrameLog{};
    ModalScript script2({
        ModalScript::Do([](HWND) { headless::Type("f"); }),
        ModalScript::Do([](HWND) { headless::Type("x"); }),
    });
    uitest::Key(VK_F10);
    uitest::Pump();
    EXPECT_EQ(m_log.commands, (std::vector<WPARAM>{101}));
    // Assigning to m_log empties it in place, so g_log still points to the right object.
    m_log = FrameLog{};
    ModalScript script3({
        ModalScript::Do([](HWND) { uitest::Key(VK_RIGHT); }),
        ModalScript::Do([](HWND) { uitest::Key(VK_ESCAPE); }),
    });
    // Alt pressed and released alone enters the bar with File highlighted and no popup open. Right
    // then moves to Help, and a single Escape is enough to leave.
    headless::KeyDown(VK_MENU);
    headless::KeyUp(VK_MENU);
    uitest::Pump();
    EXPECT_TRUE(m_log.commands.empty());
    ASSERT_GE(m_log.selects.size(), 2u);
    EXPECT_EQ(m_log.selects[0], (std::pair<UINT, UINT>{0, MF_POPUP | MF_HILITE}));
    EXPECT_EQ(m_log.selects[1], (std::pair<UINT, UINT>{1, MF_POPUP | MF_HILITE}));
}

TEST_F(MenuTest, TheSystemMenuSendsSystemCommands) {
    HMENU sys = GetSystemMenu(m_frame, FALSE);
    ASSERT_NE(sys, nullptr);
    // Asking again must give the same handle, not a fresh copy of the system menu.
    EXPECT_EQ(GetSystemMenu(m_frame, FALSE), sys);
    EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    ModalScript script({
        ModalScript::Do([](HWND) { uitest::Key(VK_DOWN); }), // Move: Restore is greyed here
        ModalScript::Do([](HWND) { headless::Type("n"); }),  // Mi&nimize
    });
    SetFocus(m_frame);
    uitest::AltKey(' ');
    uitest::Pump();
    // Choosing from the system menu sends WM_SYSCOMMAND, not WM_COMMAND.
    EXPECT_EQ(m_log.sysCommands, (std::vector<WPARAM>{SC_MINIMIZE}));
    bool sawSystem = false;
    // Items of the system menu carry MF_SYSMENU in their flags, which tells them from the
    // program's own.
    for (auto& s : m_log.selects)
        sawSystem = sawSystem || (s.first == SC_MOVE && (s.second & MF_SYSMENU));
    EXPECT_TRUE(sawSystem);
    // The frame is neither minimized nor maximized, so there is nothing to restore.
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED,
              static_cast<UINT>(MF_GRAYED));
}

TEST_F(MenuTest, APopupMenuCanReturnItsCommand) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "&One");
    AppendMenuA(popup, MF_STRING, 2, "&Two");
    ModalScript script({ModalScript::Do([](HWND) { headless::Type("t"); })});
    // The call returns only when the menu has closed. With TPM_RETURNCMD the choice is its result
    // and no WM_COMMAND is sent.
    UINT cmd =
        static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, m_frame, nullptr));
    EXPECT_EQ(cmd, 2u);
    EXPECT_TRUE(m_log.commands.empty());
    // This popup belongs to no window or menu bar, so the test must destroy it itself.
    DestroyMenu(popup);
}

TEST_F(MenuTest, AnotherWindowBecomingActiveClosesTheMenuAndFreesTheInput) {
    // A timer of the program opens a full-screen window while the menu is open.
    static HWND s_cover = nullptr;
    // The variable is static because a timer callback cannot capture; clearing it here covers a
    // repeated run, where the initializer does not run again.
    s_cover = nullptr;
    SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
        // The timer would otherwise repeat and open another cover each time.
        KillTimer(nullptr, id);
        s_cover = CreateWindowExA(WS_EX_TOPMOST, "static", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, nullptr, nullptr);
    });
    // Nothing to do in the menu: it waits, and the timer fires.
    ModalScript script({[](HWND) { return false; }});
    uitest::ClickAt(BarItem(0));
    // Returns only because the new active window ends the menu loop; no input closes the menu
    // here.
    uitest::Pump();
    ASSERT_NE(s_cover, nullptr);
    EXPECT_EQ(GetActiveWindow(), s_cover);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(m_log.order.back(), static_cast<UINT>(WM_EXITMENULOOP));
    // The log must end as after any other closing, so the frame never keeps a stale highlight.
    EXPECT_EQ(m_log.selects.back(), (std::pair<UINT, UINT>{0, 0xFFFF}));
    EXPECT_TRUE(m_log.commands.empty());
    DestroyWindow(s_cover);
}

// Takes the queued key messages without handling them, so that GetKeyState (which follows the
// messages taken) sees the keys held.
void TakeKeyMessages() {
    MSG m;
    // The filter leaves all other messages in the queue.
    while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

TEST_F(MenuTest, AnAcceleratorTurnsF1IntoItsCommand) {
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(2));
    ASSERT_NE(table, nullptr);
    // With no buffer the call returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 1);
    // Built by hand and passed straight to the translator, so the state of F1 itself plays no
    // part.
    MSG down{m_frame, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(m_frame, table, &down), 1);
    // The high word 1 marks a command from an accelerator; one chosen from a menu has 0. The
    // command is sent at once, so no pumping is needed.
    EXPECT_EQ(m_log.commands, (std::vector<WPARAM>{MAKEWPARAM(57670, 1)}));
    MSG other{m_frame, WM_KEYDOWN, VK_F2, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(m_frame, table, &other), 0);
    // With Shift held the entry (no FSHIFT) does not match.
    headless::KeyDown(VK_SHIFT);
    TakeKeyMessages();
    EXPECT_EQ(TranslateAcceleratorA(m_frame, table, &down), 0);
    headless::KeyUp(VK_SHIFT);
    TakeKeyMessages();
    // A greyed menu item's command is taken but not sent.
    const ACCEL setup[] = {{FVIRTKEY | FALT, 'S', 100}};
    HACCEL t2 = CreateAcceleratorTableA(setup, 1);
    EnableMenuItem(m_menu, 100, MF_BYCOMMAND | MF_GRAYED);
    headless::KeyDown(VK_MENU);
    TakeKeyMessages();
    // With Alt held a key arrives as WM_SYSKEYDOWN, and the FALT entry has to match that message
    // too.
    MSG alts{m_frame, WM_SYSKEYDOWN, 'S', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(m_frame, t2, &alts), 1);
    headless::KeyUp(VK_MENU);
    TakeKeyMessages();
    // Still only the command of F1, although the greyed one was reported as translated.
    EXPECT_EQ(m_log.commands.size(), 1u);
    EXPECT_TRUE(DestroyAcceleratorTable(t2));
    // The handle is dead after the first call, so the second must fail.
    EXPECT_FALSE(DestroyAcceleratorTable(t2));
}

TEST_F(MenuTest, TheMenuBarIsDrawnInTheFrame) {
    std::vector<RECT> items = platform::ui::MenuBarItems(m_frame);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_LT(items[0].right, items[1].right);
    // The bar lies outside the client area, so the window DC is needed; its coordinates match
    // those of MenuBarItems.
    HDC dc = GetWindowDC(m_frame);
    // Ink of "&File" inside its item.
    int dark = 0;
    for (int y = items[0].top; y < items[0].bottom; ++y)
        for (int x = items[0].left; x < items[0].right; ++x)
            dark += GetRValue(GetPixel(dc, x, y)) < 96;
    ReleaseDC(m_frame, dc);
    // A low bar on purpose: it proves that text is there without tying the test to exact glyphs.
    EXPECT_GT(dark, 15);
}

} // namespace
