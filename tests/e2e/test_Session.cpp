// How a program of the application framework ends on a real X server: asked to end by a signal,
// as a log-off ends it (every window hears of it, the main window is destroyed, ExitInstance
// runs, status 0), even while it waits with nothing scheduled; and, when the display goes,
// with a plain message and status 1.
#include <csignal>
#include <gtest/gtest.h>

#include "tests/e2e/support/E2ETest.h"

namespace e2e {
namespace {

class SessionTest : public E2ETest {};

TEST_F(SessionTest, ASignalEndsTheProgramAsALogOffDoes) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        ChildProcess& app = StartProgram(AppPath());
        ASSERT_TRUE(app.WaitForLine("APP READY", 10000)) << app.Output();
        ASSERT_NE(m_x.WaitForClass("E2EApp", 5000), 0u);
        ASSERT_EQ(kill(app.Pid(), signal), 0);
        for (const char* line : {"QUERYENDSESSION", "ENDSESSION 1", "DESTROYED", "EXITINSTANCE"})
            EXPECT_TRUE(app.WaitForLine(line, 5000)) << line << "\n" << app.Output();
        EXPECT_EQ(app.WaitExit(5000), std::optional<int>(0));
        EXPECT_TRUE(WaitUntil([&] { return m_x.FindByClass("E2EApp").empty(); }, 5000));
    }
}

TEST_F(SessionTest, LosingTheDisplayEndsTheProgramWithAMessageAndStatusOne) {
    ChildProcess& app = StartProgram(AppPath(), {}, ChildProcess::Errors::Capture);
    ASSERT_TRUE(app.WaitForLine("APP READY", 10000)) << app.Output();
    m_x.Close();
    m_xvfb.Stop();
    EXPECT_EQ(app.WaitExit(5000), std::optional<int>(1));
    EXPECT_NE(app.Output().find("e2e_app: lost the connection to the X display"), std::string::npos)
        << app.Output();
}

} // namespace
} // namespace e2e
