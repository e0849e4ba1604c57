// The settings file under faults: writers killed at any moment, two processes writing at once,
// and files that are garbage, huge, a folder, or out of reach.
#include "settings/SaverSettings.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TempProfile.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/WinConst.h"
#include "platform/core/WinKernel.h"

namespace {

namespace fs = std::filesystem;

// A configuration folder of the test's own, with the settings file pointed at it. It lives in
// memory where the machine has a memory file system: what is under test is the locking, the
// atomic replacement and the reading, not the disk, and a synced write to a disk costs
// milliseconds, which hundreds of them would turn into a slow test.
class SettingsFolder {
public:
    SettingsFolder() {
        std::string base = access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm")
                                                         : fs::temp_directory_path().string();
        std::string pattern = base + "/orvane-faults-XXXXXX";
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a temporary folder in " << pattern;
        m_path = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfigHome = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
        SaverSettings::Initialize();
    }
    ~SettingsFolder() {
        setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
        SaverSettings::Initialize();
        std::error_code ignored;
        fs::permissions(m_path, fs::perms::owner_all, ignored);
        fs::permissions(m_path / "velk", fs::perms::owner_all, ignored);
        fs::permissions(SettingsFile(), fs::perms::owner_all, ignored);
        fs::remove_all(m_path, ignored);
    }

    const fs::path& Path() const { return m_path; }
    fs::path Velk() const { return m_path / "velk"; }
    std::string SettingsFile() const { return (Velk() / "REVURU.INI").string(); }
    // Files that writers leave beside the settings file other than their lock.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(Velk(), ignored)) {
            std::string name = entry.path().filename().string();
            if (name != "REVURU.INI" && name != ".REVURU.INI.lock")
                names.push_back(name);
        }
        return names;
    }

private:
    fs::path m_path;
    std::string m_oldConfigHome;
};

const char* Section() {
    static const std::string section = SaverSettings::SectionName().GetString();
    return section.c_str();
}

std::string ReadKey(const char* key) {
    return SaverSettings::File().ReadString(Section(), key, "<missing>").GetString();
}

void WriteKey(const char* key, const std::string& value) {
    SaverSettings::File().WriteString(Section(), key, value.c_str());
}

// ---- Killed mid-write -------------------------------------------------------------------------

struct KeyChange {
    const char* key;
    const char* before;
    const char* after;
};

// Keys of every kind, as the Setup dialog writes them on OK.
const KeyChange kChanges[] = {
    {"Bitmap", "/pictures/old.bmp", "/pictures/new picture.bmp"},
    {"Message", "Old message", "A new, longer message for the Message effect"},
    {"Speed", "100", "250"},
    {"Color", "255", "16711680"},
    {"SleepHotkey", "0", "268763259"},
    {"OnTop", "Yes", "No"},
};
constexpr int kChangeCount = sizeof kChanges / sizeof kChanges[0];

// The child: writes every change in order, telling the parent after each, then rewrites them
// until it is killed.
[[noreturn]] void WriteChangesUntilKilled(int progress) {
    for (int round = 0;; ++round) {
        for (const KeyChange& change : kChanges) {
            WriteKey(change.key, change.after);
            if (round == 0) {
                char done = 1;
                if (write(progress, &done, 1) != 1)
                    _exit(2);
            }
        }
    }
}

TEST(SaverSettingsFaultsTest, AWriterKilledAtAnyMomentLeavesAWholeFileAndNoObstacle) {
    SettingsFolder folder;
    fs::create_directories(folder.Velk());
    std::mt19937 random(20260115);
    int killedInside = 0;
    for (int round = 0; round < 200; ++round) {
        // The old state, laid down directly: only the writer's own writes are under test.
        std::string old = std::string("[") + Section() + "]\n";
        for (const KeyChange& change : kChanges)
            old += std::string(change.key) + "=" + change.before + "\n";
        old += "Timeout=" + std::to_string(round) + "\n";
        WriteWholeFile(folder.SettingsFile(), old);

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const int wantWrites = std::uniform_int_distribution<int>(0, kChangeCount)(random);
        const int extraMicros = std::uniform_int_distribution<int>(0, 400)(random);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteChangesUntilKilled(pipeFds[1]);
        }
        close(pipeFds[1]);
        char done;
        for (int seen = 0; seen < wantWrites && read(pipeFds[0], &done, 1) == 1;)
            ++seen;
        usleep(static_cast<useconds_t>(extraMicros));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        // The file reads whole: the key the writer never touches is there, and the changes
        // stand in the order they were written (new values first, then old ones).
        ASSERT_EQ(ReadKey("Timeout"), std::to_string(round)) << "round " << round;
        bool stillNew = true;
        for (const KeyChange& change : kChanges) {
            const std::string value = ReadKey(change.key);
            ASSERT_TRUE(value == change.before || value == change.after)
                << "round " << round << ": " << change.key << " holds " << value;
            if (value == change.before)
                stillNew = false;
            else
                ASSERT_TRUE(stillNew) << "round " << round << ": " << change.key
                                      << " changed before the keys written ahead of it";
        }
        if (!folder.Leftovers().empty())
            ++killedInside;
        // Nothing blocks or confuses the next write, which clears what the killed one left.
        ASSERT_TRUE(
            WritePrivateProfileStringA(Section(), "Timeout", "7", folder.SettingsFile().c_str()));
        ASSERT_EQ(ReadKey("Timeout"), "7");
        ASSERT_EQ(folder.Leftovers(), std::vector<std::string>{}) << "round " << round;
    }
    // Some kills must have landed between a writer's temporary file and its rename.
    EXPECT_GT(killedInside, 0);
    RecordProperty("KilledWithATemporaryFileLeft", killedInside);
}

