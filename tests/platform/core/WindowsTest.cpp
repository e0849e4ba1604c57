// Windows and classes written like small programs on the headless desktop.
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DrawTarget.h"
#include "platform/core/WindowSystem.h"

namespace {

// Window procedures are free functions with no access to the fixture, so what they record goes
// into this shared vector. SetUp clears it after the desktop reset, and tests clear it again
// before the step they want to look at.
std::vector<std::string> g_log;

// The text is cut to 63 bytes plus the terminator, so test titles have to stay shorter than that
// to compare equal.
std::string Name(HWND h) {
    char buf[64];
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
}

LRESULT CALLBACK LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_NCCREATE: {
        // Default handling runs before the log entry because it is what stores the title; logged
        // first, the entry would lack the window's name.
        LRESULT r = DefWindowProcA(h, m, w, l);
        g_log.push_back("nccreate " + Name(h));
        return r;
    }
    case WM_CREATE: {
        g_log.push_back("create " + Name(h));
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
        // The creation parameter is only a marker compared by value and never dereferenced. A
        // value of 1 makes WM_CREATE answer -1, which makes CreateWindowExA fail.
        if (cs->lpCreateParams == reinterpret_cast<void*>(1))
            return -1;
        return 0;
    }
    case WM_DESTROY:
        g_log.push_back("destroy " + Name(h));
        return 0;
    case WM_NCDESTROY:
        g_log.push_back("ncdestroy " + Name(h));
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first: when several tests share a process, a "Logging" class left by the
        // previous one would make the registration below return 0 and fail the assertion.
        headless::ResetDesktop(640, 480);
        g_log.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "Logging";
        wc.hInstance = GetModuleHandleA(nullptr);
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    // Position and size are fixed at (10, 10) and 100 by 80, and the geometry test counts on that
    // offset of 10. The id travels in the menu argument, which is a control id only for WS_CHILD
    // windows, so top-level windows leave it at 0.
    HWND Make(const char* title, DWORD style, HWND parent = nullptr, int id = 0,
              void* param = nullptr) {
        return CreateWindowExA(0, "Logging", title, style, 10, 10, 100, 80, parent,
                               reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)),
                               GetModuleHandleA(nullptr), param);
    }
};

TEST_F(WindowsTest, TheDesktopWindowHoldsTheTopLevelWindows) {
    HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(IsWindow(desktop));
    EXPECT_TRUE(IsWindowVisible(desktop));
    char name[16] = {};
    GetClassNameA(desktop, name, sizeof name);
    EXPECT_STREQ(name, "#32769");
    RECT r;
    ASSERT_TRUE(GetClientRect(desktop, &r));
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    EXPECT_EQ(GetWindow(desktop, GW_CHILD), nullptr);
    HWND a = Make("a", WS_POPUP);
    HWND b = Make("b", WS_POPUP);
    HWND child = Make("c", WS_CHILD, a);
    // The children of the desktop are the top-level windows, front first.
    std::vector<HWND> seen;
    for (HWND w = GetWindow(desktop, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        seen.push_back(w);
    // b was made last and so comes first. c is missing because it is a child of a, not of the
    // desktop.
    EXPECT_EQ(seen, (std::vector<HWND>{b, a}));
    EXPECT_FALSE(DestroyWindow(desktop));
    // A window made with the desktop as parent is a top-level window.
    HWND top = CreateWindowExA(0, "Logging", "t", WS_POPUP, 0, 0, 5, 5, desktop, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetWindow(desktop, GW_CHILD), top);
    // SetParent returns the former parent, a. Once moved under the desktop, the child reports no
    // parent at all rather than the desktop's handle, just as the window made with the desktop as
    // parent does.
    EXPECT_EQ(SetParent(child, desktop), a);
    EXPECT_EQ(GetParent(child), nullptr);
}

TEST_F(WindowsTest, CreationAndDestructionSendTheirMessagesInOrder) {
    HWND top = Make("top", WS_OVERLAPPED);
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, top, 1);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, a, 2);
    ASSERT_TRUE(top && a && b);
    // Each window finishes both of its creation messages before the call returns, so the entries
    // come in pairs and never interleave.
    EXPECT_EQ(g_log, (std::vector<std::string>{"nccreate top", "create top", "nccreate a",
                                               "create a", "nccreate b", "create b"}));
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    // WM_DESTROY goes parent first; WM_NCDESTROY comes last, after the children are gone.
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy top", "destroy a", "destroy b",
                                               "ncdestroy b", "ncdestroy a", "ncdestroy top"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
    // The desktop window is not part of this count, which is why it can reach zero.
    EXPECT_EQ(headless::LiveWindowCount(), 0u);
}

