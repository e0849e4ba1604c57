/*
 * Covers bitmaps and icons loaded from resources, and the export of bitmaps, windows and the
 * screen to PNG. The resource tests build DIB and icon bytes in memory, register them with
 * AddResource, load them through the Win32 calls and read pixels back from a device context. The
 * bytes must be complete before they are registered, because a record carries a raw pointer and a
 * size. The export test writes files to the temporary directory and reads only their headers back
 * to compare sizes.
 */
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/core/ResourceTable.h"

using gditest::Canvas;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// Appends the low byte first, as DIB and ICO data need: 40 becomes 28 00 00 00 in hex.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
// Writes the 40 bytes of a BITMAPINFOHEADER: 16 bytes of size, width, height, planes and depth,
// then six zero fields, which leave the data uncompressed and the palette at its default length.
void Header(std::vector<uint8_t>& v, int w, int h, int bpp) {
    Put32(v, 40);
    Put32(v, static_cast<uint32_t>(w));
    Put32(v, static_cast<uint32_t>(h));
    Put16(v, 1);
    Put16(v, static_cast<uint16_t>(bpp));
    for (int i = 0; i < 6; ++i)
        Put32(v, 0);
}

// Removes the added resources when the test ends, also when an ASSERT returns early, so that later
// tests do not find them.
class ResourceGuard {
public:
    ~ResourceGuard() { platform::RemoveAddedResources(); }
};

TEST(GdiBitmapTest, LoadBitmapReadsBitmapResources) {
    ResourceGuard guard;
    // 2 x 1, 24 bits: red, blue.
    static std::vector<uint8_t> dib;
    // The vector is static, so its bytes outlive the guard that removes the record pointing at
    // them. It has to be cleared because a repeated run of the test would append to the old
    // contents.
    dib.clear();
    Header(dib, 2, 1, 24);
    // Pixels are stored blue, green, red: 0 0 255 is red and 255 0 0 is blue. The last two zeros
    // pad the 6-byte row to a multiple of four.
    for (uint8_t b : {0, 0, 255, 255, 0, 0, 0, 0})
        dib.push_back(b);
    platform::ResourceRecord record{
        2, nullptr, 101, nullptr, dib.data(), static_cast<uint32_t>(dib.size()), 0};
    platform::AddResource(record);
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999)), nullptr);
}

// An .ICO file with one 32 x 32 image of `bpp` bits: the left half opaque red, the right half
// transparent (by alpha for 32 bits, by the AND mask otherwise); for the mask form, the bottom
// right 8 x 8 block inverts the screen.
std::vector<uint8_t> IconFile(int bpp) {
    std::vector<uint8_t> image;
    // The height is 64 for a 32-pixel icon because an icon's header counts the colour rows and the
    // AND mask rows together.
    Header(image, 32, 64, bpp);
    if (bpp == 4) {
        // Table: 0 black, 1 red, 15 white.
        for (int i = 0; i < 16; ++i)
            Put32(image, i == 1 ? 0x00FF0000 : (i == 15 ? 0x00FFFFFF : 0));
    }
    for (int row = 0; row < 32; ++row) {
        const int y = 31 - row; // bottom-up
        // Four-bit pixels are packed two to a byte, so x moves by 2 there and a row takes 16
        // bytes, which needs no padding.
        for (int x = 0; x < 32; x += (bpp == 4 ? 2 : 1)) {
            if (bpp == 32) {
                Put32(image, x < 16 ? 0xFFFF0000u : 0x00000000u); // BGRA: opaque red
            } else {
                auto nibble = [&](int px) {
                    if (px < 16)
                        return 1;
                    return (px >= 24 && y >= 24) ? 15 : 0;
                };
                // The left pixel goes in the high nibble. In the red half this gives 0x11. In the
                // bottom right block it gives 0xFF, white under a set mask bit, and such a pixel
                // is XORed with the screen.
                image.push_back(static_cast<uint8_t>((nibble(x) << 4) | nibble(x + 1)));
            }
        }
    }
    // A mask row is 32 bits, four bytes, and all rows are alike, so the bottom-up order makes no
    // difference here.
    for (int row = 0; row < 32; ++row) {
        // AND mask: 1 (transparent) for the right half.
        for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF})
            image.push_back(b);
    }
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file.push_back(32);
    file.push_back(32);
    file.push_back(0);
    file.push_back(0);
    Put16(file, 1);
    Put16(file, static_cast<uint16_t>(bpp));
    Put32(file, static_cast<uint32_t>(image.size()));
    // The image starts at byte 22, after the 6-byte file header and one 16-byte directory entry.
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

