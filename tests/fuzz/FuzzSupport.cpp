/*
 * Gives fuzz harnesses a fixed, repeatable environment and a few input helpers. Prepare makes a
 * private folder and keeps its path in one function-local string, which Folder hands out and the
 * exit handler uses for removal. Until Prepare has run that path is empty, and a second call
 * returns at once.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend/headless/Headless.h"

namespace fuzzsupport {

namespace {

std::string& FolderPath() {
    // Built on Prepare's first line, before atexit registers RemoveFolder, so at exit the handler
    // runs while the string still exists.
    static std::string s_folder;
    return s_folder;
}

void RemoveFolder() {
    std::error_code ignored;
    if (!FolderPath().empty())
        std::filesystem::remove_all(FolderPath(), ignored);
}

} // namespace

void Prepare() {
    if (!FolderPath().empty())
        return;
    setenv("ORVANE_BACKEND", "headless", 1);
    // Harnesses that go through files write one per input: a memory file system keeps that
    // cheap where there is one.
    std::string pattern =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm/orvane-fuzz-XXXXXX" : "/tmp/orvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("orvane fuzz: cannot make a private folder");
        std::abort();
    }
    // mkdtemp has replaced the X's in place, so pattern now holds the real path.
    FolderPath() = pattern;
    std::atexit(RemoveFolder);
    setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    // The user's alone: the platform reads no settings from a folder others may write to.
    mkdir((pattern + "/velk").c_str(), 0700);
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    headless::ResetDesktop();
}

const std::string& Folder() {
    return FolderPath();
}

void WriteWholeFile(const std::string& path, std::string_view data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (!data.empty())
        std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

std::vector<std::string> SplitInput(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::string> parts(count);
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        // Once the last part is reached, separators are kept as data: with count 2, a 0x1F b 0x1F
        // c gives "a" and "b 0x1F c".
        if (data[i] == 0x1F && part + 1 < count) {
            ++part;
            continue;
        }
        parts[part].push_back(static_cast<char>(data[i]));
    }
    return parts;
}

} // namespace fuzzsupport
