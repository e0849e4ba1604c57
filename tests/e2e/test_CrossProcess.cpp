// Windows of other programs on a real X server: one program finds another's window by class,
// brings it to the front, sees it minimised and restores it; messages sent to it come back
// with the answer (also when the peer sends back to us meanwhile), and a peer that never
// answers costs the sender no more than the time-out.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <unistd.h>

#include "platform/core/Platform.h"
#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

class CrossProcessTest : public E2ETest {
protected:
    void StartPeer() {
        m_peer = &StartDriver();
        ASSERT_EQ(Ask(*m_peer, "peer", "PEER READY"), "PEER READY") << m_peer->Output();
        m_peerWindow = m_x.WaitForClass("E2EPeer", 5000);
        ASSERT_NE(m_peerWindow, 0u);
        ASSERT_TRUE(WaitUntil([&] { return m_x.Viewable(m_peerWindow); }, 5000));
        m_controller = &StartDriver();
    }
    // Whether `window` (or the window manager's frame around it) is the front one shown on the
    // screen (a window manager keeps a window of its own mapped off the screen).
    bool OnTop(unsigned long window) {
        auto order = m_x.Stacking();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto g = m_x.Geometry(*it);
            if (m_x.Viewable(*it) && g && g->x + g->width > 0 && g->y + g->height > 0)
                return *it == m_x.TopLevelOf(window);
        }
        return false;
    }
    // A copy of the peer program has its window minimised and hidden (its icon hidden) while
    // a dialog of it is open; another copy brings it back and its dialog to the front.
    void BringBackAHiddenCopy();

    ChildProcess* m_peer = nullptr;
    ChildProcess* m_controller = nullptr;
    unsigned long m_peerWindow = 0;
};

TEST_F(CrossProcessTest, FindsAnotherProgramsWindowBringsItToTheFrontAndRestoresIt) {
    StartPeer();
    ChildProcess& ctl = *m_controller;
    // A window of a third program covers the peer and has the focus.
    unsigned long cover = m_x.CreateColourWindow(250, 250, 400, 300, 0x884400);
    m_x.Focus(cover);
    ASSERT_TRUE(OnTop(cover));

    EXPECT_EQ(Ask(ctl, "find E2EPeer", "FOUND"),
              "FOUND 1 iconic=0 visible=1 class=E2EPeer title=E2E Peer");
    EXPECT_EQ(Ask(ctl, "getforeground", "FOREGROUND"), "FOREGROUND 0");

    EXPECT_EQ(Ask(ctl, "foreground", "DONE"), "DONE 1");
    EXPECT_TRUE(WaitUntil([&] { return OnTop(m_peerWindow); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return m_x.FocusWindow() == m_peerWindow; }, 5000));
    EXPECT_TRUE(m_peer->WaitForLine("ACTIVATED", 5000)) << m_peer->Output();
    EXPECT_EQ(Ask(ctl, "getforeground", "FOREGROUND"), "FOREGROUND 1");

    EXPECT_EQ(Ask(*m_peer, "minimize", "MINIMIZED"), "MINIMIZED 1");
    EXPECT_TRUE(WaitUntil([&] { return !m_x.Viewable(m_peerWindow); }, 5000));
    EXPECT_EQ(m_x.WmState(m_peerWindow), 3);
    EXPECT_TRUE(WaitUntil([&] { return Ask(ctl, "iconic", "ICONIC") == "ICONIC 1"; }, 5000));

    m_x.Focus(cover);
    EXPECT_EQ(Ask(ctl, "restore", "DONE"), "DONE");
    EXPECT_TRUE(WaitUntil([&] { return m_x.Viewable(m_peerWindow); }, 5000));
    EXPECT_TRUE(OnTop(m_peerWindow));
    EXPECT_TRUE(m_peer->WaitForLine("RESTORED", 5000)) << m_peer->Output();
    EXPECT_TRUE(WaitUntil([&] { return Ask(ctl, "iconic", "ICONIC") == "ICONIC 0"; }, 5000));
    EXPECT_EQ(m_x.WmState(m_peerWindow), 1);

    // When the peer ends, its window is no window any more.
    m_peer->WriteLine("quit");
    EXPECT_EQ(m_peer->WaitExit(5000), std::optional<int>(0));
    EXPECT_TRUE(WaitUntil([&] { return Ask(ctl, "iswindow", "ISWINDOW") == "ISWINDOW 0"; }, 5000));
}

