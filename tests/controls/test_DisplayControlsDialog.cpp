// A dialog holding every display control, as a program's dialog template places them: checked
// for its centring and its controls' frames and texts, and written to a PNG picture
// (pictures/display-controls.png in the build folder) for people to look at.
#include <filesystem>

#include "controls/ColorSwatch.h"
#include "controls/DateDisplay.h"
#include "controls/ElapsedTimerDisplay.h"
#include "controls/StatusLine.h"
#include "controls/TimeDisplay.h"
#include "mlib/MDialog.h"
#include "platform/core/ResourceTable.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

// The labels get -1 because the test looks none of them up; the display controls need distinct
// ids, since GetDlgItem finds them by id.
enum {
    kTemplate = 4242,
    kStatus = 403,
    kDate = 404,
    kTime = 405,
    kTimer = 406,
    kSwatch = 505,
};

constexpr DWORD kVisible = WS_VISIBLE;
// Positions and sizes are in dialog units, which the dialog manager scales by the dialog's font,
// so the checks below work from each control's real client rectangle and not from these numbers.
const DialogItemTemplate kItems[] = {
    dlg::LText("Status line:", -1, 7, 9, 44, 8),
    dlg::Control("Ready to save the screen", kStatus, kStatusLineClassName, kVisible, 54, 7, 140,
                 12),
    dlg::LText("Date:", -1, 7, 25, 44, 8),
    dlg::Control("", kDate, kDateDisplayClassName, kVisible | SS_CENTER, 54, 23, 80, 12),
    dlg::LText("Time:", -1, 7, 41, 44, 8),
    dlg::Control("", kTime, kTimeDisplayClassName, kVisible | SS_CENTER, 54, 39, 40, 12),
    dlg::LText("Elapsed:", -1, 7, 57, 44, 8),
    dlg::Control("", kTimer, kElapsedTimerDisplayClassName, kVisible | SS_CENTER, 54, 55, 40, 12),
    dlg::LText("&Background:", -1, 7, 74, 44, 8),
    dlg::Control("", kSwatch, kColorSwatchClassName, kVisible, 54, 71, 19, 14),
    dlg::DefPushButton("OK", IDOK, 144, 71, 50, 14),
};
// The item count is worked out from the array, so a new item above needs no change here.
const DialogTemplate kDialog = {
    static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT),
    0,
    0,
    0,
    201,
    92,
    "Display Controls",
    "MS Sans Serif",
    8,
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0])};
PLATFORM_RESOURCE(kControlsDialog, RT_DIALOG, kTemplate, &kDialog, 0);

using DisplayControlsDialogTest = ControlsTest;

TEST_F(DisplayControlsDialogTest, ShowsEveryControlCentredOnTheScreen) {
    DestroyWindow(m_host);
    MDialog dialog(kTemplate);
    ASSERT_TRUE(dialog.Create(kTemplate));
    HWND d = dialog.m_hWnd;
    // From the fixture's start at 9:07:03, 65 seconds lead to 9:08:08, so the time display must
    // have passed a minute change and the counter a carry from seconds to minutes.
    headless::AdvanceClock(65000); // the date and time show; the counter reads 00:01:05
    ObjectOf<ColorSwatch>(GetDlgItem(d, kSwatch))->SetColor(RGB(128, 0, 0));
    // Runs the pending paints, since the checks below read pixels.
    headless::PumpUntilIdle();

    // Centred on the screen: no visible parent.
    RECT r;
    GetWindowRect(d, &r);
    // The sums hold for a 640 by 480 screen, and integer division drops the half pixel of an odd
    // remainder.
    EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (480 - (r.bottom - r.top)) / 2);

    EXPECT_STREQ(ObjectOf<StatusLine>(GetDlgItem(d, kStatus))->GetText(),
                 "Ready to save the screen");
    EXPECT_STREQ(ObjectOf<DateDisplay>(GetDlgItem(d, kDate))->GetText(), "Wed, Sep 25, 1996");
    EXPECT_STREQ(ObjectOf<TimeDisplay>(GetDlgItem(d, kTime))->GetText(), "9:08 AM");
    EXPECT_STREQ(ObjectOf<ElapsedTimerDisplay>(GetDlgItem(d, kTimer))->GetText(), "00:01:05");

    // Every text control shows its sunken frame and some text inside it.
    for (int id : {kStatus, kDate, kTime, kTimer}) {
        HWND c = GetDlgItem(d, id);
        RECT cr;
        GetClientRect(c, &cr);
        // The first point is the start of the dark top edge, the second the white bottom right
        // corner, so both ends of the frame are checked whatever the control's size.
        EXPECT_EQ(ClientPixel(c, 3, 1), GetSysColor(COLOR_BTNSHADOW)) << id;
        EXPECT_EQ(ClientPixel(c, cr.right - 4, cr.bottom - 2), RGB(255, 255, 255)) << id;
        int ink = 0;
        // The bounds keep the scan inside the frame, within the room left for text. Each pixel
        // that is not the face colour adds one, and asking for more than 20 keeps a few stray
        // pixels from passing as text.
        for (int y = 2; y < cr.bottom - 2; ++y)
            for (int x = 5; x < cr.right - 6; ++x)
                ink += ClientPixel(c, x, y) != GetSysColor(COLOR_BTNFACE);
        EXPECT_GT(ink, 20) << id;
    }
    HWND swatch = GetDlgItem(d, kSwatch);
    // The swatch is filled right to its corner pixel, unlike the text controls, whose frame is
    // inset.
    EXPECT_EQ(ClientPixel(swatch, 0, 0), RGB(128, 0, 0));

    const std::filesystem::path dir = std::filesystem::path(ORVANE_PICTURE_DIR);
    // Makes the folder for the picture if it is missing; one that exists is no error.
    std::filesystem::create_directories(dir);
    // Saves the whole screen, so it has to run while the dialog is still up.
    EXPECT_TRUE(platform::gdi::SaveScreenPng((dir / "display-controls.png").c_str()));
    dialog.DestroyWindow();
}

} // namespace
