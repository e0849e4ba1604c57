/*
 * Checks how strftime-style time and date formats are turned into values under the key names of
 * the [Intl] section. The table test passes format strings straight to FromLangInfo, so it needs
 * no installed locale. The other tests go through FromEnvironment, whose result depends on the
 * locale variables and on the machine, so their fixture clears those variables first and restores
 * them afterwards. A key that cannot be derived gives a null pointer, which leaves the choice of a
 * default to the caller.
 */
#include "caltime/PosixTimeLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace {

// Turns null into a visible marker, since building a std::string from a null pointer is undefined
// and an empty string would hide the difference between an empty value and none.
std::string ValueOf(const PosixTimeLocale& locale, const char* key) {
    const char* value = locale.Value(key);
    return value != nullptr ? value : "(none)";
}

// The separator is the text between hour and minute, and the long date follows the order of day,
// month and year in the short one. Letters in the date format are quoted, because a bare d would
// be read as a day. Text outside ASCII drops the separator or the dates, but the clock is still
// derived.
TEST(PosixTimeLocaleTest, DerivesClockSeparatorAndDateOrderFromLangInfo) {
    struct Case {
        const char* what;
        const char* timeFormat;
        const char* dateFormat;
        const char* iTime;
        const char* sTime;
        const char* shortDate;
        const char* longDate;
    } cases[] = {
        {"en_US", "%r", "%m/%d/%Y", "0", ":", "MM/dd/yyyy", "dddd, MMMM d, yyyy"},
        {"en_GB", "%T", "%d/%m/%y", "1", ":", "dd/MM/yy", "dddd, d MMMM yyyy"},
        {"de_DE", "%T", "%d.%m.%Y", "1", ":", "dd.MM.yyyy", "dddd, d MMMM yyyy"},
        {"fi_FI", "%H.%M.%S", "%d.%m.%Y", "1", ".", "dd.MM.yyyy", "dddd, d MMMM yyyy"},
        {"sv_SE", "%H:%M:%S", "%Y-%m-%d", "1", ":", "yyyy-MM-dd", "dddd, yyyy MMMM d"},
        {"composite", "%R", "%F", "1", ":", "yyyy-MM-dd", "dddd, yyyy MMMM d"},
        {"unpadded", "%l:%M %p", "%-m/%-d/%y", "0", ":", "M/d/yy", "dddd, MMMM d, yyyy"},
        {"padded 24", "%k:%M", "%e %b %Y", "1", ":", "d MMM yyyy", "dddd, d MMMM yyyy"},
        {"letters", "%Hh%M", "%d de %B de %Y", "1", "h", "dd 'd''e' MMMM 'd''e' yyyy",
         "dddd, d MMMM yyyy"},
        {"unknown conversions", "%X", "%x", "(none)", "(none)", "(none)", "(none)"},
        {"not ASCII", "%H\xE6\x99\x82%M", "%Y\xE5\xB9\xB4%m", "1", "(none)", "(none)", "(none)"},
        {"no order", "%I:%M", "%A", "0", ":", "dddd", "(none)"},
        {"empty", "", "", "(none)", "(none)", "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PosixTimeLocale locale = PosixTimeLocale::FromLangInfo(c.timeFormat, c.dateFormat);
        EXPECT_EQ(ValueOf(locale, "iTime"), c.iTime);
        EXPECT_EQ(ValueOf(locale, "sTime"), c.sTime);
        EXPECT_EQ(ValueOf(locale, "sShortDate"), c.shortDate);
        // The different spelling checks that key lookup ignores case.
        EXPECT_EQ(ValueOf(locale, "SLONGDATE"), c.longDate);
        EXPECT_EQ(ValueOf(locale, "s1159"), "(none)"); // never derived
    }
}

// Restores LC_ALL, LC_TIME and LANG after a test that changes them.
class EnvironmentLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // The value is copied because later environment changes may invalidate the pointer
            // from getenv. The optional keeps an unset variable apart from an empty one.
            m_saved[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (m_saved[i]) {
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_TIME", "LANG"};
    std::optional<std::string> m_saved[3];
};

TEST_F(EnvironmentLocaleTest, TheCLocaleAndMissingLocalesDeriveNothing) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        SCOPED_TRACE(name);
        setenv("LC_TIME", name, 1);
        PosixTimeLocale locale = PosixTimeLocale::FromEnvironment();
        EXPECT_EQ(locale.Value("iTime"), nullptr);
        EXPECT_EQ(locale.Value("sShortDate"), nullptr);
    }
    unsetenv("LC_TIME");
    EXPECT_EQ(PosixTimeLocale::FromEnvironment().Value("iTime"), nullptr);
}

TEST_F(EnvironmentLocaleTest, AnInstalledLocaleIsRead) {
    // LC_ALL wins over LC_TIME, which wins over LANG.
    const char* candidates[] = {"en_GB.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"};
    const char* installed = nullptr;
    for (const char* name : candidates) {
        // The locale is created only to learn whether it is installed; newlocale returns zero if
        // not.
        locale_t probe = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(0));
        if (probe != static_cast<locale_t>(0)) {
            freelocale(probe);
            installed = name;
            break;
        }
    }
    if (installed == nullptr) {
        GTEST_SKIP() << "no locale besides C is installed here";
    }
    // With LANG set to C, any derived value must come from LC_TIME.
    setenv("LANG", "C", 1);
    setenv("LC_TIME", installed, 1);
    PosixTimeLocale locale = PosixTimeLocale::FromEnvironment();
    ASSERT_NE(locale.Value("iTime"), nullptr);
    EXPECT_EQ(std::string(locale.Value("iTime")),
              std::string(installed).starts_with("en_US") ? "0" : "1");
    // LC_TIME still names the installed locale, so a null result shows that LC_ALL overrides it.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(PosixTimeLocale::FromEnvironment().Value("iTime"), nullptr);
}

} // namespace
