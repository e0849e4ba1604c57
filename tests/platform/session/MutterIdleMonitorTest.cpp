// GNOME Shell's idle monitor, as the platform asks it, against a stand-in service on a private
// bus (GNOME Shell itself cannot run in this test's environment): the source opens only where a
// monitor answers, reports its idle time, turns the shell's watches into the user's returns
// while watched, gives its watches back when no longer watched, and goes unknown when the shell
// leaves.
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <systemd/sd-bus.h>
#include <thread>

#include "platform/core/WaitSource.h"
#include "platform/session/MutterIdleMonitor.h"
#include "tests/e2e/support/PrivateSessionBus.h"

namespace {

using session::MutterIdleMonitor;

// The shell's idle monitor, served from a thread of its own (the source's calls wait for it).
class FakeIdleMonitor {
public:
    // The name is requested last, so whoever finds the monitor under it finds the object already
    // registered. All these calls run on the constructing thread; the serving thread starts only
    // after them.
    explicit FakeIdleMonitor(const std::string& address) {
        if (sd_bus_new(&m_bus) < 0 || sd_bus_set_address(m_bus, address.c_str()) < 0 ||
            sd_bus_set_bus_client(m_bus, 1) < 0 || sd_bus_start(m_bus) < 0 ||
            sd_bus_add_object_vtable(m_bus, nullptr, MutterIdleMonitor::kPath,
                                     MutterIdleMonitor::kInterface, kVtable, this) < 0 ||
            sd_bus_request_name(m_bus, MutterIdleMonitor::kName, 0) < 0)
            ADD_FAILURE() << "the stand-in monitor cannot start";
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeIdleMonitor() { Leave(); }
    // The thread is joined before the connection is closed, because Serve uses m_bus until it
    // returns. Closing also gives up the name, which is how the shell's leaving looks from the
    // bus. A second call, as from the destructor after a test has called this, finds no joinable
    // thread and a null bus and does nothing.
    void Leave() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        m_bus = sd_bus_flush_close_unref(m_bus);
    }

    // The user pauses (every idle watch fires) or comes back (every user-active watch fires
    // once and is gone).
    void UserPauses() { m_pause = true; }
    // Like UserPauses, this only sets a flag. The serving thread acts on it in its next turn, so
    // the connection is not touched from the test's thread while that thread runs.
    void UserReturns() { m_return = true; }
    size_t Watches() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_idleWatches.size() + m_activeWatches.size();
    }
    size_t ActiveWatches() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_activeWatches.size();
    }

    // Written by the test's thread and read by the serving thread, hence atomic.
    std::atomic<uint64_t> idletime{0};

private:
    static FakeIdleMonitor* Self(void* p) { return static_cast<FakeIdleMonitor*>(p); }
    static int GetIdletime(sd_bus_message* m, void* self, sd_bus_error*) {
        return sd_bus_reply_method_return(m, "t", Self(self)->idletime.load());
    }
    // The interval is read but not kept: an idle watch fires on UserPauses, whatever idle time it
    // was asked for.
    static int AddIdleWatch(sd_bus_message* m, void* self, sd_bus_error*) {
        uint64_t interval = 0;
        sd_bus_message_read(m, "t", &interval);
        std::lock_guard<std::mutex> lock(Self(self)->m_mutex);
        // Both kinds of watch take their ids from this one counter, so an id sits in at most one
        // set and RemoveWatch can simply erase it from both.
        uint32_t id = ++Self(self)->m_nextId;
        Self(self)->m_idleWatches.insert(id);
        return sd_bus_reply_method_return(m, "u", id);
    }
    static int AddUserActiveWatch(sd_bus_message* m, void* self, sd_bus_error*) {
        std::lock_guard<std::mutex> lock(Self(self)->m_mutex);
        uint32_t id = ++Self(self)->m_nextId;
        Self(self)->m_activeWatches.insert(id);
        return sd_bus_reply_method_return(m, "u", id);
    }
    static int RemoveWatch(sd_bus_message* m, void* self, sd_bus_error*) {
        uint32_t id = 0;
        sd_bus_message_read(m, "u", &id);
        std::lock_guard<std::mutex> lock(Self(self)->m_mutex);
        Self(self)->m_idleWatches.erase(id);
        Self(self)->m_activeWatches.erase(id);
        return sd_bus_reply_method_return(m, "");
    }

    void Fire(const std::set<uint32_t>& ids) {
        for (uint32_t id : ids)
            sd_bus_emit_signal(m_bus, MutterIdleMonitor::kPath, MutterIdleMonitor::kInterface,
                               "WatchFired", "u", id);
    }

    // Each turn answers the calls that have arrived, sends the signals that are due, flushes them
    // and waits at most 10 ms (the argument is in microseconds). The short wait matters because
    // setting a flag or m_stop does not wake the thread.
    void Serve() {
        while (!m_stop) {
            while (sd_bus_process(m_bus, nullptr) > 0) {
            }
            std::set<uint32_t> fire;
            {
                // The ids are copied under the lock and sent after it is released. Idle watches
                // stay registered and fire again at the next pause, while user-active ones are
                // dropped as they fire.
                std::lock_guard<std::mutex> lock(m_mutex);
                // exchange reads and clears the request in one step, so one UserPauses gives one
                // round of signals.
                if (m_pause.exchange(false))
                    fire = m_idleWatches;
                if (m_return.exchange(false)) {
                    fire.insert(m_activeWatches.begin(), m_activeWatches.end());
                    m_activeWatches.clear();
                }
            }
            Fire(fire);
            sd_bus_flush(m_bus);
            sd_bus_wait(m_bus, 10000);
        }
    }

    // Only declared here, as the table needs the handlers; the `this` given at registration
    // reaches each of them as `self`.
    static const sd_bus_vtable kVtable[];
    sd_bus* m_bus = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_return{false};
    std::mutex m_mutex;
    std::set<uint32_t> m_idleWatches;
    std::set<uint32_t> m_activeWatches;
    uint32_t m_nextId = 0;
};

