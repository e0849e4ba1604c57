/*
 * Draws two small icons, passes messages to a hook or to the owner, and runs a modal dialog from a
 * template built on the stack. Failures go through one shared code: SetCommDlgError stores it,
 * RunCommonDialog stores one when the dialog could not run, and CommDlgExtendedError reads it
 * back. RunCommonDialog leaves the code as it was on OK and Cancel, so an earlier value stays
 * until something stores another.
 */
#include "platform/ui/CommonDialog.h"

#include "platform/ui/Paint3d.h"

namespace platform::ui {

namespace {
DWORD g_error = 0;
} // namespace

void SetCommDlgError(DWORD error) {
    g_error = error;
}

// A null hook counts as "not handled", so a dialog procedure can call this without testing the
// hook first.
bool CallHook(CommonHook hook, HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    return hook && hook(dialog, msg, wParam, lParam) != 0;
}

void SendCommonHelp(HWND dialog, HWND owner, LPARAM record) {
    if (!owner)
        return;
    UINT msg = RegisterWindowMessageA(HELPMSGSTRINGA);
    SendMessageA(owner, msg, reinterpret_cast<WPARAM>(dialog), record);
}

// The fills go down before the lines that cross them. The black lines at the right and bottom lie
// just outside the outline and give the folder its shadow.
void DrawFolderIcon(HDC dc, int x, int y, bool open) {
    COLORREF outline = RGB(128, 128, 0);
    COLORREF body = RGB(255, 255, 0);
    COLORREF shade = RGB(192, 192, 0);
    paint::Fill(dc, RECT{x + 1, y + 2, x + 7, y + 4}, body);
    paint::HLine(dc, x + 2, x + 6, y + 1, outline);
    paint::VLine(dc, x + 1, y + 2, y + 4, outline);
    paint::VLine(dc, x + 6, y + 2, y + 4, outline);
    paint::Fill(dc, RECT{x + 1, y + 4, x + 15, y + 14}, body);
    paint::Outline(dc, RECT{x, y + 3, x + 15, y + 14}, outline);
    paint::HLine(dc, x + 1, x + 14, y + 4, RGB(255, 255, 255));
    paint::HLine(dc, x + 1, x + 15, y + 14, RGB(0, 0, 0));
    paint::VLine(dc, x + 15, y + 4, y + 15, RGB(0, 0, 0));
    if (open)
        paint::Fill(dc, RECT{x + 3, y + 7, x + 15, y + 13}, shade);
}

void DrawDocumentIcon(HDC dc, int x, int y) {
    COLORREF black = RGB(0, 0, 0);
    paint::Fill(dc, RECT{x + 3, y + 1, x + 13, y + 15}, RGB(255, 255, 255));
    paint::HLine(dc, x + 2, x + 10, y, black);
    paint::VLine(dc, x + 2, y, y + 16, black);
    paint::HLine(dc, x + 2, x + 14, y + 15, black);
    paint::VLine(dc, x + 13, y + 4, y + 16, black);
    // The folded corner.
    paint::VLine(dc, x + 10, y, y + 4, black);
    paint::HLine(dc, x + 10, x + 14, y + 4, black);
    SetPixelV(dc, x + 11, y + 1, black);
    SetPixelV(dc, x + 12, y + 2, black);
    SetPixelV(dc, x + 13, y + 3, black);
    paint::Fill(dc, RECT{x + 11, y + 2, x + 12, y + 4}, RGB(192, 192, 192));
    // Rows 6, 8, 10 and 12: four grey lines of text.
    for (int row = 6; row <= 12; row += 2)
        paint::HLine(dc, x + 4, x + 11, y + row, RGB(128, 128, 128));
}

BOOL RunCommonDialog(LPCSTR caption, short cx, short cy, const DialogItemTemplate* items,
                     int itemCount, DWORD extraStyle, HWND owner, DLGPROC proc, LPARAM param) {
    DialogTemplate t{};
    // DS_SETFONT makes the dialog code read the font name and size set below.
    t.style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | extraStyle;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.fontFace = "MS Sans Serif";
    t.pointSize = 8;
    t.items = items;
    t.itemCount = itemCount;
    INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, owner, proc, param);
    // -1 means that the dialog could not be made. A procedure that ends its dialog with a negative
    // result is reported the same way.
    if (r < 0) {
        SetCommDlgError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    return r == IDOK ? TRUE : FALSE;
}

} // namespace platform::ui

DWORD CommDlgExtendedError() {
    return platform::ui::g_error;
}
