// MPrinterDC: printer descriptions parsed into their three names, and a page printer made from
// one.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "mlib/MPrinterDC.h"

namespace fs = std::filesystem;

namespace {

struct Parsed {
    const char* text;
    // True for a description that is not empty, even ",,", whose three names are all empty.
    bool ok;
    const char* device;
    const char* driver;
    const char* port;
};

TEST(MPrinterDCTest, ADescriptionSplitsIntoDeviceDriverAndPort) {
    // Commas separate the names, and blanks around a name are trimmed. Quotes keep a comma inside
    // a name and are themselves removed. Missing names stay empty, and a fourth field is ignored.
    const Parsed cases[] = {
        {"HP LaserJet 4,HPPCL5MS,LPT1:", true, "HP LaserJet 4", "HPPCL5MS", "LPT1:"},
        {"  HP LaserJet 4 ,  HPPCL5MS  , LPT1:  ", true, "HP LaserJet 4", "HPPCL5MS", "LPT1:"},
        {"Page Printer", true, "Page Printer", "", ""},
        {"Page Printer,PNG", true, "Page Printer", "PNG", ""},
        {"a,b,c,d", true, "a", "b", "c"},
        {"\"Office, upstairs\",PNG,/tmp/x.png", true, "Office, upstairs", "PNG", "/tmp/x.png"},
        {",,", true, "", "", ""},
        {"", false, "", "", ""},
        {nullptr, false, "", "", ""},
    };
    for (const Parsed& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        MPrinterDC dc;
        dc.ParseDescription("Old,Names,Here"); // each parse starts from empty names
        EXPECT_EQ(dc.ParseDescription(c.text), c.ok);
        EXPECT_STREQ(dc.GetDeviceName(), c.device);
        EXPECT_STREQ(dc.GetDriverName(), c.driver);
        EXPECT_STREQ(dc.GetPort(), c.port);
    }
}

TEST(MPrinterDCTest, ADeviceNameAloneMakesNoContext) {
    MPrinterDC dc;
    EXPECT_FALSE(dc.CreateFromDescription("Page Printer"));
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_FALSE(dc.CreateFromDescription(""));
    // Three well-formed names are not enough either: this parses, as the table above shows, but no
    // context comes of it.
    EXPECT_FALSE(dc.CreateFromDescription("HP LaserJet 4,HPPCL5MS,LPT1:"));
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
}

TEST(MPrinterDCTest, APagePrinterPrintsToItsPort) {
    char pattern[] = "/tmp/orvane-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string first = (dir / "first.png").string();
    // The inner block destroys the printer context before the files are checked.
    const std::string second = (dir / "second.png").string();
    {
        MPrinterDC dc;
        ASSERT_TRUE(dc.CreateFromDescription(("Page Printer , PNG , " + first).c_str()));
        // Kept only to check below that this handle has died. The spaces around the names in the
        // description show that creation trims them as parsing does.
        HDC held = dc.GetSafeHdc();
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        // Making it again lets go of the context held before.
        ASSERT_TRUE(dc.CreateFromDescription(("Page Printer,PNG," + second).c_str()));
        // GetObjectType gives 0 for a handle that is no longer valid.
        EXPECT_EQ(GetObjectType(held), 0u);
        EXPECT_STREQ(dc.GetPort(), second.c_str());
        EXPECT_GT(dc.StartDoc("Test page"), 0);
        EXPECT_GT(dc.StartPage(), 0);
        EXPECT_TRUE(dc.TextOut(100, 100, "Hello", 5));
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.EndDoc(), 0);
    }
    EXPECT_TRUE(fs::exists(second));
    // No document was started on the first context, so its port file was never written.
    EXPECT_FALSE(fs::exists(first));
    std::error_code ec;
    // With an error code, a failed clean-up does not throw and so does not fail the test.
    fs::remove_all(dir, ec);
}

} // namespace
