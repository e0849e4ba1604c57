// The screen saver's session-bus service on a private bus, with clients in this process: it
// takes the name when free (and waits for it otherwise), answers on both objects, hands out
// cookies that hold the idle time-out off until released or until their client leaves, passes
// requests to the registered window, reports and announces the saver's state (offered by the
// platform for a registered saver on a desktop with a session), and without a bus (or when the
// bus goes) simply is not there, saying nothing.
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <systemd/sd-bus.h>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/DesktopSaver.h"
#include "platform/core/WaitSource.h"
#include "platform/session/ScreenSaverService.h"
#include "tests/e2e/support/PrivateSessionBus.h"

namespace {

using platform::DesktopSaverRequest;
using session::ScreenSaverService;

// Request codes in the order the window received them. SetUp clears them, and so does each case
// that counts them.
std::vector<WPARAM> g_requests;

LRESULT CALLBACK SaverWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message number comes from a call at run time, so it cannot be a case label. The request
    // itself travels in wParam.
    if (msg == platform::DesktopSaverMessage()) {
        g_requests.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Another program on the bus. Its calls are asynchronous: the service answers only while the
// test pumps, on this one thread.
class Client {
public:
    // The fatal ASSERT macros cannot be used in a constructor, so a failed connection is recorded
    // as a failure and construction goes on.
    explicit Client(const std::string& address) {
        if (sd_bus_new(&m_bus) < 0 || sd_bus_set_address(m_bus, address.c_str()) < 0 ||
            sd_bus_set_bus_client(m_bus, 1) < 0 || sd_bus_start(m_bus) < 0)
            ADD_FAILURE() << "cannot connect to " << address;
    }
    ~Client() { Close(); }
    // The call returns null, so a second Close, as from the destructor, does nothing. Bus() is
    // null from then on, which Process and PumpUntil check for.
    void Close() { m_bus = sd_bus_flush_close_unref(m_bus); }
    sd_bus* Bus() const { return m_bus; }

    // Signals of the screen saver interface that arrive, as (path, value).
    void ListenForActiveChanged() {
        // Without a slot the match lives as long as the connection. It keeps `this`, so a Client
        // must not move while connected. The null sender and path let the signals of both objects
        // through.
        sd_bus_match_signal(m_bus, nullptr, nullptr, nullptr, ScreenSaverService::kInterface,
                            "ActiveChanged", OnSignal, this);
    }
    std::vector<std::pair<std::string, bool>> signals;

    // Processes what has arrived for this client.
    void Process() {
        // sd_bus_process returns a positive number as long as it made progress, so the loop runs
        // until nothing is left to handle.
        while (m_bus && sd_bus_process(m_bus, nullptr) > 0) {
        }
    }

private:
    static int OnSignal(sd_bus_message* m, void* self, sd_bus_error*) {
        // sd-bus stores a "b" value in an int, so reading into a bool would write past it.
        int value = 0;
        if (sd_bus_message_read(m, "b", &value) >= 0)
            static_cast<Client*>(self)->signals.emplace_back(sd_bus_message_get_path(m),
                                                             value != 0);
        return 0;
    }

    sd_bus* m_bus = nullptr;
};

// A finished call: the reply (or error) message.
struct Reply {
    sd_bus_message* message = nullptr;
    bool done = false;
    // Gives back the reference taken in Call. The message is still null when no answer came, which
    // sd-bus accepts here.
    ~Reply() { sd_bus_message_unref(message); }
    // A call that was never answered counts as failed too.
    bool Failed() const { return !message || sd_bus_message_is_method_error(message, nullptr); }
};

class ScreenSaverServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop();
        g_requests.clear();
        // The address is copied because a test may replace the variable with setenv, after which
        // the pointer from getenv is no longer valid.
        if (const char* address = getenv("DBUS_SESSION_BUS_ADDRESS"))
            m_savedAddress = address;
        ASSERT_TRUE(m_bus.Start()) << m_bus.Error();
        WNDCLASSA wc{};
        wc.lpfnWndProc = SaverWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScreenSaverServiceTestWatch";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   wc.hInstance, nullptr);
        // The simulated desktop has no session: the test opens the service itself.
        ASSERT_TRUE(platform::RegisterDesktopSaver(m_window));
    }
    // The saver is unregistered while its window and the bus still exist. The service and the
    // clients then go before the bus they are connected to, so they close on a live connection.
    void TearDown() override {
        platform::UnregisterDesktopSaver(m_window);
        // No saved value means the variable was not set, and it must then be removed again rather
        // than left set to the private bus.
        if (m_savedAddress)
            setenv("DBUS_SESSION_BUS_ADDRESS", m_savedAddress->c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_service.reset();
        m_clients.clear();
        m_bus.Stop();
    }

    // Open can return before the name has been granted, so tests that need the service reachable
    // wait here for OwnsName.
    void OpenService() {
        m_service = ScreenSaverService::Open(m_bus.Address().c_str());
        ASSERT_TRUE(m_service);
        ASSERT_TRUE(PumpUntil([&] { return m_service->OwnsName(); }));
    }
    // Clients are held by pointer: when the vector grows, the references returned earlier, and the
    // address a Client gave to sd-bus, stay valid.
    Client& NewClient() {
        m_clients.push_back(std::make_unique<Client>(m_bus.Address()));
        return *m_clients.back();
    }

    // Serves the service and every client until `done` holds (at most 5 s of waiting on the
    // bus); then takes posted requests to the saver window.
    bool PumpUntil(const std::function<bool()>& done) {
        // The service runs inside PollWithWaitSources on this same thread, so a test that blocked
        // on an answer from it would never get one. Each turn handles the clients' messages before
        // trying `done`, so an answer that has just arrived ends the wait without another poll.
        uint64_t deadline = platform::MonotonicNowMs() + 5000;
        for (;;) {
            for (auto& c : m_clients)
                c->Process();
            if (done()) {
                headless::PumpUntilIdle();
                return true;
            }
            uint64_t now = platform::MonotonicNowMs();
            if (now >= deadline)
                return false;
            // Built anew each turn, since the events a connection wants change as it works and a
            // client may have been closed meanwhile.
            std::vector<pollfd> fds;
            for (auto& c : m_clients)
                if (c->Bus())
                    fds.push_back(pollfd{sd_bus_get_fd(c->Bus()),
                                         static_cast<short>(sd_bus_get_events(c->Bus())), 0});
            // The subtraction cannot wrap, as `now` is below the deadline here. The cap of 50 ms
            // has `done` tried again soon even when no descriptor becomes ready.
            platform::PollWithWaitSources(fds.data(), fds.size(),
                                          static_cast<int>(std::min<uint64_t>(deadline - now, 50)));
        }
    }

    // Calls a method of the service from `client` and waits for the answer.
    template <typename... Args>
    std::unique_ptr<Reply> Call(Client& client, const char* path, const char* member,
                                const char* types, Args... args) {
        // The callback gets this object's address, so it lives on the heap and keeps its place
        // when the pointer is returned to the caller.
        auto reply = std::make_unique<Reply>();
        sd_bus_slot* slot = nullptr;
        int r = sd_bus_call_method_async(
            client.Bus(), &slot, ScreenSaverService::kName, path, ScreenSaverService::kInterface,
            member,
            [](sd_bus_message* m, void* userdata, sd_bus_error*) {
                auto* rep = static_cast<Reply*>(userdata);
                // The message is only lent to the callback; without a reference of its own the
                // Reply would hold a pointer to freed memory.
                rep->message = sd_bus_message_ref(m);
                rep->done = true;
                return 0;
            },
            reply.get(), types, args...);
        EXPECT_GE(r, 0) << member;
        EXPECT_TRUE(PumpUntil([&] { return reply->done; })) << member << " was not answered";
        // Dropping the slot also cancels a call that is still pending, so after a time-out the
        // callback cannot write into a Reply that is gone.
        sd_bus_slot_unref(slot);
        return reply;
    }
    // The two strings are the program's name and its reason. If the call fails the cookie stays 0,
    // a value the service must not hand out.
    uint32_t Inhibit(Client& client) {
        auto reply = Call(client, ScreenSaverService::kPath, "Inhibit", "ss", "film player",
                          "playing a film");
        uint32_t cookie = 0;
        EXPECT_FALSE(reply->Failed());
        EXPECT_GE(sd_bus_message_read(reply->message, "u", &cookie), 0);
        return cookie;
    }
    bool GetBool(Client& client, const char* path, const char* member, const char* types = "",
                 int argument = 0) {
        // An empty `types` means a call without arguments: the signature is passed as null and
        // `argument` is left out. SetActive goes through here as well, since it also answers with
        // a boolean.
        auto reply = *types ? Call(client, path, member, types, argument)
                            : Call(client, path, member, nullptr);
        // If nothing is read, -1 remains and the result is false, next to the recorded failure.
        int value = -1;
        EXPECT_FALSE(reply->Failed()) << member;
        EXPECT_GE(sd_bus_message_read(reply->message, "b", &value), 0) << member;
        return value == 1;
    }

    // Whether anyone owns the service's name, as `client` learns from the bus.
    static bool NameOwned(Client& client) {
        // A blocking call works here because the bus itself answers it, not the service that
        // shares this thread. A failed call reads as "not owned".
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        int owned = 0;
        if (sd_bus_call_method(client.Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                               ScreenSaverService::kName) >= 0)
            sd_bus_message_read(reply, "b", &owned);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return owned != 0;
    }

    e2e::PrivateSessionBus m_bus;
    std::optional<std::string> m_savedAddress;
    HWND m_window = nullptr;
    std::unique_ptr<ScreenSaverService> m_service;
    std::vector<std::unique_ptr<Client>> m_clients;
};

TEST_F(ScreenSaverServiceTest, TakesTheNameAndAnswersOnBothObjects) {
    OpenService();
    Client& player = NewClient();
    // The state is switched both ways for each path, so an object that always gave the same answer
    // would be caught.
    for (const char* path : {ScreenSaverService::kPath, ScreenSaverService::kShortPath}) {
        platform::SetSaverActive(FALSE);
        EXPECT_FALSE(GetBool(player, path, "GetActive")) << path;
        platform::SetSaverActive(TRUE);
        EXPECT_TRUE(GetBool(player, path, "GetActive")) << path;
    }
    // A method the service does not offer must still get an error reply: Call records a failure
    // when no answer comes.
    auto unknown = Call(player, ScreenSaverService::kPath, "Lock", nullptr);
    EXPECT_TRUE(unknown->Failed());
}

TEST_F(ScreenSaverServiceTest, CookiesHoldTheTimeoutOffUntilReleasedByAnyClient) {
    OpenService();
    Client& player = NewClient();
    Client& script = NewClient();
    EXPECT_FALSE(m_service->Inhibited());
    uint32_t first = Inhibit(player);
    uint32_t second = Inhibit(player);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(m_service->Inhibited());
    // Two holds of one client count separately, so releasing the first must leave the time-out
    // held off by the second.
    EXPECT_EQ(m_service->InhibitionCount(), 2u);

    EXPECT_FALSE(Call(player, ScreenSaverService::kPath, "UnInhibit", "u", first)->Failed());
    EXPECT_EQ(m_service->InhibitionCount(), 1u);
    // A cookie that is not held is no error (xdg-screensaver resumes with what it kept).
    EXPECT_FALSE(Call(player, ScreenSaverService::kPath, "UnInhibit", "u", first)->Failed());
    EXPECT_TRUE(m_service->Inhibited());
    // Another program may release it, as xdg-screensaver's resume does from a new process.
    EXPECT_FALSE(Call(script, ScreenSaverService::kShortPath, "UnInhibit", "u", second)->Failed());
    EXPECT_FALSE(m_service->Inhibited());
}

TEST_F(ScreenSaverServiceTest, AClientLeavingTheBusReleasesItsHoldsOnly) {
    OpenService();
    Client& player = NewClient();
    Client& browser = NewClient();
    Inhibit(player);
    Inhibit(player);
    uint32_t kept = Inhibit(browser);
    EXPECT_EQ(m_service->InhibitionCount(), 3u);
    // The client goes without calling UnInhibit, so the service can learn of it only from the bus.
    // Both of its holds end, which takes the count from 3 to 1, and the browser's cookie stays
    // good.
    player.Close();
    EXPECT_TRUE(PumpUntil([&] { return m_service->InhibitionCount() == 1; }));
    EXPECT_TRUE(m_service->Inhibited());
    EXPECT_FALSE(Call(browser, ScreenSaverService::kPath, "UnInhibit", "u", kept)->Failed());
    EXPECT_FALSE(m_service->Inhibited());
}

TEST_F(ScreenSaverServiceTest, RequestsReachTheSaverWindow) {
    OpenService();
    Client& desktop = NewClient();
    struct Case {
        const char* member;
        const char* types;
        int argument;
        DesktopSaverRequest expected;
    };
    const Case cases[] = {
        {"SetActive", "b", 1, DesktopSaverRequest::Activate},
        {"SetActive", "b", 0, DesktopSaverRequest::Deactivate},
        {"SimulateUserActivity", "", 0, DesktopSaverRequest::UserActivity},
    };
    for (const Case& c : cases) {
        g_requests.clear();
        // SetActive must answer true whether it switches on or off, so its value is checked; for
        // SimulateUserActivity it is enough that the reply is no error.
        if (*c.types) {
            EXPECT_TRUE(GetBool(desktop, ScreenSaverService::kPath, c.member, c.types, c.argument))
                << c.member;
        } else {
            EXPECT_FALSE(Call(desktop, ScreenSaverService::kPath, c.member, nullptr)->Failed());
        }
        // One call must give exactly one request. It is already here because PumpUntil empties the
        // window's queue before it returns.
        ASSERT_EQ(g_requests.size(), 1u) << c.member << " " << c.argument;
        EXPECT_EQ(g_requests[0], static_cast<WPARAM>(c.expected));
    }
}

TEST_F(ScreenSaverServiceTest, SimulatedActivityRestartsTheIdleCount) {
    OpenService();
    Client& remote = NewClient();
    // This moves the simulated clock, so the 15 idle seconds pass at once.
    headless::AdvanceClock(15000);
    EXPECT_EQ(headless::IdleSeconds(), 15u);
    EXPECT_FALSE(
        Call(remote, ScreenSaverService::kPath, "SimulateUserActivity", nullptr)->Failed());
    EXPECT_EQ(headless::IdleSeconds(), 0u);
}

// What the program sees and says through the platform's own calls, once its registered saver
// offers the service on its session bus.
TEST_F(ScreenSaverServiceTest, ARegisteredSaverOffersItOnTheSessionBus) {
    Client& panel = NewClient();
    EXPECT_FALSE(NameOwned(panel));
    // SetUp registered the saver without a session, and no service appeared. The address and the
    // session must both be set before registering again, because the service is offered as part of
    // that.
    platform::UnregisterDesktopSaver(m_window);
    setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str(), 1);
    headless::SetUserSession(true);
    ASSERT_TRUE(platform::RegisterDesktopSaver(m_window));
    ASSERT_TRUE(PumpUntil([&] { return NameOwned(panel); }));

    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());
    uint32_t cookie = Inhibit(panel);
    EXPECT_TRUE(platform::IsIdleTimeoutInhibited());
    EXPECT_FALSE(Call(panel, ScreenSaverService::kPath, "UnInhibit", "u", cookie)->Failed());
    EXPECT_FALSE(platform::IsIdleTimeoutInhibited());

    panel.ListenForActiveChanged();
    auto seconds = [&] {
        auto reply = Call(panel, ScreenSaverService::kPath, "GetActiveTime", nullptr);
        // 99 is none of the expected answers, so a failed read cannot pass for one.
        uint32_t value = 99;
        EXPECT_GE(sd_bus_message_read(reply->message, "u", &value), 0);
        return value;
    };
    EXPECT_EQ(seconds(), 0u);
    platform::SetSaverActive(TRUE);
    headless::AdvanceClock(2500);
    // 2500 ms count as 2: the time is given in whole seconds and the rest is dropped.
    EXPECT_EQ(seconds(), 2u);
    EXPECT_TRUE(GetBool(panel, ScreenSaverService::kPath, "GetActive"));
    // One change is announced once from each object, hence two signals. Collecting the paths in a
    // set makes their order irrelevant.
    ASSERT_TRUE(PumpUntil([&] { return panel.signals.size() >= 2; }));
    std::set<std::string> paths;
    for (const auto& [path, value] : panel.signals) {
        paths.insert(path);
        EXPECT_TRUE(value);
    }
    EXPECT_EQ(paths,
              (std::set<std::string>{ScreenSaverService::kPath, ScreenSaverService::kShortPath}));
    // Emptied so that only the signals of the next change can bring the size back to 2.
    panel.signals.clear();
    platform::SetSaverActive(FALSE);
    ASSERT_TRUE(PumpUntil([&] { return panel.signals.size() >= 2; }));
    EXPECT_FALSE(panel.signals[0].second);
    EXPECT_EQ(seconds(), 0u);

    // A saver that stops being the desktop's gives the name back.
    platform::UnregisterDesktopSaver(m_window);
    EXPECT_TRUE(PumpUntil([&] { return !NameOwned(panel); }));
}

