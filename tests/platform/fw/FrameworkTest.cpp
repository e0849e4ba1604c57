// The framework's window objects: creation, typed dispatch, default processing, subclassing,
// self-deleting frames.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/ResourceTable.h"
#include "platform/fw/CDialog.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CStatic.h"
#include "platform/fw/CWinApp.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

PLATFORM_STRING(61002, "Frame Title\nextra part");

// A frame of its own with a menu bar and F1 as its help accelerator.
const MenuItemTemplate kFileItems[] = {
    menu::Item("&Setup...", 100),
    menu::Separator(),
    menu::Item("E&xit", 101),
};
const MenuItemTemplate kBarItems[] = {menu::Popup("&File", kFileItems)};
const MenuTemplate kFrameMenu = {kBarItems, 1};
const ACCEL kFrameAccel[] = {{FVIRTKEY, VK_F1, ID_HELP}};
PLATFORM_STRING(61003, "Help Frame");
PLATFORM_RESOURCE(kFrameMenuResource, RT_MENU, 61003, &kFrameMenu, 0);
PLATFORM_RESOURCE(kFrameAccelResource, RT_ACCELERATOR, 61003, kFrameAccel, sizeof kFrameAccel);

std::vector<std::string> g_log;

class LoggingWnd : public CWnd {
public:
    ~LoggingWnd() override { g_log.push_back("deleted"); }

protected:
    int OnCreate(LPCREATESTRUCTA cs) override {
        g_log.push_back(std::string("create ") + cs->lpszName);
        return CWnd::OnCreate(cs);
    }
    void OnTimer(UINT_PTR id) override { g_log.push_back("timer " + std::to_string(id)); }
    void OnKeyUp(UINT vk, UINT, UINT) override { g_log.push_back("keyup " + std::to_string(vk)); }
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }
    void OnDestroy() override {
        g_log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override { g_log.push_back("postncdestroy"); }
};

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop();
        g_log.clear();
    }
};

