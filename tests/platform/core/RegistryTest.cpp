// The registry calls over the per-user store file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "platform/Win.h"

namespace {

// The file in which the tests expect the registry calls to keep their keys and values. Reading and
// writing it directly lets a test check the stored form apart from what the calls report.
std::string StorePath() {
    char d[MAX_PATH];
    GetWindowsDirectoryA(d, sizeof d);
    return std::string(d) + "/registry.ini";
}

// Puts the store file in place as given, as an editor would.
void WriteStore(const std::string& text) {
    // The folder may not exist yet, since nothing need have been stored before this runs, and an
    // ofstream would not create it. The result of mkdir is ignored because an existing folder is
    // the usual case.
    char d[MAX_PATH];
    GetWindowsDirectoryA(d, sizeof d);
    mkdir(d, 0700);
    std::ofstream(StorePath(), std::ios::binary) << text;
}

// A missing file gives an empty string, so comparing with "" shows that nothing was stored.
std::string StoreText() {
    std::ifstream f(StorePath(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Gives each test an empty registry by removing the store file before and after it. Handles
// obtained through Create and Open, and those a test adds to m_open itself, are closed at the end;
// a test that closes a handle itself must keep it out of that list.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove(StorePath().c_str()); }
    void TearDown() override {
        for (HKEY k : m_open)
            RegCloseKey(k);
        std::remove(StorePath().c_str());
    }
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
    // failure is recorded and the test goes on with whatever handle came back.
    HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
        HKEY k = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 KEY_ALL_ACCESS, nullptr, &k, disposition));
        m_open.push_back(k);
        return k;
    }
    std::string QueryText(HKEY k, const char* name) {
        char buf[260] = {};
        DWORD size = sizeof buf, type = 0;
        if (RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
            ERROR_SUCCESS)
            return "<none>";
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        EXPECT_EQ(std::strlen(buf) + 1, size);
        return buf;
    }
    // The stored size includes the terminator, which QueryText relies on when it checks the size.
    LSTATUS SetText(HKEY k, const char* name, const char* text) {
        return RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                              static_cast<DWORD>(std::strlen(text) + 1));
    }
    // Unlike Create, this fails when the key does not exist, so a test uses it to show that a key
    // is really there.
    HKEY Open(HKEY root, const char* path) {
        HKEY k = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &k)) << path;
        m_open.push_back(k);
        return k;
    }
    std::vector<HKEY> m_open;
};

TEST_F(RegistryTest, AKeyExistsOnceCreatedAndSoDoEveryKeyAboveIt) {
    HKEY k = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\VELK", 0, KEY_READ, &k));
    EXPECT_EQ(nullptr, k);
    DWORD disposition = 0;
    // Creating the leaf brings Software and Software\VELK into being as well; the second open
    // below succeeds although no call created that key by name.
    Create(HKEY_CURRENT_USER, "Software\\VELK\\Orvane", &disposition);
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    // The path is matched case-blind, so the other spelling reports an existing key and adds no
    // section.
    Create(HKEY_CURRENT_USER, "software\\velk\\ORVANE", &disposition);
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\VELK", 0, KEY_READ, &k));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(k));
    // A closed handle is no key any more.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(k));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\VELK", 0, KEY_READ, &k));
    // The leaf alone has a section, in its first spelling. The keys above it follow from its path
    // and are not written.
    EXPECT_EQ("\n[HKEY_CURRENT_USER\\Software\\VELK\\Orvane]\n", "\n" + StoreText());
}

TEST_F(RegistryTest, RootsAndKeysOpenAgainWithAnEmptySubKey) {
    HKEY k = nullptr;
    // An empty sub-key gives a new handle to the same key: the value stored through it is then
    // read through the root constant.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_USERS, "", 0, KEY_ALL_ACCESS, &k));
    m_open.push_back(k);
    EXPECT_EQ(ERROR_SUCCESS, SetText(k, "AtTheRoot", "yes"));
    EXPECT_EQ("yes", QueryText(HKEY_USERS, "AtTheRoot"));
    // This predefined root is not one the store offers, and 0x1234 is a handle that no call gave
    // out. Both are refused as handles, not reported as missing keys.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExA(HKEY_PERFORMANCE_DATA, nullptr, 0, KEY_READ, &k));
    EXPECT_EQ(ERROR_INVALID_HANDLE,
              RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), nullptr, 0, KEY_READ, &k));
}

