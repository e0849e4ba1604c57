// The message loop's idle processing, paced on the virtual clock.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"
#include "platform/core/ResourceTable.h"
#include "platform/fw/CDialog.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"

namespace {

// A modal dialog with one OK button.
const DialogItemTemplate kModalItems[] = {dlg::PushButton("OK", IDOK, 5, 5, 40, 14)};
// The 1 at the end is the number of entries in kModalItems and has to grow with that array. There
// is no Cancel button, yet Escape still ends the dialog with IDCANCEL, which the modal test below
// relies on.
const DialogTemplate kModal = {WS_POPUP | WS_CAPTION | DS_SETFONT,
                               0,
                               10,
                               10,
                               80,
                               40,
                               "Modal",
                               "MS Sans Serif",
                               8,
                               kModalItems,
                               1};

// What OnIdle does in a pass: answer TRUE without asking for a tick, ask for the current tick and
// answer TRUE, or answer FALSE.
enum class Pacing { NoRequest, EveryPass, AnswerFalse };

// An application that records the tick of every idle pass and quits after `runMs`.
class PacedApp : public CWinApp {
public:
    PacedApp(Pacing pacing, DWORD runMs) : m_pacing(pacing) {
        // The timer counts from the moment of construction, so the desktop and its clock must be
        // reset before the object is made. With the clock at 1000 and runMs at 1000, the quit
        // message is posted at tick 2000.
        SetTimer(nullptr, 0, runMs, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    }
    BOOL OnIdle(LONG count) override {
        passes.push_back(GetTickCount());
        counts.push_back(count);
        switch (m_pacing) {
        case Pacing::NoRequest:
            return TRUE;
        case Pacing::EveryPass:
            platform::RequestIdleAt(GetTickCount()); // as soon as allowed
            return TRUE;
        case Pacing::AnswerFalse:
            return FALSE;
        }
        return FALSE;
    }
    std::vector<DWORD> passes;
    std::vector<LONG> counts;

private:
    Pacing m_pacing;
};

// With a fallback interval of 100 ms, ten passes are the ticks 1000, 1100 and so on to 1900. The
// quit at 2000 comes before an eleventh.
TEST(IdleLoopTest, WithoutARequestPassesComeAtTheFallbackInterval) {
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::NoRequest, 1000);
    app.Run();
    // With fewer than two passes the loop below would compare nothing and still succeed.
    ASSERT_GE(app.passes.size(), 2u);
    for (size_t i = 1; i < app.passes.size(); ++i)
        EXPECT_EQ(app.passes[i] - app.passes[i - 1], platform::kIdleFallbackMs);
    EXPECT_EQ(app.passes.size(), 10u);
    EXPECT_EQ(app.counts[3], 3) << "the count rises while nothing happens";
}

// Each pass asks for the tick it is already at, so the cap alone sets the pace: 1000 ms / 4 ms =
// 250 passes, at ticks 1000 to 1996.
TEST(IdleLoopTest, RequestedPassesAreCappedAtFourMilliseconds) {
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::EveryPass, 1000);
    app.Run();
    for (size_t i = 1; i < app.passes.size(); ++i)
        EXPECT_EQ(app.passes[i] - app.passes[i - 1], platform::kIdleFrameCapMs);
    EXPECT_EQ(app.passes.size(), 250u);
}

TEST(IdleLoopTest, RequestingALaterTickWaitsForIt) {
    headless::ResetDesktop(640, 480, 1000);
    struct Later : PacedApp {
        Later() : PacedApp(Pacing::NoRequest, 1000) {}
        BOOL OnIdle(LONG count) override {
            // The base class only records the pass here; its answer is dropped and the request
            // below decides when the next one comes. The pass due at 2000 meets the quit timer and
            // does not run.
            PacedApp::OnIdle(count);
            platform::RequestIdleAt(GetTickCount() + 250);
            return TRUE;
        }
    } app;
    app.Run();
    EXPECT_EQ(app.passes, (std::vector<DWORD>{1000, 1250, 1500, 1750}));
}

TEST(IdleLoopTest, AnsweringFalseWaitsForTheNextMessage) {
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::AnswerFalse, 1000);
    // A timer without a callback still delivers WM_TIMER to the loop, and that message is what
    // allows another pass after the answer FALSE.
    UINT_PTR t = SetTimer(nullptr, 0, 300, nullptr);
    app.Run();
    KillTimer(nullptr, t);
    // One pass at the start, then one after each timer message.
    EXPECT_EQ(app.passes, (std::vector<DWORD>{1000, 1300, 1600, 1900}));
    for (LONG c : app.counts)
        EXPECT_EQ(c, 0) << "a message starts the count again";
}