TEST_F(ScreenSaverServiceTest, WaitsForTheNameWhileAnotherProgramOwnsIt) {
    Client& other = NewClient();
    // With flags 0 the owner does not allow itself to be replaced, so the service can only queue
    // for the name.
    ASSERT_GE(sd_bus_request_name(other.Bus(), ScreenSaverService::kName, 0), 0);
    m_service = ScreenSaverService::Open(m_bus.Address().c_str());
    ASSERT_TRUE(m_service);
    // The service is queued behind the owner.
    auto queued = [&] {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        size_t count = 0;
        if (sd_bus_call_method(other.Bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "ListQueuedOwners", &error, &reply, "s",
                               ScreenSaverService::kName) >= 0) {
            char** owners = nullptr;
            if (sd_bus_message_read_strv(reply, &owners) >= 0) {
                // The strings and the array that holds them are separate allocations owned by the
                // caller, so each string is freed before the array.
                for (char** o = owners; o && *o; ++o, ++count)
                    free(*o);
                free(owners);
            }
        }
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        // The list includes the present owner, so 2 means that the service has joined the queue
        // behind it.
        return count == 2;
    };
    ASSERT_TRUE(PumpUntil(queued));
    EXPECT_FALSE(m_service->OwnsName());
    // Closing the connection gives up the name, and the bus hands it to the next in the queue
    // without a new request.
    other.Close();
    EXPECT_TRUE(PumpUntil([&] { return m_service->OwnsName(); }));
}

