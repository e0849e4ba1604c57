// The library's shared state: references, the hidden window, the string table check and the
// re-read of [Intl] on a settings change.
#include "caltime/CalTimeLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "CalTimeTestSupport.h"
#include "caltime/CalTime.h"
#include "caltime/CalTimeRef.h"
#include "caltime/TimeStringsBlock.h"
#include "caltime/TimeStringsEntries.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WinKernel.h"
#include "platform/core/WinUser.h"

using caltimetest::CalTimeFixture;

namespace {

constexpr size_t kBlockSize = timestrings::BlockSize(kTimeStringsEntries);
// Tables the library must refuse: one entry short in the count, and a wrong marker.
constexpr auto kShortCountBlock = timestrings::BuildBlock<kBlockSize>(kTimeStringsEntries, 110);
constexpr auto kWrongMarkerBlock =
    timestrings::BuildBlock<kBlockSize>(kTimeStringsEntries, 111, 0x7FFFFFFE);
// A block too short to hold even its index.
constexpr unsigned char kTruncatedBlock[8] = {0xFF, 0xFF, 0xFF, 0x7F, 111, 0, 0, 0};

class CalTimeLibraryTest : public CalTimeFixture {
protected:
    void SetUp() override {
        CalTimeFixture::SetUp();
        WriteProfileStringA("Intl", nullptr, nullptr);
    }

    void TearDown() override {
        platform::RemoveAddedResources();
        CalTimeLibrary::Instance().ForgetResourceLocation();
        WriteProfileStringA("Intl", nullptr, nullptr);
        CalTimeFixture::TearDown();
    }

    // Stands `data` in for the compiled-in table until the end of the test.
    static void ReplaceTable(const void* data, uint32_t size) {
        platform::ResourceRecord record{0, "TimeStrings", 1, nullptr, data, size, 0};
        platform::AddResource(record);
        CalTimeLibrary::Instance().ForgetResourceLocation();
    }

    static std::string Format(const CalTime& t, const char* format) {
        char buffer[256];
        std::strcpy(buffer, "previous");
        int length = t.Format(buffer, 255, format);
        EXPECT_EQ(static_cast<size_t>(length), std::strlen(buffer));
        return buffer;
    }

    static size_t CountErrors(int code) {
        size_t count = 0;
        for (const CalTimeErrorRecord& r : Errors()) {
            count += r.code == code ? 1 : 0;
        }
        return count;
    }

