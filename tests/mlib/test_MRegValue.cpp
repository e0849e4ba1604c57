// MRegValue: the key path's root, the loaded flag, defaults, writing and deleting.
#include <gtest/gtest.h>
#include <string>

#include "RegistryStore.h"
#include "mlib/MRegValue.h"
#include "platform/core/ResourceTable.h"

namespace {

using MRegValueTest = RegistryStoreTest;

// The root is the text before the first backslash in these paths and must match one of six names,
// case included. An unknown root gives a null handle and an invalid value, yet the rest is still
// split off: "HKCU\\Software" keeps "Software". A path without a backslash is all root, so its
// subkey is empty.
TEST_F(MRegValueTest, TheRootNameIsOneOfTheSixExactly) {
    struct Case {
        const char* path;
        HKEY root;
        const char* subKey;
    };
    const Case cases[] = {
        {"HKEY_CLASSES_ROOT\\.bmp", HKEY_CLASSES_ROOT, ".bmp"},
        {"HKEY_CURRENT_USER\\Software\\VELK\\Orvane", HKEY_CURRENT_USER, "Software\\VELK\\Orvane"},
        {"HKEY_LOCAL_MACHINE\\Software", HKEY_LOCAL_MACHINE, "Software"},
        {"HKEY_USERS\\.DEFAULT", HKEY_USERS, ".DEFAULT"},
        {"HKEY_CURRENT_CONFIG\\Display", HKEY_CURRENT_CONFIG, "Display"},
        {"HKEY_DYN_DATA\\PerfStats", HKEY_DYN_DATA, "PerfStats"},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER, ""},
        {"hkey_current_user\\Software", nullptr, "Software"},
        {"HKEY_Current_User\\Software", nullptr, "Software"},
        {"HKCU\\Software", nullptr, "Software"},
        {"HKEY_PERFORMANCE_DATA\\x", nullptr, "x"},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        MRegValue v(c.path, "Name");
        EXPECT_EQ(v.GetRoot(), c.root);
        EXPECT_EQ(v.IsValid(), c.root != nullptr);
        EXPECT_STREQ(v.GetKeyPath(), c.subKey);
    }
}

TEST_F(MRegValueTest, TheKeyPathIsAStringOfTheTable) {
    static const char kPath[] = "HKEY_CURRENT_USER\\Software\\VELK";
    // The size comes from sizeof, so it includes the terminating zero.
    platform::AddResource({6, nullptr, 61234, nullptr, kPath, sizeof kPath, 0});
    MRegValue v(61234u, "Name");
    EXPECT_EQ(v.GetRoot(), HKEY_CURRENT_USER);
    EXPECT_STREQ(v.GetKeyPath(), "Software\\VELK");
    // Added resources outlive the value object, so they are removed here to keep them out of later
    // tests.
    platform::RemoveAddedResources();
}

TEST_F(MRegValueTest, ALowerCaseRootNeverReadsOrWrites) {
    Put(HKEY_CURRENT_USER, "Software\\VELK", "Name", "stored");
    // A snapshot of the whole store shows that neither the write nor the delete below touched it,
    // not even under another key.
    const std::string before = StoreText();
    MRegValue v("hkey_current_user\\Software\\VELK", "Name");
    v.SetDefault("fallback");
    EXPECT_STREQ(v.ReadText(), "fallback");
    EXPECT_FALSE(v.IsLoaded());
    // The write is dropped altogether: it does not reach the store, and the object does not keep
    // "new" as its own text either.
    v.WriteText("new");
    EXPECT_STREQ(v.ReadText(), "fallback");
    EXPECT_FALSE(v.Delete());
    EXPECT_EQ(StoreText(), before);
}

