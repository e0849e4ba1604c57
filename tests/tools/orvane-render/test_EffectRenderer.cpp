// Rendering an effect: captures see exactly the steps due at their moment, and the output files
// are named per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "settings/SaverSettings.h"
#include "tools/orvane-render/EffectRenderer.h"

namespace {

constexpr COLORREF kBackground = RGB(255, 0, 255);

// The left edge of the picture Bounce moves: the first column holding a pixel that is not the
// background colour; -1 when there is none.
int PictureLeft(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    int left = -1;
    for (int x = 0; x < client.right && left < 0; ++x)
        for (int y = 0; y < client.bottom; y += 2)
            if (GetPixel(dc, x, y) != kBackground) {
                left = x;
                break;
            }
    ReleaseDC(window, dc);
    return left;
}

class EffectRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaverSettings::Initialize();
        SaverSettings::Speed().Write(0);
        SaverSettings::Color().Write(kBackground);
        SaverSettings::Bitmap().Write("");
    }
};

TEST_F(EffectRendererTest, BounceMovesOneStepPerFrameBoundaryAtSpeedZero) {
    struct Case {
        long atMs;
        long everyMs;
        int firstLeft; // where the first capture sees the picture
        int stepPerFrame;
    };
    // One step at the start and one every 4 ms (the frame cap) after it; the picture's left
    // edge is one pixel in from its position (its margin has the background colour).
    const Case cases[] = {
        {0, 4, 2, 1},
        {40, 4, 12, 1},
        {0, 8, 2, 2},
        {4, 12, 3, 3},
    };
    for (const Case& c : cases) {
        RenderJob job;
        job.effect = "Bounce";
        job.screenWidth = 640;
        job.screenHeight = 480;
        job.atMs = c.atMs;
        job.everyMs = c.everyMs;
        job.frames = 5;
        std::vector<int> lefts;
        std::string error;
        ASSERT_TRUE(EffectRenderer::Render(
            job,
            [&](HWND window, int frame) {
                EXPECT_EQ(frame, static_cast<int>(lefts.size()));
                lefts.push_back(PictureLeft(window));
                return true;
            },
            &error))
            << error;
        std::vector<int> expected;
        for (int i = 0; i < job.frames; ++i)
            expected.push_back(c.firstLeft + i * c.stepPerFrame);
        EXPECT_EQ(lefts, expected) << "at " << c.atMs << " every " << c.everyMs;
    }
}

TEST_F(EffectRendererTest, OnSeveralMonitorsEachShowsThePictureInItsMiddle) {
    RenderJob job;
    job.effect = "Centered";
    job.screenWidth = 1600;
    job.screenHeight = 600;
    job.monitors = {{0, 0, 800, 600}, {800, 0, 1600, 480}};
    std::string error;
    RECT left{}, right{};
    ASSERT_TRUE(EffectRenderer::Render(
        job,
        [&](HWND window, int) {
            HDC dc = GetDC(window);
            // The picture's box on each monitor: what is not the background.
            auto box = [&](const RECT& area) {
                RECT b{area.right, area.bottom, area.left, area.top};
                for (int y = area.top; y < area.bottom; y += 2)
                    for (int x = area.left; x < area.right; x += 2)
                        if (GetPixel(dc, x, y) != kBackground) {
                            b.left = std::min<LONG>(b.left, x);
                            b.top = std::min<LONG>(b.top, y);
                            b.right = std::max<LONG>(b.right, x + 1);
                            b.bottom = std::max<LONG>(b.bottom, y + 1);
                        }
                return b;
            };
            left = box(RECT{0, 0, 800, 600});
            right = box(RECT{800, 0, 1600, 600});
            ReleaseDC(window, dc);
            return true;
        },
        &error))
        << error;
    // Centred within two pixels (the sampling step) on each monitor, nothing below the short one.
    EXPECT_LE(std::abs((left.left + left.right) / 2 - 400), 2);
    EXPECT_LE(std::abs((left.top + left.bottom) / 2 - 300), 2);
    EXPECT_LE(std::abs((right.left + right.right) / 2 - 1200), 2);
    EXPECT_LE(std::abs((right.top + right.bottom) / 2 - 240), 2);
    EXPECT_LE(right.bottom, 480);
}

TEST_F(EffectRendererTest, AFailedCaptureStopsTheRendering) {
    RenderJob job;
    job.effect = "Bounce";
    job.frames = 3;
    job.everyMs = 4;
    int captures = 0;
    std::string error;
    EXPECT_FALSE(EffectRenderer::Render(
        job,
        [&](HWND, int) {
            ++captures;
            return false;
        },
        &error));
    EXPECT_EQ(captures, 1);
    EXPECT_FALSE(error.empty());
}

TEST_F(EffectRendererTest, FramesAreNumberedBeforeTheExtension) {
    struct Case {
        const char* out;
        int index;
        int frames;
        const char* path;
    };
    const Case cases[] = {
        {"a/b.png", 0, 1, "a/b.png"},
        {"a/b.png", 3, 10, "a/b-0003.png"},
        {"a.d/b", 1, 2, "a.d/b-0001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectRenderer::FramePath(c.out, c.index, c.frames), c.path);
}

} // namespace
