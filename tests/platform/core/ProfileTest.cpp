// Profile files with the platform's semantics.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Win.h"
#include "platform/core/ProfileFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Where the tests expect profile files named without a path to lie. The raw helpers join file
// names to this folder, so it has to be the one the profile calls use; otherwise a test would
// compare two different files.
std::string Dir() {
    char d[MAX_PATH];
    GetWindowsDirectoryA(d, sizeof d);
    return d;
}

// Puts exact bytes in place, bypassing the code under test. The throwaway write comes first
// because an ofstream creates no folders; opening the stream then truncates the file, so the x/y
// entry does not survive and an empty text leaves an empty file. Binary mode keeps CR and LF as
// given.
void WriteRaw(const std::string& name, const std::string& text) {
    std::string path = Dir() + "/" + name;
    WritePrivateProfileStringA("x", "y", "z", name.c_str()); // makes the directory
    std::ofstream(path, std::ios::binary) << text;
}

// Returns the file's bytes without any line-end translation. A file that cannot be opened also
// gives an empty string, so a caller cannot tell a missing file from an empty one.
std::string ReadRaw(const std::string& name) {
    std::ifstream f(Dir() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Reads through the platform call into a buffer of size bytes, terminator included, so the default
// 256 leaves room for 255 characters. The result is cut by the returned count and not at the first
// zero byte.
std::string Get(const char* section, const char* key, const char* def, const char* file,
                DWORD size = 256) {
    std::string buf(size, '\0');
    DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file);
    return buf.substr(0, n);
}

TEST(ProfileTest, ReadingFollowsThePlatformRules) {
    // The blanks after "Some value", the quotes and the trailing x of -42x are deliberate: the
    // cases below depend on them. Name stands in both sections, so a lookup that ignored the
    // section would be caught.
    WriteRaw("read.ini", "; comment\r\n[Main]\r\nName = Some value  \r\nEmpty=\r\n"
                         "Quoted=\"  padded  \"\r\nNumber=-42x\r\nWord=abc\r\n\r\n[Other]\r\n"
                         "Name=other\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string want;
    } cases[] = {
        {"Main", "Name", "d", "Some value"}, // blanks around the value go
        {"MAIN", "name", "d", "Some value"}, // names compare case-blind
        {"Main", "Empty", "d", ""},          // present but empty is not missing
        {"Main", "Quoted", "d", "  padded  "},
        {"Main", "Missing", "dflt  ", "dflt"}, // trailing blanks of the default go
        {"Nope", "Name", "d", "d"},
        {"Other", "Name", "d", "other"},
        {"Main", "Missing", nullptr, ""},
    };
    // The null default in the last row must read as an empty string. The quoted row shows that
    // blanks inside quotes survive while the quotes themselves are dropped.
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.def, "read.ini"), c.want) << c.section << "/" << c.key;
    // A missing file is treated like a missing key: the default comes back.
    EXPECT_EQ(Get("Main", "Name", "d", "no-such-file.ini"), "d");
    // Parsing stops at the first character that is no digit, so "-42x" gives -42. The call returns
    // an unsigned number, hence the cast: the expected value is 4294967254.
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Number", 5, "read.ini"), static_cast<UINT>(-42));
    // The default 5 is for an absent key. A key whose text does not start with a number gives 0.
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Word", 5, "read.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Missing", 5, "read.ini"), 5u);
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Empty", 5, "read.ini"), 0u) << "present but empty";
    // The default passes through with its bits unchanged: CW_USEDEFAULT is the lowest 32-bit int,
    // and comes back as the unsigned 0x80000000.
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Missing", CW_USEDEFAULT, "read.ini"), 0x80000000u);
}

// The count returned leaves out the terminator, but the terminator takes a place in the buffer:
// with 255 bytes, 254 of the 300 characters fit. What fits is the start of the value, not an empty
// text or the default.
TEST(ProfileTest, LongValuesAreTruncatedToTheBuffer) {
    std::string value(300, 'v');
    WritePrivateProfileStringA("S", "Long", value.c_str(), "long.ini");
    std::string got = Get("S", "Long", "", "long.ini", 255);
    EXPECT_EQ(got.size(), 254u);
    EXPECT_EQ(got, value.substr(0, 254));
}