TEST_F(RegistryTest, TextsComeBackByteForByte) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Test");
    // Many of these would be misread if written without quoting: outer blanks, a line break, a
    // lone quote, and texts that look like the file's own dword and hex forms or like a comment.
    // They must stay texts.
    const char* const texts[] = {
        "plain",        "",   "  blanks around  ", "say \"hi\"", "C:\\PICS\\SUN.BMP",
        "two\r\nlines", "\"", "dword:0000002a",    "hex:01,02",  "; not a comment",
        "a=b",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The same value is overwritten in each round, so a leftover from the longer text before
        // it would also show.
        ASSERT_EQ(ERROR_SUCCESS, SetText(k, "Value", text));
        EXPECT_EQ(text, QueryText(k, "Value"));
    }
}

// Fixes the stored form itself, since other tests would still pass if writer and reader changed
// together. Texts are quoted with inner quotes escaped, the unnamed value is written as @, and 42
// becomes eight hex digits, 0000002a.
TEST_F(RegistryTest, TheFileHasTheDocumentedForm) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\VELK");
    SetText(k, "Greeting", "Hello \"world\"");
    SetText(k, nullptr, "default");
    DWORD n = 42;
    RegSetValueExA(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4);
    const BYTE blob[] = {1, 2, 255};
    RegSetValueExA(k, "Blob", 0, REG_BINARY, blob, 3);
    // REG_EXPAND_SZ is type 2, hence the prefix hex(2). The size 4 takes in the terminator, which
    // is stored as the last byte, 00.
    RegSetValueExA(k, "Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%X%"), 4);
    EXPECT_EQ("[HKEY_CURRENT_USER\\Software\\VELK]\n"
              "Greeting=\"Hello \\\"world\\\"\"\n"
              "@=\"default\"\n"
              "Count=dword:0000002a\n"
              "Blob=hex:01,02,ff\n"
              "Path=hex(2):25,58,25,00\n",
              StoreText());
}

TEST_F(RegistryTest, NumbersAndBytesKeepTheirTypes) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Types");
    // The top bit is set, so a conversion through a signed number on the way to the file or back
    // would be noticed.
    DWORD n = 0xDEADBEEF;
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExA(k, "N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4));
    DWORD out = 0, type = 0, size = sizeof out;
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueExA(k, "N", nullptr, &type, reinterpret_cast<BYTE*>(&out), &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0xDEADBEEFu, out);

    // A zero first and a byte above 0x7f show that the data is not handled as text.
    const BYTE blob[] = {0, 7, 0x80};
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(k, "B", 0, REG_BINARY, blob, 3));
    BYTE back[8] = {};
    // The size goes in as the buffer's capacity and comes out as the length of the data. It still
    // holds 4 from the query before, so it must be set again.
    size = sizeof back;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "B", nullptr, &type, back, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    ASSERT_EQ(3u, size);
    EXPECT_EQ(0, std::memcmp(blob, back, 3));
}

TEST_F(RegistryTest, QueriesFollowTheSizeProtocol) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Size");
    SetText(k, "Name", "twelve chars");
    DWORD size = 0;
    // Without a data buffer the call just reports the size needed: 12 characters and the
    // terminator make 13.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, "Name", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(13u, size);
    // Five bytes are too few for 13. The call reports the size needed and leaves the buffer alone,
    // so "keep" is still there; a partly copied value would have overwritten it.
    char small[5] = "keep";
    size = sizeof small;
    EXPECT_EQ(ERROR_MORE_DATA,
              RegQueryValueExA(k, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size));
    EXPECT_EQ(13u, size);
    EXPECT_STREQ("keep", small);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryValueExA(k, "Missing", nullptr, nullptr, nullptr, &size));
}

