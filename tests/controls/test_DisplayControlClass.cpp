// The class mechanics of the display controls: a copy of the control library's "static" class,
// one object per window attached on the first message, deleted with its window.
#include "controls/DisplayControlClass.h"

#include "controls/StatusLine.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using DisplayControlClassTest = ControlsTest;

// A control that counts how many of it live.
class CountedControl : public CStatic {
public:
    CountedControl() { ++s_live; }
    ~CountedControl() override { --s_live; }
    static inline int s_live = 0;

protected:
    void PostNcDestroy() override { delete this; }
};

LRESULT CALLBACK OtherProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

TEST_F(DisplayControlClassTest, CopiesTheControlLibrarysStaticClass) {
    WNDCLASSA system{}, copy{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "static", &system));
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kStatusLineClassName, &copy));
    EXPECT_EQ(copy.style, (system.style & ~CS_GLOBALCLASS) | CS_DBLCLKS);
    EXPECT_EQ(copy.cbWndExtra, system.cbWndExtra);
    EXPECT_EQ(copy.hCursor, system.hCursor);
    EXPECT_EQ(copy.hInstance, GetModuleHandleA(nullptr));
    EXPECT_EQ(copy.lpfnWndProc, &DisplayControlClass<StatusLine>::WindowProc);
    EXPECT_EQ(DisplayControlClass<StatusLine>::StaticProc(), system.lpfnWndProc);
}

TEST_F(DisplayControlClassTest, RegisteringAgainSucceedsAndANameTakenByAnotherProcedureFails) {
    EXPECT_TRUE(DisplayControlClass<StatusLine>::Register(kStatusLineClassName));
    WNDCLASSA other{};
    other.lpfnWndProc = OtherProc;
    other.hInstance = GetModuleHandleA(nullptr);
    other.lpszClassName = "TakenName";
    ASSERT_TRUE(RegisterClassA(&other));
    EXPECT_FALSE(DisplayControlClass<StatusLine>::Register("TakenName"));
}

TEST_F(DisplayControlClassTest, AttachesOneObjectOnTheFirstMessageAndDeletesItWithTheWindow) {
    ASSERT_TRUE(DisplayControlClass<CountedControl>::Register("CountedClass"));
    HWND h = MakeControl("CountedClass", "", 10, 10, 40, 12);
    ASSERT_TRUE(h);
    EXPECT_EQ(CountedControl::s_live, 1);
    CWnd* object = CWnd::FromHandlePermanent(h);
    ASSERT_TRUE(dynamic_cast<CountedControl*>(object));
    // The framework's procedure serves the window; what the object leaves goes to "static".
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(h, GWL_WNDPROC)), &AfxWndProc);
    EXPECT_EQ(*object->GetSuperWndProcAddr(), DisplayControlClass<CountedControl>::StaticProc());
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(m_host, WM_GETFONT, 0, 0));
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)), font);
    DestroyWindow(h);
    EXPECT_EQ(CountedControl::s_live, 0);
    EXPECT_FALSE(CWnd::FromHandlePermanent(h));
}

TEST_F(DisplayControlClassTest, EveryWindowGetsItsOwnObject) {
    HWND a = MakeControl(kStatusLineClassName, "a", 10, 10, 40, 12, 0, 1);
    HWND b = MakeControl(kStatusLineClassName, "b", 10, 30, 40, 12, 0, 2);
    StatusLine* la = ObjectOf<StatusLine>(a);
    StatusLine* lb = ObjectOf<StatusLine>(b);
    ASSERT_TRUE(la && lb);
    EXPECT_NE(la, lb);
    EXPECT_STREQ(la->GetText(), "a");
    EXPECT_STREQ(lb->GetText(), "b");
}

TEST_F(DisplayControlClassTest, AWindowMadeThroughTheFrameworkKeepsItsObject) {
    // CWnd::Create attaches the caller's object before the class procedure runs; the class
    // procedure then only passes on what that object leaves.
    auto* own = new CWnd();
    RECT r{0, 0, 40, 12};
    CWnd host;
    host.m_hWnd = m_host;
    ASSERT_TRUE(own->Create(kStatusLineClassName, "x", WS_VISIBLE, r, &host, 7));
    host.m_hWnd = nullptr;
    HWND h = own->m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(h), own);
    EXPECT_EQ(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 1);
    DestroyWindow(h);
    delete own;
}

} // namespace