TEST(ProfileTest, AWriteCreatesFileSectionAndKeyAndKeepsEverythingElse) {
    // A file left by an earlier run would be extended instead of created, and the exact comparison
    // below would fail.
    remove((Dir() + "/new.ini").c_str());
    ASSERT_TRUE(WritePrivateProfileStringA("VELK Orvane Screen Saver", "Timeout", "30", "new.ini"));
    // A file made from nothing gets plain LF line ends; the CRLF file below shows that an existing
    // file's line ends are followed instead.
    EXPECT_EQ(ReadRaw("new.ini"), "[VELK Orvane Screen Saver]\nTimeout=30\n");

    std::string original = "; keep me\r\n[A]\r\nx = 1   ; odd spacing\r\n\r\n[B]\r\ny=2\r\n";
    WriteRaw("keep.ini", original);
    // Section "a" finds [A]. The new line goes after the section's last line with content, ahead
    // of the blank line that sets off [B], and ends in CRLF like its neighbours. The odd spacing
    // of the x line stays as it was, so untouched lines are not reformatted.
    ASSERT_TRUE(WritePrivateProfileStringA("a", "NEW", "3", "keep.ini"));
    EXPECT_EQ(ReadRaw("keep.ini"),
              "; keep me\r\n[A]\r\nx = 1   ; odd spacing\r\nNEW=3\r\n\r\n[B]\r\ny=2\r\n");
    // Y matches the existing y, so its value is replaced; reading back under the other spelling
    // finds it.
    ASSERT_TRUE(WritePrivateProfileStringA("B", "Y", "20", "keep.ini"));
    EXPECT_EQ(Get("B", "y", "", "keep.ini"), "20");
    // A null value deletes the key. Reading with the default "gone" tells deletion from an empty
    // value, which would read as "".
    ASSERT_TRUE(WritePrivateProfileStringA("B", "y", nullptr, "keep.ini"));
    EXPECT_EQ(Get("B", "y", "gone", "keep.ini"), "gone");
    // A null key deletes the whole section, its header and the blank line after it included. The
    // comment ahead of the first header belongs to no section and stays. [B] is left with its
    // header alone because y was deleted just before.
    ASSERT_TRUE(WritePrivateProfileStringA("A", nullptr, nullptr, "keep.ini"));
    EXPECT_EQ(ReadRaw("keep.ini"), "; keep me\r\n[B]\r\n");
}

// A line feed inside a value is stored as a blank. Written as it is, it would end the line and
// leave "second" as a line of its own. The non-ASCII letters must come back as the same bytes,
// with no conversion between code pages.
TEST(ProfileTest, ValuesAreBytesAndStayOnOneLine) {
    ASSERT_TRUE(WritePrivateProfileStringA("S", "Text", "Grüße\nsecond", "bytes.ini"));
    EXPECT_EQ(Get("S", "Text", "", "bytes.ini"), "Grüße second");
    EXPECT_EQ(Get("S", "second", "none", "bytes.ini"), "none");
}

TEST(ProfileTest, SectionAndKeyListings) {
    WriteRaw("list.ini", "[One]\na=1\nb=2\n[Two]\n");
    char buf[64];
    // With no section given, the call lists section names, each followed by a zero byte. The count
    // is 3+1+3+1 = 8 and leaves out the further zero that closes the list. The expected text needs
    // an explicit length, since a string built from the literal alone would stop after "One".
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, "list.ini");
    EXPECT_EQ(std::string(buf, n), std::string("One\0Two\0", 8));
    // With a section but no key, the call lists the key names in the same form: 1+1+1+1 = 4. The
    // section is found case-blind.
    n = GetPrivateProfileStringA("one", nullptr, "", buf, sizeof buf, "list.ini");
    EXPECT_EQ(std::string(buf, n), std::string("a\0b\0", 4));
}

// The calls that take no file name work on win.ini. The value is read back through its own call,
// with the section spelled differently, and then looked up in the raw file to show where it was
// stored.
TEST(ProfileTest, WinIniLivesInTheWindowsDirectory) {
    ASSERT_TRUE(WriteProfileStringA("intl", "sShortDate", "dd.MM.yyyy"));
    char buf[32];
    GetProfileStringA("Intl", "sShortDate", "", buf, sizeof buf);
    EXPECT_STREQ(buf, "dd.MM.yyyy");
    EXPECT_NE(ReadRaw("win.ini").find("sShortDate=dd.MM.yyyy"), std::string::npos);
    EXPECT_NE(Dir().find("/velk"), std::string::npos);
}