TEST(IdleLoopTest, AProgramThatOnlyWatchesSleepsUntilItsNextTimer) {
    // Nothing animated: every pass answers FALSE. A watch timer of one second is all there is.
    headless::ResetDesktop(640, 480, 1000);
    PacedApp app(Pacing::AnswerFalse, 10000);
    UINT_PTR watch = SetTimer(nullptr, 0, 1000, nullptr);
    // The counter keeps running across tests, so only the difference over this run means anything.
    // Ticks at 2000 to 10000 give nine passes after the first one. The tenth wait ends at 11000,
    // where the quit timer is due as well.
    size_t waitsBefore = headless::WaitCount();
    app.Run();
    KillTimer(nullptr, watch);
    // One pass at the start and one after each tick; one wait for each tick, none in between.
    EXPECT_EQ(app.passes.size(), 10u);
    EXPECT_EQ(headless::WaitCount() - waitsBefore, 10u);
}

// ---- Idle processing inside modal loops -------------------------------------------------------

// An application that animates: it asks for a pass every 40 ms.
class AnimatingApp : public CWinApp {
public:
    BOOL OnIdle(LONG count) override {
        passes.push_back(GetTickCount());
        counts.push_back(count);
        platform::RequestIdleAt(GetTickCount() + 40);
        return TRUE;
    }
    std::vector<DWORD> passes;
    std::vector<LONG> counts;
};

// The passes from `from` on come every 40 ms.
void ExpectPacedFrom(const std::vector<DWORD>& passes, DWORD from, DWORD until) {
    std::vector<DWORD> inside;
    for (DWORD t : passes)
        if (t >= from && t < until)
            inside.push_back(t);
    ASSERT_GE(inside.size(), 20u);
    for (size_t i = 1; i < inside.size(); ++i)
        EXPECT_EQ(inside[i] - inside[i - 1], 40u);
}

// The three tests that use m_app never call its Run, so every pass it records was given by the
// modal loop of a dialog, message box or menu. The clock starts at 1000 and moves only virtually,
// which allows exact comparisons of elapsed time.
class ModalIdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Install();
        headless::ResetDesktop(640, 480, 1000);
        m_owner = CreateWindowExA(0, "static", "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    }
    // Ends whatever modal loop runs one second from now with Escape.
    static void EscapeInOneSecond() {
        SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
            // Timers repeat, so without this the next Escape would arrive a second later in
            // whatever loop runs then.
            KillTimer(nullptr, id);
            headless::KeyDown(VK_ESCAPE);
            headless::KeyUp(VK_ESCAPE);
        });
    }
    AnimatingApp m_app;
    HWND m_owner = nullptr;
};

TEST_F(ModalIdleTest, AModalDialogGivesTheIdleProcessingItsTurns) {
    CDialog d;
    d.InitModalIndirect(&kModal);
    EscapeInOneSecond();
    // Setting the timer takes no virtual time, so `start` is also the tick the timer counts from
    // and the dialog lasts exactly 1000 ms.
    DWORD start = GetTickCount();
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    ExpectPacedFrom(m_app.passes, start, start + 1000);
    // The modal loop starts its own idle count at zero, as the main loop does.
    EXPECT_EQ(m_app.counts.front(), 0);
}

TEST_F(ModalIdleTest, AMessageBoxGivesTheIdleProcessingItsTurns) {
    EscapeInOneSecond();
    DWORD start = GetTickCount();
    MessageBoxA(m_owner, "Text", "Caption", MB_OKCANCEL);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    ExpectPacedFrom(m_app.passes, start, start + 1000);
}

TEST_F(ModalIdleTest, AnOpenMenuGivesTheIdleProcessingItsTurns) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 1, "&One");
    EscapeInOneSecond();
    DWORD start = GetTickCount();
    // The call returns once the menu is closed, so the menu can be destroyed right after it.
    // TPM_RETURNCMD hands the choice back as the result instead of sending a command; Escape
    // chooses nothing, so the result is ignored.
    TrackPopupMenu(popup, TPM_RETURNCMD, 50, 50, 0, m_owner, nullptr);
    DestroyMenu(popup);
    EXPECT_EQ(GetTickCount() - start, 1000u);
    ExpectPacedFrom(m_app.passes, start, start + 1000);
}