    const CalTime m_sample{3, 7, 9, 5, 3, 1996, 8, 0};
};

TEST_F(CalTimeLibraryTest, FirstReferenceStartsAndLastReferenceStops) {
    CalTimeLibrary& library = CalTimeLibrary::Instance();
    EXPECT_EQ(library.RefCount(), 0);
    EXPECT_EQ(library.Window(), nullptr);
    {
        CalTimeRef outer(CalTimeRef::KeepTable::No);
        EXPECT_EQ(library.RefCount(), 1);
        HWND window = library.Window();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(FindWindowA("VELKCalTime32WndClass", "VELKCalTimeWnd"), window);
        EXPECT_FALSE(IsWindowVisible(window));
        {
            CalTimeRef inner(CalTimeRef::KeepTable::No);
            EXPECT_EQ(library.RefCount(), 2);
            EXPECT_EQ(library.Window(), window); // one window for all references
        }
        EXPECT_EQ(library.RefCount(), 1);
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_EQ(library.RefCount(), 0);
    EXPECT_EQ(library.Window(), nullptr);
    EXPECT_EQ(FindWindowA("VELKCalTime32WndClass", nullptr), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeLibraryTest, TableIsReadableOnlyWhileAReferenceKeepsIt) {
    CalTimeLibrary& library = CalTimeLibrary::Instance();
    CalTimeRef program(CalTimeRef::KeepTable::No);
    EXPECT_EQ(library.ReadableTable(), nullptr);
    {
        CalTimeRef formatting(CalTimeRef::KeepTable::Yes);
        EXPECT_NE(library.ReadableTable(), nullptr);
        {
            // A nested reference, with or without the table, leaves the outer one's readable.
            CalTimeRef nested(CalTimeRef::KeepTable::Yes);
            CalTimeRef other(CalTimeRef::KeepTable::No);
            EXPECT_NE(library.ReadableTable(), nullptr);
        }
        EXPECT_NE(library.ReadableTable(), nullptr);
    }
    EXPECT_EQ(library.ReadableTable(), nullptr);

    // A format call finds the table readable, and it is unreadable again afterwards.
    EXPECT_EQ(Format(m_sample, "%lD"), "Tuesday, March 5, 1996");
    EXPECT_EQ(library.ReadableTable(), nullptr);
    EXPECT_EQ(library.RefCount(), 1);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeLibraryTest, FormattingWithoutAProgramReferenceStartsAndStopsTheLibrary) {
    EXPECT_EQ(Format(m_sample, "%lD %lM"), "Tuesday, March 5, 1996 March");
    EXPECT_EQ(Format(m_sample, "%W"), "Tue"); // the table is loaded again on the next start
    EXPECT_EQ(CalTimeLibrary::Instance().RefCount(), 0);
    EXPECT_EQ(CalTimeLibrary::Instance().Window(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeLibraryTest, ForeignTablesAreRefusedAndFormattingFails) {
    struct Case {
        const char* what;
        const void* data;
        uint32_t size;
    } cases[] = {
        {"count 110", kShortCountBlock.data(), static_cast<uint32_t>(kShortCountBlock.size())},
        {"wrong marker", kWrongMarkerBlock.data(), static_cast<uint32_t>(kWrongMarkerBlock.size())},
        {"truncated", kTruncatedBlock, sizeof kTruncatedBlock},
        {"empty", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearErrors();
        ReplaceTable(c.data, c.size);
        {
            CalTimeRef program(CalTimeRef::KeepTable::No);
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_EQ(Errors()[0].code, CTE_INITIALIZE);
            EXPECT_EQ(Errors()[0].value, 0);

            EXPECT_EQ(Format(m_sample, "%lD"), "");
            EXPECT_EQ(Format(m_sample, "plain"), "");
            EXPECT_EQ(CountErrors(CTE_INITIALIZE), 3u);
            EXPECT_EQ(CalTimeLibrary::Instance().ReadableTable(), nullptr);

            // The arithmetic needs no table.
            EXPECT_EQ(m_sample.DayOfWeek(), 2);
            EXPECT_EQ(CalTime(0, 0, 0, 31, 1, 1996, 0, 0).Add(RelTime().FromUnits(TU_MONTH, 1)).day,
                      29);
        }
        platform::RemoveAddedResources();
        CalTimeLibrary::Instance().ForgetResourceLocation();
    }
    // The compiled-in table serves again.
    ClearErrors();
    EXPECT_EQ(Format(m_sample, "%lW"), "Tuesday");
    EXPECT_TRUE(Errors().empty());
}

// A window procedure that refuses to create its window.
LRESULT CALLBACK RefuseCreation(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        return FALSE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(CalTimeLibraryTest, WithoutItsWindowTheLibraryDoesNotStart) {
    // The library uses a class of its name that is already registered; this one's windows
    // cannot be created.
    WNDCLASSA refusing{};
    refusing.lpfnWndProc = RefuseCreation;
    refusing.hInstance = GetModuleHandleA(nullptr);
    refusing.lpszClassName = "VELKCalTime32WndClass";
    ASSERT_NE(RegisterClassA(&refusing), 0);
    {
        CalTimeRef program(CalTimeRef::KeepTable::No);
        EXPECT_EQ(CalTimeLibrary::Instance().Window(), nullptr);
        EXPECT_EQ(CountErrors(CTE_INITIALIZE), 1u);
        EXPECT_EQ(Format(m_sample, "%lD"), "");
        EXPECT_EQ(CountErrors(CTE_INITIALIZE), 2u);
        EXPECT_EQ(m_sample.DayOfYear(), 65);
    }
    EXPECT_EQ(CalTimeLibrary::Instance().RefCount(), 0);
    UnregisterClassA("VELKCalTime32WndClass", GetModuleHandleA(nullptr));
    ClearErrors();
    EXPECT_EQ(Format(m_sample, "%lM"), "March");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CalTimeLibraryTest, IntlChangeAnnouncementsReReadTheSettings) {
    CalTimeRef program(CalTimeRef::KeepTable::No);
    HWND window = CalTimeLibrary::Instance().Window();
    ASSERT_NE(window, nullptr);
    CalTime evening(0, 7, 21, 5, 3, 1996, 8, 0);
    EXPECT_EQ(Format(evening, "%T %p"), "9:07 PM");

    // Written behind the library's back (as another program would), so nothing announces it.
    WritePrivateProfileStringA("Intl", "iTime", "1", "win.ini");
    // Another section's change is not ours; the cache still holds the 12-hour clock.
    EXPECT_EQ(SendMessageA(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Colors")), 0);
    EXPECT_EQ(Format(evening, "%T %p"), "9:07 PM");

    struct Case {
        const char* section; // nullptr: no section named
        const char* iTime;
        const char* text;
    } cases[] = {
        {"intl", "1", "21:07 "}, // the AM and PM defaults are empty on a 24-hour clock
        {"Intl", "0", "9:07 PM"},
        {"INTL", "1", "21:07 "},
        {nullptr, "0", "9:07 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section != nullptr ? c.section : "(none)");
        WritePrivateProfileStringA("Intl", "iTime", c.iTime, "win.ini");
        EXPECT_EQ(SendMessageA(window, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(c.section)), 0);
        EXPECT_EQ(Format(evening, "%T %p"), c.text);
    }
    EXPECT_TRUE(CalTimeLibrary::Instance().Formats().amText[0] == 'A');
    // A change made through the platform's own writer is announced to every window by itself.
    WriteProfileStringA("Intl", "iTime", "1");
    EXPECT_EQ(Format(evening, "%T %p"), "21:07 ");
}

TEST_F(CalTimeLibraryTest, TheHiddenWindowCannotBeClosed) {
    CalTimeRef program(CalTimeRef::KeepTable::No);
    HWND window = CalTimeLibrary::Instance().Window();
    EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(CalTimeLibrary::Instance().Window(), window);
}

TEST_F(CalTimeLibraryTest, AWindowDestroyedFromOutsideIsForgottenAtTheEnd) {
    {
        CalTimeRef program(CalTimeRef::KeepTable::No);
        DestroyWindow(CalTimeLibrary::Instance().Window());
    }
    EXPECT_EQ(CalTimeLibrary::Instance().Window(), nullptr);
    EXPECT_EQ(Format(m_sample, "%M"), "Mar");
}

} // namespace
