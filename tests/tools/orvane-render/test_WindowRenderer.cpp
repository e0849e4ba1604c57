// Rendering the program's own windows: each kind captures its window, a real picture and not a
// blank one, and the settings in use show in it.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <map>
#include <string>

#include "app/MainFrame.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"
#include "tools/orvane-render/WindowRenderer.h"

namespace {

// Holds copies and no window handle, so it can be checked after the capture callback has returned.
// commonShare starts at 1, the value of a one-colour picture, so a shot that was never filled
// fails the checks for less than 0.9.
struct Shot {
    std::string className;
    std::string title;
    int width = 0;
    int height = 0;
    bool hasMenu = false;
    size_t colours = 0;        // distinct colours on a 3-pixel grid
    double commonShare = 1;    // share of the most common of them
    std::string editText;      // the text of the first edit control, if any
    size_t previewColours = 0; // distinct colours in the effect preview, if there is one
};

// Callback for EnumChildWindows: TRUE goes on to the next child, FALSE ends the search, so the
// first match is the one kept. param carries the address of the caller's string, which stays empty
// when there is no edit control. Window class names ignore case, hence the comparison without
// case. Text beyond 255 characters is cut.
BOOL CALLBACK FirstEdit(HWND child, LPARAM param) {
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    if (strcasecmp(name, "edit") != 0)
        return TRUE;
    char text[256] = "";
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<std::string*>(param) = text;
    return FALSE;
}

// Works like FirstEdit but matches by control id. Without a match the caller's handle is left
// alone, so the caller must set it to null first.
BOOL CALLBACK FindPreview(HWND child, LPARAM param) {
    if (GetDlgCtrlID(child) != static_cast<int>(SaverEffect::kPreviewControlId))
        return TRUE;
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
}

// Reads every third pixel in both directions, with r in screen coordinates and its right and
// bottom edges left out: a 640 x 480 rectangle gives 214 * 160 = 34240 samples. Counts are added
// to what the map already holds, so the result describes r alone just when the map comes in empty.
size_t ColoursIn(const RECT& r, std::map<COLORREF, int>* counts) {
    HDC screen = GetDC(nullptr);
    for (int y = r.top; y < r.bottom; y += 3)
        for (int x = r.left; x < r.right; x += 3)
            ++(*counts)[GetPixel(screen, x, y)];
    ReleaseDC(nullptr, screen);
    return counts->size();
}

// What a capture shows: the window's facts and the screen's pixels inside its rectangle.
Shot Look(HWND window) {
    Shot shot;
    // The buffer serves for the class name and then the title, so each is copied into the shot
    // before the next call overwrites it.
    char text[256] = "";
    GetClassNameA(window, text, sizeof text);
    shot.className = text;
    GetWindowTextA(window, text, sizeof text);
    shot.title = text;
    RECT r;
    // This rectangle is in screen coordinates, as ColoursIn needs for reading from the screen's
    // device context.
    GetWindowRect(window, &r);
    shot.width = r.right - r.left;
    shot.height = r.bottom - r.top;
    shot.hasMenu = GetMenu(window) != nullptr;
    std::map<COLORREF, int> counts;
    ColoursIn(r, &counts);
    int samples = 0;
    int most = 0;
    for (const auto& [colour, n] : counts) {
        most = std::max(most, n);
        samples += n;
    }
    shot.colours = counts.size();
    // An empty rectangle gives no samples; it counts as blank, which also avoids a division by
    // zero. With samples, 3 equal ones out of 4 give 0.75.
    shot.commonShare = samples ? static_cast<double>(most) / samples : 1;
    EnumChildWindows(window, FirstEdit, reinterpret_cast<LPARAM>(&shot.editText));
    HWND preview = nullptr;
    EnumChildWindows(window, FindPreview, reinterpret_cast<LPARAM>(&preview));
    if (preview) {
        RECT p;
        GetWindowRect(preview, &p);
        std::map<COLORREF, int> previewCounts;
        shot.previewColours = ColoursIn(p, &previewCounts);
    }
    return shot;
}

class WindowRendererTest : public ::testing::Test {
protected:
    // The tests look for these values in the windows: the timeout text in the main window's first
    // edit control, the bitmap path in the setup dialog's.
    void SetUp() override {
        SaverSettings::Initialize();
        SaverSettings::ScreenSaver().Write("Bounce");
        SaverSettings::TimeoutText().Write("12");
        SaverSettings::Bitmap().Write("/home/ann/Pictures/lake.bmp");
    }