// A name is refused if the line it makes would be read as something else: "[k" starts like a
// header, "a=b" splits at its first equals sign, "a]b" ends the header early, and a line break
// cuts the name in two. A name of blanks is empty once trimmed. CR counts as a line break even at
// the end of a name, so it is not trimmed away like a blank.
TEST(ProfileTest, NamesThatWouldNotReadBackAreRefusedAndChangeNothing) {
    const std::string original = "[S]\r\nk=1\r\n";
    struct Case {
        const char* section;
        const char* key;
    } cases[] = {
        {"S", "[k"},  {"S", " [k"}, {"S", "a=b"}, {"S", "="},    {"S", ""},
        {"S", "   "}, {"a]b", "k"}, {"]", "k"},   {"S", "a\nb"}, {"S", "a\rb"},
        {"S", "k\r"}, {"S\n", "k"}, {"S\r", "k"}, {"x\ny", "k"},
    };
    for (const Case& c : cases) {
        // The file is put back for each case, so a change made by one refused name cannot carry
        // over into the next comparison.
        WriteRaw("names.ini", original);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, "v", "names.ini"))
            << c.section << "/" << c.key;
        EXPECT_EQ(ReadRaw("names.ini"), original) << c.section << "/" << c.key;
    }
    // Deleting under such a name finds nothing to delete; that is no failure.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "a=b", nullptr, "names.ini"));
    // The delete of "a=b" reports success yet must leave the file byte for byte as it was.
    EXPECT_EQ(ReadRaw("names.ini"), original);
}

// Blanks and tabs around names are dropped on writing and on reading alike. If the two sides
// differed, a value could be written under a name that no lookup finds.
TEST(ProfileTest, NamesAreTakenWithoutTheBlanksAroundThem) {
    WriteRaw("blanks.ini", "[S]\nk=1\n");
    // "  S" with a tab finds [S] and " k " finds k, so the line is changed in place; no second
    // section or key appears.
    ASSERT_TRUE(WritePrivateProfileStringA("  S\t", " k ", "2", "blanks.ini"));
    EXPECT_EQ(ReadRaw("blanks.ini"), "[S]\nk=2\n");
    ASSERT_TRUE(WritePrivateProfileStringA(" New ", "\tkey ", "3", "blanks.ini"));
    EXPECT_EQ(Get(" new", "KEY\t", "", "blanks.ini"), "3");
    EXPECT_EQ(Get("New", "key", "", "blanks.ini"), "3");
}

TEST(ProfileTest, ANameHoldingAZeroByteIsNeitherStoredNorTakenForItsFirstPart) {
    // The literal holds a zero byte in the first key. Taking sizeof less one keeps that byte and
    // drops the literal's own terminator; building the string from the pointer alone would end it
    // at the "a".
    const char kText[] = "[S]\na\0b=1\na=2\n";
    const std::string original(kText, sizeof kText - 1);
    // The class is used directly because the platform calls take C strings, which cannot carry a
    // name past its zero byte.
    platform::ProfileFile file(original);
    std::vector<std::string> keys = file.Keys("S");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::string("a\0b", 3));
    // The line for a, zero, b comes first in the section, so a comparison that stopped at the zero
    // would return "1" here.
    EXPECT_EQ(file.Get("S", "a"), "2");
    EXPECT_EQ(file.Get("S", keys[0]), "1");
    EXPECT_FALSE(platform::ProfileFile::CanStoreKey(keys[0]));
    EXPECT_FALSE(platform::ProfileFile::CanStoreSection(std::string("S\0", 2)));
    // Such a name cannot be given a value even when the file already holds it, and the refused
    // calls leave the contents untouched. Deleting by the same name is allowed, as shown below.
    EXPECT_FALSE(file.Set("S", keys[0], "x"));
    EXPECT_FALSE(file.Set(std::string("S\0T", 3), "k", "x"));
    EXPECT_EQ(file.Contents(), original);
    // A delete by the listed name removes that line and no other.
    EXPECT_TRUE(file.Set("S", keys[0], std::nullopt));
    EXPECT_EQ(file.Contents(), "[S]\na=2\n");
}

