// Window icons on a real X server: the program's main window and a framework window carry
// their icons as _NET_WM_ICON, one picture per size, as task lists and window switchers read it.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "tests/e2e/support/WatchHostTest.h"

namespace e2e {
namespace {

using Pictures = std::map<int, std::vector<uint32_t>>; // side -> ARGB, rows top down

// _NET_WM_ICON as pictures; a malformed list gives what could be read before the fault.
Pictures ParseNetWmIcon(const std::vector<unsigned long>& values) {
    Pictures pictures;
    size_t i = 0;
    while (i + 2 <= values.size()) {
        const unsigned long w = values[i], h = values[i + 1];
        i += 2;
        if (w != h || w == 0 || w * h > values.size() - i)
            break;
        std::vector<uint32_t>& p = pictures[static_cast<int>(w)];
        for (unsigned long k = 0; k < w * h; ++k)
            p.push_back(static_cast<uint32_t>(values[i + k]));
        i += w * h;
    }
    return pictures;
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The 32-bit images of an .ICO file, rows turned top down; pixels without alpha keep their
// colour bits as they are.
Pictures ParseIcoFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    Pictures pictures;
    if (b.size() < 6)
        return pictures;
    const size_t count = b[4] | (b[5] << 8);
    for (size_t k = 0; k < count && 6 + 16 * (k + 1) <= b.size(); ++k) {
        const size_t entry = 6 + 16 * k;
        const uint32_t offset = Read32(b, entry + 12);
        const int side = static_cast<int>(Read32(b, offset + 4));
        const int bits = b[offset + 14] | (b[offset + 15] << 8);
        if (bits != 32)
            continue;
        const size_t pixels = offset + Read32(b, offset);
        std::vector<uint32_t>& p = pictures[side];
        p.resize(static_cast<size_t>(side) * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                p[static_cast<size_t>(side - 1 - y) * side + x] =
                    Read32(b, pixels + (static_cast<size_t>(y) * side + x) * 4);
    }
    return pictures;
}

class WindowIconTest : public WatchHostTest {
protected:
    Pictures WaitForIcon(unsigned long window, size_t sizes) {
        Pictures pictures;
        WaitUntil(
            [&] {
                pictures = ParseNetWmIcon(m_x.Cardinals(window, "_NET_WM_ICON"));
                return pictures.size() >= sizes;
            },
            5000);
        return pictures;
    }
};

TEST_F(WindowIconTest, TheProgramsMainWindowShowsItsIconAtEachSize) {
    ChildProcess& orvane = StartProgram(BinDir() + "/orvane");
    unsigned long mainWindow = m_x.WaitForClass("VELK Orvane Screen Saver", 20000);
    ASSERT_NE(mainWindow, 0u) << orvane.Output();
    ASSERT_TRUE(WaitUntil([&] { return m_x.Viewable(mainWindow); }, 10000));
    if (unsigned long monitor = m_x.WaitForClass("VELKKW16", 10000))
        EndAtTearDown(m_x.WindowPid(monitor));
    Pictures shown = WaitForIcon(mainWindow, 3);
    Pictures expected = ParseIcoFile(E2E_ICON_FILE);
    ASSERT_EQ(expected.size(), 3u) << E2E_ICON_FILE;
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto& [side, pixels] : expected) {
        SCOPED_TRACE(side);
        ASSERT_EQ(shown.count(side), 1u);
        const std::vector<uint32_t>& got = shown[side];
        ASSERT_EQ(got.size(), pixels.size());
        int opaque = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // A fully transparent pixel's colour does not matter.
            if ((pixels[i] >> 24) == 0)
                EXPECT_EQ(got[i] >> 24, 0u) << i;
            else
                EXPECT_EQ(got[i], pixels[i]) << i;
            opaque += (pixels[i] >> 24) == 0xFF;
        }
        EXPECT_GT(opaque, static_cast<int>(pixels.size() / 3)); // a real picture, not a blank
    }

    // The Setup dialog has no icon of its own: it shows its owner's.
    auto g = m_x.Geometry(mainWindow);
    ASSERT_TRUE(g);
    m_x.MovePointer(g->x + 178, g->y + 224); // the "Setup..." button
    m_x.Click(1);
    unsigned long setup = m_x.WaitForClass("#32770", 10000);
    ASSERT_NE(setup, 0u) << orvane.Output();
    EXPECT_EQ(WaitForIcon(setup, 3), shown);
}

TEST_F(WindowIconTest, AFrameWindowsIconSetAfterItsWindowExistsReachesTheServer) {
    ChildProcess& app = StartProgram(AppPath());
    ASSERT_TRUE(app.WaitForLine("APP READY", 20000)) << app.Output();
    unsigned long frame = m_x.WaitForClass("E2EApp", 5000);
    ASSERT_NE(frame, 0u);
    Pictures shown = WaitForIcon(frame, 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[16], std::vector<uint32_t>(16 * 16, 0xFFC02020));
    EXPECT_EQ(shown[32], std::vector<uint32_t>(32 * 32, 0xFF2040C0));
}

} // namespace
} // namespace e2e
