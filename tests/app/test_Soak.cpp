// The whole program over many activations and dismissals on the headless desktop with the virtual
// clock: the real application, main window, panel with its running preview and controller, the
// saver started in turn by the idle time-out, the sleep hot key and the active corner, and ended
// by pointer moves. Windows, GDI objects and timers come back to exactly their first counts and
// the resident memory to its first size (within allocator slack).
#include "AppTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "saver/SaverEffect.h"
#include "tests/support/Sanitizers.h"
#include "watch/SaverController.h"

using apptest::AppTest;
using apptest::WriteSetting;

namespace {

using testsupport::kAddressSanitizer;

// Ten thousand cycles take about 13 s of processor time in a release build and ten times as
// long under the address sanitizer, whose build therefore runs a tenth of them (its leak checker
// sees any cycle's leak anyway). ORVANE_SOAK_CYCLES sets the count for a longer run.
constexpr int kCycles = kAddressSanitizer ? 1000 : 10000;

int CycleCount() {
    if (const char* text = std::getenv("ORVANE_SOAK_CYCLES"); text && std::atoi(text) > 0)
        return std::atoi(text);
    return kCycles;
}
// Cycles run before the first counts are taken: caches, the first font and the first saver of
// each kind are made once and kept.
constexpr int kWarmUpCycles = 30;
// Resident memory may grow by this much without a leak: the allocator keeps freed pages and
// fragments its arenas a little over many cycles.
constexpr long kResidentSlackBytes = 1L << 20;

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

struct Counts {
    size_t windows;
    size_t gdiObjects;
    size_t timers;
    bool operator==(const Counts&) const = default;
};

Counts Now() {
    return {headless::LiveWindowCount(), headless::LiveGdiObjectCount(),
            headless::LiveTimerCount()};
}

class SoakTest : public AppTest {
protected:
    void Move(int x, int y) {
        headless::MovePointer(x, y);
        headless::PumpUntilIdle();
    }

    // One activation by `way` (0 time-out, 1 hot key, 2 corner), a few idle steps of the running
    // saver, then a dismissal by the pointer after the grace period, and a few preview steps.
    // False when the saver did not start or did not end.
    bool Cycle(int way) {
        SaverController* c = Frame()->GetController();
        switch (way) {
        case 0:
            for (int i = 0; i < 6 && !c->IsActive(); ++i)
                headless::AdvanceClock(1000);
            break;
        case 1:
            headless::PressHotKey(MOD_CONTROL | MOD_ALT, VK_F12);
            headless::AdvanceClock(10);
            break;
        default:
            Move(638, 1);
            headless::AdvanceClock(1000);
            break;
        }
        if (!c->IsActive())
            return false;
        for (int i = 0; i < 3; ++i)
            m_app->OnIdle(i);
        headless::AdvanceClock(SaverController::kGracePeriodMs);
        Move(320, 240); // the first move only sets the reference point
        Move(340, 260);
        if (c->IsActive())
            return false;
        for (int i = 0; i < 3; ++i)
            m_app->OnIdle(i);
        return true;
    }
};

TEST_F(SoakTest, ManyActivationsAndDismissalsLeaveNothingBehind) {
    WriteSetting("ScreenSaver", "Bounce");
    WriteSetting("Timeout", "0");             // five seconds
    WriteSetting("SleepHotkey", "268763259"); // Ctrl+Alt+F12
    WriteSetting("ActiveCorner", "2");        // top right
    ASSERT_TRUE(Start());
    headless::AdvanceClock(500); // the preview comes
    ASSERT_NE(Panel()->GetPreview(), nullptr);
    Move(320, 240);

    for (int i = 0; i < kWarmUpCycles; ++i)
        ASSERT_TRUE(Cycle(i % 3)) << "warm-up cycle " << i;
    const Counts first = Now();
    const long firstResident = ResidentBytes();
    ASSERT_GT(firstResident, 0);

    const int cycles = CycleCount();
    for (int i = 0; i < cycles; ++i)
        ASSERT_TRUE(Cycle(i % 3)) << "cycle " << i;

    EXPECT_EQ(Now(), first) << "windows " << Now().windows << "/" << first.windows << ", GDI "
                            << Now().gdiObjects << "/" << first.gdiObjects << ", timers "
                            << Now().timers << "/" << first.timers;
    EXPECT_NE(Panel()->GetPreview(), nullptr);
    // The address sanitizer holds freed memory back in its quarantine, so resident memory only
    // means something without it; its leak checker covers that build instead.
    std::printf("%d cycles: windows %zu, GDI objects %zu, timers %zu; resident %ld -> %ld\n",
                cycles, first.windows, first.gdiObjects, first.timers, firstResident,
                ResidentBytes());
    if (!kAddressSanitizer) {
        EXPECT_LE(ResidentBytes() - firstResident, kResidentSlackBytes)
            << "resident " << firstResident << " -> " << ResidentBytes();
    }
}

} // namespace
