#include "platform/core/InstallLayout.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

// The build passes the installed tree's relative folders; a build that does not (a library
// used on its own) gets the default GNU layout.
#ifndef PLATFORM_HELPERS_FROM_PROGRAMS
#define PLATFORM_HELPERS_FROM_PROGRAMS "../libexec/orvane"
#endif
#ifndef PLATFORM_DATA_FROM_PROGRAMS
#define PLATFORM_DATA_FROM_PROGRAMS "../share/orvane"
#endif
#ifndef PLATFORM_DATA_FROM_HELPERS
#define PLATFORM_DATA_FROM_HELPERS "../../share/orvane"
#endif

namespace platform {

namespace {

// `base`/`relative`, normalised without touching the file system (a folder that does not exist
// is simply not found later), without a trailing '/'.
std::string Join(const std::string& base, const std::string& relative) {
    fs::path p = relative.empty() ? fs::path(base) : fs::path(base) / relative;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s.empty() ? "." : s;
}

void AddOnce(std::vector<std::string>& list, const std::string& dir) {
    if (std::find(list.begin(), list.end(), dir) == list.end())
        list.push_back(dir);
}

} // namespace

std::string InstallLayout::ProgramDirectory() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = 0;
    std::string p = path;
    size_t slash = p.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::vector<std::string> InstallLayout::ProgramDirectories() {
    return ProgramDirectoriesFor(ProgramDirectory(), Installed());
}

std::vector<std::string> InstallLayout::DataDirectories() {
    return DataDirectoriesFor(ProgramDirectory(), Installed());
}

std::vector<std::string> InstallLayout::ProgramDirectoriesFor(const std::string& programDirectory,
                                                              const Paths& paths) {
    std::vector<std::string> dirs;
    AddOnce(dirs, Join(programDirectory, ""));
    if (!paths.helpersFromPrograms.empty())
        AddOnce(dirs, Join(programDirectory, paths.helpersFromPrograms));
    return dirs;
}

std::vector<std::string> InstallLayout::DataDirectoriesFor(const std::string& programDirectory,
                                                           const Paths& paths) {
    std::vector<std::string> dirs;
    AddOnce(dirs, Join(programDirectory, ""));
    // A helper program (the help viewer) lives one folder further from the data than the
    // programs a user starts; trying both keeps the rule the same for every program.
    if (!paths.dataFromPrograms.empty())
        AddOnce(dirs, Join(programDirectory, paths.dataFromPrograms));
    if (!paths.dataFromHelpers.empty())
        AddOnce(dirs, Join(programDirectory, paths.dataFromHelpers));
    return dirs;
}

const InstallLayout::Paths& InstallLayout::Installed() {
    static const Paths s_paths{PLATFORM_HELPERS_FROM_PROGRAMS, PLATFORM_DATA_FROM_PROGRAMS,
                               PLATFORM_DATA_FROM_HELPERS};
    return s_paths;
}

} // namespace platform
