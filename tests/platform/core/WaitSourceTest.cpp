// Sources the loop's wait watches besides the display: a source runs when its descriptor is
// ready or its deadline has come, and only then; the backend's own descriptors are reported as
// poll() reports them; sources may go away while sources run; a wait inside a source's work
// leaves the sources alone.
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "platform/core/WaitSource.h"

namespace {

using platform::WaitSource;

// A pipe whose reading end is the source's descriptor.
class PipeSource : public WaitSource {
public:
    PipeSource() {
        if (pipe(m_fds) != 0)
            ADD_FAILURE() << "no pipe";
        platform::AddWaitSource(this);
    }
    ~PipeSource() override {
        platform::RemoveWaitSource(this);
        close(m_fds[0]);
        close(m_fds[1]);
    }
    void Write() { EXPECT_EQ(write(m_fds[1], "x", 1), 1); }
    int Fd() const override { return m_fds[0]; }
    short Events() const override { return POLLIN; }
    std::optional<uint64_t> DeadlineMs() const override { return deadline; }
    void Dispatch() override {
        ++dispatched;
        char c;
        pollfd p{m_fds[0], POLLIN, 0};
        if (poll(&p, 1, 0) > 0) {
            EXPECT_EQ(read(m_fds[0], &c, 1), 1);
        }
        if (onDispatch)
            onDispatch();
    }

    int dispatched = 0;
    std::optional<uint64_t> deadline;
    std::function<void()> onDispatch;

private:
    int m_fds[2] = {-1, -1};
};

TEST(WaitSourceTest, ASourceRunsWhenItsDescriptorIsReadyAndOnlyThen) {
    PipeSource a, b;
    EXPECT_EQ(platform::PollWithWaitSources(nullptr, 0, 0), 0);
    EXPECT_EQ(a.dispatched, 0);
    a.Write();
    // No limit of the backend's own: the ready source ends the wait.
    platform::PollWithWaitSources(nullptr, 0, -1);
    EXPECT_EQ(a.dispatched, 1);
    EXPECT_EQ(b.dispatched, 0);
    b.Write();
    platform::DispatchWaitSources();
    EXPECT_EQ(a.dispatched, 1);
    EXPECT_EQ(b.dispatched, 1);
}

TEST(WaitSourceTest, ADeadlineThatHasComeEndsTheWaitAndRunsTheSource) {
    PipeSource a;
    a.deadline = platform::MonotonicNowMs() - 1;
    platform::PollWithWaitSources(nullptr, 0, -1);
    EXPECT_EQ(a.dispatched, 1);
    a.deadline.reset();
    platform::PollWithWaitSources(nullptr, 0, 0);
    EXPECT_EQ(a.dispatched, 1);
}

TEST(WaitSourceTest, TheBackendsOwnDescriptorsAreReportedAsPollReportsThem) {
    PipeSource source;
    int own[2];
    ASSERT_EQ(pipe(own), 0);
    pollfd fds[2] = {{own[0], POLLIN, 0}, {own[1], POLLOUT, 0}};
    EXPECT_EQ(platform::PollWithWaitSources(fds, 2, 0), 1);
    EXPECT_EQ(fds[0].revents, 0);
    EXPECT_TRUE(fds[1].revents & POLLOUT);
    ASSERT_EQ(write(own[1], "y", 1), 1);
    EXPECT_EQ(platform::PollWithWaitSources(fds, 1, -1), 1);
    EXPECT_TRUE(fds[0].revents & POLLIN);
    EXPECT_EQ(source.dispatched, 0);
    close(own[0]);
    close(own[1]);
}

TEST(WaitSourceTest, SourcesMayGoWhileSourcesRun) {
    auto a = std::make_unique<PipeSource>();
    auto b = std::make_unique<PipeSource>();
    a->Write();
    b->Write();
    // Whichever runs first removes the other, which then does not run.
    a->onDispatch = [&] { platform::RemoveWaitSource(b.get()); };
    b->onDispatch = [&] { platform::RemoveWaitSource(a.get()); };
    platform::PollWithWaitSources(nullptr, 0, -1);
    EXPECT_EQ(a->dispatched + b->dispatched, 1);
    // And one may remove itself.
    PipeSource c;
    c.onDispatch = [&] { platform::RemoveWaitSource(&c); };
    c.Write();
    platform::PollWithWaitSources(nullptr, 0, -1);
    EXPECT_EQ(c.dispatched, 1);
    c.Write();
    platform::PollWithWaitSources(nullptr, 0, 0);
    EXPECT_EQ(c.dispatched, 1);
}

TEST(WaitSourceTest, AWaitInsideASourcesWorkLeavesTheSourcesAlone) {
    PipeSource a, b;
    int inner = -1;
    a.onDispatch = [&] {
        b.Write();
        // Would return at once (and run b inside a) if the sources took part.
        inner = platform::PollWithWaitSources(nullptr, 0, 0);
    };
    a.Write();
    platform::PollWithWaitSources(nullptr, 0, -1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(a.dispatched, 1);
    EXPECT_EQ(b.dispatched, 0);
    platform::DispatchWaitSources();
    EXPECT_EQ(b.dispatched, 1);
}

} // namespace