TEST(GdiBitmapTest, IconsDrawWithTransparency) {
    ResourceGuard guard;
    static std::vector<uint8_t> alphaIcon, maskIcon;
    alphaIcon = IconFile(32);
    maskIcon = IconFile(4);
    platform::AddResource(
        {14, nullptr, 2, nullptr, alphaIcon.data(), static_cast<uint32_t>(alphaIcon.size()), 0});
    platform::AddResource(
        {14, nullptr, 3, nullptr, maskIcon.data(), static_cast<uint32_t>(maskIcon.size()), 0});
    // Counted before any icon is loaded. Each pass frees its canvas and icon, so the count must be
    // back at this value after the loop.
    const size_t before = platform::gdi::LiveObjectCount();
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)), icon); // shared
        Canvas canvas(40, 40, kBlue);
        EXPECT_TRUE(DrawIcon(canvas.dc(), 4, 4, icon));
        EXPECT_EQ(canvas.At(4, 4), kRed);
        // The icon covers 4 to 35 both ways, so (19, 35) is its column 15, row 31: the last red
        // column in the bottom row. Column 20 is the first transparent one.
        EXPECT_EQ(canvas.At(19, 35), kRed);
        EXPECT_EQ(canvas.At(20, 4), kBlue); // transparent: what was there stays
        EXPECT_EQ(canvas.At(3, 4), kBlue);  // outside the icon
        EXPECT_EQ(canvas.At(36, 4), kBlue);
        if (id == 3) {
            EXPECT_EQ(canvas.At(30, 30), RGB(255, 255, 0)); // blue inverted
        }
        // One destroy is enough although the icon was loaded twice, since both loads returned the
        // same handle.
        EXPECT_TRUE(DestroyIcon(icon));
    }
    EXPECT_EQ(platform::gdi::LiveObjectCount(), before);
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(77)), nullptr);
}

TEST(GdiBitmapTest, SystemIconsExist) {
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIconA(nullptr, id);
        ASSERT_NE(icon, nullptr);
        Canvas canvas(32, 32, kBlue);
        DrawIcon(canvas.dc(), 0, 0, icon);
        // An empty ink box would mean that the icon drew nothing over the blue.
        EXPECT_NE(canvas.InkBox(RECT{0, 0, 32, 32}, kBlue), (RECT{0, 0, 0, 0}));
    }
}

// Width and height from a PNG file's header.
bool PngSize(const std::string& path, uint32_t* w, uint32_t* h) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Eight signature bytes, then the length and type of the first chunk, four bytes each, put the
    // width at byte 16 and the height at byte 20, both high byte first.
    uint8_t head[24];
    const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head &&
                    std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0;
    std::fclose(f);
    if (!ok)
        return false;
    *w = (uint32_t{head[16]} << 24) | (uint32_t{head[17]} << 16) | (uint32_t{head[18]} << 8) |
         head[19];
    *h = (uint32_t{head[20]} << 24) | (uint32_t{head[21]} << 16) | (uint32_t{head[22]} << 8) |
         head[23];
    return true;
}

TEST(GdiBitmapTest, PngExportOfBitmapsWindowsAndTheScreen) {
    // Fixes the desktop size that the screen export is compared with below.
    headless::ResetDesktop(320, 200);
    const std::string dir = testing::TempDir();
    Canvas canvas(17, 9, kRed);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(platform::gdi::SaveBitmapPng(canvas.bitmap(), (dir + "gdi-bitmap.png").c_str()));
    ASSERT_TRUE(PngSize(dir + "gdi-bitmap.png", &w, &h));
    EXPECT_EQ(w, 17u);
    EXPECT_EQ(h, 9u);

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "GdiPngWindow";
    RegisterClassA(&wc);
    // A WS_POPUP window without border styles has no frame, and it must be visible to appear on
    // the screen.
    HWND hwnd = CreateWindowExA(0, "GdiPngWindow", "", WS_POPUP | WS_VISIBLE, 5, 6, 40, 30, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(platform::gdi::SaveWindowPng(hwnd, (dir + "gdi-window.png").c_str()));
    ASSERT_TRUE(PngSize(dir + "gdi-window.png", &w, &h));
    EXPECT_EQ(w, 40u);
    EXPECT_EQ(h, 30u);
    ASSERT_TRUE(platform::gdi::SaveScreenPng((dir + "gdi-screen.png").c_str()));
    ASSERT_TRUE(PngSize(dir + "gdi-screen.png", &w, &h));
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 200u);
    // A null bitmap and a path that cannot be opened are both reported by the return value.
    EXPECT_FALSE(platform::gdi::SaveBitmapPng(nullptr, (dir + "none.png").c_str()));
    EXPECT_FALSE(platform::gdi::SaveBitmapPng(canvas.bitmap(), "/nonexistent-dir/x.png"));
    DestroyWindow(hwnd);
}

} // namespace
