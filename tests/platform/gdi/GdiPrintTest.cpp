// Device contexts for devices: the screen, and the page printer that writes PNG files.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#include "platform/Win.h"

namespace fs = std::filesystem;

namespace {

// The size and one pixel of a PNG file; false when it cannot be read.
struct PngFacts {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // 8-bit RGB rows
    // Rows are packed with three bytes per pixel, so at width 794 pixel (50, 2) starts at (2 * 794
    // + 50) * 3 = 4914. The coordinates are not checked and must lie inside the image.
    COLORREF At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// Reads in two steps: the header gives the size, then the pixels are converted to RGB in a buffer
// sized from it. When the second step fails, out already holds the size, so use it only after a
// true result.
bool ReadPng(const std::string& path, PngFacts* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 tells libpng that the rows follow each other without padding, which is the
    // layout At relies on.
    const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

class GdiPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
        // Each test gets its own folder and cannot see pages left by another.
        char pattern[] = "/tmp/orvane-print-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string File(const char* name) const { return (m_dir / name).string(); }
    fs::path m_dir;
};

TEST_F(GdiPrintTest, OnlyTheDisplayAndThePagePrinterAreDevices) {
    EXPECT_EQ(CreateDCA("LaserJet", "HP LaserJet", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(CreateDCA(nullptr, "x", "y", nullptr), nullptr);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(DeleteDC(screen));
    // The driver name is matched without regard to case: lower case here, "PNG" in the other
    // tests.
    HDC page = CreateDCA("png", "Page Printer", File("p.png").c_str(), nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetDeviceCaps(page, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetObjectType(page), static_cast<DWORD>(OBJ_DC));
    EXPECT_TRUE(DeleteDC(page));
}

TEST_F(GdiPrintTest, ThePageFollowsTheDeviceMode) {
    struct Case {
        DWORD fields;
        short paper, orientation, quality;
        int horzSize, vertSize, horzRes, vertRes, dpi;
    };
    // Pixels are the whole-millimetre size times dpi / 25.4, rounded. A4 at 96 dpi gives 210 * 96
    // / 25.4 = 793.7, so 794. Letter is 279 mm high here, giving 1054 rather than the 1056 that 11
    // inches would give. Landscape swaps both pairs. The negative quality is one of the symbolic
    // levels, not a dpi value, and leaves the default 96.
    const Case cases[] = {
        {0, 0, 0, 0, 210, 297, 794, 1123, 96},
        {DM_PAPERSIZE, DMPAPER_LETTER, 0, 0, 216, 279, 816, 1054, 96},
        {DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_A4, DMORIENT_LANDSCAPE, 0, 297, 210, 1123, 794, 96},
        {DM_PAPERSIZE | DM_PRINTQUALITY, DMPAPER_A5, 0, 150, 148, 210, 874, 1240, 150},
        {DM_PRINTQUALITY, 0, 0, -4, 210, 297, 794, 1123, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = c.fields;
        mode.dmPaperSize = c.paper;
        mode.dmOrientation = c.orientation;
        mode.dmPrintQuality = c.quality;
        // The first case passes no device mode at all, so it covers the defaults.
        HDC dc = CreateDCA("PNG", "Page", "x.png", c.fields ? &mode : nullptr);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzSize);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.vertSize);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.horzRes);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.vertRes);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
        DeleteDC(dc);
    }
    // A page too large to hold is no device.
    DEVMODEA huge{};
    // A3 at 2400 dpi is about 28063 by 39685 pixels, over 1.1 billion in all.
    huge.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
    huge.dmPaperSize = DMPAPER_A3;
    huge.dmPrintQuality = 2400;
    EXPECT_EQ(CreateDCA("PNG", "Page", "x.png", &huge), nullptr);
}

TEST_F(GdiPrintTest, EachPageIsWrittenWhenItEnds) {
    HDC dc = CreateDCA("PNG", "Page Printer", File("out.png").c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR); // no document yet
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Test";
    EXPECT_GT(StartDocA(dc, &info), 0);
    // A second document cannot start while one is open, and the refusal leaves the first one
    // usable, as the pages below show.
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR);
    for (int page = 0; page < 3; ++page) {
        EXPECT_GT(StartPage(dc), 0);
        // The right edge grows by 10 a page: 300, 310, then 320. That difference lets the checks
        // below tell the pages apart.
        const RECT box{100, 200, 300 + page * 10, 400};
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (page == 0) {
            EXPECT_FALSE(fs::exists(File("out.png"))); // written only when the page ends
        }
        EXPECT_GT(EndPage(dc), 0);
    }
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);