TEST_F(WindowsTest, CreateFailsWhenCreateAnswersMinusOne) {
    HWND h = Make("bad", WS_POPUP, nullptr, 0, reinterpret_cast<void*>(1));
    EXPECT_EQ(h, nullptr);
    // The refused window has already been through WM_NCCREATE, so it is torn down like any other:
    // WM_NCDESTROY is its last message, and no live window stays behind the null result.
    EXPECT_EQ(g_log.back(), "ncdestroy bad");
    EXPECT_EQ(headless::LiveWindowCount(), 0u);
}

TEST_F(WindowsTest, StaleHandlesFailCleanlyEvenWhenTheSlotIsReused) {
    HWND first = Make("first", WS_POPUP);
    DestroyWindow(first);
    HWND second = Make("second", WS_POPUP);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(IsWindow(first));
    // A stale handle that led to the new window would answer 6, the length of "second", so 0 shows
    // that the message reached nobody.
    EXPECT_EQ(SendMessageA(first, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(first, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowTextA(first, "x"));
    RECT r;
    EXPECT_FALSE(GetWindowRect(first, &r));
    // Checks that the refused SetWindowTextA call above did not put its "x" on the newer window.
    EXPECT_EQ(Name(second), "second");
}

TEST_F(WindowsTest, ClassRegistrationRules) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "LOGGING";
    wc.hInstance = GetModuleHandleA(nullptr);
    // SetUp has registered "Logging" for the same module, so this spelling counts as a duplicate.
    EXPECT_EQ(RegisterClassA(&wc), 0) << "class names compare case-blind";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    WNDCLASSA info{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "logging", &info));
    EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
    // This window keeps the class in use, so the first attempt to unregister has to come while it
    // exists and the second after it is destroyed.
    HWND h = Make("w", WS_POPUP);
    EXPECT_EQ(GetClassLongA(h, GCL_HMODULE),
              reinterpret_cast<ULONG_PTR>(GetModuleHandleA(nullptr)));
    EXPECT_FALSE(UnregisterClassA("Logging", GetModuleHandleA(nullptr))) << "class has windows";
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("Logging", GetModuleHandleA(nullptr)));
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "Logging", &info));
    EXPECT_EQ(
        CreateWindowExA(0, "Logging", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST_F(WindowsTest, FindWindowMatchesClassAndTitleIncludingHiddenTopLevels) {
    HWND hidden = Make("Hidden one", WS_POPUP);
    HWND shown = Make("Shown one", WS_POPUP | WS_VISIBLE);
    HWND child = Make("Child", WS_CHILD | WS_VISIBLE, shown, 5);
    EXPECT_EQ(FindWindowA("logging", "Hidden one"), hidden);
    EXPECT_EQ(FindWindowA(nullptr, "Shown one"), shown);
    EXPECT_EQ(FindWindowA(nullptr, "Child"), nullptr) << "only top-level windows";
    // Both top-level windows have this class, so the check asks only that one is found, not which.
    EXPECT_NE(FindWindowA("Logging", nullptr), nullptr);
    EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);
    HWND cbt = headless::CreateForeignWindow({"CBT", "Tutorial"});
    EXPECT_EQ(FindWindowA("CBT", nullptr), cbt);
    EXPECT_EQ(GetDlgItem(shown, 5), child);
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_EQ(GetParent(child), shown);
}

TEST_F(WindowsTest, NewChildrenGoBelowOlderSiblings) {
    HWND top = Make("top", WS_POPUP | WS_VISIBLE);
    HWND first = Make("1", WS_CHILD | WS_VISIBLE, top, 1);
    HWND second = Make("2", WS_CHILD | WS_VISIBLE, top, 2);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    // With SWP_NOMOVE and SWP_NOSIZE the four zeros are ignored and only the stacking order
    // changes.
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
}

TEST_F(WindowsTest, TopmostWindowsStayAboveTheOthers) {
    HWND a = Make("a", WS_POPUP | WS_VISIBLE);
    HWND saver = Make("saver", WS_POPUP | WS_VISIBLE);
    SetWindowPos(saver, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(GetWindowLongA(saver, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // b is made after saver became topmost and still goes below it. Raising a then lifts it over b
    // but not over saver, giving saver, a, b from front to back.
    HWND b = Make("b", WS_POPUP | WS_VISIBLE);
    BringWindowToTop(a);
    EXPECT_EQ(GetTopWindow(nullptr), saver);
    EXPECT_EQ(GetWindow(saver, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
}

TEST_F(WindowsTest, GeometryOfFramesAndClients) {
    HWND frame =
        CreateWindowExA(0, "Logging", "f", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                        50, 40, 200, 150, nullptr, nullptr, nullptr, nullptr);
    RECT wr, cr;
    GetWindowRect(frame, &wr);
    GetClientRect(frame, &cr);
    EXPECT_EQ(wr.left, 50);
    EXPECT_EQ(wr.right - wr.left, 200);
    // One thickness serves all four sides in the sums below. If it were 3 and the caption 18, the
    // 200 by 150 window would have a client area of 194 by 126.
    int frameWidth = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(cr.right, 200 - 2 * frameWidth);
    EXPECT_EQ(cr.bottom, 150 - 2 * frameWidth - GetSystemMetrics(SM_CYCAPTION));
    HWND child = Make("c", WS_CHILD | WS_VISIBLE, frame, 3);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    // The frame's position, its border and the child's offset of 10 add up: with a border of 3
    // that is 50 + 3 + 10 = 63. The vertical sum has the caption height as well.
    EXPECT_EQ(p.x, 50 + frameWidth + 10);
    EXPECT_EQ(p.y, 40 + frameWidth + GetSystemMetrics(SM_CYCAPTION) + 10);
    // Converting the same screen point back through the frame must cancel the border and caption,
    // leaving the child's own offset.
    ScreenToClient(frame, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    RECT adjusted{0, 0, 100, 100};
    AdjustWindowRect(&adjusted, WS_CAPTION, FALSE);
    // The client rectangle starts at 0 and grows outwards, so the top becomes negative: -21 with a
    // border of 3 and a caption of 18.
    EXPECT_EQ(adjusted.top, -frameWidth - GetSystemMetrics(SM_CYCAPTION));
}

// Holds each WM_SIZE with its wParam, the part that tells minimised from restored.
std::vector<std::pair<UINT, WPARAM>> g_sizes;
LRESULT CALLBACK SizeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_SIZE)
        g_sizes.push_back({m, w});
    return DefWindowProcA(h, m, w, l);
}

TEST_F(WindowsTest, MinimiseAndRestoreSendSizeAndKeepThePosition) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SizeProc;
    wc.lpszClassName = "Sizer";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "Sizer", "s", WS_OVERLAPPED | WS_MINIMIZEBOX | WS_VISIBLE, 30, 30,
                             120, 90, nullptr, nullptr, nullptr, nullptr);
    // Drops any size messages sent during creation, so that the last entry belongs to the
    // ShowWindow call under test.
    g_sizes.clear();
    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    ASSERT_FALSE(g_sizes.empty());
    EXPECT_EQ(g_sizes.back().second, static_cast<WPARAM>(SIZE_MINIMIZED));
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(g_sizes.back().second, static_cast<WPARAM>(SIZE_RESTORED));
    RECT r;
    GetWindowRect(h, &r);
    // The window rectangle must be the one given at creation again, not that of the minimised
    // window.
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 120);
    // A hidden window restored from minimised becomes visible again.
    ShowWindow(h, SW_MINIMIZE);
    // The window is now both minimised and hidden, so the single SW_RESTORE below has to undo two
    // states.
    ShowWindow(h, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(h));
    ShowWindow(h, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(IsIconic(h));
}

// Subclassing: a new procedure sees the messages first and passes them to the old one.
WNDPROC g_oldProc = nullptr;
int g_subclassSeen = 0;
LRESULT CALLBACK SubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 1) {
        ++g_subclassSeen;
        // Adding 7 to the old procedure's answer shows that both ran: LoggingProc hands this
        // message to the default procedure, which answers 0, so the sender gets 7.
        return 7 + CallWindowProcA(g_oldProc, h, m, w, l);
    }
    return CallWindowProcA(g_oldProc, h, m, w, l);
}

TEST_F(WindowsTest, SubclassingChainsToTheOldProcedure) {
    HWND h = Make("sub", WS_POPUP);
    // SetWindowLongA returns the procedure it replaces. SubclassProc forwards through g_oldProc,
    // so the value has to be stored before a message is sent to the window.
    g_oldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    EXPECT_EQ(g_oldProc, &LoggingProc);
    EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc));
    EXPECT_EQ(SendMessageA(h, WM_USER + 1, 0, 0), 7);
    EXPECT_EQ(g_subclassSeen, 1);
    g_log.clear();
    DestroyWindow(h);
    EXPECT_EQ(g_log.back(), "ncdestroy sub") << "the old procedure still gets what is passed on";
    // The handle is dead by now, so the query answers 0 and not the module given at creation.
    EXPECT_EQ(GetWindowLongA(h, GWL_HINSTANCE), 0);
}