TEST_F(ScreenSaverServiceTest, TheBusGoingAwayEndsTheServiceQuietly) {
    OpenService();
    Client& player = NewClient();
    Inhibit(player);
    ::testing::internal::CaptureStderr();
    // The clients close while the bus still runs; after that only the service is connected when
    // the bus stops. `player` refers to a destroyed object from here on.
    m_clients.clear();
    m_bus.Stop();
    // The capture covers the pumping too, since it is there that the service notices the loss and
    // might print something.
    bool ended = PumpUntil([&] { return !m_service->Connected(); });
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    // The player's hold must go with the connection, or the time-out would stay held off with
    // nobody left to release it.
    EXPECT_FALSE(m_service->Inhibited());
    EXPECT_EQ(printed, "");
}

// Without a session bus there is no service, and nothing is said about it.
TEST(ScreenSaverServiceWithoutBusTest, IsNotThereAndSaysNothing) {
    const char* kNowhere = "unix:path=/nonexistent/orvane/bus";
    const char* saved = getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before setenv replaces the value; afterwards `saved` only tells whether the variable
    // was set.
    std::string restore = saved ? saved : "";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ScreenSaverService::Open(kNowhere), nullptr);
    // The call without an argument gets its address from the environment, so the variable is
    // pointed at the same missing socket.
    setenv("DBUS_SESSION_BUS_ADDRESS", kNowhere, 1);
    EXPECT_EQ(ScreenSaverService::Open(), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    if (saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", restore.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
