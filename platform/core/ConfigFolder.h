// The folder that holds the user's settings (the platform's Windows directory: win.ini, the
// program's profile files, the registry file), and the rule that keeps settings out of reach of
// other users: a file another user could have put in place (velk.ini names a program to start)
// is never read, and nothing is written where another user could take it.
#pragma once

#include <optional>
#include <string>

namespace platform {

class ConfigFolder {
public:
    // The user's home folder: $HOME when it is an absolute path, else the home folder that the
    // password database gives the user. Nullopt when neither names one.
    static std::optional<std::string> Home();
    // The settings folder, asked afresh on every call: $XDG_CONFIG_HOME/velk when
    // XDG_CONFIG_HOME is an absolute path, else <home>/.config/velk. Nullopt without a home.
    static std::optional<std::string> Path();

    // Why `folder` (an absolute path, which need not exist yet) may not hold settings; empty
    // when it may. The folder, where it exists, must be a folder of the user's that nobody else
    // may write to. Every existing folder above it, up to the home folder (or up to the root
    // when it lies outside the home), must belong to the user or to root and be writable by
    // nobody else, unless it is sticky (as /tmp is), where nobody else may replace what the
    // user made. Symbolic links are followed.
    static std::string Distrust(const std::string& folder);
    // Distrust's verdict as a yes or no. The first refusal of each folder is said on stderr, in
    // one line naming the folder and the reason.
    static bool Trusts(const std::string& folder);
    // Says once on stderr that there is no home folder, so nothing is read or saved.
    static void ReportNoHome();
};

} // namespace platform