// Focus and activation.
std::vector<std::string> g_focusLog;
LRESULT CALLBACK FocusProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Leaving early here also keeps GetWindowTextA from recursing: the WM_GETTEXT it sends to this
    // same procedure goes straight to default handling.
    if (m != WM_SETFOCUS && m != WM_KILLFOCUS && m != WM_ACTIVATE)
        return DefWindowProcA(h, m, w, l);
    char t[16];
    GetWindowTextA(h, t, sizeof t);
    if (m == WM_SETFOCUS)
        g_focusLog.push_back(std::string("setfocus ") + t);
    if (m == WM_KILLFOCUS)
        g_focusLog.push_back(std::string("killfocus ") + t);
    // Only the low word says whether the window is being activated; zero means it is losing
    // activation. The high word carries the minimised state and must not be taken into account.
    if (m == WM_ACTIVATE)
        g_focusLog.push_back(std::string(LOWORD(w) ? "activate " : "deactivate ") + t);
    return DefWindowProcA(h, m, w, l);
}

TEST_F(WindowsTest, FocusAndActivationMessages) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = FocusProc;
    wc.lpszClassName = "Focus";
    RegisterClassA(&wc);
    auto make = [](const char* t, DWORD style, HWND parent) {
        return CreateWindowExA(0, "Focus", t, style, 0, 0, 50, 50, parent, nullptr, nullptr,
                               nullptr);
    };
    HWND one = make("one", WS_POPUP | WS_VISIBLE, nullptr);
    HWND edit = make("edit", WS_CHILD | WS_VISIBLE, one);
    EXPECT_EQ(GetActiveWindow(), one);
    EXPECT_EQ(GetFocus(), one);
    g_focusLog.clear();
    SetFocus(edit);
    // Moving the focus to a child inside the active window gives no activation messages, only the
    // two focus changes.
    EXPECT_EQ(g_focusLog, (std::vector<std::string>{"killfocus one", "setfocus edit"}));
    HWND two = make("two", WS_POPUP, nullptr);
    g_focusLog.clear();
    SetForegroundWindow(two);
    EXPECT_EQ(GetForegroundWindow(), two);
    EXPECT_EQ(GetActiveWindow(), two);
    EXPECT_EQ(GetFocus(), two);
    // The old side is finished before the new one starts. The focus is taken from edit, the child
    // that held it, and not from its parent "one", which only loses activation.
    EXPECT_EQ(g_focusLog, (std::vector<std::string>{"deactivate one", "killfocus edit",
                                                    "activate two", "setfocus two"}));
    // Destroying the active window activates another one.
    DestroyWindow(two);
    EXPECT_EQ(GetActiveWindow(), one);
    // A window of another program can be in the foreground, and then none of ours is active.
    HWND other = headless::CreateForeignWindow({"Notepad", "Untitled"});
    SetForegroundWindow(other);
    EXPECT_EQ(GetForegroundWindow(), other);
}

