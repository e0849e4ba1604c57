// The full-screen saver on a screen of several monitors: one effect per monitor, each showing
// what it would show on a screen of its monitor's size, all of one type; the plain effect when
// one monitor shows the whole screen.
#include <gtest/gtest.h>

#include <typeinfo>

#include "SaverTestSupport.h"
#include "saver/BounceEffect.h"
#include "saver/CenteredEffect.h"
#include "saver/EffectFactory.h"
#include "saver/MonitorLayoutEffect.h"

namespace {

using namespace savertest;

// A 1600 x 600 screen: 800 x 600 on the left, 800 x 480 on the right (the primary).
constexpr RECT kLeft{0, 0, 800, 600};
constexpr RECT kRight{800, 0, 1600, 480};

class MonitorLayoutEffectTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        headless::SetScreenSize(1600, 600);
        headless::SetMonitors({kRight, kLeft});
        headless::PumpUntilIdle();
    }

    SaverEffect* MakeFullScreen(const char* name) {
        SaverSettings::ScreenSaver().Write(name);
        SaverEffect* effect = EffectFactory(nullptr, RECT{}, WS_POPUP);
        if (effect)
            m_effects.push_back(effect);
        headless::PumpUntilIdle();
        return effect;
    }
};

TEST_F(MonitorLayoutEffectTest, EachMonitorGetsAnEffectOfTheOneTypeCoveringIt) {
    for (int round = 0; round < 8; ++round) {
        auto* layout = dynamic_cast<MonitorLayoutEffect*>(MakeFullScreen("Random"));
        ASSERT_NE(layout, nullptr);
        RECT whole{};
        GetWindowRect(layout->GetSafeHwnd(), &whole);
        EXPECT_RECT(whole, 0, 0, 1600, 600);
        const auto& effects = layout->GetMonitorEffects();
        ASSERT_EQ(effects.size(), 2u);
        // "Random" is chosen once, for every monitor.
        EXPECT_EQ(typeid(*effects[0]), typeid(*effects[1]));
        EXPECT_EQ(effects[0]->GetNameId(), layout->GetNameId());
        RECT r{};
        GetWindowRect(effects[0]->GetSafeHwnd(), &r);
        EXPECT_RECT(r, kRight.left, kRight.top, kRight.right, kRight.bottom);
        GetWindowRect(effects[1]->GetSafeHwnd(), &r);
        EXPECT_RECT(r, kLeft.left, kLeft.top, kLeft.right, kLeft.bottom);
        End(layout);
        Forget(layout);
        headless::AdvanceClock(1000);
    }
}

TEST_F(MonitorLayoutEffectTest, OneMonitorShowingTheWholeScreenGetsThePlainEffect) {
    struct Case {
        std::vector<RECT> monitors;
        bool layout;
    };
    const Case cases[] = {
        {{}, false},
        {{{0, 0, 1600, 600}}, false},
        {{{0, 0, 800, 600}}, true}, // a screen larger than its only monitor
        {{kLeft, kRight}, true},
    };
    for (const Case& c : cases) {
        headless::SetMonitors(c.monitors);
        SaverEffect* effect = MakeFullScreen("Centered");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(dynamic_cast<MonitorLayoutEffect*>(effect) != nullptr, c.layout)
            << c.monitors.size() << " monitors";
        EXPECT_EQ(effect->GetNameId(), 1034u);
        End(effect);
        Forget(effect);
    }
}

TEST_F(MonitorLayoutEffectTest, ThePictureIsCentredWholeOnEveryMonitor) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(100, 60, kRed);
    ASSERT_NE(MakeFullScreen("Centered"), nullptr);
    const Screen screen;
    // Each monitor shows it in its middle, pixel for pixel (not scaled as a preview).
    EXPECT_RECT(screen.BoxOf(kRed, kLeft), 350, 270, 450, 330);
    EXPECT_RECT(screen.BoxOf(kRed, kRight), 1150, 210, 1250, 270);
    EXPECT_EQ(screen.Count(kRed), 2 * 100 * 60);
    // Nothing lies across the edge; what no monitor shows is the background.
    EXPECT_TRUE(screen.All(kBlue, RECT{760, 0, 840, 480}));
    EXPECT_TRUE(screen.All(kBlue, RECT{800, 480, 1600, 600}));
}