// A line break is LF or CRLF, so a CR at the very end of the file is part of the last line. Adding
// a bare LF after "k=5\r" would turn that CR into half of a CRLF and the value into "5". The old
// line is therefore closed with CRLF, giving "k=5\r\r\n", even in a file whose other lines end in
// LF.
TEST(ProfileTest, ALastLineEndingInALoneCarriageReturnKeepsItsBytes) {
    struct Case {
        std::string before;
        const char* section;
        std::string after;
    } cases[] = {
        // The CR stays part of the value "5\r"; the new key follows on a line of its own.
        {"[S]\r\nk=5\r", "S", "[S]\r\nk=5\r\r\nn=1\r\n"},
        // A header line "[" CR names the section "\r"; it keeps that name.
        {"[\r", "T", "[\r\r\n\n[T]\nn=1\n"},
        {"[S]\r", "S", "[S]\r\r\nn=1\n"},
        {"[S]\nk=5\r", "S", "[S]\nk=5\r\r\nn=1\n"},
    };
    for (const Case& c : cases) {
        WriteRaw("cr.ini", c.before);
        // The section names are parsed from the bytes as they were, to be compared with what the
        // written file gives.
        std::vector<std::string> sectionsBefore = platform::ProfileFile(c.before).Sections();
        ASSERT_TRUE(WritePrivateProfileStringA(c.section, "n", "1", "cr.ini"));
        std::string after = ReadRaw("cr.ini");
        EXPECT_EQ(after, c.after);
        // The old contents must be a prefix of the new ones: the write may add at the end but not
        // alter what stood there.
        EXPECT_EQ(after.compare(0, c.before.size(), c.before), 0) << "every byte kept";
        platform::ProfileFile file(after);
        EXPECT_EQ(file.Get(c.section, "n"), "1");
        std::vector<std::string> sectionsAfter = file.Sections();
        // The write may have added a section, as in the "T" case. Cutting the list to its former
        // length leaves the names that were there before, in their order.
        sectionsAfter.resize(sectionsBefore.size());
        EXPECT_EQ(sectionsAfter, sectionsBefore) << "no section renamed";
    }
    // The first case again, this time reading the old key through the platform call: the CR must
    // still be in its value.
    WriteRaw("cr.ini", "[S]\r\nk=5\r");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "n", "1", "cr.ini"));
    EXPECT_EQ(Get("S", "k", "", "cr.ini"), "5\r");
}

TEST(ProfileTest, WhatCannotBeReadOrWrittenIsLeftAlone) {
    std::string dir = Dir();
    // A folder in the file's place reads as a missing file and is never replaced.
    std::filesystem::remove_all(dir + "/folder.ini");
    std::filesystem::create_directories(dir + "/folder.ini");
    EXPECT_EQ(Get("S", "k", "dflt", "folder.ini"), "dflt");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "folder.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/folder.ini"));
    // A read-only file keeps its contents, for root too.
    WriteRaw("readonly.ini", "[S]\nk=1\n");
    std::filesystem::permissions(dir + "/readonly.ini", std::filesystem::perms::owner_read);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", "readonly.ini"));
    EXPECT_EQ(Get("S", "k", "", "readonly.ini"), "1");
    // With write permission given back, the same call succeeds, which shows that the refusal came
    // from the file's mode and not from its contents or its name.
    std::filesystem::permissions(dir + "/readonly.ini", std::filesystem::perms::owner_all);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", "readonly.ini"));
    // A pipe is not a profile file: reading does not wait for a writer.
    std::string fifo = dir + "/pipe.ini";
    // mkfifo fails if the path exists, so a pipe or file left by an interrupted run has to go
    // first.
    remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Get("S", "k", "dflt", "pipe.ini"), "dflt");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", "pipe.ini"));
    remove(fifo.c_str());
}

// The first planted name has the form of a writer's temporary file: a dot, the profile's name, a
// dot and six letters or digits. The second shares the beginning but ends in seven characters, one
// of them a hyphen. The clean-up must match the whole form, or it would delete files that merely
// start alike.
TEST(ProfileTest, ATemporaryFileLeftByAKilledWriterIsRemovedByTheNextWrite) {
    std::string dir = Dir();
    WriteRaw("left.ini", "[S]\nk=1\n");
    std::ofstream(dir + "/.left.ini.Ab12Cd") << "half a file";
    std::ofstream(dir + "/.left.ini.keep-me") << "not ours";
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", "left.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/.left.ini.Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/.left.ini.keep-me"));
    EXPECT_EQ(Get("S", "k", "", "left.ini"), "2");
    // The write leaves this file in place on purpose, so the test has to clear it away itself.
    remove((dir + "/.left.ini.keep-me").c_str());
}

// Compares the text stored in the link, not the file it finally reaches, so a relative link
// rewritten as an absolute one would be noticed. The error_code forms give false for a missing
// path or a plain file instead of throwing.
bool IsLinkTo(const std::string& link, const std::string& target) {
    std::error_code error;
    return std::filesystem::is_symlink(link, error) &&
           std::filesystem::read_symlink(link, error).string() == target;
}