TEST_F(WindowsTest, LastActivePopupIsTheOwnedWindowLastActivated) {
    HWND main = Make("main", WS_OVERLAPPED | WS_VISIBLE);
    // With no owned pop-up activated, the window itself is the answer; the same holds again after
    // the dialog is destroyed.
    EXPECT_EQ(GetLastActivePopup(main), main);
    HWND dialog = Make("dialog", WS_POPUP | WS_VISIBLE, main);
    EXPECT_EQ(GetParent(dialog), main) << "a pop-up's parent argument is its owner";
    EXPECT_EQ(GetLastActivePopup(main), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetLastActivePopup(main), main);
}

TEST_F(WindowsTest, WindowTextAndWordsRoundTrip) {
    HWND h = Make("start", WS_POPUP);
    SetWindowTextA(h, "Größe"); // bytes pass unchanged
    char buf[4];
    // The text is seven bytes in UTF-8, with two each for ö and ß. A buffer of four holds three
    // bytes and the terminator, so the copy stops halfway through ö, after its first byte C3.
    EXPECT_EQ(GetWindowTextA(h, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "Gr\xC3");
    EXPECT_EQ(GetWindowTextLengthA(h), 7);
    SetWindowLongA(h, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & WS_POPUP, static_cast<LONG_PTR>(WS_POPUP));
}

// ---- Stacking, clipping and hits among siblings ----------------------------------------------

// Windows named "clear ..." let the pointer through (HTTRANSPARENT) and paint nothing at all;
// the others paint their class background. Button presses are logged by name.
std::vector<std::string> g_presses;

LRESULT CALLBACK LayerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Has to come before Name(), which reads the title by sending WM_GETTEXT to this same
    // procedure; without this exit the two would call each other without end.
    if (m == WM_GETTEXT || m == WM_GETTEXTLENGTH)
        return DefWindowProcA(h, m, w, l);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "clear cover" matches, "not clear" does not.
    bool clear = Name(h).rfind("clear", 0) == 0;
    switch (m) {
    case WM_NCHITTEST:
        if (clear)
            return HTTRANSPARENT;
        break;
    case WM_ERASEBKGND:
        // Answering 1 claims the background is already erased, so the class brush is not used and
        // whatever lies beneath stays on the screen.
        if (clear)
            return 1;
        break;
    case WM_PAINT:
        if (clear) {
            // Nothing calls BeginPaint here, so the update region has to be cleared by hand;
            // otherwise WM_PAINT would keep coming back.
            ValidateRect(h, nullptr);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        g_presses.push_back(Name(h));
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        g_presses.clear();
        const struct {
            const char* name;
            COLORREF color;
        } classes[] = {
            {"Blue", RGB(0, 0, 255)}, {"Red", RGB(255, 0, 0)}, {"White", RGB(255, 255, 255)}};
        for (const auto& c : classes) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = LayerProc;
            wc.hbrBackground = CreateSolidBrush(c.color);
            wc.lpszClassName = c.name;
            RegisterClassA(&wc);
        }
        // A WS_POPUP window without border or caption has its client origin at its corner, so
        // client point (60, 60) is screen point (160, 160).
        m_top = Make("White", "top", WS_POPUP | WS_VISIBLE, nullptr, 100, 100, 300, 200);
    }
    static HWND Make(const char* cls, const char* name, DWORD style, HWND parent, int x, int y,
                     int cx, int cy) {
        return CreateWindowExA(0, cls, name, style, x, y, cx, cy, parent, nullptr, nullptr,
                               nullptr);
    }
    // The colour the screen shows at a point of the top window's client area.
    COLORREF At(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(m_top, &p);
        // Surface pixels have red in bits 16 to 23, while a COLORREF has it in the lowest byte, so
        // the channels are taken apart and put together again. Callers pump messages first, since
        // the pixel shows only what has been painted by then.
        uint32_t px = platform::ScreenSurface()->Row(p.y)[p.x];
        return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
    }
    void PressAt(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(m_top, &p);
        // The press goes in as pointer input at a screen position, not as a message to a chosen
        // window, so hit testing decides who gets it. Pumping before returning means g_presses is
        // up to date for the caller.
        headless::MovePointer(p.x, p.y);
        headless::ButtonDown(0);
        headless::ButtonUp(0);
        headless::PumpUntilIdle();
    }
    HWND m_top = nullptr;
};

