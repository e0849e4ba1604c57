// dialog-gallery: the program's own dialogs, rendered headless to PNG files.
//
//   dialog-gallery [--out DIR]   writes into DIR (default docs/ui) and prints the paths:
//     setup-template.png   dialog template 301 made into a plain dialog, its fields filled the
//                          way the Setup dialog fills them (a picture, a message, a speed, the
//                          hot key Ctrl+Alt+F12 set through the hot key picker, corners, colour)
//     about.png            the About sheet
//
// The colour swatches of template 301 belong to the display controls; when those are not part
// of this program a plain rectangle in the swatch's colour stands in for them.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "about/AboutSheet.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"
#include "resources/SetupTemplate.h"
#include "setup/HotKeyPicker.h"

namespace fs = std::filesystem;
using namespace setup_template;

namespace {

// A stand-in swatch: its colour is its window's user data (0, black, until set).
LRESULT CALLBACK SwatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongA(hwnd, GWL_USERDATA)));
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterSwatchStandIn() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, "VELKCOLOR32", &existing))
        return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = SwatchProc;
    wc.lpszClassName = "VELKCOLOR32";
    RegisterClassA(&wc);
}

void Pump(HWND dialog) {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (dialog && IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool SaveWindow(HWND hwnd, const fs::path& path, std::vector<std::string>& written) {
    if (!platform::gdi::SaveWindowPng(hwnd, path.string().c_str(), false))
        return false;
    written.push_back(path.string());
    return true;
}

bool RenderSetupTemplate(const fs::path& dir, std::vector<std::string>& written) {
    HWND dialog = CreateDialogParamA(
        GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTemplateId), nullptr,
        [](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR { return msg == WM_INITDIALOG; }, 0);
    if (!dialog)
        return false;
    // Centred on the screen, as the Setup dialog centres itself over the main window.
    RECT r;
    GetWindowRect(dialog, &r);
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    SetDlgItemTextA(dialog, kBitmapEdit, "/home/ann/Pictures/lake.bmp");
    SetDlgItemTextA(dialog, kMessageEdit, "Gone fishing - back at four");
    HWND speed = GetDlgItem(dialog, kSpeed);
    SetScrollRange(speed, SB_CTL, 0, 100, FALSE);
    SetScrollPos(speed, SB_CTL, 25, TRUE);
    SetWindowLongA(GetDlgItem(dialog, kColorSwatch), GWL_USERDATA, RGB(0, 0, 128));

    CComboBox combo;
    combo.Attach(GetDlgItem(dialog, kKeyCombo));
    HotKeyFields fields;
    fields.ctrlBox = GetDlgItem(dialog, kCtrlBox);
    fields.altBox = GetDlgItem(dialog, kAltBox);
    fields.shiftBox = GetDlgItem(dialog, kShiftBox);
    fields.value = 0x1005007B; // Ctrl+Alt+F12, as stored
    FillHotKeyList(&combo, 20951);
    SetHotKeyControls(&combo, &fields);
    combo.Detach();

    CheckDlgButton(dialog, kActiveTopRight, BST_CHECKED);
    CheckDlgButton(dialog, kInactiveNone, BST_CHECKED);
    CheckDlgButton(dialog, kOnTop, BST_CHECKED);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, kBitmapEdit));
    SendDlgItemMessageA(dialog, kBitmapEdit, EM_SETSEL, 0, -1);
    Pump(dialog);
    const bool ok = SaveWindow(dialog, dir / "setup-template.png", written);
    DestroyWindow(dialog);
    Pump(nullptr);
    return ok;
}

bool RenderAboutSheet(const fs::path& dir, std::vector<std::string>& written) {
    bool ok = false;
    int step = 0;
    platform::ui::SetModalIdleHook([&](HWND sheet) {
        if (step++ == 0) {
            ok = SaveWindow(sheet, dir / "about.png", written);
            PostMessageA(sheet, WM_COMMAND, IDOK, 0);
        } else if (step > 20 && IsWindow(sheet)) {
            EndDialog(sheet, IDCANCEL);
        }
        return true;
    });
    ShowAboutSheet(nullptr, 2, 258, 100, 2);
    platform::ui::SetModalIdleHook(nullptr);
    Pump(nullptr);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    fs::path out = "docs/ui";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: dialog-gallery [--out DIR]\n");
            return 2;
        }
    }
    setenv("ORVANE_BACKEND", "headless", 1);
    std::error_code ec;
    fs::create_directories(out, ec);
    headless::ResetDesktop(640, 480);
    platform::ui::Install();
    RegisterSwatchStandIn();
    std::vector<std::string> written;
    const bool ok = RenderSetupTemplate(out, written) && RenderAboutSheet(out, written);
    for (const std::string& path : written)
        std::printf("%s\n", path.c_str());
    if (!ok) {
        std::fprintf(stderr, "dialog-gallery: cannot render the dialogs into %s\n",
                     out.string().c_str());
        return 1;
    }
    return 0;
}