    // The first page takes the given name and later pages add their number before the extension.
    for (const char* name : {"out.png", "out-2.png", "out-3.png"}) {
        SCOPED_TRACE(name);
        PngFacts png;
        ASSERT_TRUE(ReadPng(File(name), &png));
        EXPECT_EQ(png.width, 794);
        EXPECT_EQ(png.height, 1123);
        EXPECT_EQ(png.At(50, 50), RGB(255, 255, 255));
        EXPECT_EQ(png.At(150, 300), RGB(0, 0, 0));
    }
    // Each page starts white: the third page's wider box is not on a fresh page's left.
    PngFacts third;
    ASSERT_TRUE(ReadPng(File("out-3.png"), &third));
    // x = 315 lies inside the third page's box (100 to 319) but outside the first page's (100 to
    // 299).
    EXPECT_EQ(third.At(315, 300), RGB(0, 0, 0));
    PngFacts first;
    ASSERT_TRUE(ReadPng(File("out.png"), &first));
    EXPECT_EQ(first.At(315, 300), RGB(255, 255, 255));
}

TEST_F(GdiPrintTest, TheDocumentCanNameItsFileAndBeAborted) {
    HDC dc = CreateDCA("PNG", "Page Printer", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info{};
    info.cbSize = sizeof info;
    // The DC was made without a port name and lpszOutput is still null, so there is nowhere to
    // write.
    EXPECT_EQ(StartDocA(dc, &info), SP_ERROR); // neither a port nor an output
    info.lpszOutput = nullptr;
    const std::string named = File("named.png");
    info.lpszOutput = named.c_str();
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    // Aborting discards the open page and closes the document, so EndPage then fails and no file
    // appears. The same DC can start another document afterwards.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_FALSE(fs::exists(named));
    // A page that cannot be written is an error.
    info.lpszOutput = "/nonexistent-folder/page.png";
    // The bad path is not noticed when the document or page starts; the failure surfaces in
    // EndPage, where the file is written.
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    // The document calls belong to page printers only.
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartDocA(memory, &info), SP_ERROR);
    DeleteDC(memory);
    DeleteDC(dc);
}

TEST_F(GdiPrintTest, TextAndBlitsDrawOnThePage) {
    HDC dc = CreateDCA("PNG", "Page Printer", File("text.png").c_str(), nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFOA info{};
    info.cbSize = sizeof info;
    ASSERT_GT(StartDocA(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(TextOutA(dc, 40, 40, "Printed", 7));
    // The page DC serves as the model for the memory DC and its bitmap, so the blit below runs
    // between a bitmap and the page surface.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 10);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr); // a bitmap goes into a memory DC only
    const RECT all{0, 0, 10, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(memory, &all, red);
    EXPECT_TRUE(BitBlt(dc, 500, 500, 10, 10, memory, 0, 0, SRCCOPY));
    // The page can be read back while it is still open, before anything reaches the file.
    EXPECT_EQ(GetPixel(dc, 505, 505), RGB(255, 0, 0));
    // The bitmap has to leave the memory DC before it is deleted, since a selected object is still
    // in use.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteObject(red);
    DeleteDC(memory);
    ASSERT_GT(EndPage(dc), 0);
    EndDoc(dc);
    DeleteDC(dc);
    PngFacts png;
    ASSERT_TRUE(ReadPng(File("text.png"), &png));
    // Counts non-white pixels in the 80 by 20 area where the text was drawn. A threshold of 20
    // proves that glyphs arrived without depending on their exact shapes.
    int ink = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 120; ++x)
            ink += png.At(x, y) != RGB(255, 255, 255);
    EXPECT_GT(ink, 20);
    EXPECT_EQ(png.At(505, 505), RGB(255, 0, 0));
}

} // namespace
