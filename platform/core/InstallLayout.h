// Where a program of this project finds the programs it starts and the data files it reads.
//
// In the build tree every program and data file sits in one folder (build/bin). An installed
// tree spreads them over the usual folders of a prefix: the programs a user starts in bin, the
// helper programs in a folder of their own (libexec/orvane), the data in share/orvane. The
// folders are found relative to the running program (/proc/self/exe), so a tree works from any
// prefix and when unpacked somewhere else (DESTDIR, a package unpacked for a check).
#pragma once

#include <string>
#include <vector>

namespace platform {

class InstallLayout {
public:
    // The relative paths between the installed folders, as the build configured them.
    struct Paths {
        std::string helpersFromPrograms; // e.g. "../libexec/orvane"
        std::string dataFromPrograms;    // e.g. "../share/orvane"
        std::string dataFromHelpers;     // e.g. "../../share/orvane"
    };

    // The folder of the running program's executable, without a trailing '/'; "." when it
    // cannot be told.
    static std::string ProgramDirectory();

    // The folders searched, in order, for a program this one starts by name: its own folder,
    // then the installed tree's helper folder.
    static std::vector<std::string> ProgramDirectories();
    // The folders searched, in order, for a data file (help topics) by name: the program's own
    // folder, then the installed tree's data folder seen from a user program or from a helper.
    static std::vector<std::string> DataDirectories();

    // The same for a program in `programDirectory` under the layout `paths`: the candidates,
    // normalised and without repeats, whether or not they exist.
    static std::vector<std::string> ProgramDirectoriesFor(const std::string& programDirectory,
                                                          const Paths& paths);
    static std::vector<std::string> DataDirectoriesFor(const std::string& programDirectory,
                                                       const Paths& paths);

    // The layout this build installs.
    static const Paths& Installed();
};

} // namespace platform
