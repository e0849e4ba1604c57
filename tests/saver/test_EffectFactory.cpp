/*
 * Checks which effect EffectFactory makes for the saver name in the settings, and the window it
 * gives that effect. The name must be written before the factory is called, which MakeFor does for
 * the full-screen form. The tests cover exact name matching, the random choice and how it depends
 * on the clock, and the full-screen and preview windows. The last ones deal with a window that
 * cannot be made and with who owns the effect object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <typeinfo>

#include "SaverTestSupport.h"
#include "mlib/MString.h"
#include "saver/BlankScreenEffect.h"
#include "saver/BlindsEffects.h"
#include "saver/BounceEffect.h"
#include "saver/CalendarEffects.h"
#include "saver/CenterExpandingEffect.h"
#include "saver/CenteredEffect.h"
#include "saver/EffectFactory.h"
#include "saver/EraserEffect.h"
#include "saver/MessageEffect.h"
#include "saver/ReflectionEffects.h"
#include "saver/SliderEffects.h"
#include "saver/WallpaperEffect.h"

namespace {

using namespace savertest;

const RECT kScreen{0, 0, 640, 480};

class EffectFactoryTest : public SaverTest {
protected:
    // Calls the factory as it stands and keeps a non-null result in the fixture's list; a failure
    // is handed back as null and not recorded. Pending messages are handled before it returns, so
    // a test sees the window after its first paint.
    SaverEffect* Make(HWND parent, const RECT& rect, DWORD style) {
        SaverEffect* effect = EffectFactory(parent, rect, style);
        if (effect)
            m_effects.push_back(effect);
        headless::PumpUntilIdle();
        return effect;
    }
    // Writes the name first, since the factory takes it from the settings and not from an
    // argument.
    SaverEffect* MakeFor(const char* name) {
        SaverSettings::ScreenSaver().Write(name);
        return Make(nullptr, kScreen, WS_POPUP);
    }
};

struct NameCase {
    const char* name;
    // A reference is enough here: the object that typeid yields lives until the program ends.
    const std::type_info& type;
    bool animated;
};

class EffectFactoryNameTest : public EffectFactoryTest,
                              public ::testing::WithParamInterface<NameCase> {};

TEST_P(EffectFactoryNameTest, EachNameMakesItsEffect) {
    SaverEffect* effect = MakeFor(GetParam().name);
    ASSERT_NE(effect, nullptr);
    // Compares the exact dynamic type, so an object of a class derived from the expected one would
    // not pass.
    EXPECT_EQ(typeid(*effect), GetParam().type);
    EXPECT_EQ(effect->IsAnimated(), GetParam().animated);
}

// The cases are named by index because test names may hold only letters, digits and underscores,
// while these saver names contain spaces and hyphens and one is empty.
INSTANTIATE_TEST_SUITE_P(
    Names, EffectFactoryNameTest,
    ::testing::Values(NameCase{"Blank Screen", typeid(BlankScreenEffect), false},
                      NameCase{"Calendar (Month)", typeid(MonthCalendarEffect), false},
                      NameCase{"Calendar (Three Month)", typeid(ThreeMonthCalendarEffect), false},
                      NameCase{"Calendar (Year)", typeid(YearCalendarEffect), false},
                      NameCase{"Bounce", typeid(BounceEffect), true},
                      NameCase{"Eraser", typeid(EraserEffect), true},
                      NameCase{"Wallpaper", typeid(WallpaperEffect), false},
                      NameCase{"Slider - Left to right", typeid(SliderLeftToRightEffect), true},
                      NameCase{"Slider - Right to left", typeid(SliderRightToLeftEffect), true},
                      NameCase{"Centered", typeid(CenteredEffect), false},
                      NameCase{"Blinds - Horizontal", typeid(HorizontalBlindsEffect), true},
                      NameCase{"Message", typeid(MessageEffect), false},
                      NameCase{"Reflection - Horizontal", typeid(HorizontalReflectionEffect), true},
                      NameCase{"Blinds - Vertical", typeid(VerticalBlindsEffect), true},
                      NameCase{"Center expanding outward", typeid(CenterExpandingEffect), true},
                      NameCase{"Reflection - Vertical", typeid(VerticalReflectionEffect), true},
                      // Names are matched exactly: anything else is the Blank Screen.
                      NameCase{"bounce", typeid(BlankScreenEffect), false},
                      NameCase{"BOUNCE", typeid(BlankScreenEffect), false},
                      NameCase{"Bounce ", typeid(BlankScreenEffect), false},
                      NameCase{"Bounc", typeid(BlankScreenEffect), false},
                      NameCase{"random", typeid(BlankScreenEffect), false},
                      NameCase{"", typeid(BlankScreenEffect), false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Fixed seeds make the run repeatable. The range check keeps out ids beyond the effects' names,
// and the set must end with 16 different ids, so an effect that is never chosen makes the test
// fail.
TEST_F(EffectFactoryTest, RandomYieldsEverySixteenEffectsAndNeverRandom) {
    std::set<UINT> seen;
    for (unsigned seed = 0; seed < 2000; ++seed) {
        std::srand(seed);
        const UINT id = ResolveSaverName("Random");
        EXPECT_GE(id, kFirstSaverNameId);
        EXPECT_LE(id, kLastSaverNameId);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 16u);
}

TEST_F(EffectFactoryTest, AMissingKeyMeansRandom) {
    std::set<std::string> types;
    // The clock moves 7 seconds per try, because the choice stays the same within one second. The
    // loop ends as soon as three types have been seen, and after 200 tries at the latest.
    for (int second = 0; second < 200 && types.size() < 3; ++second) {
        headless::SetLocalTime(1700000000 + second * 7);
        SaverEffect* effect = Make(nullptr, kScreen, WS_POPUP);
        ASSERT_NE(effect, nullptr);
        types.insert(typeid(*effect).name());
        // Each effect is ended and forgotten before the next try, so that windows do not pile up.
        End(effect);
        Forget(effect);
    }
    EXPECT_GE(types.size(), 3u); // not always the same effect
}

TEST_F(EffectFactoryTest, CallsWithinTheSameSecondChooseTheSameEffect) {
    SaverSettings::ScreenSaver().Write("Random");
    for (int second = 0; second < 20; ++second) {
        headless::SetLocalTime(1700000000 + second * 13);
        SaverEffect* first = Make(nullptr, kScreen, WS_POPUP);
        // The clock was just set to a whole second, so 300 ms later it is still the same one.
        headless::AdvanceClock(300);
        SaverEffect* second_ = Make(nullptr, kScreen, WS_POPUP);
        ASSERT_TRUE(first && second_);
        EXPECT_EQ(typeid(*first), typeid(*second_));
        End(first);
        End(second_);
        Forget(first);
        Forget(second_);
    }
}

// MakeFor passes a 640 x 480 rectangle, yet the window must be 800 x 600: without a parent the
// size comes from the screen and not from the argument.
TEST_F(EffectFactoryTest, TheFullScreenFormCoversTheScreen) {
    headless::SetScreenSize(800, 600);
    SaverEffect* effect = MakeFor("Blank Screen");
    ASSERT_NE(effect, nullptr);
    HWND hwnd = effect->GetSafeHwnd();
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_RECT(rect, 0, 0, 800, 600);
    char name[32] = "";
    GetClassNameA(hwnd, name, sizeof name);
    EXPECT_STREQ(name, "static");
    EXPECT_EQ(GetParent(hwnd), nullptr);
    const LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_CHILD), WS_POPUP | WS_VISIBLE);
    // The permanent map holds only objects attached to their window, so a temporary wrapper made
    // for the handle could not pass.
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), effect);
}

TEST_F(EffectFactoryTest, ThePreviewIsControl404OfItsParent) {
    SaverSettings::ScreenSaver().Write("Centered");
    HWND panel = Panel(50, 40, 400, 300);
    SaverEffect* effect = Make(panel, RECT{20, 30, 180, 150}, WS_CHILD);
    ASSERT_NE(effect, nullptr);
    HWND hwnd = effect->GetSafeHwnd();
    EXPECT_EQ(GetParent(hwnd), panel);
    EXPECT_EQ(GetDlgCtrlID(hwnd), 404);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // The rectangle is relative to the parent: (50 + 20, 40 + 30) = (70, 70), and the size stays
    // 160 x 120.
    EXPECT_RECT(rect, 70, 70, 230, 190);
    EXPECT_NE(effect->GetPicture(), nullptr); // started: the picture is loaded
}

TEST_F(EffectFactoryTest, InThePreviewInputDoesNothing) {
    SaverSettings::ScreenSaver().Write("Bounce");
    HWND panel = Panel(0, 0, 400, 300);
    SaverEffect* effect = Make(panel, RECT{0, 0, 200, 150}, WS_CHILD);
    RecordingSink sink;
    effect->SetInputSink(&sink); // but forwarding stays off
    SetFocus(effect->GetSafeHwnd());
    // The cursor is cleared first, so the arrow found at the end must have been set by the
    // pointer's move.
    SetCursor(nullptr);
    headless::MovePointer(50, 50);
    headless::KeyUp('X');
    headless::ButtonDown(0);
    headless::ButtonUp(0);
    headless::PumpUntilIdle();
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(EffectFactoryTest, AFailedWindowGivesNullAndLeavesNothingBehind) {
    SaverSettings::ScreenSaver().Write("Bounce");
    // Counted before the panel exists. The panel is destroyed again before the call, so the same
    // count afterwards means that the failed attempt left no window.
    const size_t windows = headless::LiveWindowCount();
    HWND gone = Panel(0, 0, 100, 100);
    DestroyWindow(gone);
    EXPECT_EQ(EffectFactory(gone, RECT{0, 0, 50, 50}, WS_CHILD), nullptr);
    EXPECT_EQ(headless::LiveWindowCount(), windows);
}

TEST_F(EffectFactoryTest, DestroyingTheWindowLeavesTheObjectToItsOwner) {
    SaverEffect* effect = MakeFor("Bounce");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->DestroyWindow());
    EXPECT_EQ(effect->GetSafeHwnd(), nullptr);
    // Calls a virtual-style query on the object after its window is gone; an object that deleted
    // itself along with the window could not be used here.
    EXPECT_TRUE(effect->IsAnimated()); // still a live object
}

} // namespace
