/*
 * Puts saver effects on a headless desktop and checks what shows from outside: frames drawn, idle
 * passes asked for, pixels, window styles and forwarded input. Small subclasses override Draw,
 * RestEndTick or Start, so that frames can be counted, a rest set by hand and a picture loaded.
 * FullScreen and Preview create the window and bring the effect through Start, which takes the
 * settings over, so a test writes its settings before that or calls Start again. Time passes by
 * AdvanceClock, which also lets the day timer fire. The canvas is reached through a static
 * function and so is shared between effects, which is why its release is tested too.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "SaverTestSupport.h"
#include "platform/core/Platform.h"
#include "saver/BlankScreenEffect.h"

namespace {

using namespace savertest;

// An effect that records its Draw calls and otherwise behaves as the base.
class CountingEffect : public SaverEffect {
public:
    // The tests name just the type when they create an effect, so it needs a constructor without
    // arguments. Animated is the default here because a still effect's Step never gets to Draw.
    CountingEffect() : SaverEffect(true) {}
    explicit CountingEffect(bool animated) : SaverEffect(animated) {}
    // Nothing is painted, so whatever the screen shows behind a counting effect comes from the
    // base class or from the test. Frames from Step arrive with fromPaint false and repaints of
    // the window with true, which keeps the two counts apart.
    void Draw(HDC, bool fromPaint) override { (fromPaint ? paints : steps)++; }
    int paints = 0;
    int steps = 0;
};

// A counting effect that rests until `restEnd` when that is set.
class RestingEffect : public CountingEffect {
public:
    // An absolute tick, not a length of time; empty means the effect is not resting.
    std::optional<DWORD> restEnd;

protected:
    std::optional<DWORD> RestEndTick() const override { return restEnd; }
};

// A type of its own, since the animated flag cannot be passed along when an effect is created by
// type.
class StillCountingEffect : public CountingEffect {
public:
    StillCountingEffect() : CountingEffect(false) {}
};

// Exposes the protected helpers for tests of the shared services.
class ProbeEffect : public SaverEffect {
public:
    ProbeEffect() : SaverEffect(false) {}
    // The base goes first and the picture is loaded on top of it, so a ProbeEffect has its picture
    // as soon as its window is up, and gets it again on a repeated Start.
    void Start() override {
        SaverEffect::Start();
        LoadPicture();
    }
};

class SaverEffectTest : public SaverTest {};

// ---- Step and the step interval ----------------------------------------------------------------

TEST_F(SaverEffectTest, AStillEffectsStepReturnsFalseAndNeverDraws) {
    auto* effect = FullScreen<StillCountingEffect>();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(effect->Step(i));
        // With the clock moving on between the steps, a missing frame cannot be due to an interval
        // that has not run out.
        headless::AdvanceClock(100);
    }
    EXPECT_EQ(effect->steps, 0);
}

// The clock is not advanced, so all ten steps fall on the same tick, and an interval of 0 must
// still let each one draw.
TEST_F(SaverEffectTest, SpeedZeroDrawsOnEveryPass) {
    auto* effect = FullScreen<CountingEffect>();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(effect->Step(i));
    EXPECT_EQ(effect->steps, 10);
}

TEST_F(SaverEffectTest, SpeedLimitsTheFramesPerInterval) {
    SaverSettings::Speed().Write(1000);
    auto* effect = FullScreen<CountingEffect>();
    EXPECT_TRUE(effect->Step(0)); // the first step draws at once
    EXPECT_EQ(effect->steps, 1);
    // 99 passes of 10 ms end 990 ms after the first frame. Step returns true on each of them
    // without drawing, so its result says that the effect is animated, not that a frame was drawn.
    for (int i = 0; i < 99; ++i) {
        headless::AdvanceClock(10);
        EXPECT_TRUE(effect->Step(i));
    }
    EXPECT_EQ(effect->steps, 1); // 990 ms later
    // At exactly 1000 ms the interval counts as over; elapsed time equal to the interval is
    // enough.
    headless::AdvanceClock(10);
    effect->Step(0);
    EXPECT_EQ(effect->steps, 2);
}

TEST_F(SaverEffectTest, TheFirstStepAfterStartDrawsWhateverTheTickCounterReads) {
    SaverSettings::Speed().Write(1000);
    // The last start tick lies 256 ms before the 32-bit counter wraps: 0xFFFFFF00 + 1000 comes out
    // as 744. A first frame that depended on comparing ticks could be held back by such a value,
    // or by a counter that is still small.
    for (DWORD startTick : {1000u, 9999u, 10500u, 0xFFFFFF00u}) {
        // The counter must have its value before the effect is created, since Start runs during
        // creation.
        headless::ResetDesktop(640, 480, startTick);
        auto* effect = FullScreen<CountingEffect>();
        effect->Step(0);
        EXPECT_EQ(effect->steps, 1) << startTick;
        // The effect is ended within its round, so that the next ResetDesktop does not meet a
        // window from this one.
        End(effect);
        Forget(effect);
    }
}

TEST_F(SaverEffectTest, StepAsksForTheNextPassAtTheTickTheIntervalAllows) {
    SaverSettings::Speed().Write(50);
    auto* effect = FullScreen<CountingEffect>();
    const DWORD start = GetTickCount();
    // Opens a new pass before each Step, so that IdleRequested answers for that Step and not for
    // an earlier one.
    platform::BeginIdlePass();
    effect->Step(0);
    DWORD next = 0;
    ASSERT_TRUE(platform::IdleRequested(&next));
    EXPECT_EQ(next, start + 50);
    headless::AdvanceClock(20);
    platform::BeginIdlePass();
    // This pass comes 20 ms after the frame and draws nothing, yet it must ask again. The due tick
    // counts from the last frame drawn, so it stays at start + 50 and does not slide to start +
    // 70.
    effect->Step(1);
    ASSERT_TRUE(platform::IdleRequested(&next));
    EXPECT_EQ(next, start + 50); // still due at the same tick
    EXPECT_EQ(effect->steps, 1);
}

// With an interval of 0 the next frame would be due at the current tick and the idle loop would
// run without a pause. The cap sets the least distance between two passes.
TEST_F(SaverEffectTest, SpeedZeroAsksForTheFrameRateCap) {
    auto* effect = FullScreen<CountingEffect>();
    platform::BeginIdlePass();
    effect->Step(0);
    DWORD next = 0;
    ASSERT_TRUE(platform::IdleRequested(&next));
    EXPECT_EQ(next, GetTickCount() + platform::kIdleFrameCapMs);
}

// The tick asked for is the latest of three: the frame cap, the end of the step interval and the
// end of the rest. With speed 0 a rest of 5000 ms wins; with speed 50 a rest of 20 ms does not,
// because a pass after 20 ms would come too early to draw.
TEST_F(SaverEffectTest, ARestingEffectAsksForThePassWhereItsRestEnds) {
    auto* effect = FullScreen<RestingEffect>();
    const DWORD now = GetTickCount();
    struct Case {
        int speed;
        std::optional<DWORD> restEnd; // after now
        DWORD next;                   // after now
    };
    const Case cases[] = {
        {0, std::nullopt, platform::kIdleFrameCapMs}, // not resting: the cap
        {0, 5000, 5000},                              // resting: its end
        {0, 1, platform::kIdleFrameCapMs},            // a rest ending sooner: still the cap
        {50, 20, 50},                                 // the step interval ends later
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        SaverSettings::Speed().Write(c.speed);
        // Takes over the speed just written and makes the next Step draw at once. Without it the
        // interval would still be that of the case before, as one effect serves all cases.
        effect->Start();
        effect->restEnd.reset();
        if (c.restEnd)
            effect->restEnd = now + *c.restEnd;
        platform::BeginIdlePass();
        effect->Step(0);
        DWORD next = 0;
        ASSERT_TRUE(platform::IdleRequested(&next));
        // The difference of two unsigned ticks stays right even across a wrap of the counter.
        EXPECT_EQ(next - now, c.next);
    }
}

TEST_F(SaverEffectTest, AStillEffectAsksForNoIdlePass) {
    auto* effect = FullScreen<StillCountingEffect>();
    platform::BeginIdlePass();
    effect->Step(0);
    // The tick itself is of no interest, so null is passed. A still effect has no next frame, and
    // a request would only wake the idle loop for nothing.
    EXPECT_FALSE(platform::IdleRequested(nullptr));
}

// ---- Start -------------------------------------------------------------------------------------

TEST_F(SaverEffectTest, ANegativeSpeedIsWrittenBackAsZero) {
    // Both places are checked below: the interval the effect works with and the stored setting,
    // which Start corrects as well.
    SaverSettings::Speed().Write(-5);
    auto* effect = FullScreen<CountingEffect>();
    EXPECT_EQ(effect->GetStepInterval(), 0);
    EXPECT_EQ(SaverSettings::Speed().Read(), 0);
}

TEST_F(SaverEffectTest, StartReadsTheColourAndFillsTheWindowWithIt) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    auto* effect = FullScreen<BlankScreenEffect>();
    EXPECT_EQ(effect->GetBackgroundColor(), kBlue);
    EXPECT_TRUE(Screen().All(kBlue, RECT{0, 0, 640, 480}));
    EXPECT_FALSE(effect->IsAnimated());
}

TEST_F(SaverEffectTest, StartRemembersTodaysDayOfTheYear) {
    // January has 31 days and February 29 in 2024, so March 1 is 31 + 29 + 1 = 61. The count
    // starts at 1, unlike tm_yday, which starts at 0.
    headless::SetLocalTime(LocalTimeOf(2024, 3, 1, 12, 0, 0));
    auto* effect = FullScreen<CountingEffect>();
    EXPECT_EQ(effect->GetRememberedDay(), 61); // a leap year
}

TEST_F(SaverEffectTest, StartReleasesTheSharedCanvas) {
    auto* effect = FullScreen<ProbeEffect>();
    HDC screen = GetDC(nullptr);
    // Built by hand, so that there is a canvas for the second Start to release. It stays after the
    // screen DC it was built from has been given back.
    ASSERT_TRUE(effect->BuildCanvas(screen, 1));
    ReleaseDC(nullptr, screen);
    ASSERT_NE(SaverEffect::CanvasDc(), nullptr);
    effect->Start();
    EXPECT_EQ(SaverEffect::CanvasDc(), nullptr);
}

// ---- The day timer
// -------------------------------------------------------------------------------

TEST_F(SaverEffectTest, ADayChangeRepaintsAtTheFirstMinuteBoundaryAfterIt) {
    headless::SetLocalTime(LocalTimeOf(2025, 12, 31, 23, 58, 10));
    auto* effect = FullScreen<CountingEffect>();
    // Creating the window may have painted already, so the later counts are taken relative to this
    // one.
    const int afterStart = effect->paints;
    headless::AdvanceClock(3000); // first check at 23:58:13, then at 23:59:00
    headless::AdvanceClock(47000);
    headless::AdvanceClock(60000 - 1); // just before 00:00:00
    EXPECT_EQ(effect->paints, afterStart);
    headless::AdvanceClock(1); // 00:00:00: the new day
    EXPECT_EQ(effect->paints, afterStart + 1);
    // The remembered day has to move on together with the repaint, or each of the five boundaries
    // that follow would find a changed day and repaint again.
    EXPECT_EQ(effect->GetRememberedDay(), 1);
    headless::AdvanceClock(60000 * 5); // later boundaries: same day
    EXPECT_EQ(effect->paints, afterStart + 1);
}

TEST_F(SaverEffectTest, TheDayRepaintDoesNotErase) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    // The first check comes at 23:59:53 and the next at midnight, so 11 s reach one second into
    // July 1. That is day 181 + 1 = 182 of a year that is not a leap year.
    headless::SetLocalTime(LocalTimeOf(2025, 6, 30, 23, 59, 50));
    // This effect's Draw paints nothing, so the red pixel set below can be lost only through an
    // erase.
    auto* effect = FullScreen<CountingEffect>();
    HDC screen = GetDC(nullptr);
    SetPixel(screen, 10, 10, kRed); // something the erase would paint over
    ReleaseDC(nullptr, screen);
    headless::AdvanceClock(11000);
    EXPECT_EQ(effect->GetRememberedDay(), 182);
    EXPECT_EQ(Screen().At(10, 10), kRed);
}

// ---- Messages ----------------------------------------------------------------------------------

TEST_F(SaverEffectTest, InputIsForwardedOnlyWithForwardingOnAndASink) {
    auto* effect = FullScreen<CountingEffect>();
    RecordingSink sink;
    // Keys go to the window with the focus, so without this the key events would not reach the
    // effect.
    SetFocus(effect->GetSafeHwnd());
    headless::MovePointer(100, 100);
    headless::KeyUp('A');
    headless::PumpUntilIdle();
    effect->SetInputSink(&sink);
    headless::MovePointer(110, 100);
    headless::PumpUntilIdle();
    EXPECT_TRUE(sink.calls.empty());
    effect->SetInputForwarding(true);
    headless::MovePointer(120, 105);
    headless::KeyDown('B');
    headless::KeyUp('B');
    headless::ButtonDown(0);
    headless::ButtonUp(0);
    headless::ButtonDown(1);
    headless::ButtonUp(1);
    headless::ButtonDown(2);
    headless::ButtonUp(2);
    headless::PumpUntilIdle();
    // Presses are sent too but leave no entry; just moves and releases are passed on. 66 is the
    // code of 'B', and the button releases repeat 120 105 because the pointer has not moved since.
    const std::vector<std::string> expected{"move 0 120 105", "keyup 66 1 0", "lbuttonup 0 120 105",
                                            "rbuttonup 0 120 105", "mbuttonup 0 120 105"};
    EXPECT_EQ(sink.calls, expected);
}

TEST_F(SaverEffectTest, SystemKeyReleasesAreForwarded) {
    auto* effect = FullScreen<CountingEffect>();
    RecordingSink sink;
    effect->SetInputSink(&sink);
    effect->SetInputForwarding(true);
    // Sent straight to the window, so no focus is needed. VK_F10 is 121, and an lParam of 1
    // reaches the sink as repeat count 1 and flags 0.
    SendMessageA(effect->GetSafeHwnd(), WM_SYSKEYUP, VK_F10, 1);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"syskeyup 121 1 0"});
}

TEST_F(SaverEffectTest, WithForwardingThePointerStaysHiddenAndNothingRepaints) {
    auto* effect = FullScreen<CountingEffect>();
    effect->SetInputForwarding(true);
    // Hides the pointer by hand; a move normally makes the window set its cursor again, as the
    // next test shows.
    SetCursor(nullptr);
    const int paints = effect->paints;
    headless::MovePointer(50, 50);
    headless::MovePointer(53, 52);
    headless::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(effect->paints, paints);
    // TRUE means the window has dealt with the message itself, so the default handling does not
    // set the class cursor and the pointer stays hidden.
    EXPECT_EQ(SendMessageA(effect->GetSafeHwnd(), WM_SETCURSOR,
                           reinterpret_cast<WPARAM>(effect->GetSafeHwnd()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
}

TEST_F(SaverEffectTest, WithoutForwardingThePointerIsShownNormally) {
    // Forwarding is off unless it is turned on, so a plain effect brings the arrow back on the
    // first move.
    FullScreen<CountingEffect>();
    SetCursor(nullptr);
    headless::MovePointer(50, 50);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(SaverEffectTest, TheWholeWindowIsClientArea) {
    auto* effect = FullScreen<CountingEffect>();
    // The top left corner is where a window with a frame would answer with a border code.
    EXPECT_EQ(SendMessageA(effect->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(0, 0)), HTCLIENT);
    // 639, 479 is the last pixel of a 640 x 480 screen, so the window reaches the far corner.
    EXPECT_EQ(WindowFromPoint(POINT{639, 479}), effect->GetSafeHwnd());
}

TEST_F(SaverEffectTest, DestroyingTheWindowStopsTheTimerAndReleasesCanvasAndPicture) {
    auto* effect = FullScreen<ProbeEffect>();
    ASSERT_NE(effect->GetPicture(), nullptr);
    HDC screen = GetDC(nullptr);
    effect->BuildCanvas(screen, 2);
    ReleaseDC(nullptr, screen);
    effect->DestroyWindow();
    EXPECT_EQ(SaverEffect::CanvasDc(), nullptr);
    EXPECT_EQ(effect->GetPicture(), nullptr);
    EXPECT_EQ(effect->GetSafeHwnd(), nullptr); // the object lives on without its window
    // Two minutes take in the first check after 3 s as well as full minutes, so a timer still
    // running would have fired.
    headless::AdvanceClock(120000);            // no timer left to fire on a dead window
}

// ---- Topmost -----------------------------------------------------------------------------------

TEST_F(SaverEffectTest, TheFullScreenWindowIsTopmostAsOnTopSays) {
    struct Case {
        const char* onTop;
        bool topmost;
    };
    // The null case means a missing key and has to come first: nothing removes OnTop between the
    // rounds, so once "Yes" is written the key is no longer missing.
    for (const Case& c : {Case{nullptr, true}, Case{"Yes", true}, Case{"No", false}}) {
        if (c.onTop)
            SaverSettings::File().WriteString(SaverSettings::SectionName(), "OnTop", c.onTop);
        auto* effect = FullScreen<CountingEffect>();
        const LONG_PTR ex = GetWindowLongA(effect->GetSafeHwnd(), GWL_EXSTYLE);
        EXPECT_EQ((ex & WS_EX_TOPMOST) != 0, c.topmost) << (c.onTop ? c.onTop : "missing");
        End(effect);
        Forget(effect);
    }
}

// OnTop is not written, which would make a full-screen window topmost. Neither the preview nor the
// panel that holds it may take the style over.
TEST_F(SaverEffectTest, APreviewIsNeverTopmost) {
    HWND panel = Panel(0, 0, 300, 200);
    auto* effect = Preview<CountingEffect>(panel, RECT{10, 10, 170, 130});
    EXPECT_EQ(GetWindowLongA(effect->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindowLongA(panel, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

// ---- Picture size, canvas and DrawBitmap -------------------------------------------------------

TEST_F(SaverEffectTest, APreviewScalesThePictureByItsShareOfTheScreen) {
    UseSolidPicture(640, 480, kRed);
    HWND panel = Panel(0, 0, 300, 200);
    // 160 x 120 is a quarter of the screen each way, so a picture of 640 x 480 shrinks to 160 x
    // 120 and needs stretching. The full-screen window keeps the picture's own size and can copy
    // it.
    auto* preview = Preview<ProbeEffect>(panel, RECT{0, 0, 160, 120});
    const auto size = preview->ScaledPictureSize();
    EXPECT_EQ(size.width, 160);
    EXPECT_EQ(size.height, 120);
    EXPECT_TRUE(size.stretch);
    auto* full = FullScreen<ProbeEffect>();
    EXPECT_EQ(full->ScaledPictureSize().width, 640);
    EXPECT_FALSE(full->ScaledPictureSize().stretch);
}

TEST_F(SaverEffectTest, ScalingMultipliesFirstAndTruncates) {
    // Neither side divides evenly: 314 * 191 = 59974, and over 640 that is 93.7, cut to 93 and not
    // rounded to 94. Dividing first would give 191 / 640 = 0 in integers and lose the picture.
    UseSolidPicture(314, 233, kRed);
    HWND panel = Panel(0, 0, 300, 200);
    auto* preview = Preview<ProbeEffect>(panel, RECT{0, 0, 191, 143});
    EXPECT_EQ(preview->ScaledPictureSize().width, 314 * 191 / 640);  // 93
    EXPECT_EQ(preview->ScaledPictureSize().height, 233 * 143 / 480); // 69
}

TEST_F(SaverEffectTest, TheCanvasHoldsThePictureInsideItsMargin) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(40, 30, kRed);
    auto* effect = FullScreen<ProbeEffect>();
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(effect->BuildCanvas(screen, 3));
    ReleaseDC(nullptr, screen);
    // The margin counts on both sides: 40 + 2 * 3 = 46 and 30 + 2 * 3 = 36. The picture thus fills
    // columns 3 to 42 and rows 3 to 32, and the pixels checked below lie on either side of those
    // limits.
    EXPECT_EQ(effect->GetCanvasWidth(), 46);
    EXPECT_EQ(effect->GetCanvasHeight(), 36);
    HDC canvas = SaverEffect::CanvasDc();
    EXPECT_EQ(GetPixel(canvas, 2, 2), kBlue);
    EXPECT_EQ(GetPixel(canvas, 3, 3), kRed);
    EXPECT_EQ(GetPixel(canvas, 42, 32), kRed);
    EXPECT_EQ(GetPixel(canvas, 43, 33), kBlue);
    EXPECT_EQ(GetPixel(canvas, 45, 35), kBlue);
}

TEST_F(SaverEffectTest, ACanvasWithoutAPictureHoldsOnlyTheBackground) {
    auto* effect = FullScreen<CountingEffect>(); // loads no picture
    HDC screen = GetDC(nullptr);
    // False means that no picture was drawn, not that there is no canvas: one made of the margin
    // alone remains, 2 + 2 = 4 pixels wide. A caller that needs the canvas must ask CanvasDc.
    EXPECT_FALSE(effect->BuildCanvas(screen, 2));
    ReleaseDC(nullptr, screen);
    ASSERT_NE(SaverEffect::CanvasDc(), nullptr);
    EXPECT_EQ(effect->GetCanvasWidth(), 4);
    EXPECT_EQ(GetPixel(SaverEffect::CanvasDc(), 1, 1), kBlack);
}

// The colours expected at three corners of the drawn rectangle for one combination of mirror
// flags.
struct MirrorCase {
    UINT mirror;
    COLORREF topLeft;
    COLORREF topRight;
    COLORREF bottomLeft;
};

class DrawBitmapTest : public SaverTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(DrawBitmapTest, MirrorsWithinTheSameRectangle) {
    // A 4 x 2 bitmap: red top-left quarter, green top-right, blue bottom-left, white bottom-right.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP source = CreateCompatibleBitmap(screen, 4, 2);
    HGDIOBJ old = SelectObject(dc, source);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(dc, x, y, y == 0 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
    // A bitmap can be selected into only one DC at a time, so it must be out of this one before
    // DrawBitmap uses it.
    SelectObject(dc, old);
    DeleteDC(dc);
    const RECT clear{0, 0, 40, 40};
    HBRUSH black = CreateSolidBrush(kBlack);
    // A black ground lets BoxNot find the edges of what is drawn, as none of the four colours is
    // black.
    FillRect(screen, &clear, black);
    DeleteObject(black);
    // The 4 x 2 source has to fill 8 x 4 although the stretch argument is false, so mirroring
    // scales by itself. Each source pixel becomes 2 x 2.
    SaverEffect::DrawBitmap(screen, source, 10, 10, 8, 4, 4, 2, false, GetParam().mirror);
    ReleaseDC(nullptr, screen);
    DeleteObject(source);
    Screen shot;
    // Mirrored copies are easily one pixel off, which would move an edge of this box.
    EXPECT_RECT(shot.BoxNot(kBlack, RECT{0, 0, 40, 40}), 10, 10, 18, 14);
    EXPECT_EQ(shot.At(10, 10), GetParam().topLeft);
    EXPECT_EQ(shot.At(17, 10), GetParam().topRight);
    EXPECT_EQ(shot.At(10, 13), GetParam().bottomLeft);
}

// Left-right brings green to the top left and white to the bottom left; top-bottom brings blue to
// the top left. With both flags the corners swap diagonally, so white, once at the bottom right,
// comes to the top left.
INSTANTIATE_TEST_SUITE_P(
    Mirrors, DrawBitmapTest,
    ::testing::Values(MirrorCase{SaverEffect::kMirrorLeftRight, kGreen, kRed, kWhite},
                      MirrorCase{SaverEffect::kMirrorTopBottom, kBlue, kWhite, kRed},
                      MirrorCase{SaverEffect::kMirrorLeftRight | SaverEffect::kMirrorTopBottom,
                                 kWhite, kBlue, kGreen}));

TEST_F(SaverEffectTest, DrawBitmapCopiesOrStretches) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP source = CreateCompatibleBitmap(screen, 4, 4);
    HGDIOBJ old = SelectObject(dc, source);
    const RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(kRed);
    FillRect(dc, &all, red);
    DeleteObject(red);
    SelectObject(dc, old);
    DeleteDC(dc);
    SaverEffect::DrawBitmap(screen, source, 0, 0, 2, 3, 4, 4, false, 0); // a plain 2 x 3 copy
    // With stretch the whole 4 x 4 source fills 20 x 10, so its box ends at 120, 110. It lies well
    // away from the first copy, so that each search area below holds just one of the two.
    SaverEffect::DrawBitmap(screen, source, 100, 100, 20, 10, 4, 4, true, 0);
    ReleaseDC(nullptr, screen);
    DeleteObject(source);
    Screen shot;
    EXPECT_RECT(shot.BoxOf(kRed, RECT{0, 0, 50, 50}), 0, 0, 2, 3);
    EXPECT_RECT(shot.BoxOf(kRed, RECT{50, 50, 200, 200}), 100, 100, 120, 110);
}

// ---- The picture -------------------------------------------------------------------------------

TEST_F(SaverEffectTest, WithoutABitmapSettingTheBuiltInPictureIsShown) {
    auto* effect = FullScreen<ProbeEffect>();
    ASSERT_NE(effect->GetPicture(), nullptr);
    EXPECT_EQ(effect->GetPicture()->GetWidth(), 314);
    EXPECT_EQ(effect->GetPicture()->GetHeight(), 233);
}

TEST_F(SaverEffectTest, AnUnreadableBitmapSettingFallsBackToTheBuiltInPicture) {
    // "BM" is the signature that opens a bitmap file, here with no header after it, so a check of
    // the first two bytes alone would accept it.
    for (const std::string& content :
         {std::string("just some text, no picture"), std::string("BM")}) {
        savertest::WriteBytes(Path("bad.bmp"),
                              std::vector<uint8_t>(content.begin(), content.end()));
        SaverSettings::Bitmap().Write(Path("bad.bmp").c_str());
        auto* effect = FullScreen<ProbeEffect>();
        EXPECT_EQ(effect->GetPicture()->GetWidth(), 314) << content;
        End(effect);
        Forget(effect);
    }
    // The third way to fail: a path with no file behind it.
    SaverSettings::Bitmap().Write(Path("missing.bmp").c_str());
    EXPECT_EQ(FullScreen<ProbeEffect>()->GetPicture()->GetWidth(), 314);
}

TEST_F(SaverEffectTest, AReadableBitmapSettingIsShown) {
    UseSolidPicture(50, 20, kGreen);
    auto* effect = FullScreen<ProbeEffect>();
    EXPECT_EQ(effect->GetPicture()->GetWidth(), 50);
    EXPECT_EQ(effect->GetPicture()->GetHeight(), 20);
}

TEST_F(SaverEffectTest, AFileReadWholeButUndecodableGivesNoPictureRatherThanTheBuiltIn) {
    std::vector<uint8_t> file = MakeBmp(BmpSpec{});
    // The width follows the 14-byte file header and the 4-byte size field of the info header, so
    // it starts at byte 18.
    savertest::Set32(file, 14 + 4, 0x40000000); // an absurd width
    savertest::WriteBytes(Path("odd.bmp"), file);
    SaverSettings::Bitmap().Write(Path("odd.bmp").c_str());
    auto* effect = FullScreen<ProbeEffect>();
    // The picture object exists without a bitmap in it, so code that draws it must check GetBitmap
    // and not just the pointer.
    ASSERT_NE(effect->GetPicture(), nullptr);
    EXPECT_EQ(effect->GetPicture()->GetBitmap(), nullptr);
    EXPECT_EQ(effect->GetPicture()->GetWidth(), 0);
}

// ---- Setup -------------------------------------------------------------------------------------

int g_dialogRuns = 0;
// Takes the place of the setup dialog. A plain function has no state of its own, so the runs are
// counted in a global, which the tests using it set to 0 first.
int AcceptingDialog(CWnd*) {
    ++g_dialogRuns;
    SaverSettings::Speed().Write(300); // the dialog writes its settings before it ends
    return IDOK;
}
// Writes the speed all the same, so that a restart after Cancel would show up as an interval of
// 300.
int CancellingDialog(CWnd*) {
    ++g_dialogRuns;
    SaverSettings::Speed().Write(300);
    return IDCANCEL;
}

TEST_F(SaverEffectTest, SetupRestartsWithTheNewSettingsOnOk) {
    g_dialogRuns = 0;
    auto* effect = FullScreen<CountingEffect>();
    SaverEffect::SetSetupDialogRunner(AcceptingDialog);
    EXPECT_TRUE(effect->Setup(nullptr));
    EXPECT_EQ(g_dialogRuns, 1);
    // The interval can be 300 only if Setup has started the effect again after the dialog wrote
    // the setting.
    EXPECT_EQ(effect->GetStepInterval(), 300);
}

TEST_F(SaverEffectTest, SetupChangesNothingOnCancel) {
    g_dialogRuns = 0;
    auto* effect = FullScreen<CountingEffect>();
    SaverEffect::SetSetupDialogRunner(CancellingDialog);
    EXPECT_FALSE(effect->Setup(nullptr));
    EXPECT_EQ(g_dialogRuns, 1);
    // The stored speed is 300 by now; the effect keeps 0 because Cancel leads to no restart.
    EXPECT_EQ(effect->GetStepInterval(), 0);
}

TEST_F(SaverEffectTest, WithoutTheDialogSetupReportsCancel) {
    auto* effect = FullScreen<CountingEffect>();
    // The runner is set through a static function, so this test needs one set by an earlier test
    // to be gone.
    EXPECT_FALSE(effect->Setup(nullptr));
}

} // namespace
