// The headless backend: a simulated desktop in memory.
//
// It owns a 32-bit framebuffer that every top-level window draws into, a virtual clock (or, for
// measurements, the real monotonic clock), the set of hot keys other programs hold, names held
// elsewhere, and the simulated programs that ShellExecuteA can start. Input comes only from the
// script calls of Headless.h, so waiting never blocks on a virtual clock: it moves the clock to
// the deadline instead.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/BackendDriver.h"

namespace headless {

class HeadlessBackend : public platform::BackendDriver {
public:
    HeadlessBackend(int width, int height, uint64_t startTick);

    const char* Name() const override { return "headless"; }
    uint64_t MonotonicMs() override;
    std::time_t CurrentTime() override;
    void WaitForEvents(std::optional<uint64_t> deadlineMs) override;
    void PollEvents() override {}

    SIZE ScreenSize() override { return SIZE{m_screen.Get().width, m_screen.Get().height}; }
    std::vector<RECT> Monitors() override { return m_monitors; }
    bool SharesScreenSurface() const override { return true; }
    bool DecoratesTopLevels() const override { return false; }
    int LogicalDpi() const override { return m_dpi; }
    platform::Surface* ScreenSurface() override { return &m_screen.Get(); }
    bool TopLevelSurface(HWND topLevel, platform::Surface** surface, POINT* origin) override;

    DWORD IdleSeconds() override;
    bool GrabHotKey(UINT modifiers, UINT virtKey) override;
    void UngrabHotKey(UINT modifiers, UINT virtKey) override;
    bool HotKeyReachable(UINT modifiers, UINT virtKey) override {
        return !m_unreachable.count({modifiers, virtKey});
    }
    bool HoldName(const std::string& name) override;
    void ReleaseName(const std::string& name) override;
    bool IsNameHeldElsewhere(const std::string& name) override;
    bool TakeName(const std::string& name) override;
    // The desktop is this one process: the name's global atom serves as its id.
    UINT RegisterMessageName(const std::string& name) override;
    int StartProgram(const platform::ProgramStart& start) override;
    void Beep(UINT) override { ++m_beeps; }

    bool HasUserSession() const override { return m_userSession; }
    bool DesktopSaverSuspended() override { return !m_saverHolds.empty(); }
    void HoldDisplaySaverBehind(unsigned seconds) override { m_saverHeldBehind = seconds; }
    void ResetIdleCount() override { NoteInput(); }

    // ---- Script side ----
    void Resize(int width, int height);
    // The simulated monitors (empty: one, the whole screen).
    void SetMonitors(const std::vector<RECT>& monitors) { m_monitors = monitors; }
    // The desktop's density, clamped to kMinDpi..kMaxDpi (platform/core/DisplayDensity.h).
    void SetDpi(int dpi);
    void Advance(uint64_t ms) { m_now += ms; }
    void SetLocalTime(std::time_t t);
    void UseRealClock(bool real);
    bool RealClock() const { return m_realClock; }
    void NoteInput() { m_lastInput = MonotonicMs(); }
    void ReserveHotKeyElsewhere(UINT modifiers, UINT virtKey);
    void MarkHotKeyUnreachable(UINT modifiers, UINT virtKey) {
        m_unreachable.insert({modifiers, virtKey});
    }
    unsigned SaverHeldBehind() const { return m_saverHeldBehind; }
    void HoldNameElsewhere(const std::string& name, bool held);
    void RegisterProgram(const std::string& name,
                         std::function<void(const std::vector<std::string>&)> main);
    int StartCount(const std::string& name) const;
    const platform::ProgramStart& LastStart() const { return m_lastStart; }
    size_t Waits() const { return m_waits; }
    int Beeps() const { return m_beeps; }
    void SetUserSession(bool session) { m_userSession = session; }
    int HoldSaver();
    bool ReleaseSaver(int hold);

private:
    static std::string ProgramKey(const std::string& file);

    platform::OwnedSurface m_screen;
    uint64_t m_now;
    uint64_t m_lastInput;
    std::time_t m_localBase = 0; // local time at tick m_localBaseTick
    uint64_t m_localBaseTick = 0;
    bool m_realClock = false;
    uint64_t m_realOffset = 0;
    std::set<std::pair<UINT, UINT>> m_grabbed;
    std::set<std::pair<UINT, UINT>> m_reservedElsewhere;
    std::set<std::pair<UINT, UINT>> m_unreachable;
    unsigned m_saverHeldBehind = 0;
    std::set<std::string> m_namesElsewhere;
    std::map<std::string, std::function<void(const std::vector<std::string>&)>> m_programs;
    std::map<std::string, int> m_startCounts;
    platform::ProgramStart m_lastStart;
    size_t m_waits = 0;
    int m_beeps = 0;
    bool m_userSession = false;
    int m_dpi = 96;
    std::vector<RECT> m_monitors;
    std::set<int> m_saverHolds;
    int m_nextSaverHold = 1;
};

// The current headless backend, or null when another backend is current.
HeadlessBackend* Current();

} // namespace headless
