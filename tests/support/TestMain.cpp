// The main of every test binary: tests run on the headless backend with a private settings
// folder, whatever the environment of the machine running them.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend/headless/Headless.h"

int main(int argc, char** argv) {
    // Folders a test makes for settings must be writable by the user alone whatever the umask
    // of the shell running the tests: the platform refuses a group-writable settings folder.
    umask(022);
    setenv("ORVANE_BACKEND", "headless", 1);
    char dir[] = "/tmp/orvane-test-XXXXXX";
    if (mkdtemp(dir))
        setenv("XDG_CONFIG_HOME", dir, 1);
    setenv("TZ", "UTC", 0);
    headless::ResetDesktop();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}