void CrossProcessTest::BringBackAHiddenCopy() {
    StartPeer();
    ChildProcess& ctl = *m_controller;
    // The first copy has a dialog open; then its window is minimised and hidden (its icon
    // hidden), the dialog staying.
    ASSERT_EQ(Ask(*m_peer, "peerdialog", "PEERDIALOG"), "PEERDIALOG READY");
    unsigned long dialog = m_x.WaitForClass("E2EPeerDialog", 5000);
    ASSERT_NE(dialog, 0u);
    ASSERT_EQ(Ask(*m_peer, "hideicon", "HIDDEN"), "HIDDEN iconic=1 visible=0");
    ASSERT_TRUE(WaitUntil([&] { return !m_x.Viewable(m_peerWindow); }, 5000));
    unsigned long cover = m_x.CreateColourWindow(0, 0, 1024, 768, 0x884400);
    m_x.Focus(cover);
    ASSERT_TRUE(WaitUntil([&] { return OnTop(cover); }, 5000));

    // A second copy finds the hidden window and brings the first copy back.
    EXPECT_EQ(Ask(ctl, "find E2EPeer", "FOUND"),
              "FOUND 1 iconic=1 visible=0 class=E2EPeer title=E2E Peer");
    EXPECT_EQ(Ask(ctl, "activateprevious E2EPeer", "PREVIOUS", 10000),
              "PREVIOUS found=1 iconic=1 popup=E2EPeerDialog");
    EXPECT_TRUE(WaitUntil([&] { return m_x.Viewable(m_peerWindow); }, 5000));
    EXPECT_EQ(m_x.WmState(m_peerWindow), 1);
    EXPECT_TRUE(m_peer->WaitForLine("RESTORED", 5000)) << m_peer->Output();
    // The dialog is in front, above the restored window, and has the keyboard.
    EXPECT_TRUE(WaitUntil([&] { return OnTop(dialog); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return m_x.FocusWindow() == dialog; }, 5000));
    auto order = m_x.Stacking();
    auto at = [&](unsigned long w) {
        return std::find(order.begin(), order.end(), m_x.TopLevelOf(w));
    };
    EXPECT_LT(at(cover), at(m_peerWindow));
    EXPECT_LT(at(m_peerWindow), at(dialog));
    // The first copy agrees: shown, not minimised, its dialog active.
    EXPECT_TRUE(WaitUntil(
        [&] { return Ask(*m_peer, "state", "STATE") == "STATE active=E2EPeerDialog peer=1,0"; },
        5000))
        << m_peer->Output();
}

TEST_F(CrossProcessTest, AHiddenMinimisedCopyIsFoundRestoredAndItsDialogBroughtToTheFront) {
    BringBackAHiddenCopy();
}

class CrossProcessUnderAWindowManagerTest : public CrossProcessTest {
protected:
    void SetUp() override {
        CrossProcessTest::SetUp();
        StartWindowManager();
    }
};

TEST_F(CrossProcessUnderAWindowManagerTest,
       AHiddenMinimisedCopyIsFoundRestoredAndItsDialogBroughtToTheFront) {
    BringBackAHiddenCopy();
}

TEST_F(CrossProcessTest, AStartedProgramGetsItsDirectoryAndShowState) {
    ChildProcess& driver = StartDriver();
    char dir[] = "/tmp/orvane-e2e-start-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string command = "spawn " + AppPath() + " " + dir + " 7"; // SW_SHOWMINNOACTIVE
    std::string reply = Ask(driver, command, "SPAWNED");
    unsigned long result = 0;
    ASSERT_EQ(sscanf(reply.c_str(), "SPAWNED %lu", &result), 1) << reply;
    EXPECT_GT(result, 32u);
    // The started program writes to the output it was given: the driver's.
    auto ready = driver.WaitForLine("APP READY", 10000);
    ASSERT_TRUE(ready) << driver.Output();
    EXPECT_EQ(*ready, std::string("APP READY show=7 cwd=") + dir);
    unsigned long app = m_x.WaitForClass("E2EApp", 5000);
    ASSERT_NE(app, 0u);
    EndAtTearDown(m_x.WindowPid(app));
    EXPECT_TRUE(WaitUntil([&] { return m_x.WmState(app) == 3; }, 5000));
    EXPECT_FALSE(m_x.Viewable(app));
    // A directory that is not there starts nothing.
    reply = Ask(driver, "spawn " + AppPath() + " " + dir + "/missing 1", "SPAWNED");
    EXPECT_EQ(reply, "SPAWNED 3"); // ERROR_PATH_NOT_FOUND
    kill(m_x.WindowPid(app), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return m_x.FindByClass("E2EApp").empty(); }, 5000));
    rmdir(dir);
}