const sd_bus_vtable FakeIdleMonitor::kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetIdletime", "", "t", FakeIdleMonitor::GetIdletime, 0),
    SD_BUS_METHOD("AddIdleWatch", "t", "u", FakeIdleMonitor::AddIdleWatch, 0),
    SD_BUS_METHOD("AddUserActiveWatch", "", "u", FakeIdleMonitor::AddUserActiveWatch, 0),
    SD_BUS_METHOD("RemoveWatch", "u", "", FakeIdleMonitor::RemoveWatch, 0),
    SD_BUS_SIGNAL("WatchFired", "u", 0),
    SD_BUS_VTABLE_END,
};

// Lets the message loop's wait sources work until `done` (at most `timeoutMs`).
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The count passed is 0, so no descriptor of the test's own is polled; `none` only
        // supplies a valid pointer.
        pollfd none{};
        platform::PollWithWaitSources(&none, 0, 10);
    }
    return true;
}

class MutterIdleMonitorTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test body be skipped, so no test runs without its bus.
    void SetUp() override { ASSERT_TRUE(m_bus.Start()) << m_bus.Error(); }
    e2e::PrivateSessionBus m_bus;
};

TEST_F(MutterIdleMonitorTest, OpensOnlyWhereAMonitorAnswers) {
    // Here the bus runs but nobody owns the monitor's name; in the next line there is no bus at
    // all. Both must give null.
    EXPECT_EQ(MutterIdleMonitor::Open(m_bus.Address().c_str()), nullptr);
    EXPECT_EQ(MutterIdleMonitor::Open("unix:path=/nonexistent/bus"), nullptr);
    FakeIdleMonitor shell(m_bus.Address());
    auto monitor = MutterIdleMonitor::Open(m_bus.Address().c_str());
    ASSERT_NE(monitor, nullptr);
    EXPECT_STREQ(monitor->Name(), "org.gnome.Mutter.IdleMonitor");
}

TEST_F(MutterIdleMonitorTest, ReportsTheShellsIdleTimeUntilTheShellLeaves) {
    FakeIdleMonitor shell(m_bus.Address());
    auto monitor = MutterIdleMonitor::Open(m_bus.Address().c_str());
    ASSERT_NE(monitor, nullptr);
    for (uint64_t ms : {4200u, 0u, 3600000u}) {
        // A new value has to show in the next answer, so the source may not keep an old one. The 0
        // must come back as a value, distinct from the nullopt of a shell that has left.
        shell.idletime = ms;
        EXPECT_EQ(monitor->IdleMs(), std::optional<uint64_t>(ms));
    }
    shell.Leave();
    EXPECT_EQ(monitor->IdleMs(), std::nullopt);
}

TEST_F(MutterIdleMonitorTest, TurnsTheShellsWatchesIntoTheUsersReturns) {
    FakeIdleMonitor shell(m_bus.Address());
    auto monitor = MutterIdleMonitor::Open(m_bus.Address().c_str());
    ASSERT_NE(monitor, nullptr);
    int returns = 0;
    monitor->WatchActivity([&] { ++returns; });
    // This one is the idle watch. The user-active watch is expected only after the pause below.
    ASSERT_TRUE(PumpUntil([&] { return shell.Watches() == 1; }));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Only a pause makes the next input a return.
        shell.UserPauses();
        // Without this wait UserReturns could be handled before the watch is registered; it would
        // then fire nothing and the count would never reach `round`.
        ASSERT_TRUE(PumpUntil([&] { return shell.ActiveWatches() == 1; }));
        shell.UserReturns();
        ASSERT_TRUE(PumpUntil([&] { return returns == round; }));
    }
    // No longer watched: every watch is given back.
    shell.UserPauses();
    // Now an idle and a user-active watch are both held, so the check that none remain covers both
    // kinds.
    ASSERT_TRUE(PumpUntil([&] { return shell.ActiveWatches() == 1; }));
    monitor->WatchActivity(nullptr);
    EXPECT_TRUE(PumpUntil([&] { return shell.Watches() == 0; }));
    shell.UserReturns();
    // The condition never holds, so this pumps for 300 ms to give a stray signal time to arrive.
    // The false result is expected and not checked.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(returns, 2);
}

} // namespace
