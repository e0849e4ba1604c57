// MRegInt: an integer kept as decimal text, with its default.
#include <gtest/gtest.h>

#include "RegistryStore.h"
#include "mlib/MRegInt.h"

namespace {

using MRegIntTest = RegistryStoreTest;

constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\VELK\\Orvane";

TEST_F(MRegIntTest, AValueThatCannotBeReadAnswersItsDefault) {
    MRegInt missing(kKey, "Count", 17);
    EXPECT_EQ(missing.Read(), 17);
    EXPECT_STREQ(missing.ReadText(), "17");
    // The lower-case root matches no known name, so nothing can be read and the default -3 is
    // answered.
    MRegInt inert("hkey_current_user\\Software\\VELK\\Orvane", "Count", -3);
    EXPECT_EQ(inert.Read(), -3);
}

TEST_F(MRegIntTest, AStoredTextThatIsNoNumberReadsZero) {
    // The value exists, so the default 17 no longer applies: "many" has no leading digits and
    // gives 0, while "12 apples" gives 12.
    Put(HKEY_CURRENT_USER, "Software\\VELK\\Orvane", "Count", "many");
    EXPECT_EQ(MRegInt(kKey, "Count", 17).Read(), 0);
    Put(HKEY_CURRENT_USER, "Software\\VELK\\Orvane", "Count", "12 apples");
    EXPECT_EQ(MRegInt(kKey, "Count", 17).Read(), 12);
}

TEST_F(MRegIntTest, NumbersRoundTripAsDecimalText) {
    // The smallest value is written as a subtraction because 2147483648 does not fit an int.
    for (int32_t n : {0, 1, -1, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(n);
        MRegInt value(kKey, "Count");
        value.Write(n);
        EXPECT_EQ(value.Read(), n);
        // A fresh object has to go to the store, and its default 5 is not among the numbers, so a
        // failed read would show.
        EXPECT_EQ(MRegInt(kKey, "Count", 5).Read(), n);
    }
    EXPECT_NE(StoreText().find("Count=\"-2147483648\""), std::string::npos);
}

TEST_F(MRegIntTest, TheClassIsMRegInt) {
    MRegInt v(kKey, "x");
    EXPECT_STREQ(v.ClassOf()->m_className, "MRegInt");
    EXPECT_TRUE(v.ClassOf()->IsDerivedFrom(&MRegValue::s_runtimeClass));
}

} // namespace
