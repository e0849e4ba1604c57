// Resources, strings, programs and files.
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/Platform.h"
#include "platform/core/ResourceTable.h"

namespace {

// The tests below rely on this id being defined and on 60999 staying undefined.
PLATFORM_STRING(60001, "Hello, resources");
const unsigned char kBlob[] = {1, 2, 3, 4, 5};
PLATFORM_NAMED_RESOURCE(kTestBlob, "TestData", 7, kBlob, sizeof kBlob);

// The return value counts the characters copied without the terminator: 16 for the whole text. A
// buffer of 6 holds 5 characters and the terminator, so the text is cut to "Hello" and 5 is
// returned.
TEST(KernelTest, StringsLoadWithTheTruncationRule) {
    char buf[64];
    EXPECT_EQ(LoadStringA(nullptr, 60001, buf, sizeof buf), 16);
    EXPECT_STREQ(buf, "Hello, resources");
    char small[6];
    EXPECT_EQ(LoadStringA(nullptr, 60001, small, sizeof small), 5);
    EXPECT_STREQ(small, "Hello");
    // The buffer still holds the earlier text, so the empty string afterwards shows that a missing
    // id clears it.
    EXPECT_EQ(LoadStringA(nullptr, 60999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST(KernelTest, CustomResourcesAreFoundByTypeNameAndId) {
    HMODULE module = GetModuleHandleA(nullptr);
    // The type is asked for in lower case although it was defined as "TestData": type names match
    // without regard to case. The id must match too, so 8 finds nothing further down.
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(7), "testdata");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(module, r), sizeof kBlob);
    auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, r)));
    EXPECT_EQ(bytes[4], 5);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(8), "TestData"), nullptr);
    EXPECT_EQ(GetModuleHandleA("winoldap"), nullptr);
    char path[MAX_PATH];
    EXPECT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    // This ties the test to the name of its own executable; renaming that target means changing
    // the text here.
    EXPECT_NE(std::string(path).find("test_platform_core"), std::string::npos);
}

TEST(KernelTest, ShellExecuteStartsKnownProgramsOnly) {
    headless::ResetDesktop();
    std::vector<std::string> seen;
    // The callback stands in for the program and stores its arguments in the local vector, which
    // it captures by reference. It has run by the time ShellExecuteA returns, so the vector can be
    // read at once.
    headless::RegisterProgram("velkkw16", [&](const std::vector<std::string>& args) {
        seen = args;
    });
    auto r = reinterpret_cast<ULONG_PTR>(
        ShellExecuteA(nullptr, nullptr, "VELKKW16.EXE", "one \"two words\"", nullptr, SW_SHOW));
    // By the Win32 convention, results above 32 mean success and lower ones are error codes.
    EXPECT_GT(r, 32u);
    // The name is matched without case or extension, yet the first argument keeps the spelling of
    // the caller. The quotes group "two words" into one argument and are removed.
    EXPECT_EQ(seen, (std::vector<std::string>{"VELKKW16.EXE", "one", "two words"}));
    EXPECT_EQ(headless::ProgramStartCount("velkkw16.exe"), 1);
    r = reinterpret_cast<ULONG_PTR>(
        ShellExecuteA(nullptr, nullptr, "nothing.exe; rm -rf /", nullptr, nullptr, SW_SHOW));
    EXPECT_LE(r, 32u);
    EXPECT_LE(WinExec("no-such-program", SW_SHOW), 32u);
}

TEST(KernelTest, ShellExecuteHonoursItsWorkingDirectoryAndShowState) {
    headless::ResetDesktop();
    headless::RegisterProgram("winhelp", [](const std::vector<std::string>&) {});
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/orvane-start-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    auto r = reinterpret_cast<ULONG_PTR>(
        ShellExecuteA(nullptr, nullptr, "WINHELP.EXE", "VELKNEWS.HLP", dir, SW_SHOWNA));
    EXPECT_GT(r, 32u);
    headless::ProgramStartInfo start = headless::LastProgramStart();
    EXPECT_EQ(start.directory, dir);
    EXPECT_EQ(start.showCommand, SW_SHOWNA);
    EXPECT_EQ(start.args, (std::vector<std::string>{"WINHELP.EXE", "VELKNEWS.HLP"}));
    // A directory that is not there starts nothing.
    std::string missing = std::string(dir) + "/missing";
    r = reinterpret_cast<ULONG_PTR>(
        ShellExecuteA(nullptr, nullptr, "WINHELP.EXE", nullptr, missing.c_str(), SW_SHOW));
    EXPECT_EQ(r, static_cast<ULONG_PTR>(ERROR_PATH_NOT_FOUND));
    // Still 1: the refused start was not counted.
    EXPECT_EQ(headless::ProgramStartCount("winhelp"), 1);
    // WinExec passes its show state on; without a directory the program starts in ours.
    EXPECT_GT(WinExec("winhelp VELKNEWS.HLP", SW_SHOWMINNOACTIVE), 32u);
    EXPECT_EQ(headless::LastProgramStart().showCommand, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(headless::LastProgramStart().directory, "");
    rmdir(dir);
}

TEST(KernelTest, WithoutAStarterShowingByDefaultShowsNormally) {
    headless::ResetDesktop();
    EXPECT_FALSE(platform::StartShowCommand().has_value());
    // Created without WS_VISIBLE, so it is the ShowWindow call that makes it visible and active.
    HWND w = CreateWindowExA(0, "static", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    ShowWindow(w, SW_SHOWDEFAULT);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST(KernelTest, FindFirstFileMatchesWildcardsCaseBlind) {
    char dir[MAX_PATH];
    GetWindowsDirectoryA(dir, sizeof dir);
    WritePrivateProfileStringA("s", "k", "v", "find-a.ini"); // creates the folder
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // search starts.
    std::ofstream(std::string(dir) + "/PICTURE.BMP") << "x";
    std::ofstream(std::string(dir) + "/other.bmp") << "y";
    WIN32_FIND_DATAA data;
    // A set, because the order in which a folder lists its files is not fixed.
    std::set<std::string> found;
    HANDLE h = FindFirstFileA((std::string(dir) + "/*.bmp").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // FindFirstFileA has already filled in the first match, so it is stored before the next one is
    // asked for.
    do
        found.insert(data.cFileName);
    while (FindNextFileA(h, &data));
    FindClose(h);
    EXPECT_EQ(found, (std::set<std::string>{"PICTURE.BMP", "other.bmp"}));
    h = FindFirstFileA((std::string(dir) + "/?icture.bmp").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "PICTURE.BMP");
    FindClose(h);
    // A search without a match returns INVALID_HANDLE_VALUE, not null, so there is no handle to
    // close.
    EXPECT_EQ(FindFirstFileA((std::string(dir) + "/*.gif").c_str(), &data),
              INVALID_HANDLE_VALUE);
}

TEST(KernelTest, FullPathsFoldDots) {
    char buf[MAX_PATH];
    char* part = nullptr;
    // The ".." removes "b" and the "." simply disappears, leaving /a/c/d.bmp. The last argument
    // receives a pointer into the buffer, at the start of the file name, so it is valid only as
    // long as the buffer is.
    GetFullPathNameA("/a/b/../c/./d.bmp", sizeof buf, buf, &part);
    EXPECT_STREQ(buf, "/a/c/d.bmp");
    EXPECT_STREQ(part, "d.bmp");
}

} // namespace
