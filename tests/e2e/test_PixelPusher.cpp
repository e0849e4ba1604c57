// Pushing a window's pixels to a real X server (a private Xvfb): several rectangles go out as
// one request with shared memory, and the server shows exactly those rectangles' new pixels,
// with and without shared memory.
#include <gtest/gtest.h>

#include <vector>

// After GoogleTest: Xlib's None macro would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/backend/x11/PixelPusher.h"
#include "tests/e2e/support/XvfbServer.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

class PixelPusherTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start(320, 240)) << m_server.Error();
        m_display = XOpenDisplay(m_server.Display().c_str());
        ASSERT_NE(m_display, nullptr);
        XSetWindowAttributes attrs{};
        attrs.override_redirect = True;
        attrs.background_pixel = 0;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 0, 0, kWidth, kHeight, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel, &attrs);
        XSelectInput(m_display, m_window, StructureNotifyMask);
        XMapWindow(m_display, m_window);
        for (XEvent e;;) {
            XNextEvent(m_display, &e);
            if (e.type == MapNotify)
                break;
        }
    }
    void TearDown() override {
        if (m_display) {
            XDestroyWindow(m_display, m_window);
            XCloseDisplay(m_display);
        }
    }

    // The window's pixels as the server has them.
    std::vector<uint32_t> ServerPixels() {
        XSync(m_display, False);
        XImage* image = XGetImage(m_display, m_window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    e2e::XvfbServer m_server;
    Display* m_display = nullptr;
    Window m_window = 0;
};

TEST_P(PixelPusherTest, SeveralRectanglesShowExactlyTheirPixels) {
    const bool shm = GetParam();
    x11::PixelPusher pusher(m_display, m_window, shm);
    ASSERT_TRUE(pusher.Resize(kWidth, kHeight));
    platform::Surface& surface = pusher.Surface();
    auto fill = [&](uint32_t pixel) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                surface.Row(y)[x] = pixel;
    };
    fill(0x102030);
    pusher.Push(RECT{0, 0, kWidth, kHeight});
    ASSERT_EQ(ServerPixels(), std::vector<uint32_t>(kWidth * kHeight, 0x102030));

    // Everything changes in our surface; only three pieces are pushed (one partly outside).
    fill(0xA0B0C0);
    const std::vector<RECT> pieces{{2, 3, 5, 40}, {30, 10, 31, 11}, {50, 40, 90, 90}};
    pusher.Push(pieces);
    const std::vector<uint32_t> shown = ServerPixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = false;
            for (const RECT& r : pieces)
                inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            ASSERT_EQ(shown[static_cast<size_t>(y) * kWidth + x], inside ? 0xA0B0C0u : 0x102030u)
                << x << "," << y;
        }

    // A single rectangle after a clipped push is not clipped by the pieces before it.
    pusher.Push(std::vector<RECT>{RECT{0, 0, kWidth, kHeight}});
    EXPECT_EQ(ServerPixels(), std::vector<uint32_t>(kWidth * kHeight, 0xA0B0C0));
}

TEST_P(PixelPusherTest, CapturingTakesWhatTheScreenShowsOnlyWithSharedMemory) {
    const bool shm = GetParam();
    x11::PixelPusher pusher(m_display, m_window, shm);
    ASSERT_TRUE(pusher.Resize(kWidth, kHeight));
    platform::Surface& surface = pusher.Surface();
    // The window shows a colour on its left half and another on its right half.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            surface.Row(y)[x] = x < kWidth / 2 ? 0x112233 : 0x445566;
    pusher.Push(RECT{0, 0, kWidth, kHeight});
    XSync(m_display, False);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            surface.Row(y)[x] = 0;

    // Taken from the screen 16 pixels to the right: the right half of the window, then the
    // root's black background.
    const bool taken = pusher.CaptureFrom(DefaultRootWindow(m_display), kWidth / 4, 0);
    EXPECT_EQ(taken, shm);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t expected = 0;
            if (shm)
                expected = x + kWidth / 4 < kWidth / 2 ? 0x112233
                           : x + kWidth / 4 < kWidth   ? 0x445566
                                                       : 0;
            ASSERT_EQ(surface.Row(y)[x] & 0xFFFFFF, expected) << x << "," << y;
        }

    // An area that is not all on the screen is refused and leaves the surface as it was.
    surface.Row(0)[0] = 0x778899;
    EXPECT_FALSE(pusher.CaptureFrom(DefaultRootWindow(m_display), 300, 200));
    EXPECT_EQ(surface.Row(0)[0], 0x778899u);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndNot, PixelPusherTest, ::testing::Values(true, false));

} // namespace