TEST_F(RegistryTest, NamesAreCaseBlindAndAccessRightsCount) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Case");
    SetText(k, "MixedCase", "v");
    EXPECT_EQ("v", QueryText(k, "mixedcase"));

    // Rights belong to the handle, not to the key: the first handle, opened with full access,
    // could write the value that the read-only one may not change or delete.
    HKEY readOnly = nullptr, writeOnly = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\case", 0, KEY_READ, &readOnly));
    m_open.push_back(readOnly);
    EXPECT_EQ("v", QueryText(readOnly, "MixedCase"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, SetText(readOnly, "MixedCase", "w"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValueA(readOnly, "MixedCase"));
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Case", 0, KEY_WRITE, &writeOnly));
    m_open.push_back(writeOnly);
    // Even asking for the size, with no data buffer, needs the right to read.
    DWORD size = 0;
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegQueryValueExA(writeOnly, "MixedCase", nullptr, nullptr, nullptr, &size));
}

TEST_F(RegistryTest, NamesTheFileCannotHoldAreRefused) {
    HKEY k = nullptr;
    // The path becomes a section header, where the bracket would end the name early.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyExA(HKEY_CURRENT_USER, "Soft]ware", 0, nullptr,
                                                       0, KEY_ALL_ACCESS, nullptr, &k, nullptr));
    k = Create(HKEY_CURRENT_USER, "Software\\Names");
    // None of these would come back as written: an equals sign splits the line, a bracket starts a
    // header, outer blanks are trimmed, @ stands for the unnamed value, and a line feed ends the
    // line. A blank inside a name does no harm.
    for (const char* name : {"a=b", "[x", " lead", "trail ", "@", "two\nlines"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ERROR_INVALID_PARAMETER, SetText(k, name, "x"));
    }
    EXPECT_EQ(ERROR_SUCCESS, SetText(k, "inner blank", "x"));
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Del\\Leaf");
    SetText(k, "Gone", "soon");
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(k, "Gone"));
    // Deleting a second time reports the value as missing, which shows that the first delete took
    // effect.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueA(k, "Gone"));
    EXPECT_EQ("<none>", QueryText(k, "Gone"));
    // A key with a sub-key stays; a leaf goes.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Del"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Del\\Leaf"));
    HKEY again = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Del\\Leaf", 0, KEY_READ, &again));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Del\\Leaf"));
}

// REG_DWORD is type 4. The usual dword form holds exactly four bytes, so data of another length is
// kept as hex(4) with its bytes listed, down to no bytes at all.
TEST_F(RegistryTest, ADwordOfAnotherSizeIsKeptAsItsBytesAndWritesBackAsRead) {
    WriteStore("[HKEY_CURRENT_USER\\Odd]\nTwo=hex(4):01,02\nNone=hex(4):\n");
    HKEY k = Open(HKEY_CURRENT_USER, "Odd");
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {{"Two", {1, 2}}, {"None", {}}, {"Five", {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE back[8] = {};
        DWORD type = 0, size = sizeof back;
        // "Five" is not in the file yet, so its first query is skipped. The std::string makes this
        // a comparison of texts, not of pointers.
        if (c.name != std::string("Five")) {
            ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, c.name, nullptr, &type, back, &size));
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
            ASSERT_EQ(c.bytes.size(), size);
        }
        EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(k, c.name, 0, REG_DWORD, c.bytes.data(),
                                                static_cast<DWORD>(c.bytes.size())));
        size = sizeof back;
        ASSERT_EQ(ERROR_SUCCESS, RegQueryValueExA(k, c.name, nullptr, &type, back, &size));
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
        EXPECT_EQ(std::vector<BYTE>(back, back + size), c.bytes);
    }
    // Writing back what was read leaves the first two lines as they were, and the new value
    // follows them.
    EXPECT_EQ(
        "[HKEY_CURRENT_USER\\Odd]\nTwo=hex(4):01,02\nNone=hex(4):\nFive=hex(4):01,02,03,04,05\n",
        StoreText());
}