TEST_F(LayersTest, AChildDrawsOverTheSiblingsAboveItUnlessItClipsThem) {
    for (DWORD clip : {static_cast<DWORD>(0), static_cast<DWORD>(WS_CLIPSIBLINGS)}) {
        SCOPED_TRACE(clip ? "clipping" : "not clipping");
        // Made first, the frame lies above the field made inside it, as a group box does.
        HWND frame = Make("Blue", "frame", WS_CHILD | WS_VISIBLE, m_top, 10, 10, 200, 150);
        HWND field = Make("Red", "field", WS_CHILD | WS_VISIBLE | clip, m_top, 50, 50, 100, 60);
        ASSERT_EQ(GetWindow(m_top, GW_CHILD), frame);
        headless::PumpUntilIdle();
        EXPECT_EQ(At(20, 20), RGB(0, 0, 255));
        // The point (60, 60) lies in both windows, while (20, 20) lies in the frame alone. A field
        // with WS_CLIPSIBLINGS leaves out the part covered by the frame above it; without the
        // style it paints over the frame.
        EXPECT_EQ(At(60, 60), clip ? RGB(0, 0, 255) : RGB(255, 0, 0));
        // Both go before the next pass, so that the new frame is again the first child and no old
        // pixels' owners remain on top.
        DestroyWindow(frame);
        DestroyWindow(field);
    }
}