TEST_F(FrameworkTest, CreateExAttachesTheObjectBeforeTheFirstMessage) {
    LoggingWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "logged", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create logged"}));
    w.SetTimer(98, 3000);
    headless::AdvanceClock(3000);
    SetFocus(w.m_hWnd);
    headless::KeyUp(VK_ESCAPE);
    headless::PumpUntilIdle();
    EXPECT_EQ(g_log.back(), "keyup 27");
    EXPECT_EQ(g_log[1], "timer 98");
    // Unhandled messages get the default processing: the title reads back.
    char title[32];
    GetWindowTextA(w.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "logged");
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(g_log[g_log.size() - 2], "destroy");
    EXPECT_EQ(g_log.back(), "postncdestroy");
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST_F(FrameworkTest, SubclassingAStaticKeepsItsBehaviourBehindTheHandlers) {
    HWND s = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SendMessageA(s, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    WNDPROC staticProc = reinterpret_cast<WNDPROC>(GetWindowLongA(s, GWL_WNDPROC));
    {
        LoggingWnd w;
        ASSERT_TRUE(w.SubclassWindow(s));
        EXPECT_EQ(*w.GetSuperWndProcAddr(), staticProc);
        EXPECT_EQ(SendMessageA(s, WM_NCHITTEST, 0, 0), HTCLIENT) << "the object's handler wins";
        EXPECT_EQ(SendMessageA(s, STM_SETIMAGE, IMAGE_CURSOR, 0), 0)
            << "unhandled messages reach the static procedure";
        EXPECT_FALSE(w.SubclassWindow(s)) << "one object per window";
        w.DestroyWindow();
    }
    EXPECT_FALSE(IsWindow(s));
}

int g_frames = 0;
class CountedFrame : public CFrameWnd {
public:
    CountedFrame() { ++g_frames; }
    ~CountedFrame() override { --g_frames; }
};

TEST_F(FrameworkTest, AFrameTakesItsTitleFromTheStringTableAndDeletesItself) {
    CWinApp app;
    auto* frame = new CountedFrame;
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->LoadFrame(61002, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    char title[64];
    GetWindowTextA(frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Frame Title");
    EXPECT_EQ(g_frames, 1);
    // The close command destroys the main window, which deletes the frame and ends the loop.
    PostMessageA(frame->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(g_frames, 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(FrameworkTest, AStaticChildIsCreatedWithItsId) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CStatic preview;
    ASSERT_TRUE(preview.Create("", WS_VISIBLE, RECT{10, 10, 170, 130}, &parent, 404));
    EXPECT_EQ(GetDlgItem(parent.m_hWnd, 404), preview.m_hWnd);
    RECT r;
    preview.GetClientRect(&r);
    EXPECT_EQ(r.right, 160);
    EXPECT_EQ(r.bottom, 120);
    parent.DestroyWindow();
    EXPECT_EQ(preview.m_hWnd, nullptr);
}

// ---- What a frame hears: menu highlights, registered messages, help ----------------------

// An application that offers F1 help and records what help is asked for.
class HelpApp : public CWinApp {
public:
    void WinHelp(DWORD_PTR data, UINT cmd) override { help.push_back({data, cmd}); }
    BOOL OnCmdMsg(UINT id) override {
        if (id != ID_HELP)
            return CWinApp::OnCmdMsg(id);
        OnHelp();
        return TRUE;
    }
    std::vector<std::pair<DWORD_PTR, UINT>> help;
};

// A frame that handles menu highlights and two registered messages of its own.
class ListeningFrame : public CFrameWnd {
public:
    ListeningFrame()
        : m_kill(RegisterWindowMessageA("FX_KILL_APPS")),
          m_select(RegisterWindowMessageA("VELKToolbar_Select")) {}
    std::vector<std::pair<UINT, UINT>> selects; // (item, flags)
    std::vector<std::string> heard;

protected:
    void OnMenuSelect(UINT item, UINT flags, HMENU menu) override {
        selects.push_back({item, flags});
        CFrameWnd::OnMenuSelect(item, flags, menu);
    }
    LRESULT OnRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == m_kill) {
            heard.push_back("kill");
            PostMessage(WM_CLOSE);
            return 0;
        }
        if (msg == m_select) {
            heard.push_back("select " + std::to_string(wParam) + " " +
                            std::to_string(HIWORD(lParam)));
            return 0;
        }
        return CFrameWnd::OnRegisteredMessage(msg, wParam, lParam);
    }

private:
    UINT m_kill;
    UINT m_select;
};

class FrameMessagesTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        m_frame = new ListeningFrame;
        m_app.m_pMainWnd = m_frame;
        ASSERT_TRUE(
            m_frame->LoadFrame(61003, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
        m_frame->ShowWindow(SW_SHOWNORMAL);
        headless::PumpUntilIdle();
    }
    // Dispatches what is due the way the application's loop does (accelerators first).
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
            m_app.PumpMessage();
    }
    HelpApp m_app;
    ListeningFrame* m_frame = nullptr;
};

TEST_F(FrameMessagesTest, MenuHighlightsReachTheFramesHandler) {
    uitest::ModalScript script({
        uitest::ModalScript::Do([](HWND) { uitest::Key(VK_DOWN); }),
        uitest::ModalScript::Do([](HWND) { uitest::Key(VK_ESCAPE); }),
        uitest::ModalScript::Do([](HWND) { uitest::Key(VK_ESCAPE); }),
    });
    uitest::AltKey('f');
    Pump();
    EXPECT_TRUE(script.Done());
    using P = std::pair<UINT, UINT>;
    ASSERT_GE(m_frame->selects.size(), 4u);
    EXPECT_EQ(m_frame->selects[0], (P{0, MF_POPUP | MF_HILITE})); // the File popup
    EXPECT_EQ(m_frame->selects[1], (P{100, MF_HILITE}));
    EXPECT_EQ(m_frame->selects[2], (P{101, MF_HILITE})); // past the separator
    EXPECT_EQ(m_frame->selects.back(), (P{0, 0xFFFF}));  // the menu closed
}

TEST_F(FrameMessagesTest, RegisteredMessagesReachTheFramesHandlerAndOthersTheDefault) {
    UINT select = RegisterWindowMessageA("velktoolbar_select"); // names are case-blind
    EXPECT_EQ(SendMessageA(m_frame->m_hWnd, select, 100, MAKELPARAM(0, 8)), 0);
    UINT other = RegisterWindowMessageA("VELKLAUNCHMENUBUILD");
    EXPECT_EQ(SendMessageA(m_frame->m_hWnd, other, 1, 2), 0);
    EXPECT_EQ(m_frame->heard, (std::vector<std::string>{"select 100 8"}));
    // Broadcast by another program, the message ends this one the way closing it does.
    HWND h = m_frame->m_hWnd;
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("FX_KILL_APPS"), 0, 0);
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
}

TEST_F(FrameMessagesTest, F1AsksForTheActiveWindowsContext) {
    // The frame's accelerator makes F1 the help command; the frame answers with its resource.
    SetFocus(m_frame->m_hWnd);
    uitest::Key(VK_F1);
    Pump();
    using H = std::pair<DWORD_PTR, UINT>;
    EXPECT_EQ(m_app.help, (std::vector<H>{{0x20000 + 61003, HELP_CONTEXT}}));
    // With a window of no framework class active, the frame (the main window) still answers.
    m_app.help.clear();
    HWND plain = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 m_frame->m_hWnd, nullptr, nullptr, nullptr);
    SetActiveWindow(plain);
    m_app.OnHelp();
    EXPECT_EQ(m_app.help, (std::vector<H>{{0x20000 + 61003, HELP_CONTEXT}}));
    DestroyWindow(plain);
    // An active dialog answers with its template's context, from F1 and from its Help button.
    m_app.help.clear();
    static const DialogItemTemplate items[] = {dlg::PushButton("&Help", ID_HELP, 5, 5, 40, 14)};
    static const DialogTemplate dialog = {WS_POPUP | WS_CAPTION | DS_SETFONT,
                                          0,
                                          10,
                                          10,
                                          80,
                                          40,
                                          "Help?",
                                          "MS Sans Serif",
                                          8,
                                          items,
                                          1};
    CDialog d;
    d.m_nIDHelp = 301;
    d.InitModalIndirect(&dialog, m_frame);
    uitest::ModalScript script({
        uitest::ModalScript::Do([](HWND) { uitest::Key(VK_F1); }),
        uitest::ModalScript::Do([](HWND modal) { uitest::Click(GetDlgItem(modal, ID_HELP)); }),
        uitest::ModalScript::Do([](HWND) { uitest::Key(VK_ESCAPE); }),
    });
    d.DoModal();
    EXPECT_EQ(m_app.help,
              (std::vector<H>{{0x20000 + 301, HELP_CONTEXT}, {0x20000 + 301, HELP_CONTEXT}}));
    // Nothing of this program active and no main window: the contents.
    m_app.help.clear();
    m_frame->DestroyWindow();
    m_app.OnHelp();
    EXPECT_EQ(m_app.help, (std::vector<H>{{0, HELP_CONTENTS}}));
}

// ---- The end of the process ------------------------------------------------------------------

// An object made before any window, as a program's static objects are, that owns a window of
// its own and destroys it when it is destroyed: at the very end of the process.
class LateOwner {
public:
    ~LateOwner() {
        if (m_wnd.m_hWnd)
            m_wnd.DestroyWindow();
    }
    void Create() {
        m_wnd.CreateEx(0, nullptr, "late", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    }

private:
    class Hidden : public CWnd {
    protected:
        void OnDestroy() override {
            fputs("hidden window destroyed\n", stderr);
            CWnd::OnDestroy();
        }
    };
    Hidden m_wnd;
};

TEST(FrameworkDeathTest, AStaticObjectsWindowEndsAfterEverythingElse) {
    // In a process of its own: the object comes first, the framework's first window after it,
    // so the object is destroyed after everything the framework made for that window.
    std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static LateOwner s_owner;
            headless::ResetDesktop();
            s_owner.Create();
            exit(0);
        },
        testing::ExitedWithCode(0), "hidden window destroyed");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