    Shot Render(WindowJob::Kind kind) {
        WindowJob job;
        job.kind = kind;
        job.atMs = 1000;
        job.now = 1773497366; // 2026-03-14 14:09:26 UTC
        Shot shot;
        int captures = 0;
        std::string error;
        // The window is examined inside the callback and the results are carried out through the
        // captured locals. The count of captures is checked because a callback that never ran
        // would leave a default shot, and a second run would overwrite the first.
        EXPECT_TRUE(WindowRenderer::Render(
            job,
            [&](HWND window) {
                ++captures;
                shot = Look(window);
                return true;
            },
            &error))
            << error;
        EXPECT_EQ(captures, 1);
        return shot;
    }
};

TEST_F(WindowRendererTest, KindsAreNamedMainSetupAndAbout) {
    const std::pair<const char*, WindowJob::Kind> cases[] = {{"main", WindowJob::Kind::Main},
                                                             {"setup", WindowJob::Kind::Setup},
                                                             {"about", WindowJob::Kind::About}};
    for (const auto& [name, expected] : cases) {
        // Starts from a kind other than the expected one, so a ParseKind that returns true without
        // storing anything is caught.
        WindowJob::Kind kind = WindowJob::Kind::About;
        if (expected == WindowJob::Kind::About)
            kind = WindowJob::Kind::Main;
        EXPECT_TRUE(WindowRenderer::ParseKind(name, &kind));
        EXPECT_EQ(kind, expected) << name;
    }
    // Left unset because just the return value is checked. Names must match in case, so "Main" is
    // refused, as is the empty name.
    WindowJob::Kind kind;
    EXPECT_FALSE(WindowRenderer::ParseKind("Main", &kind));
    EXPECT_FALSE(WindowRenderer::ParseKind("", &kind));
}

TEST_F(WindowRendererTest, TheMainWindowHasItsMenuBarAndShowsTheSettings) {
    const Shot shot = Render(WindowJob::Kind::Main);
    EXPECT_EQ(shot.title, "VELK Orvane Screen Saver");
    EXPECT_TRUE(shot.hasMenu);
    EXPECT_GT(shot.width, 200);
    EXPECT_GT(shot.height, 150);
    EXPECT_GT(shot.colours, 8u);
    // A window filled with one colour would have a share of 1; here more than a tenth of the
    // samples must differ from the most common colour.
    EXPECT_LT(shot.commonShare, 0.9);
    EXPECT_EQ(shot.editText, "12");
    // The preview, made half a second after the start, shows Bounce's picture moving.
    EXPECT_GT(shot.previewColours, 8u);
}

TEST_F(WindowRendererTest, TheSetupDialogShowsTheSettingsFile) {
    const Shot shot = Render(WindowJob::Kind::Setup);
    EXPECT_EQ(shot.title, "Screen Saver Setup");
    EXPECT_GT(shot.width, 300);
    EXPECT_GT(shot.height, 200);
    EXPECT_GT(shot.colours, 4u);
    EXPECT_LT(shot.commonShare, 0.9);
    // The first edit control in this dialog holds the bitmap path written by SetUp.
    EXPECT_EQ(shot.editText, "/home/ann/Pictures/lake.bmp");
    // Cancelled: nothing was written.
    EXPECT_EQ(std::string(SaverSettings::Bitmap().Read().GetString()),
              "/home/ann/Pictures/lake.bmp");
}

TEST_F(WindowRendererTest, TheAboutSheetIsDrawn) {
    const Shot shot = Render(WindowJob::Kind::About);
    EXPECT_GT(shot.width, 200);
    EXPECT_GT(shot.height, 150);
    EXPECT_GT(shot.colours, 8u);
    EXPECT_LT(shot.commonShare, 0.9);
}

} // namespace
