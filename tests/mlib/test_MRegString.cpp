// MRegString: a text value with its default, read when made, written back and read again.
#include <gtest/gtest.h>

#include "RegistryStore.h"
#include "mlib/MRegString.h"

namespace {

using MRegStringTest = RegistryStoreTest;

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\VELK\\Orvane";

TEST_F(MRegStringTest, AMissingValueAnswersTheDefaultAndAPresentOneIsReadWhenMade) {
    MRegString missing(kKey, "Picture", "none");
    EXPECT_STREQ(missing.Read(), "none");
    EXPECT_FALSE(missing.IsLoaded());
    MRegString noDefault(kKey, "Picture");
    EXPECT_STREQ(noDefault.Read(), "");

    Put(HKEY_CURRENT_USER, "Software\\VELK\\Orvane", "Picture", "C:\\PICS\\SUN.BMP");
    MRegString present(kKey, "Picture", "none");
    EXPECT_TRUE(present.IsLoaded()); // read when made
    EXPECT_STREQ(present.Read(), "C:\\PICS\\SUN.BMP");
}

TEST_F(MRegStringTest, AWrittenTextComesBackWithoutAskingTheRegistry) {
    MRegString value(kKey, "Message", "default");
    value.Write("Gone fishing");
    // Another writer changes the stored text; this object keeps what it wrote.
    Put(HKEY_CURRENT_USER, "Software\\VELK\\Orvane", "Message", "changed elsewhere");
    EXPECT_STREQ(value.Read(), "Gone fishing");
    // A fresh object reads the registry.
    MRegString fresh(kKey, "Message");
    EXPECT_STREQ(fresh.Read(), "changed elsewhere");
}

TEST_F(MRegStringTest, TextsRoundTripThroughTheStore) {
    for (const char* text : {"plain", "", "  padded  ", "quote \" and \\ backslash", "a=b;c"}) {
        SCOPED_TRACE(text);
        MRegString(kKey, "Text").Write(text);
        EXPECT_STREQ(MRegString(kKey, "Text", "default").Read(), text);
    }
}

TEST_F(MRegStringTest, TheClassIsMRegString) {
    MRegString v(kKey, "x");
    EXPECT_STREQ(v.ClassOf()->m_className, "MRegString");
    EXPECT_TRUE(v.ClassOf()->IsDerivedFrom(&MRegValue::s_runtimeClass));
}

} // namespace
