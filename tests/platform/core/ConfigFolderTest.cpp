// Where the settings live, and the folders they are kept out of.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Win.h"
#include "platform/core/ConfigFolder.h"
#include "tests/support/ScratchFolder.h"

namespace {

using platform::ConfigFolder;

// Sets HOME and XDG_CONFIG_HOME (null unsets) for one test and puts them back afterwards.
class ScopedHome {
public:
    // Each variable is saved just before it is changed. An empty string is set as such, so tests
    // can tell an empty variable from an unset one.
    ScopedHome(const char* home, const char* configHome) {
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", configHome);
    }
    // A variable that was unset before is unset again, not left behind as an empty string.
    ~ScopedHome() {
        for (const auto& [name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change below, because setenv may invalidate the
        // pointer that getenv returned.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Gives "" when the call reports failure by returning 0. The "?" would show up if the call claimed
// success without filling the buffer.
std::string WindowsDirectory() {
    char dir[4096] = "?";
    return GetWindowsDirectoryA(dir, sizeof dir) ? dir : "";
}

// A file that cannot be opened reads as "".
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ConfigFolderTest, TheFolderComesFromXdgThenHomeThenThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // Copied into a string at once, since getpwuid returns storage that a later lookup may
    // overwrite.
    const std::string database = std::string(entry->pw_dir) + "/.config/velk";
    struct Case {
        const char* home;
        const char* configHome;
        std::string folder;
    } cases[] = {
        {"/home/a", "/conf", "/conf/velk"},
        {"/home/a", "relative", "/home/a/.config/velk"},
        {"/home/a", "", "/home/a/.config/velk"},
        {"/home/a", nullptr, "/home/a/.config/velk"},
        {"", nullptr, database},
        {nullptr, nullptr, database},
        {"relative/home", "", database},
        {nullptr, "/conf", "/conf/velk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " +
                     (c.configHome ? c.configHome : "(unset)"));
        ScopedHome scoped(c.home, c.configHome);
        EXPECT_EQ(ConfigFolder::Path(), c.folder);
        // Programs that ask for the Windows directory must be led to the same folder.
        EXPECT_EQ(WindowsDirectory(), c.folder);
    }
}

// Runs `body` in a child process as a user the password database does not know, with neither
// HOME nor XDG_CONFIG_HOME; its stderr goes to `log`. Gives the child's exit status, or
// nullopt when this process may not change its user.
std::optional<int> RunAsUnknownUser(const std::string& log, bool (*body)()) {
    if (geteuid() != 0)
        return std::nullopt;
    // Counts up from here to the first id without an entry, so a machine that does know this id
    // still works.
    uid_t unknown = 4000000;
    while (getpwuid(unknown))
        ++unknown;
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // user and environment.
    pid_t child = fork();
    if (child == 0) {
        // The order matters: the log is opened and the groups are changed while the child is still
        // root, because after setuid it may do neither. Status 77 keeps a failed switch apart from
        // the 0 and 1 that `body` leads to.
        if (!std::freopen(log.c_str(), "w", stderr) || setgroups(0, nullptr) != 0 ||
            setgid(unknown) != 0 || setuid(unknown) != 0)
            _exit(77);
        unsetenv("HOME");
        unsetenv("XDG_CONFIG_HOME");
        const bool ok = body();
        // _exit does not flush the stdio buffers, and the parent reads the log afterwards. A plain
        // exit would also run the exit handlers inherited from the test program.
        std::fflush(stderr);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches neither success nor 77 and so fails the
    // test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConfigFolderTest, WithoutAHomeFolderSettingsAreDefaultsAndNothingIsWritten) {
    testsupport::ScratchFolder scratch;
    // Were anything written relative to the working folder, it would land here.
    std::filesystem::permissions(scratch.Path(), std::filesystem::perms::all);
    // Changed before the fork, so the child inherits it as its working folder.
    ASSERT_EQ(chdir(scratch.Path().c_str()), 0);
    const std::string log = scratch.Path() + "/stderr.log";
    // The lambda captures nothing, as it has to convert to a plain function pointer. Its checks
    // are folded into one bool, because only an exit status gets back from the child.
    std::optional<int> status = RunAsUnknownUser(log, [] {
        char dir[256] = "unchanged";
        HKEY key = nullptr;
        // Returning 0 is not enough: the buffer must be emptied too, or a caller that ignores the
        // result would use the old text as a path.
        bool ok = GetWindowsDirectoryA(dir, sizeof dir) == 0 && dir[0] == 0;
        char value[32];
        GetPrivateProfileStringA("S", "k", "dflt", value, sizeof value, "velk.ini");
        ok = ok && std::string(value) == "dflt";
        ok = ok && !WritePrivateProfileStringA("S", "k", "v", "velk.ini");
        ok = ok && !WriteProfileStringA("intl", "iTime", "1");
        ok = ok && RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS,
                                   nullptr, &key, nullptr) == ERROR_ACCESS_DENIED;
        return ok;
    });
    // Leaves the scratch folder before its object goes out of scope, and before the skip below can
    // return.
    ASSERT_EQ(chdir("/"), 0);
    if (!status)
        GTEST_SKIP() << "only root may run a process as a user the password database lacks";
    ASSERT_NE(*status, 77) << "could not become an unknown user";
    EXPECT_EQ(*status, 0) << "a read gave something else than its default, or a write was made";
    const std::string said = ReadText(log);
    // Several calls were refused, yet the reason is given on a single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no home folder"), std::string::npos) << said;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()),
                            std::filesystem::directory_iterator()),
              1)
        << "only the log";
}

TEST(ConfigFolderTest, AFolderOthersCouldWriteToIsNeitherReadNorWritten) {
    namespace fs = std::filesystem;
    // How the folders are left before the program looks: `conf` is XDG_CONFIG_HOME, `velk` the
    // settings folder in it, `real` a folder of the user's elsewhere.
    struct Case {
        const char* what;
        // Runs after the folders and the settings file are made and before the first read. The
        // fault may also lie in the parent: whoever can write to `conf` can rename `velk` away and
        // put another in its place. The sticky bit prevents that, which is why 01777 is accepted
        // and 0777 is not.
        void (*arrange)(const std::string& conf, const std::string& real);
        const char* culprit; // the folder at fault, below the scratch folder; null for none
        const char* reason;
    } cases[] = {
        {"the user's own", [](const std::string&, const std::string&) {}, nullptr, nullptr},
        {"writable by all",
         [](const std::string& conf, const std::string&) { chmod((conf + "/velk").c_str(), 0777); },
         "conf/velk", "can be written by other users"},
        {"writable by the group",
         [](const std::string& conf, const std::string&) { chmod((conf + "/velk").c_str(), 0770); },
         "conf/velk", "can be written by other users"},
        {"in a folder writable by all",
         [](const std::string& conf, const std::string&) { chmod(conf.c_str(), 0777); }, "conf",
         "can be written by other users"},
        {"in a sticky folder writable by all",
         [](const std::string& conf, const std::string&) { chmod(conf.c_str(), 01777); }, nullptr,
         nullptr},
        {"a link to a folder of the user's",
         [](const std::string& conf, const std::string& real) {
             // The folder moves with its settings file and a link takes its place, so the same
             // path still reaches the same file.
             fs::rename(conf + "/velk", real + "/velk");
             fs::create_directory_symlink(real + "/velk", conf + "/velk");
         },
         nullptr, nullptr},
        {"a link to a folder writable by all",
         [](const std::string& conf, const std::string& real) {
             // The link itself is no fault here. The folder it leads to is judged, and the message
             // has to name that one.
             fs::rename(conf + "/velk", real + "/velk");
             chmod((real + "/velk").c_str(), 0777);
             fs::create_directory_symlink(real + "/velk", conf + "/velk");
         },
         "real/velk", "can be written by other users"},
        {"another user's",
         [](const std::string& conf, const std::string&) {
             if (chown((conf + "/velk").c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "only root may give a folder away";
         },
         "conf/velk", "belongs to another user"},
        {"in a folder of another user's",
         [](const std::string& conf, const std::string&) {
             if (chown(conf.c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "only root may give a folder away";
         },
         "conf", "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder scratch;
        const std::string conf = scratch.Path() + "/conf";
        const std::string real = scratch.Path() + "/real";
        fs::create_directories(conf + "/velk");
        fs::create_directories(real);
        // What another user could have planted: a program for the date display to start.
        const std::string planted = "[VELK]\nDateApp=/tmp/their-program\n";
        std::ofstream(conf + "/velk/velk.ini") << planted;
        c.arrange(conf, real);
        // GTEST_SKIP inside `arrange` returns only from the lambda, so the loop has to stop here
        // itself. The cases that need root come last, so the others have run by then.
        if (::testing::Test::IsSkipped())
            return;
        // HOME points into the scratch folder as well, so falling back to it cannot reach the real
        // settings.
        ScopedHome scoped(scratch.Path().c_str(), conf.c_str());

        testing::internal::CaptureStderr();
        char value[64];
        std::vector<std::string> reads;
        // The second round shows that the verdict holds after a write was tried, and that the
        // message is not repeated. Each round adds two entries, the value read and then the
        // outcome of the write.
        for (int i = 0; i < 2; ++i) {
            GetPrivateProfileStringA("VELK", "DateApp", "dflt", value, sizeof value, "velk.ini");
            reads.push_back(value);
            reads.push_back(
                WritePrivateProfileStringA("VELK", "Other", "1", "velk.ini") ? "wrote" : "refused");
        }
        HKEY key = nullptr;
        const LSTATUS created = RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegCloseKey(key);
        const std::string said = testing::internal::GetCapturedStderr();
        if (!c.culprit) {
            // Reading the planted value proves that the file is found by this path. In the refused
            // cases "dflt" therefore comes from the refusal, not from a missing file.
            EXPECT_EQ(reads, (std::vector<std::string>{"/tmp/their-program", "wrote",
                                                       "/tmp/their-program", "wrote"}));
            EXPECT_EQ(created, ERROR_SUCCESS);
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_EQ(reads, (std::vector<std::string>{"dflt", "refused", "dflt", "refused"}));
        EXPECT_EQ(created, ERROR_ACCESS_DENIED);
        // The refused writes must leave the file exactly as it was, without the key "Other".
        EXPECT_EQ(ReadText(conf + "/velk/velk.ini"), planted);
        EXPECT_FALSE(fs::exists(conf + "/velk/registry.ini"));
        // Said once, in one line naming the settings folder, the folder at fault and why.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(conf + "/velk refused"), std::string::npos) << said;
        // For the link case this is real/velk, while the start of the message still names
        // conf/velk, the path the settings were looked for under.
        const std::string culprit = scratch.Path() + "/" + c.culprit;
        EXPECT_NE(said.find(": " + culprit + " " + c.reason), std::string::npos) << said;
    }
}

TEST(ConfigFolderTest, AFolderTheWriteMakesIsTheUsersAlone) {
    testsupport::ScratchFolder scratch;
    // Neither `new` nor `conf` exists yet, so the write has to make three folders, and each is
    // checked below.
    const std::string conf = scratch.Path() + "/new/conf";
    ScopedHome scoped(scratch.Path().c_str(), conf.c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "made.ini"));
    for (const std::string& folder : {scratch.Path() + "/new", conf, conf + "/velk"}) {
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        // The mask drops the file type bits and leaves the permissions. 0700 gives the group and
        // others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    // An empty answer means no fault was found: a folder the program makes must pass its own
    // check, or the next run would refuse it.
    EXPECT_TRUE(ConfigFolder::Distrust(conf + "/velk").empty());
}

} // namespace
