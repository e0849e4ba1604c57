// Window icons: the big and small icons a window has (WM_SETICON, WM_GETICON, the class's
// hIcon and hIconSm) and the pictures the display gets of them, one per size.
#include "UiTestSupport.h"

#include <cstdint>
#include <vector>

#include "platform/core/PaintServices.h"
#include "platform/core/ResourceTable.h"

namespace {

// Builds icon files in memory, registers them as resources, and checks which pictures a window
// offers and which image DrawIcon paints. Put16 and Put32 append little-endian numbers, IconFile
// assembles whole files from them, and the fixture loads icons 7 and 8 from the result. Each image
// has a single colour, so one pixel tells which image was chosen. The resource entries point into
// the byte vectors, which are static and so outlive the single test; TearDown removes the entries
// again.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so the four bytes end up in little-endian order.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// An .ICO file of 32-bit images, one per side, each filled with its colour (0xAARRGGBB).
std::vector<uint8_t> IconFile(const std::vector<std::pair<int, uint32_t>>& images) {
    // The images are built before the directory, because the directory needs the length of each
    // one.
    std::vector<std::vector<uint8_t>> bodies;
    for (auto [side, argb] : images) {
        std::vector<uint8_t> body;
        Put32(body, 40);
        Put32(body, static_cast<uint32_t>(side));
        Put32(body, static_cast<uint32_t>(side * 2)); // the colour and the mask
        Put16(body, 1);
        Put16(body, 32);
        // These six zero fields complete the 40-byte header announced above: 4 + 4 + 4 + 2 + 2 +
        // 24.
        for (int i = 0; i < 6; ++i)
            Put32(body, 0);
        for (int i = 0; i < side * side; ++i)
            Put32(body, argb); // BGRA in memory is 0xAARRGGBB little-endian
        // The mask has one bit per pixel, and its rows are padded to four bytes: a side of 16
        // gives 4 bytes a row, 48 gives 8. The zero bits leave every pixel to be drawn.
        const int maskRow = ((side + 31) / 32) * 4;
        body.insert(body.end(), static_cast<size_t>(maskRow * side), 0);
        bodies.push_back(body);
    }
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, static_cast<uint32_t>(images.size()));
    // The images start after the 6-byte header and one 16-byte entry for each. With three images
    // that is 54; a 16-pixel image takes 40 + 1024 + 64 = 1128 bytes, so the next one starts at
    // 1182.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t k = 0; k < images.size(); ++k) {
        // Width and height have one byte each, so a side of 256 is stored as 0, which the format
        // reads as 256.
        file.push_back(static_cast<uint8_t>(images[k].first));
        file.push_back(static_cast<uint8_t>(images[k].first));
        file.push_back(0);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<uint32_t>(bodies[k].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(bodies[k].size());
    }
    // The same order as the directory, or its offsets would point at the wrong images.
    for (const auto& body : bodies)
        file.insert(file.end(), body.begin(), body.end());
    return file;
}

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0x800000FF; // half transparent

class WindowIconTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        // Icon 7: 16 and 48 pixels red, 32 green. Icon 8: 16 pixels half-transparent blue.
        s_big = IconFile({{16, kRed}, {32, kGreen}, {48, kRed}});
        s_small = IconFile({{16, kBlue}});
        // The entry takes the address and size of the bytes, so the vector must be filled before
        // this and not be changed while the entry is in use. The 7 is the id that LoadIconA asks
        // for below.
        platform::AddResource(
            {14, nullptr, 7, nullptr, s_big.data(), static_cast<uint32_t>(s_big.size()), 0});
        platform::AddResource(
            {14, nullptr, 8, nullptr, s_small.data(), static_cast<uint32_t>(s_small.size()), 0});
        m_big = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7));
        m_small = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(8));
        ASSERT_NE(m_big, nullptr);
        ASSERT_NE(m_small, nullptr);
    }
    void TearDown() override {
        // Taken out before the base class cleans up, so the added icons do not carry over into the
        // next test.
        platform::RemoveAddedResources();
        uitest::UiTest::TearDown();
    }
    // Registers a class with the given icons, either of which may be null, and creates a window of
    // it that is not shown. Registering a name twice fails, so a second call within one test needs
    // another name.
    HWND MakeWindow(HICON classIcon, HICON classSmall, const char* name = "IconTestWindow") {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hIcon = classIcon;
        wc.hIconSm = classSmall;
        wc.lpszClassName = name;
        EXPECT_NE(RegisterClassExA(&wc), 0);
        return CreateWindowExA(0, name, "icons", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    }
    // Packs each size into one number, width * 1000 + height, so 16 x 16 becomes 16016. One
    // comparison of vectors then covers the count, the order and both sides.
    static std::vector<int> Sides(const std::vector<platform::IconPicture>& pictures) {
        std::vector<int> sides;
        for (const auto& p : pictures)
            sides.push_back(p.width * 1000 + p.height);
        return sides;
    }

    static std::vector<uint8_t> s_big, s_small;
    HICON m_big = nullptr;
    HICON m_small = nullptr;
};
std::vector<uint8_t> WindowIconTest::s_big, WindowIconTest::s_small;

