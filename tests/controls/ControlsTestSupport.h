// Shared pieces of the display controls' tests: a fresh headless desktop with the control
// library and the program's display classes registered, the C locale and UTC, [Intl] settings
// written to win.ini, a host dialog in "MS Sans Serif" 8 for the controls, and pixel reading.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "controls/DisplayClasses.h"
#include "drawing/ScratchBitmapPool.h"
#include "drawing/SysColorCache.h"
#include "mlib/MString.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/fw/CWnd.h"
#include "platform/ui/Install.h"

namespace controlstest {

// The calendar time of a UTC date and time (the tests run in UTC).
inline std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return timegm(&tm);
}

// The screen pixel at (x, y) as a colour reference.
inline COLORREF ScreenPixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

// The pixel at client (x, y) of `hwnd`, read from the screen.
inline COLORREF ClientPixel(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return ScreenPixel(p.x, p.y);
}

const DialogItemTemplate kNoItems[] = {{"static", "", -1, 0, 0, 0, 0, 0}};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C", 1);
        setenv("TZ", "UTC", 1);
        tzset();
        platform::ui::Install();
        headless::ResetDesktop();
        ResetSysColorCache();
        // A fresh desktop has forgotten every class the program registered.
        ASSERT_TRUE(RegisterDisplayClasses());
        ASSERT_TRUE(RegisterColorClass());
        SetIntl("iTime", "0");
        SetIntl("sLongDate", "dddd, MMMM d, yyyy");
        SetIntl("sTime", ":");
        SetIntl("iTLZero", "0");
        headless::SetLocalTime(Utc(1996, 9, 25, 9, 7, 3));
        static const DialogTemplate host = {static_cast<DWORD>(WS_POPUP | WS_VISIBLE | DS_SETFONT),
                                            0,
                                            0,
                                            0,
                                            300,
                                            150,
                                            "",
                                            "MS Sans Serif",
                                            8,
                                            kNoItems,
                                            0};
        m_host = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &host, nullptr, nullptr, 0);
        ASSERT_TRUE(m_host);
        headless::PumpUntilIdle();
    }

    void TearDown() override {
        if (IsWindow(m_host))
            DestroyWindow(m_host);
        ScratchBitmapPool::Instance().DeleteFreeBitmaps();
    }

    // Writes an [Intl] key to win.ini (the platform announces the change).
    static void SetIntl(const char* key, const char* value) {
        WriteProfileStringA("intl", key, value);
    }

    // A visible control of `className` in the host dialog, at pixel coordinates.
    HWND MakeControl(const char* className, const char* text, int x, int y, int width, int height,
                     DWORD style = 0, int id = 100) {
        HWND h = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                 height, m_host, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
        headless::PumpUntilIdle();
        return h;
    }

    template <class T> static T* ObjectOf(HWND hwnd) {
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(hwnd));
    }

    // The width of `text` in the host's font.
    int TextWidth(const char* text) const {
        HDC dc = GetDC(m_host);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(m_host, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPointA(dc, text, static_cast<int>(strlen(text)), &size);
        SelectObject(dc, old);
        ReleaseDC(m_host, dc);
        return size.cx;
    }

    // A control width whose text rectangle is exactly `textWidth` wide (the frame and its
    // insets take 11 pixels).
    static int WidthFor(int textWidth) { return textWidth + 11; }

    HWND m_host = nullptr;
};

} // namespace controlstest