TEST(SaverSettingsFaultsTest, TwoProcessesWritingAtOnceLoseNoUpdate) {
    // Each process counts its own key up, one write at a time, and before each write checks
    // that the file still holds its previous count: a write of the other process that went
    // back to an older copy of the file would have put an earlier count back.
    SettingsFolder folder;
    constexpr int kWrites = 1000;
    const std::string path = folder.SettingsFile();
    ASSERT_TRUE(WritePrivateProfileStringA(Section(), "A", "0", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA(Section(), "B", "0", path.c_str()));
    std::vector<pid_t> children;
    for (const char* key : {"A", "B"}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1; i <= kWrites; ++i) {
                if (GetPrivateProfileIntA(Section(), key, -1, path.c_str()) != UINT(i - 1))
                    _exit(3); // an update was lost
                if (!WritePrivateProfileStringA(Section(), key, std::to_string(i).c_str(),
                                                path.c_str()))
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 3) << "an update was lost";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(GetPrivateProfileIntA(Section(), "A", -1, path.c_str()), UINT(kWrites));
    EXPECT_EQ(GetPrivateProfileIntA(Section(), "B", -1, path.c_str()), UINT(kWrites));
    EXPECT_EQ(folder.Leftovers(), std::vector<std::string>{});
}

// ---- Bad settings files ------------------------------------------------------------------------

// Every reader gets its default, and the program says nothing while reading.
void ExpectDefaultsSilently() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const size_t windows = headless::LiveWindowCount();
    EXPECT_EQ(SaverSettings::ScreenSaver().Read(), "Random");
    EXPECT_EQ(SaverSettings::TimeoutText().Read(), "30");
    EXPECT_EQ(SaverSettings::ReadTimeoutSeconds(), 1800);
    EXPECT_EQ(SaverSettings::Color().Read(), 0);
    EXPECT_TRUE(SaverSettings::OnTop().Read());
    EXPECT_EQ(SaverSettings::Bitmap().Read(), "");
    EXPECT_TRUE(SaverSettings::RestoreDosApps().Read());
    EXPECT_EQ(SaverSettings::ReadSpeedForSetup(), 0);
    EXPECT_EQ(SaverSettings::ReadSpeedForEffect(), 0);
    EXPECT_FALSE(SaverSettings::FreeResources().Read());
    EXPECT_EQ(SaverSettings::Message().Read(), "");
    EXPECT_EQ(SaverSettings::MessageFont().GetRecordLength(), 0);
    EXPECT_EQ(SaverSettings::SleepHotkey().Read(), 0);
    EXPECT_EQ(SaverSettings::BMPDirectory().Read(), "");
    EXPECT_EQ(SaverSettings::ActiveCorner().Read(), 0);
    EXPECT_EQ(SaverSettings::InactiveCorner().Read(), 0);
    EXPECT_FALSE(SaverSettings::HideIcon().Read());
    EXPECT_EQ(SaverSettings::WindowPos().ReadTop(), CW_USEDEFAULT);
    EXPECT_EQ(SaverSettings::WindowPos().ReadLeft(), CW_USEDEFAULT);
    EXPECT_EQ(headless::LiveWindowCount(), windows) << "nothing is shown";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

class BadSettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetDesktop(640, 480);
        fs::create_directories(m_folder.Velk());
    }
    SettingsFolder m_folder;
};

