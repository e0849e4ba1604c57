/*
 * Keeps a desktop's clock, screen, hot keys, names and startable programs as plain member data
 * that a script sets up and reads back. Wall time and idle time are both derived from MonotonicMs,
 * which gives either the virtual tick or the real clock shifted by an offset, so switching clocks
 * carries both on without a jump. The script-side setters fill the sets and maps that the driver
 * calls consult, so they must run before the call they are meant to affect.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <thread>
#include <time.h>

#include "platform/backend/headless/Headless.h"
#include "platform/core/DisplayDensity.h"
#include "platform/core/InputSink.h"
#include "platform/core/Monitors.h"
#include "platform/core/WaitSource.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowSystem.h"

namespace headless {

namespace {

uint64_t RealMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// 2026-01-15 12:00:00 UTC.
constexpr std::time_t kDefaultLocalTime = 1768478400;

} // namespace

HeadlessBackend::HeadlessBackend(int width, int height, uint64_t startTick)
    : m_now(startTick), m_lastInput(startTick) {
    m_screen.Resize(width, height, platform::PixelFromColorRef(RGB(0, 128, 128)));
    m_localBase = kDefaultLocalTime;
    // Ties the default date to the starting tick: after Advance(90000), CurrentTime gives
    // 1768478400 + 90.
    m_localBaseTick = startTick;
    // The simulated desktop's density setting, as Xft.dpi is a real desktop's.
    if (const char* dpi = getenv(kDpiVariable))
        m_dpi = platform::ParseDpiSetting(dpi).value_or(platform::kDefaultDpi);
    // Its monitors, written as X geometries; a list that cannot be read leaves one monitor.
    if (const char* monitors = getenv(kMonitorsVariable))
        m_monitors = platform::ParseMonitorList(monitors).value_or(std::vector<RECT>{});
}

void HeadlessBackend::SetDpi(int dpi) {
    m_dpi = std::clamp(dpi, platform::kMinDpi, platform::kMaxDpi);
}

uint64_t HeadlessBackend::MonotonicMs() {
    return m_realClock ? RealMs() - m_realOffset : m_now;
}

std::time_t HeadlessBackend::CurrentTime() {
    uint64_t elapsed = MonotonicMs() - m_localBaseTick;
    // Part seconds are dropped: 1999 ms after the base adds 1.
    return m_localBase + static_cast<std::time_t>(elapsed / 1000);
}

void HeadlessBackend::SetLocalTime(std::time_t t) {
    m_localBase = t;
    // The new base counts from this moment, so time that passed before the call is not added to t.
    m_localBaseTick = MonotonicMs();
}

void HeadlessBackend::UseRealClock(bool real) {
    // While the real clock runs, m_now is stale. Without this return a second call with true would
    // compute the offset from it and set the time back.
    if (real == m_realClock)
        return;
    // With RealMs at 500000 and m_now at 2000 the offset becomes 498000, so a reading 30 ms later
    // gives 2030.
    if (real) {
        // Continue from the virtual tick so nothing jumps.
        m_realOffset = RealMs() - m_now;
    } else {
        // Freezes the virtual tick at the last real reading; whatever Advance added to m_now in
        // the meantime is overwritten.
        m_now = RealMs() - m_realOffset;
    }
    m_realClock = real;
}

void HeadlessBackend::WaitForEvents(std::optional<uint64_t> deadlineMs) {
    ++m_waits;
    // Real descriptors (a bus connection in a test) are served as they are, never waited on:
    // nothing real may hold up the virtual clock.
    platform::DispatchWaitSources();
    if (m_realClock) {
        // With no deadline the sleep is one second, after which the caller gets control back.
        if (!deadlineMs)
            deadlineMs = MonotonicMs() + 1000;
        // One reading serves both the test and the subtraction. The values are unsigned, so a
        // deadline that passed between two readings would wrap into a huge sleep.
        uint64_t now = MonotonicMs();
        if (*deadlineMs > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(*deadlineMs - now));
        return;
    }
    if (!deadlineMs) {
        // Nothing is scheduled and no script can run while the program waits: it would wait
        // forever. That is a fault of the test driving it, so say so plainly.
        fprintf(stderr, "headless: the message loop waits for input that no script can give\n");
        abort();
    }
    // A deadline already passed leaves the tick alone, as the clock must not run backwards.
    if (*deadlineMs > m_now)
        m_now = *deadlineMs;
}

bool HeadlessBackend::TopLevelSurface(HWND topLevel, platform::Surface** surface, POINT* origin) {
    RECT r;
    // Windows draw into the one screen surface, so the origin is the window's own screen position.
    // On failure both outputs stay untouched.
    if (!GetWindowRect(topLevel, &r))
        return false;
    *surface = &m_screen.Get();
    *origin = POINT{r.left, r.top};
    return true;
}

DWORD HeadlessBackend::IdleSeconds() {
    return static_cast<DWORD>((MonotonicMs() - m_lastInput) / 1000);
}

bool HeadlessBackend::GrabHotKey(UINT modifiers, UINT virtKey) {
    if (m_reservedElsewhere.count({modifiers, virtKey}))
        return false;
    // The set holds a pair once, so grabbing it twice succeeds and a single ungrab undoes both.
    m_grabbed.insert({modifiers, virtKey});
    return true;
}

void HeadlessBackend::UngrabHotKey(UINT modifiers, UINT virtKey) {
    m_grabbed.erase({modifiers, virtKey});
}

bool HeadlessBackend::HoldName(const std::string& name) {
    // Nothing is recorded for a name held here, which is why ReleaseName has no work to do.
    return !IsNameHeldElsewhere(name);
}

void HeadlessBackend::ReleaseName(const std::string&) {}

bool HeadlessBackend::IsNameHeldElsewhere(const std::string& name) {
    // The set orders names with regard to case, so finding one in any case takes a scan.
    for (const auto& n : m_namesElsewhere)
        if (strcasecmp(n.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

bool HeadlessBackend::TakeName(const std::string& name) {
    HoldNameElsewhere(name, false);
    return true;
}

UINT HeadlessBackend::RegisterMessageName(const std::string& name) {
    return GlobalAddAtomA(name.c_str());
}

std::string HeadlessBackend::ProgramKey(const std::string& file) {
    std::string k = file;
    size_t slash = k.find_last_of('/');
    if (slash != std::string::npos)
        k = k.substr(slash + 1);
    // Lower case comes first so that the suffix test also meets ".EXE": "/opt/Viewer.EXE" becomes
    // "viewer". A name that is just ".exe" is kept, since cutting it would leave an empty key.
    std::transform(k.begin(), k.end(), k.begin(), ::tolower);
    if (k.size() > 4 && k.compare(k.size() - 4, 4, ".exe") == 0)
        k.resize(k.size() - 4);
    return k;
}

int HeadlessBackend::StartProgram(const platform::ProgramStart& start) {
    auto it = m_programs.find(ProgramKey(start.file));
    if (it == m_programs.end())
        return ERROR_FILE_NOT_FOUND;
    // Counted and recorded before the program runs, so its own code already sees this start.
    ++m_startCounts[it->first];
    m_lastStart = start;
    const std::vector<std::string>& args = start.args;
    // The program's windows belong to another (simulated) process.
    platform::WindowSystem& ws = platform::WindowSystem::Get();
    DWORD pid = ws.nextSimulatedProcess++;
    // A copy, so the running function survives if the program registers its own name again.
    auto main = it->second;
    platform::ScopedProcess scope(pid);
    main(args);
    // By the ShellExecuteA convention values above 32 mean success, so 42 cannot be taken for an
    // error code such as ERROR_FILE_NOT_FOUND.
    return 42;
}

void HeadlessBackend::Resize(int width, int height) {
    m_screen.Resize(width, height, platform::PixelFromColorRef(GetSysColor(COLOR_BACKGROUND)));
}

void HeadlessBackend::ReserveHotKeyElsewhere(UINT modifiers, UINT virtKey) {
    m_reservedElsewhere.insert({modifiers, virtKey});
}

void HeadlessBackend::HoldNameElsewhere(const std::string& name, bool held) {
    if (held)
        m_namesElsewhere.insert(name);
    else
        m_namesElsewhere.erase(name);
}

void HeadlessBackend::RegisterProgram(const std::string& name,
                                      std::function<void(const std::vector<std::string>&)> main) {
    m_programs[ProgramKey(name)] = std::move(main);
}

int HeadlessBackend::StartCount(const std::string& name) const {
    auto it = m_startCounts.find(ProgramKey(name));
    return it == m_startCounts.end() ? 0 : it->second;
}

int HeadlessBackend::HoldSaver() {
    // Numbers rise and are not reused, so releasing a hold twice gives false the second time
    // instead of ending a later hold.
    int hold = m_nextSaverHold++;
    m_saverHolds.insert(hold);
    return hold;
}

bool HeadlessBackend::ReleaseSaver(int hold) {
    return m_saverHolds.erase(hold) > 0;
}

} // namespace headless