TEST_F(WindowIconTest, TheClassIconGivesAPictureOfEachSize) {
    HWND w = MakeWindow(m_big, nullptr);
    auto pictures = platform::WindowIconPictures(w);
    // An assertion rather than an expectation, since the lines below index three pictures.
    ASSERT_EQ(Sides(pictures), (std::vector<int>{16016, 32032, 48048}));
    EXPECT_EQ(pictures[0].argb.size(), 256u);
    EXPECT_EQ(pictures[0].argb[0], kRed);
    EXPECT_EQ(pictures[1].argb[32 * 32 - 1], kGreen);
    EXPECT_EQ(pictures[2].argb[100], kRed);
    // The drawn icon is still the 32-pixel one.
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(m_big));
}

TEST_F(WindowIconTest, TheSmallIconWinsAtItsSize) {
    HWND w = MakeWindow(m_big, m_small);
    auto pictures = platform::WindowIconPictures(w);
    ASSERT_EQ(Sides(pictures), (std::vector<int>{16016, 32032, 48048}));
    // The small icon replaces only the 16-pixel picture; 32 and 48 still come from the big one.
    // The colour arrives as 0x800000FF, so the blue has not been multiplied by the alpha.
    EXPECT_EQ(pictures[0].argb[0], kBlue);
    EXPECT_EQ(pictures[1].argb[0], kGreen);
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetClassInfoExA(nullptr, "IconTestWindow", &info));
    EXPECT_EQ(info.hIcon, m_big);
    EXPECT_EQ(info.hIconSm, m_small);
    EXPECT_EQ(GetClassLongA(w, GCL_HICONSM), reinterpret_cast<ULONG_PTR>(m_small));
}

TEST_F(WindowIconTest, SetIconKeepsBigAndSmallApartAndReturnsThePreviousOne) {
    HWND w = MakeWindow(nullptr, nullptr);
    EXPECT_TRUE(platform::WindowIconPictures(w).empty());
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_BIG, 0), 0);
    // WM_SETICON returns the icon that was in the slot, here none.
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_big)), 0);
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_small)), 0);
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(m_big));
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(m_small));
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(m_small));
    EXPECT_EQ(platform::WindowIconPictures(w)[0].argb[0], kBlue);
    // Replacing returns the one replaced; taking the small one away leaves the big one's.
    EXPECT_EQ(SendMessageA(w, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(m_small));
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_SMALL, 0), 0);
    // With the small slot empty, ICON_SMALL answers 0 while ICON_SMALL2 falls back to the big
    // icon.
    EXPECT_EQ(SendMessageA(w, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(m_big));
    EXPECT_EQ(platform::WindowIconPictures(w)[0].argb[0], kRed);
    EXPECT_EQ(SendMessageA(w, WM_SETICON, 5, reinterpret_cast<LPARAM>(m_small)), 0); // no such slot
}

TEST_F(WindowIconTest, ASystemIconGivesItsOnePicture) {
    HWND w = MakeWindow(LoadIconA(nullptr, IDI_APPLICATION), nullptr, "SystemIconWindow");
    auto pictures = platform::WindowIconPictures(w);
    ASSERT_EQ(Sides(pictures), (std::vector<int>{32032}));
}

// DrawIcon draws SM_CXICON pixels square, from the icon's image nearest that size (the larger
// of two as near), so the picture grows with the display's density.
TEST_F(WindowIconTest, TheDrawnIconFollowsTheDensity) {
    // The colours of the 16 and 256 pixel images appear in none of the cases, so choosing either
    // image fails the test.
    constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    static std::vector<uint8_t> s_sizes;
    s_sizes = IconFile({{16, kBlack}, {32, kRed}, {48, kGreen}, {256, kWhite}});
    platform::AddResource(
        {14, nullptr, 9, nullptr, s_sizes.data(), static_cast<uint32_t>(s_sizes.size()), 0});
    struct Case {
        int dpi;
        int side;
        COLORREF color;
    };
    // The side is 32 * dpi / 96. At 120 dpi that is 40, as far from 32 as from 48, and the larger,
    // green one wins. At 192 dpi it is 64, which is 16 away from 48 but 192 away from 256.
    const Case cases[] = {{96, 32, RGB(255, 0, 0)},
                          {120, 40, RGB(0, 255, 0)},
                          {144, 48, RGB(0, 255, 0)},
                          {192, 64, RGB(0, 255, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Each round needs an empty desktop, or the icon of the round before could be taken for
        // background.
        headless::ResetDesktop();
        headless::SetDpi(c.dpi);
        HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9));
        ASSERT_NE(icon, nullptr);
        // Drawn on the empty desktop, whose teal shows around it.
        HDC dc = GetDC(nullptr);
        // Pixel 79 lies outside even the largest icon, whose side is 64.
        const COLORREF desktop = GetPixel(dc, 79, 79);
        EXPECT_TRUE(DrawIcon(dc, 0, 0, icon));
        EXPECT_EQ(GetPixel(dc, 0, 0), c.color);
        EXPECT_EQ(GetPixel(dc, c.side - 1, c.side - 1), c.color);
        // One pixel past the right edge, and below it one past the bottom, must be untouched; with
        // the corners above this pins the exact size.
        EXPECT_EQ(GetPixel(dc, c.side, c.side - 1), desktop);
        EXPECT_EQ(GetPixel(dc, c.side - 1, c.side), desktop);
        ReleaseDC(nullptr, dc);
    }
}

} // namespace