TEST_F(BadSettingsFileTest, RandomBytesReadAsDefaultsAndAreKeptByAWrite) {
    const std::string garbage = RandomBytes(64 * 1024, 7);
    WriteWholeFile(m_folder.SettingsFile(), garbage);
    ExpectDefaultsSilently();
    SaverSettings::Speed().Write(40);
    EXPECT_EQ(SaverSettings::Speed().Read(), 40);
    const std::string after = ReadWholeFile(m_folder.SettingsFile());
    EXPECT_EQ(after.compare(0, garbage.size(), garbage), 0) << "every byte kept";
}

TEST_F(BadSettingsFileTest, ATenMegabyteFileReadsAsDefaultsAndIsKeptByAWrite) {
    std::string huge;
    const std::string block = RandomBytes(64 * 1024, 11);
    while (huge.size() < 10 * 1024 * 1024)
        huge += block;
    WriteWholeFile(m_folder.SettingsFile(), huge);
    // Each read goes through the whole file: one reader of each kind is enough here.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaverSettings::ScreenSaver().Read(), "Random");
    EXPECT_EQ(SaverSettings::ReadTimeoutSeconds(), 1800);
    EXPECT_TRUE(SaverSettings::OnTop().Read());
    EXPECT_EQ(SaverSettings::Color().Read(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SaverSettings::HideIcon().Write(true);
    EXPECT_TRUE(SaverSettings::HideIcon().Read());
    const std::string after = ReadWholeFile(m_folder.SettingsFile());
    EXPECT_EQ(after.compare(0, huge.size(), huge), 0) << "every byte kept";
}

TEST_F(BadSettingsFileTest, AFolderInTheFilesPlaceReadsAsDefaultsAndStays) {
    fs::create_directories(m_folder.SettingsFile());
    WriteWholeFile(m_folder.SettingsFile() + "/inside", "x");
    ExpectDefaultsSilently();
    SaverSettings::Speed().Write(40);
    SaverSettings::WindowPos().SaveTop();
    EXPECT_TRUE(fs::is_directory(m_folder.SettingsFile()));
    EXPECT_EQ(ReadWholeFile(m_folder.SettingsFile() + "/inside"), "x");
    EXPECT_EQ(m_folder.Leftovers(), std::vector<std::string>{});
}

TEST_F(BadSettingsFileTest, AReadOnlyFileIsReadButNeverOverwritten) {
    const std::string text = "[VELK Orvane Screen Saver]\nSpeed=300\n";
    WriteWholeFile(m_folder.SettingsFile(), text);
    fs::permissions(m_folder.SettingsFile(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(SaverSettings::Speed().Read(), 300);
    SaverSettings::Speed().Write(40);
    SaverSettings::Message().Write("lost");
    EXPECT_EQ(SaverSettings::Speed().Read(), 300);
    EXPECT_EQ(ReadWholeFile(m_folder.SettingsFile()), text);
}

// Reads the settings and tries writes as a process that may not read the file; exit status 0
// when every reader got its default and every write was refused.
[[noreturn]] void ReadAndWriteWithoutAccess() {
    bool ok = SaverSettings::ScreenSaver().Read() == "Random" &&
              SaverSettings::ReadTimeoutSeconds() == 1800 && SaverSettings::OnTop().Read() &&
              SaverSettings::Speed().Read() == 0 && SaverSettings::Message().Read() == "" &&
              SaverSettings::WindowPos().ReadTop() == CW_USEDEFAULT;
    ok = ok && !WritePrivateProfileStringA(Section(), "Speed", "40",
                                           SaverSettings::File().GetPath().GetString());
    SaverSettings::Speed().Write(40);
    SaverSettings::Message().Write("lost");
    _exit(ok ? 0 : 1);
}

TEST_F(BadSettingsFileTest, AFileThatCannotBeReadOrWrittenReadsAsDefaultsAndStays) {
    const std::string text = "[VELK Orvane Screen Saver]\nSpeed=300\nMessage=kept\n";
    WriteWholeFile(m_folder.SettingsFile(), text);
    fs::permissions(m_folder.SettingsFile(), fs::perms::none);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root reads any file: the reader drops to the unprivileged "nobody" first, in a folder
        // it may write, so that only the file itself is out of its reach.
        if (geteuid() == 0) {
            fs::permissions(m_folder.Path(), fs::perms::all);
            fs::permissions(m_folder.Velk(), fs::perms::all);
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(77);
        }
        ReadAndWriteWithoutAccess();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "running as root without the right to become an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a reader got something else than its default, or a "
                                         "write was not refused";
    fs::permissions(m_folder.SettingsFile(), fs::perms::owner_read);
    EXPECT_EQ(ReadWholeFile(m_folder.SettingsFile()), text);
    // What the unprivileged writer could make beside it (a lock) is no obstacle and no litter.
    EXPECT_EQ(m_folder.Leftovers(), std::vector<std::string>{});
}

} // namespace