// The CR belongs to the value of x, as no LF follows it. The new section must start on a fresh
// line without making that CR part of a line break, or x would read as "1".
TEST_F(RegistryTest, CreatingAKeyKeepsTheLoneCarriageReturnThatEndsTheFile) {
    const std::string original = "[HKEY_CURRENT_USER\\A]\nx=1\r";
    WriteStore(original);
    Create(HKEY_CURRENT_USER, "B");
    EXPECT_EQ("1\r", QueryText(Open(HKEY_CURRENT_USER, "A"), "x"));
    EXPECT_EQ(StoreText().compare(0, original.size(), original), 0) << "every byte kept";
}

TEST_F(RegistryTest, ASectionNameHoldingAZeroByteIsNoKeyOfItsFirstPart) {
    // The zero byte stands inside the header, so the length is taken from the array; a string
    // built from the pointer would end at "A".
    const char kText[] = "[HKEY_CURRENT_USER\\A\0x]\ny=1\n";
    const std::string original(kText, sizeof kText - 1);
    WriteStore(original);
    HKEY k = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "A", 0, KEY_READ, &k));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyA(HKEY_CURRENT_USER, "A"));
    EXPECT_EQ(original, StoreText());
    DWORD disposition = 0;
    // The key counts as new although a section starting with the same letters is there. The second
    // call then finds the one just made and not the older section.
    HKEY a = Create(HKEY_CURRENT_USER, "A", &disposition);
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    Create(HKEY_CURRENT_USER, "a", &disposition);
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
    // The y in the older section must not show through here; setting y below must leave it alone
    // too.
    EXPECT_EQ("<none>", QueryText(a, "y"));
    EXPECT_EQ(ERROR_SUCCESS, SetText(a, "y", "2"));
    EXPECT_EQ("2", QueryText(a, "y"));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "A"));
    // Just the start of the file is compared, as the test makes no demand on what may follow the
    // older section once "A" is deleted.
    EXPECT_EQ(original, StoreText().substr(0, original.size())) << "the other section stays";
}

// The two sections name the same key in different spellings, with another between them. If one
// delete removed the first alone, the key would still exist afterwards with b in it.
TEST_F(RegistryTest, AKeyWrittenTwiceInTheFileIsDeletedWhole) {
    WriteStore("[HKEY_CURRENT_USER\\Twice]\na=1\n[HKEY_CURRENT_USER\\Other]\n"
               "[hkey_current_user\\twice]\nb=2\n");
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "Twice"));
    HKEY k = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "Twice", 0, KEY_READ, &k));
    EXPECT_EQ("[HKEY_CURRENT_USER\\Other]\n", StoreText());
}

TEST_F(RegistryTest, AKeyPathEndingInABlankOrTabIsRefusedAndInnerBlanksRoundTrip) {
    // A backslash at the end does not hide the blank before it: "Software\B \" is refused like "A
    // ". The blank would end up last in the section name, where trimming would drop it and lead to
    // a different key.
    for (const char* path : {"A ", "A\t", "Software\\B \\", "Soft\\ \\"}) {
        SCOPED_TRACE(path);
        HKEY k = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(ERROR_INVALID_PARAMETER,
                  RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &k, &disposition));
        EXPECT_EQ(nullptr, k);
        // Opening and deleting give the same error as creating, not "not found", so the path is
        // checked before the key is looked up.
        EXPECT_EQ(ERROR_INVALID_PARAMETER, RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &k));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, RegDeleteKeyA(HKEY_CURRENT_USER, path));
        EXPECT_EQ("", StoreText());
    }
    // These blanks are not at the edge of the section name, since the root and a backslash come
    // before " Lead" and more text follows "Mid ". They are kept, so the path can be found again.
    for (const char* path : {" Lead", "In ner", "Mid \\Leaf", "Mid\\\t\\Leaf"}) {
        SCOPED_TRACE(path);
        // The path is stored as the key's own value, so reading it back shows that the handle
        // leads to the key of that very name.
        ASSERT_EQ(ERROR_SUCCESS, SetText(Create(HKEY_CURRENT_USER, path), "v", path));
        DWORD disposition = 0;
        Create(HKEY_CURRENT_USER, path, &disposition);
        EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
        EXPECT_EQ(path, QueryText(Open(HKEY_CURRENT_USER, path), "v"));
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, path));
    }
}

} // namespace
