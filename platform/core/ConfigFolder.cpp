/*
 * Works out where the user's settings live and whether other users could interfere with them,
 * judging by owner and mode bits. Home feeds Path and also marks where Distrust stops climbing.
 * Distrust returns the reason for a refusal, with an empty string meaning accepted, and Trusts
 * turns that into a yes or no. Locations and verdicts are worked out again on each call; the only
 * state kept is which messages stderr has already had.
 */
#include "platform/core/ConfigFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// "/a/b" gives "/a", "/a" gives "/", and "/" gives itself, so a climb by this function ends at the
// root.
std::string Parent(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The path as the kernel reaches it: every symbolic link, "." and ".." resolved.
std::optional<std::string> RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

// Reads errno, so it must be called straight after the call that failed.
std::string CannotExamine(const std::string& path) {
    return path + " cannot be examined (" + std::strerror(errno) + ")";
}

// The settings folder itself: anyone who may write into it may put a file there.
std::string FolderProblem(const std::string& path, const struct stat& st) {
    if (!S_ISDIR(st.st_mode))
        return path + " is not a folder";
    if (st.st_uid != geteuid())
        return path + " belongs to another user";
    // The sticky bit is no excuse here, unlike in ParentProblem: it stops others replacing
    // entries, not adding new ones.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return path + " can be written by other users";
    return {};
}

// A folder above it: anyone who may replace the entry below may put a folder of theirs in its
// place. In a sticky folder only the entry's owner may.
std::string ParentProblem(const std::string& path, const struct stat& st) {
    if (!S_ISDIR(st.st_mode))
        return path + " is not a folder";
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return path + " belongs to another user";
    // Mode 1777 passes, 0777 and 0775 do not.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return path + " can be written by other users";
    return {};
}

} // namespace

std::optional<std::string> ConfigFolder::Home() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return std::string(home);
    // sysconf may give -1 for no fixed limit; the buffer then starts at 16384 bytes and doubles on
    // ERANGE until it reaches 1 MiB.
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    int error;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null.
    if (error != 0 || !found || !IsAbsolute(entry.pw_dir))
        return std::nullopt;
    // pw_dir points into buffer, so the text is copied out before the buffer goes.
    return std::string(entry.pw_dir);
}

std::optional<std::string> ConfigFolder::Path() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(configHome))
        return std::string(configHome) + "/velk";
    std::optional<std::string> home = Home();
    if (!home)
        return std::nullopt;
    return *home + "/.config/velk";
}

std::string ConfigFolder::Distrust(const std::string& folder) {
    // What is missing of the path, the writer makes itself, for the user alone; what exists is
    // examined from the deepest existing folder up.
    std::string path = folder;
    bool whole = true;
    struct stat st;
    // Only a missing entry sends the search upward. With /home/u/.config absent,
    // /home/u/.config/velk ends at /home/u with whole false, and that folder is judged as a
    // parent.
    while (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return CannotExamine(path);
        path = Parent(path);
        whole = false;
    }
    std::optional<std::string> real = RealPath(path);
    if (!real)
        return CannotExamine(path);
    path = *real;
    if (stat(path.c_str(), &st) != 0)
        return CannotExamine(path);
    std::string problem = whole ? FolderProblem(path, st) : ParentProblem(path, st);
    std::optional<std::string> home = Home();
    // path is fully resolved by now, so the home folder must be too, or a home reached through a
    // symbolic link would never compare equal and the climb would run on to the root.
    const std::string top = home ? RealPath(*home).value_or(*home) : "/";
    // The test comes before the step up, so the home folder itself is still examined. The first
    // problem ends the climb, and the one nearest the settings folder is reported.
    while (problem.empty() && path != "/" && path != top) {
        path = Parent(path);
        if (stat(path.c_str(), &st) != 0)
            return CannotExamine(path);
        problem = ParentProblem(path, st);
    }
    return problem;
}

bool ConfigFolder::Trusts(const std::string& folder) {
    const std::string problem = Distrust(folder);
    if (problem.empty())
        return true;
    static auto* s_told = new std::set<std::string>();
    // insert reports true only for a folder not yet in the set, which limits the message to one
    // per folder.
    if (s_told->insert(folder).second) {
        std::fprintf(stderr,
                     "%s: settings folder %s refused: %s; running with the default settings "
                     "and saving nothing\n",
                     program_invocation_short_name, folder.c_str(), problem.c_str());
        std::fflush(stderr);
    }
    return false;
}

void ConfigFolder::ReportNoHome() {
    static bool s_told = false;
    if (s_told)
        return;
    s_told = true;
    std::fprintf(stderr,
                 "%s: no home folder (HOME is unset and the password database has none for "
                 "this user): running with the default settings and saving nothing\n",
                 program_invocation_short_name);
    std::fflush(stderr);
}

} // namespace platform
