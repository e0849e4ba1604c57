// The activity monitor program on a real X server: a client that finds none starts it through
// ShellExecuteA and finds its window within six seconds; the idle seconds rise about one a
// second without input and drop to zero after real input, a reset, or a reset of the server's
// screen saver; a second copy ends at once; the monitor ends after the last terminate.
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

class ActivityMonitorTest : public E2ETest {
protected:
    int Query(ChildProcess& client) {
        std::string reply = Ask(client, "query", "IDLE");
        int idle = -1;
        if (sscanf(reply.c_str(), "IDLE %d", &idle) != 1)
            ADD_FAILURE() << "no answer to a query: " << client.Output();
        return idle;
    }
    // Waits until the idle seconds reach `at least`; false after `timeoutMs`.
    bool WaitForIdle(ChildProcess& client, int atLeast, int timeoutMs) {
        return WaitUntil([&] { return Query(client) >= atLeast; }, timeoutMs);
    }
    // The monitor's window and process once it runs.
    pid_t MonitorPid() {
        unsigned long w = m_x.WaitForClass("VELKKW16", 6000);
        pid_t pid = w ? m_x.WindowPid(w) : 0;
        EndAtTearDown(pid);
        return pid;
    }

    // The idle seconds rise about one per second without input, and real input, a reset and
    // a reset of the server's screen saver each bring them back to zero.
    void ChecksIdleSeconds(ChildProcess& client) {
        int q0 = Query(client);
        auto t0 = Clock::now();
        ASSERT_TRUE(WaitForIdle(client, q0 + 3, 8000)) << client.Output();
        int q1 = Query(client);
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        EXPECT_NEAR(q1 - q0, seconds, 1.01);

        m_x.MovePointer(11, 12);
        m_x.MovePointer(40, 30);
        EXPECT_LE(Query(client), 0);

        ASSERT_TRUE(WaitForIdle(client, 2, 5000));
        EXPECT_EQ(Ask(client, "reset", "DONE"), "DONE");
        EXPECT_EQ(Query(client), 0);

        ASSERT_TRUE(WaitForIdle(client, 2, 5000));
        m_x.Tap("Shift_L");
        EXPECT_EQ(Query(client), 0);
    }
};

TEST_F(ActivityMonitorTest, StartedByAClientThatFindsNoneCountsIdleTimeAndEndsAfterTerminate) {
    ChildProcess& client = StartDriver();
    ASSERT_TRUE(m_x.FindByClass("VELKKW16").empty());
    std::string reply = Ask(client, "initiate", "MONITOR", 10000);
    int found = 0, started = 0;
    unsigned long ms = 0;
    ASSERT_EQ(sscanf(reply.c_str(), "MONITOR found=%d started=%d ms=%lu", &found, &started, &ms), 3)
        << reply << "\n"
        << client.Output();
    EXPECT_EQ(found, 1);
    EXPECT_EQ(started, 1);
    EXPECT_LE(ms, 6000u);

    unsigned long window = m_x.WaitForClass("VELKKW16", 1000);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(m_x.Title(window), "VELKKW16");
    EXPECT_FALSE(m_x.Viewable(window));
    pid_t monitor = MonitorPid();
    ASSERT_TRUE(ProcessAlive(monitor));
    EXPECT_NE(monitor, client.Pid());

    ChecksIdleSeconds(client);

    // Players reset the server's screen saver to keep savers off: that counts as input too.
    ASSERT_TRUE(WaitForIdle(client, 2, 5000));
    m_x.ResetScreenSaver();
    EXPECT_EQ(Query(client), 0);

    // One per display: a second copy ends at once and leaves the first alone.
    ChildProcess& second = StartProgram(BinDir() + "/velkkw16");
    EXPECT_EQ(second.WaitExit(5000), std::optional<int>(0));
    EXPECT_TRUE(ProcessAlive(monitor));
    EXPECT_EQ(m_x.FindByClass("VELKKW16").size(), 1u);

    EXPECT_EQ(Ask(client, "terminate", "DONE"), "DONE");
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(monitor); }, 5000));
    EXPECT_TRUE(m_x.FindByClass("VELKKW16").empty());
}

TEST_F(ActivityMonitorTest, ARunningMonitorIsFoundAndServesEveryClientUntilTheLast) {
    ChildProcess& monitorProgram = StartProgram(BinDir() + "/velkkw16");
    ASSERT_NE(m_x.WaitForClass("VELKKW16", 5000), 0u);
    ChildProcess& a = StartDriver();
    ChildProcess& b = StartDriver();
    EXPECT_EQ(Ask(a, "initiate", "MONITOR").substr(0, 25), "MONITOR found=1 started=0");
    EXPECT_EQ(Ask(b, "initiate", "MONITOR").substr(0, 25), "MONITOR found=1 started=0");
    EXPECT_GE(Query(b), 0);

    EXPECT_EQ(Ask(a, "terminate", "DONE"), "DONE");
    EXPECT_FALSE(monitorProgram.WaitExit(500)) << "ended while a client still used it";
    EXPECT_GE(Query(b), 0);
    EXPECT_EQ(Ask(b, "terminate", "DONE"), "DONE");
    EXPECT_EQ(monitorProgram.WaitExit(5000), std::optional<int>(0));
}

// Without the MIT-SCREEN-SAVER extension the idle time comes from XInput2 raw events.
class ActivityMonitorWithoutScreenSaverExtensionTest : public ActivityMonitorTest {
protected:
    std::vector<std::string> XvfbArguments() const override {
        return {"-extension", "MIT-SCREEN-SAVER"};
    }
};

TEST_F(ActivityMonitorWithoutScreenSaverExtensionTest, CountsIdleSecondsFromRawInput) {
    ChildProcess& client = StartDriver();
    std::string reply = Ask(client, "initiate", "MONITOR", 10000);
    ASSERT_EQ(reply.substr(0, 25), "MONITOR found=1 started=1") << client.Output();
    MonitorPid();
    ChecksIdleSeconds(client);
    EXPECT_EQ(Ask(client, "terminate", "DONE"), "DONE");
}

} // namespace
} // namespace e2e