TEST_F(CrossProcessTest, SendsGetAnswersAndAPeerThatNeverAnswersCostsOnlyTheTimeOut) {
    StartPeer();
    ChildProcess& ctl = *m_controller;
    ASSERT_EQ(Ask(ctl, "find E2EPeer", "FOUND").substr(0, 7), "FOUND 1");
    std::string reply = Ask(ctl, "send E2E_PING", "SENT");
    EXPECT_EQ(reply.substr(0, 10), "SENT 4242 ") << reply;
    EXPECT_TRUE(m_peer->WaitForLine("PINGED", 1000));

    // The peer sends to our window while we wait for its answer: both go through.
    ASSERT_EQ(Ask(ctl, "driverwindow", "DRIVERWINDOW"), "DRIVERWINDOW READY");
    reply = Ask(ctl, "send E2E_CALLBACK", "SENT");
    EXPECT_EQ(reply.substr(0, 9), "SENT 778 ") << reply << "\n" << ctl.Output();

    // A peer that is stopped never answers.
    ASSERT_EQ(kill(m_peer->Pid(), SIGSTOP), 0);
    reply = Ask(ctl, "send E2E_PING", "SENT", 10000);
    kill(m_peer->Pid(), SIGCONT);
    long result = -1;
    unsigned long ms = 0;
    ASSERT_EQ(sscanf(reply.c_str(), "SENT %ld ms=%lu", &result, &ms), 2) << reply;
    EXPECT_EQ(result, 0);
    EXPECT_GE(ms, platform::kCrossProcessSendTimeoutMs - 50);
    EXPECT_LE(ms, platform::kCrossProcessSendTimeoutMs + 500);

    // Once it runs again, answers flow again (the late one is not taken for a new one).
    reply = Ask(ctl, "send E2E_PING", "SENT");
    EXPECT_EQ(reply.substr(0, 10), "SENT 4242 ") << reply;
}

TEST_F(CrossProcessTest, RegisteredMessageIdsAgreeWhateverAnotherClientDoesToTheRoot) {
    StartPeer();
    const std::string names[] = {"E2E_ALPHA", "E2E_BETA", "VELKKW16_QUERYACTIVITY"};
    std::map<std::string, std::string> ids;
    for (const std::string& name : names) {
        std::string reply = Ask(*m_peer, "register " + name, "REGISTERED " + name);
        ASSERT_FALSE(reply.empty()) << m_peer->Output();
        ids[name] = reply;
        EXPECT_NE(reply, "REGISTERED " + name + " 0x0");
    }
    EXPECT_NE(ids["E2E_ALPHA"], ids["E2E_BETA"]);
    // Another client removes what a shared list on the root would be, then sets it to nonsense
    // of another type.
    m_x.DeleteRootProperty("_ORVANE_MESSAGE_TABLE");
    m_x.SetRootCardinals16("_ORVANE_MESSAGE_TABLE", {1, 2, 3});
    // A program started after that, asking in another order and for a name of its own first,
    // gets the same ids, and a message sent with them reaches the peer.
    ChildProcess& fresh = StartDriver();
    EXPECT_NE(Ask(fresh, "register E2E_GAMMA", "REGISTERED"), "REGISTERED E2E_GAMMA 0x0");
    for (auto it = std::rbegin(names); it != std::rend(names); ++it)
        EXPECT_EQ(Ask(fresh, "register " + *it, "REGISTERED " + *it), ids[*it]);
    m_x.DeleteRootProperty("_ORVANE_MESSAGE_TABLE");
    ASSERT_EQ(Ask(fresh, "find E2EPeer", "FOUND").substr(0, 7), "FOUND 1");
    std::string reply = Ask(fresh, "send E2E_PING", "SENT");
    EXPECT_EQ(reply.substr(0, 10), "SENT 4242 ") << reply;
}

} // namespace
} // namespace e2e