TEST_F(LayersTest, APressOnATransparentChildReachesTheSiblingBeneathIt) {
    // Made first, the cover lies above the two children that follow, and its 200 by 150 area
    // contains both of them.
    Make("Blue", "clear cover", WS_CHILD | WS_VISIBLE, m_top, 0, 0, 200, 150);
    Make("Red", "field", WS_CHILD | WS_VISIBLE, m_top, 50, 50, 100, 60);
    HWND off =
        Make("Red", "disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, m_top, 150, 110, 40, 30);
    PressAt(60, 60);   // the cover lets it through to the field
    PressAt(10, 10);   // nothing beneath the cover there: the parent
    PressAt(160, 120); // a disabled child gives its input to the parent
    EXPECT_EQ(g_presses, (std::vector<std::string>{"field", "top", "top"}));
    // Same point as the last press: only the enabled state differs, so the changed receiver is due
    // to that alone.
    EnableWindow(off, TRUE);
    PressAt(160, 120);
    EXPECT_EQ(g_presses.back(), "disabled");
}

TEST_F(LayersTest, APanelMadeAgainIsNotHiddenUnderAClearScreenSizedChild) {
    // A panel, then a clear child as large as the screen below it; the panel goes and comes
    // back, now below the clear child.
    HWND panel = Make("Red", "panel", WS_CHILD | WS_VISIBLE, m_top, 0, 0, 300, 200);
    HWND clear = Make("Blue", "clear watch", WS_CHILD | WS_VISIBLE, m_top, 0, 0, 640, 480);
    DestroyWindow(panel);
    panel = Make("Red", "panel", WS_CHILD | WS_VISIBLE, m_top, 0, 0, 300, 200);
    // The remade panel joined at the bottom of the order, so the clear child now covers it. The
    // checks below mean something only in this arrangement.
    ASSERT_EQ(GetWindow(m_top, GW_CHILD), clear);
    HWND field = Make("White", "field", WS_CHILD | WS_VISIBLE, panel, 20, 20, 50, 30);
    headless::PumpUntilIdle();
    EXPECT_EQ(At(150, 150), RGB(255, 0, 0)) << "the panel shows";
    EXPECT_EQ(At(30, 30), RGB(255, 255, 255)) << "and so do its controls";
    PressAt(150, 150);
    PressAt(30, 30);
    EXPECT_EQ(g_presses, (std::vector<std::string>{"panel", "field"}));
    // WindowFromPoint takes screen coordinates, hence the 100 added for the top window's position.
    // It has to look past the clear child and then down through the panel to its control.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 30, 100 + 30}), field);
}

} // namespace

namespace {

TEST(ProcessIdTest, IsThisProcesssAndAForkedChildsIsItsOwn) {
    // Asking before the fork matters: an id remembered from this call would be wrong in the child,
    // which the comparison there would show.
    ASSERT_EQ(platform::CurrentProcessId(), static_cast<DWORD>(getpid()));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child sends its verdict through the pipe, because a failed expectation recorded in
        // its own copy of the test state would not reach the parent.
        const char same = platform::CurrentProcessId() == static_cast<DWORD>(getpid()) ? 1 : 0;
        (void)!write(fds[1], &same, 1);
        // _exit skips the exit handlers and stream buffers copied from the parent, so the child
        // does not run the test program's shutdown or print its pending output twice.
        _exit(0);
    }
    // With the parent's writing end closed, a child that dies without writing makes read() return
    // 0 instead of blocking for good.
    close(fds[1]);
    char same = 0;
    EXPECT_EQ(read(fds[0], &same, 1), 1);
    close(fds[0]);
    // Collects the child so that no zombie process is left.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(same, 1);
    EXPECT_EQ(platform::CurrentProcessId(), static_cast<DWORD>(getpid()));
}

} // namespace