TEST_F(ModalIdleTest, PassesNeverNest) {
    // A pass that runs a modal loop of its own gets no passes inside it.
    struct NestingApp : CWinApp {
        BOOL OnIdle(LONG) override {
            ++passes;
            if (inside)
                ++nested;
            if (passes == 1) {
                inside = true;
                EscapeInOneSecond();
                MessageBoxA(nullptr, "Inside a pass", "Caption", MB_OK);
                inside = false;
            }
            return FALSE;
        }
        int passes = 0;
        int nested = 0;
        bool inside = false;
    };
    // Only one application object at a time: this one replaces the fixture's for the test.
    platform::ui::AppIdleProcessing saved = platform::ui::SetAppIdleProcessing({});
    {
        NestingApp app;
        // The box is open from tick 1000 to 2000 and the quit comes at 2500, leaving half a second
        // in which the main loop must give at least one more pass.
        UINT_PTR quit =
            SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
        app.Run();
        KillTimer(nullptr, quit);
        EXPECT_EQ(app.nested, 0);
        EXPECT_GE(app.passes, 2) << "the loop itself goes on giving passes";
    }
    platform::ui::SetAppIdleProcessing(saved);
}

// ---- The end of the session ---------------------------------------------------------------

std::vector<std::string> g_session;

class SessionFrame : public CFrameWnd {
protected:
    // TRUE agrees to the end of the session; the end notice and the destruction follow from that.
    BOOL OnQueryEndSession() override {
        g_session.push_back("query");
        return TRUE;
    }
    void OnEndSession(BOOL ending) override {
        g_session.push_back(ending ? "end" : "continue");
        CFrameWnd::OnEndSession(ending);
    }
    void OnDestroy() override {
        g_session.push_back("destroy");
        CFrameWnd::OnDestroy();
    }
};

class SessionApp : public CWinApp {
public:
    int ExitInstance() override {
        g_session.push_back("exit");
        return CWinApp::ExitInstance();
    }
};

// The id is the one SetUp gives to LoadFrame, and the two must agree.
PLATFORM_STRING(61010, "Session Frame");

class SessionEndTest : public ::testing::Test {
protected:
    // Also called from inside a test to start over after a finished run, so it has to rebuild
    // everything a run uses up: desktop, log, signal handling, frame and hidden window.
    void SetUp() override {
        headless::ResetDesktop(640, 480, 1000);
        g_session.clear();
        platform::CatchSessionEndSignals(true);
        auto* frame = new SessionFrame;
        m_app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadFrame(61010, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU));
        frame->ShowWindow(SW_SHOWNORMAL);
        // A hidden window of the program hears of the end as well.
        m_hidden = CreateWindowExA(0, "static", "hidden", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                   nullptr, nullptr, nullptr);
        // Replacing the procedure of the "static" window lets the test see WM_ENDSESSION arrive at
        // a window that is neither visible nor the main one.
        SetWindowLongA(m_hidden, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HiddenProc));
    }
    void TearDown() override { platform::CatchSessionEndSignals(false); }
    static LRESULT CALLBACK HiddenProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_ENDSESSION)
            g_session.push_back(wParam ? "hidden end" : "hidden continue");
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    SessionApp m_app;
    HWND m_hidden = nullptr;
};

TEST_F(SessionEndTest, ASignalEndsTheProgramAsALogOffDoes) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        // The framework has already run SetUp for SIGTERM. The two later signals need a new frame,
        // because the previous run destroyed the old one.
        if (signal != SIGTERM)
            SetUp();
        // The timer callback is a plain function pointer and cannot capture the loop variable, so
        // the signal reaches it through a static.
        static int s_signal;
        s_signal = signal;
        SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            raise(s_signal);
        });
        EXPECT_EQ(m_app.Run(), 0);
        // The frame is asked first, then both windows are told of the end, and only then is the
        // frame destroyed and the application left.
        EXPECT_EQ(g_session,
                  (std::vector<std::string>{"query", "hidden end", "end", "destroy", "exit"}));
        EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    }
}

TEST_F(SessionEndTest, AnOpenDialogEndsFirst) {
    // The dialog runs from a command, as a Setup dialog does; the signal comes while it is open.
    static INT_PTR s_result = 0;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        // DoModal below runs its own loop inside this callback. A timer still alive would fire in
        // it 100 ms later and open another dialog.
        KillTimer(nullptr, id);
        // This must be set before DoModal, which does not return while the dialog is open. The
        // dialog opens at tick 1100 and the signal comes at 1500.
        SetTimer(nullptr, 0, 400, [](HWND, UINT, UINT_PTR id2, DWORD) {
            KillTimer(nullptr, id2);
            raise(SIGTERM);
        });
        CDialog d;
        d.InitModalIndirect(&kModal);
        s_result = d.DoModal();
        g_session.push_back("dialog ended");
    });
    EXPECT_EQ(m_app.Run(), 0);
    // "dialog ended" stands before "destroy": DoModal has returned to its caller while the frame
    // still exists.
    EXPECT_EQ(g_session, (std::vector<std::string>{"query", "hidden end", "end", "dialog ended",
                                                   "destroy", "exit"}));
    EXPECT_NE(s_result, IDOK);
}

} // namespace
