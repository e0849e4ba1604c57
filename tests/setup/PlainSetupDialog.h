// Template 301 made into a plain modeless dialog (no dialog class behind it), for tests of what
// works on its controls by id. The colour swatch class of the display controls is stood in for
// by a black rectangle when the test binary does not register the real one.
#pragma once

#include <gtest/gtest.h>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"
#include "resources/SetupTemplate.h"

class PlainSetupDialog {
public:
    PlainSetupDialog() {
        platform::ui::Install();
        headless::ResetDesktop();
        WNDCLASSA existing{};
        if (!GetClassInfoA(nullptr, "VELKCOLOR32", &existing)) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            wc.lpszClassName = "VELKCOLOR32";
            RegisterClassA(&wc);
        }
        hwnd = CreateDialogParamA(
            GetModuleHandleA(nullptr), MAKEINTRESOURCEA(setup_template::kTemplateId), nullptr,
            [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; }, 0);
        EXPECT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
    }
    ~PlainSetupDialog() {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
    PlainSetupDialog(const PlainSetupDialog&) = delete;
    PlainSetupDialog& operator=(const PlainSetupDialog&) = delete;

    HWND Item(int id) const { return GetDlgItem(hwnd, id); }

    HWND hwnd = nullptr;
};
