// The folders a program searches for the programs it starts and for its data.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/InstallLayout.h"

using platform::InstallLayout;

namespace {

const InstallLayout::Paths kGnu{"../libexec/orvane", "../share/orvane", "../../share/orvane"};

TEST(InstallLayoutTest, ProgramsAreSearchedBesideTheProgramThenInTheHelperFolder) {
    struct Case {
        std::string programDir;
        InstallLayout::Paths paths;
        std::vector<std::string> expected;
    } cases[] = {
        {"/usr/bin", kGnu, {"/usr/bin", "/usr/libexec/orvane"}},
        {"/tmp/stage/usr/bin/", kGnu, {"/tmp/stage/usr/bin", "/tmp/stage/usr/libexec/orvane"}},
        // Everything in one folder (a layout without a helper folder): searched once.
        {"/opt/orvane", {".", ".", ""}, {"/opt/orvane"}},
        {"/opt/orvane", {"", "", ""}, {"/opt/orvane"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallLayout::ProgramDirectoriesFor(c.programDir, c.paths), c.expected)
            << c.programDir;
}

TEST(InstallLayoutTest, DataIsSearchedBesideTheProgramThenInTheDataFolderFromEitherPlace) {
    struct Case {
        std::string programDir;
        std::vector<std::string> expected;
    } cases[] = {
        // A program a user starts.
        {"/usr/bin", {"/usr/bin", "/usr/share/orvane", "/share/orvane"}},
        // A helper program: the second candidate does not exist, the third is the data.
        {"/usr/libexec/orvane",
         {"/usr/libexec/orvane", "/usr/libexec/share/orvane", "/usr/share/orvane"}},
        {"/home/u/build/bin",
         {"/home/u/build/bin", "/home/u/build/share/orvane", "/home/u/share/orvane"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstallLayout::DataDirectoriesFor(c.programDir, kGnu), c.expected)
            << c.programDir;
}

TEST(InstallLayoutTest, TheProgramDirectoryIsTheFolderOfTheRunningExecutable) {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    std::string path = self;
    EXPECT_EQ(InstallLayout::ProgramDirectory(), path.substr(0, path.find_last_of('/')));
    EXPECT_EQ(InstallLayout::ProgramDirectories().front(), InstallLayout::ProgramDirectory());
    EXPECT_EQ(InstallLayout::DataDirectories().front(), InstallLayout::ProgramDirectory());
}

} // namespace