// Lists files, folders and links alike, names starting with a dot included, so a forgotten
// temporary file shows up. Sorting is needed because directory iteration has no fixed order.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProfileTest, AFileThatIsALinkIsWrittenWhereTheLinkLeadsAndStaysALink) {
    testsupport::ScratchFolder other; // a folder of dotfiles, say
    const std::string dir = Dir();
    WriteRaw("made.ini", ""); // makes the Windows directory
    std::filesystem::create_directories(other.Path() + "/sub");
    // From the Windows directory to the other folder, relative: up two folders and across.
    const std::string across = "../../" + std::filesystem::path(other.Path()).filename().string();
    // In the chain, each relative link counts from the folder it lies in: chain.ini leads to its
    // neighbour chain-next.ini, that one across to the other folder, and the last into sub there.
    // Resolving them all from the Windows directory would miss the target.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it holds
        std::string target;
    } cases[] = {
        {"absolute.ini",
         {{dir + "/absolute.ini", other.Path() + "/absolute.ini"}},
         other.Path() + "/absolute.ini"},
        {"chain.ini",
         {{dir + "/chain.ini", "chain-next.ini"},
          {dir + "/chain-next.ini", across + "/chain.ini"},
          {other.Path() + "/chain.ini", "sub/chain.ini"}},
         other.Path() + "/sub/chain.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(c.target) << "[S]\nk=1\n";
        // Mode 0640 is set explicitly so that the check below does not depend on the umask. A
        // write that swaps in a new file has to carry this mode over.
        std::filesystem::permissions(c.target, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_read);
        for (const auto& [link, to] : c.links)
            ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0) << link;
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", c.name));
        // The write must replace the target and not a link on the way; swapping a new file in at
        // the link's own path would leave a plain file here.
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(IsLinkTo(link, to)) << link;
        // The target is read by its own path, so a write that ended up elsewhere cannot pass.
        std::ifstream in(c.target);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "[S]\nk=2\n");
        EXPECT_EQ(Get("S", "k", "", c.name), "2");
        struct stat st;
        ASSERT_EQ(stat(c.target.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions together with the set-id and
        // sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    // The temporary files went where the targets are and are gone; no lock file is left there.
    EXPECT_EQ(FilesIn(other.Path()),
              (std::vector<std::string>{"absolute.ini", "chain.ini", "sub"}));
    // The chain's target lies in sub, so that is the second place where a temporary file could
    // have been left.
    EXPECT_EQ(FilesIn(other.Path() + "/sub"), std::vector<std::string>{"chain.ini"});
}

TEST(ProfileTest, ALinkThatLeadsNowhereMakesItsFileOnlyInAFolderThatExists) {
    testsupport::ScratchFolder other; // a folder of dotfiles, say
    const std::string dir = Dir();
    WriteRaw("made.ini", "");
    // The folder is there: the file is made where the link leads, as writing through the link
    // would make it.
    const std::string target = other.Path() + "/new.ini";
    ASSERT_EQ(symlink(target.c_str(), (dir + "/dangling.ini").c_str()), 0);
    // A link whose target does not exist reads like a missing file.
    EXPECT_EQ(Get("S", "k", "dflt", "dangling.ini"), "dflt");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", "dangling.ini"));
    EXPECT_TRUE(IsLinkTo(dir + "/dangling.ini", target));
    EXPECT_EQ(Get("S", "k", "", "dangling.ini"), "v");
    // The new file is the sole entry, so neither a temporary nor a lock file stays beside it.
    EXPECT_EQ(FilesIn(other.Path()), std::vector<std::string>{"new.ini"});
    // No folder is made at the end of a link, and links that lead round in a circle lead nowhere.
    const std::string missing = other.Path() + "/missing/new.ini";
    ASSERT_EQ(symlink(missing.c_str(), (dir + "/nowhere.ini").c_str()), 0);
    ASSERT_EQ(symlink("circle-b.ini", (dir + "/circle-a.ini").c_str()), 0);
    ASSERT_EQ(symlink("circle-a.ini", (dir + "/circle-b.ini").c_str()), 0);
    for (const char* name : {"nowhere.ini", "circle-a.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", name));
        EXPECT_EQ(Get("S", "k", "dflt", name), "dflt");
    }
    // The refused writes must also leave the links as they were, with none replaced by a plain
    // file.
    EXPECT_TRUE(IsLinkTo(dir + "/nowhere.ini", missing));
    EXPECT_TRUE(IsLinkTo(dir + "/circle-a.ini", "circle-b.ini"));
    EXPECT_TRUE(IsLinkTo(dir + "/circle-b.ini", "circle-a.ini"));
    // The folder named "missing" would be listed here if the write had created it.
    EXPECT_EQ(FilesIn(other.Path()), std::vector<std::string>{"new.ini"});
}

} // namespace