TEST_F(MonitorLayoutEffectTest, ABounceTurnsAtTheEdgesOfItsOwnMonitor) {
    UseSolidPicture(100, 60, kRed); // canvas 102 x 62
    auto* layout = dynamic_cast<MonitorLayoutEffect*>(MakeFullScreen("Bounce"));
    ASSERT_NE(layout, nullptr);
    auto* right = dynamic_cast<BounceEffect*>(layout->GetMonitorEffects()[0]);
    auto* left = dynamic_cast<BounceEffect*>(layout->GetMonitorEffects()[1]);
    ASSERT_TRUE(left && right);
    // y turns at 480 - 62 = 418 on the right monitor, at 600 - 62 = 538 on the left one.
    Steps(layout, 430);
    EXPECT_EQ(left->GetPosition().y, 430);
    EXPECT_EQ(right->GetPosition().y, 418 - (430 - 419) - 1);
    // Both pictures show, each on its monitor, each from a canvas of its own.
    const Screen screen;
    EXPECT_RECT(screen.BoxOf(kRed, kLeft), 431, 431, 531, 491);
    const POINT at = right->GetPosition();
    EXPECT_RECT(screen.BoxOf(kRed, kRight), 800 + at.x + 1, at.y + 1, 800 + at.x + 101, at.y + 61);
}

TEST_F(MonitorLayoutEffectTest, EveryEffectRunsOnEveryMonitorWithinItsBounds) {
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(120, 90, kRed);
    for (UINT id = kFirstSaverNameId; id <= kLastSaverNameId; ++id) {
        const MString name(id);
        auto* layout = dynamic_cast<MonitorLayoutEffect*>(MakeFullScreen(name.GetString()));
        ASSERT_NE(layout, nullptr) << name.GetString();
        ASSERT_EQ(layout->GetMonitorEffects().size(), 2u);
        for (const SaverEffect* effect : layout->GetMonitorEffects())
            EXPECT_EQ(effect->GetNameId(), id);
        Steps(layout, 200);
        headless::PumpUntilIdle();
        // Below the short monitor no effect draws.
        EXPECT_TRUE(Screen().All(kBlue, RECT{800, 480, 1600, 600})) << name.GetString();
        End(layout);
        Forget(layout);
    }
}

TEST_F(MonitorLayoutEffectTest, FourMonitorsAllShowTheEffectsThatKeepACanvasAndBuildAFrame) {
    headless::SetMonitors(
        {{0, 0, 400, 300}, {400, 0, 800, 300}, {800, 0, 1200, 300}, {1200, 0, 1600, 300}});
    SaverSettings::Color().Write(static_cast<int32_t>(kBlue));
    UseSolidPicture(120, 90, kRed);
    for (const char* name : {"Blinds - Horizontal", "Reflection - Vertical", "Bounce"}) {
        auto* layout = dynamic_cast<MonitorLayoutEffect*>(MakeFullScreen(name));
        ASSERT_NE(layout, nullptr) << name;
        ASSERT_EQ(layout->GetMonitorEffects().size(), 4u);
        EXPECT_EQ(ScratchBitmapPool::Instance().SlotCount(), ScratchBitmapPool::kSlotCount + 3);
        Steps(layout, 100);
        const Screen screen;
        for (int m = 0; m < 4; ++m)
            EXPECT_GT(screen.Count(kRed, RECT{400 * m, 0, 400 * m + 400, 300}), 0)
                << name << " on monitor " << m;
        End(layout);
        Forget(layout);
        // The slots go with the layout.
        EXPECT_EQ(ScratchBitmapPool::Instance().SlotCount(), ScratchBitmapPool::kSlotCount);
    }
}

TEST_F(MonitorLayoutEffectTest, InputOfEveryMonitorGoesToTheSinkInTheWholeWindowsPlaces) {
    RecordingSink sink;
    SaverEffect* layout = MakeFullScreen("Blank Screen");
    ASSERT_NE(layout, nullptr);
    layout->SetInputForwarding(true);
    layout->SetInputSink(&sink);
    headless::MovePointer(900, 100);
    headless::PumpUntilIdle();
    headless::ButtonDown(0);
    headless::ButtonUp(0);
    headless::MovePointer(100, 500);
    headless::PumpUntilIdle();
    const std::vector<std::string> expected{"move 0 900 100", "lbuttonup 0 900 100",
                                            "move 0 100 500"};
    EXPECT_EQ(sink.calls, expected);

    // Without forwarding nothing is passed on.
    sink.calls.clear();
    layout->SetInputForwarding(false);
    headless::MovePointer(1000, 100);
    headless::PumpUntilIdle();
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(MonitorLayoutEffectTest, TheSinkHearsOfAChangeOfTheMonitors) {
    struct ChangeSink : RecordingSink {
        int changes = 0;
        void OnDisplayChange() override { ++changes; }
    } sink;
    SaverEffect* layout = MakeFullScreen("Blank Screen");
    ASSERT_NE(layout, nullptr);
    layout->SetInputSink(&sink);
    headless::SetMonitors({kLeft});
    headless::PumpUntilIdle();
    EXPECT_EQ(sink.changes, 1);
}

} // namespace
