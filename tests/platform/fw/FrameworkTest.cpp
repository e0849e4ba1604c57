// The framework's window objects: creation, typed dispatch, default processing, subclassing,
// self-deleting frames.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/ResourceTable.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CStatic.h"
#include "platform/fw/CWinApp.h"

namespace {

PLATFORM_STRING(61002, "Frame Title\nextra part");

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

} // namespace
