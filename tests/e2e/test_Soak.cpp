// The real program on a real X server over many activations and dismissals: the desktop asks
// for the saver and ends it over the session bus (SetActive), as a desktop's screen-saver
// clients do; no grace period applies, so each cycle takes a fraction of a second. What the program
// holds on the server (X-Resource extension: resources by type and pixmap bytes) and its resident
// memory come back to their first values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/e2e/support/PrivateSessionBus.h"
#include "tests/e2e/support/WatchHostTest.h"
#include "tests/e2e/support/XvfbServer.h"
#include "tests/support/Sanitizers.h"

namespace e2e {
namespace {

// The program is built like this test: under the address sanitizer, whose quarantine holds
// freed memory back, resident memory says nothing and only the server's counts are compared.
using testsupport::kAddressSanitizer;

constexpr const char* kMainClass = "VELK Orvane Screen Saver";
constexpr int kCycles = 300;
constexpr int kWarmUpCycles = 5;
// Resident memory may grow by this much without a leak (allocator slack, X client buffers).
constexpr long kResidentSlackBytes = 1L << 20;

long ResidentBytes(pid_t pid) {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    if (!(statm >> pages >> resident))
        return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

std::string Describe(const std::map<std::string, long>& counts) {
    std::ostringstream out;
    for (const auto& [type, count] : counts)
        out << type << "=" << count << " ";
    return out.str();
}

class SoakTest : public WatchHostTest {
protected:
    void SetUp() override {
        WatchHostTest::SetUp();
        ASSERT_TRUE(m_bus.Start()) << m_bus.Error();
    }
    void TearDown() override {
        WatchHostTest::TearDown();
        m_bus.Stop();
    }

    std::map<std::string, std::string> Environment() const {
        auto env = ProgramEnvironment();
        env["DBUS_SESSION_BUS_ADDRESS"] = m_bus.Address();
        return env;
    }

    // Asks the program over the bus to start (true) or end the saver at once.
    bool SetActive(bool active) {
        ChildProcess client;
        if (!client.Start(FindOnPath("gdbus"),
                          {"call", "--session", "--dest", "org.freedesktop.ScreenSaver",
                           "--object-path", "/org/freedesktop/ScreenSaver", "--method",
                           "org.freedesktop.ScreenSaver.SetActive", active ? "true" : "false"},
                          Environment()))
            return false;
        return client.WaitExit(10000) == std::optional<int>(0);
    }

    // Whether the program owns the desktop saver's name on the bus.
    bool NameOwned() {
        ChildProcess client;
        if (!client.Start(FindOnPath("gdbus"),
                          {"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                           "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                           "org.freedesktop.ScreenSaver"},
                          Environment()))
            return false;
        return client.WaitExit(10000) == std::optional<int>(0) &&
               client.Output().find("true") != std::string::npos;
    }

    PrivateSessionBus m_bus;
};

TEST_F(SoakTest, ThreeHundredActivationsAndDismissalsLeaveNothingBehindOnTheServer) {
    ASSERT_FALSE(FindOnPath("gdbus").empty()) << "gdbus is not installed";
    WriteSettings({{"ScreenSaver", "Blank Screen"}});
    auto process = std::make_unique<ChildProcess>();
    ASSERT_TRUE(process->Start(BinDir() + "/orvane", {}, Environment()));
    m_programs.push_back(std::move(process));
    ChildProcess& orvane = *m_programs.back();
    const unsigned long main = m_x.WaitForClass(kMainClass, 20000);
    ASSERT_NE(main, 0u) << orvane.Output();
    if (unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000))
        EndAtTearDown(m_x.WindowPid(monitor));
    ASSERT_FALSE(m_x.ClientResources(main).empty()) << "no X-Resource extension";

    auto cycle = [&](int i) {
        if (!SetActive(true) || !WaitUntil([&] { return Saver() != 0; }, 10000)) {
            ADD_FAILURE() << "cycle " << i << ": no saver\n" << orvane.Output();
            return false;
        }
        if (!SetActive(false) || !WaitUntil([&] { return Saver() == 0; }, 10000)) {
            ADD_FAILURE() << "cycle " << i << ": the saver did not end\n" << orvane.Output();
            return false;
        }
        return true;
    };
    ASSERT_TRUE(WaitUntil([&] { return NameOwned(); }, 10000)) << orvane.Output();
    // The preview and the first saver make what they keep for the rest of the run.
    Sleep(1000);
    for (int i = 0; i < kWarmUpCycles; ++i)
        ASSERT_TRUE(cycle(i));
    Sleep(300);
    const auto firstResources = m_x.ClientResources(main);
    const long firstPixmapBytes = m_x.ClientPixmapBytes(main);
    const long firstResident = ResidentBytes(orvane.Pid());
    ASSERT_GT(firstResident, 0);

    for (int i = 0; i < kCycles; ++i)
        ASSERT_TRUE(cycle(i));
    // What the last dismissal ends reaches the server shortly after.
    Sleep(300);
    EXPECT_EQ(Describe(m_x.ClientResources(main)), Describe(firstResources));
    EXPECT_EQ(m_x.ClientPixmapBytes(main), firstPixmapBytes);
    if (!kAddressSanitizer) {
        EXPECT_LE(ResidentBytes(orvane.Pid()) - firstResident, kResidentSlackBytes)
            << "resident " << firstResident << " -> " << ResidentBytes(orvane.Pid());
    }
    EXPECT_TRUE(orvane.Running());
    std::printf("X resources: %s pixmap bytes %ld; resident %ld -> %ld bytes\n",
                Describe(firstResources).c_str(), firstPixmapBytes, firstResident,
                ResidentBytes(orvane.Pid()));
}

} // namespace
} // namespace e2e