// Making the object reads nothing; the first ReadText loads the text and later reads return the
// kept copy. That is why "second" stays unseen until SetDefault clears the loaded flag, which it
// does even when given null.
TEST_F(MRegValueTest, AReadIsKeptUntilTheDefaultIsSetAgain) {
    Put(HKEY_CURRENT_USER, "Software\\VELK", "Name", "first");
    MRegValue v("HKEY_CURRENT_USER\\Software\\VELK", "Name");
    EXPECT_FALSE(v.IsLoaded());
    EXPECT_STREQ(v.ReadText(), "first");
    EXPECT_TRUE(v.IsLoaded());
    Put(HKEY_CURRENT_USER, "Software\\VELK", "Name", "second");
    EXPECT_STREQ(v.ReadText(), "first");
    v.SetDefault(nullptr);
    EXPECT_FALSE(v.IsLoaded());
    EXPECT_STREQ(v.ReadText(), "second");
}

TEST_F(MRegValueTest, WritingCreatesTheKeyAndDeletingRemovesTheValue) {
    MRegValue v("HKEY_CURRENT_USER\\Software\\VELK\\Orvane", "Greeting");
    v.WriteText("Hello");
    EXPECT_EQ(StoreText(), "[HKEY_CURRENT_USER\\Software\\VELK\\Orvane]\nGreeting=\"Hello\"\n");
    v.WriteInt(-42);
    EXPECT_STREQ(v.ReadText(), "-42");
    EXPECT_EQ(v.ReadInt(), -42);
    // The first Delete removes the value and the second finds nothing left, so it returns false.
    EXPECT_TRUE(v.Delete());
    EXPECT_FALSE(v.Delete());
    // A fresh object holds no text from the earlier writes, so its answer depends on the store
    // alone.
    MRegValue fresh("HKEY_CURRENT_USER\\Software\\VELK\\Orvane", "Greeting");
    fresh.SetDefault("gone");
    EXPECT_STREQ(fresh.ReadText(), "gone");
    // Deleting in a key that does not exist fails too.
    MRegValue elsewhere("HKEY_CURRENT_USER\\Software\\Nowhere", "Greeting");
    EXPECT_FALSE(elsewhere.Delete());
}

// A text of 259 characters is read whole, while one of 300 is not cut to fit but treated as
// unreadable, so the default is answered.
TEST_F(MRegValueTest, AValueTooLongToReadAnswersTheDefault) {
    const std::string longText(300, 'x');
    Put(HKEY_CURRENT_USER, "Software\\VELK", "Long", longText.c_str());
    Put(HKEY_CURRENT_USER, "Software\\VELK", "Fits", std::string(259, 'y').c_str());
    MRegValue tooLong("HKEY_CURRENT_USER\\Software\\VELK", "Long");
    tooLong.SetDefault("short");
    EXPECT_STREQ(tooLong.ReadText(), "short");
    MRegValue fits("HKEY_CURRENT_USER\\Software\\VELK", "Fits");
    EXPECT_EQ(std::string(fits.ReadText()), std::string(259, 'y'));
}

TEST_F(MRegValueTest, NumbersStayInTheSigned32BitRange) {
    MRegValue v("HKEY_CURRENT_USER\\Software\\VELK", "N");
    // Leading blanks and a sign are accepted and parsing stops at the first character that is no
    // digit: "123abc" gives 123. Text without a number gives 0, and numbers outside 32 bits stop
    // at the nearest limit instead of wrapping.
    const std::pair<const char*, int32_t> cases[] = {
        {"123abc", 123},
        {"  -7", -7},
        {"abc", 0},
        {"", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        v.WriteText(text);
        EXPECT_EQ(v.ReadInt(), number);
    }
}

TEST_F(MRegValueTest, TheClassIsMRegValue) {
    MRegValue v("HKEY_CURRENT_USER", "x");
    EXPECT_STREQ(v.ClassOf()->m_className, "MRegValue");
    EXPECT_TRUE(v.ClassOf()->IsDerivedFrom(&MObject::s_runtimeClass));
}

} // namespace
