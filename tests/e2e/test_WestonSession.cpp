// The real program in a Wayland session whose compositor offers no idle protocol at all (weston
// headless with Xwayland: neither ext-idle-notify-v1 nor org_kde_kwin_idle): the program says
// so, the time-out never starts the saver, and a request on the session bus still does. Every
// wait is bounded.
#include <string>

#include "tests/e2e/support/DesktopClients.h"
#include "tests/e2e/support/PrivateSessionBus.h"
#include "tests/e2e/support/ProgramTest.h"
#include "tests/e2e/support/WestonSession.h"

namespace e2e {

class WestonSessionTest : public ProgramTest {
protected:
    bool StartDisplay(std::string* error) override {
        if (!m_weston.Start(1024, 768)) {
            *error = m_weston.Error();
            return false;
        }
        m_display = m_weston.Display();
        return true;
    }
    void TearDown() override {
        ProgramTest::TearDown();
        m_weston.Stop();
    }
    std::map<std::string, std::string> ProgramEnvironment() const override {
        std::map<std::string, std::string> env = ProgramTest::ProgramEnvironment();
        env["XDG_SESSION_TYPE"] = "wayland";
        env["WAYLAND_DISPLAY"] = m_weston.WaylandSocket();
        if (!m_busAddress.empty())
            env["DBUS_SESSION_BUS_ADDRESS"] = m_busAddress;
        return env;
    }

    WestonSession m_weston;
    std::string m_busAddress;
};

TEST_F(WestonSessionTest, WithoutAnIdleProtocolOnlyRequestsStartTheSaver) {
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.Start()) << bus.Error();
    m_busAddress = bus.Address();
    // Timeout=0: five seconds, three times over.
    WriteSettings({{"Timeout", "0"}, {"ScreenSaver", "Blank Screen"}});
    ChildProcess& orvane = StartProgram(BinDir() + "/orvane", {}, ChildProcess::Errors::Capture);
    m_main = m_x.WaitForClass(kMainClass, 20000);
    ASSERT_NE(m_main, 0u) << orvane.Output();
    if (unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000))
        EndAtTearDown(m_x.WindowPid(monitor));
    EXPECT_TRUE(orvane.WaitForLine("orvane: this Wayland desktop reports no idle time", 5000))
        << orvane.Output();
    Sleep(15000);
    EXPECT_EQ(Saver(), 0u) << orvane.Output();
    DesktopClients clients(ProgramEnvironment());
    ASSERT_TRUE(WaitUntil([&] { return clients.NameOwned(); }, 5000));
    EXPECT_EQ(clients.Gdbus("SetActive", {"true"}).value_or(""), "(true,)\n");
    EXPECT_NE(WaitForSaver(5000), 0u) << orvane.Output();
}

} // namespace e2e
