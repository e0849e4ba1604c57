// dialog-gallery: the program's own dialogs, rendered headless to PNG files.
//
//   dialog-gallery [--out DIR]   writes into DIR (default docs/ui) and prints the paths:
//     setup-template.png   dialog template 301 made into a plain dialog, its fields filled the
//                          way the Setup dialog fills them (a picture, a message, a speed, the
//                          hot key Ctrl+Alt+F12 set through the hot key picker, corners, colour)
//     setup-dialog.png     the Setup dialog itself, run modally on a settings file of its own
//                          that holds a picture path, a message, a speed, a colour, the hot key
//                          Ctrl+Alt+F12 and an active corner
//     about.png            the About sheet
//
// The colour swatches of template 301 are the display controls' own (VELKCOLOR32).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "about/AboutSheet.h"
#include "controls/ColorSwatch.h"
#include "controls/DisplayClasses.h"
#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"
#include "resources/SetupTemplate.h"
#include "settings/SaverSettings.h"
#include "setup/HotKeyPicker.h"
#include "setup/SetupDialog.h"

namespace fs = std::filesystem;
using namespace setup_template;

namespace {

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
    if (auto* swatch =
            dynamic_cast<ColorSwatch*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, kColorSwatch))))
        swatch->SetColor(RGB(0, 0, 128));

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

// Runs `show` with a modal idle hook that saves the modal window to `file` on its first idle
// moment and then closes it with `closeCommand`.
bool SaveModal(const fs::path& file, UINT closeCommand, std::vector<std::string>& written,
               void (*show)()) {
    bool ok = false;
    int step = 0;
    platform::ui::SetModalIdleHook([&](HWND modal) {
        if (step++ == 0) {
            ok = SaveWindow(modal, file, written);
            PostMessageA(modal, WM_COMMAND, closeCommand, 0);
        } else if (step > 20 && IsWindow(modal)) {
            EndDialog(modal, IDCANCEL);
        }
        return true;
    });
    show();
    platform::ui::SetModalIdleHook(nullptr);
    Pump(nullptr);
    return ok;
}

bool RenderSetupDialog(const fs::path& dir, std::vector<std::string>& written) {
    // A settings folder of its own, so the user's settings are neither shown nor touched.
    std::string folder = (fs::temp_directory_path() / "orvane-gallery-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return false;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string oldConfigHome = old ? old : "";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    SaverSettings::Initialize();
    SaverSettings::Bitmap().Write("/home/ann/Pictures/lake.bmp");
    SaverSettings::Message().Write("Gone fishing - back at four");
    SaverSettings::Speed().Write(250);
    SaverSettings::Color().Write(RGB(0, 0, 128));
    SaverSettings::SleepHotkey().Write(0x1005007B); // Ctrl+Alt+F12
    SaverSettings::ActiveCorner().Write(SaverSettings::kCornerTopRight);
    SaverSettings::InactiveCorner().Write(SaverSettings::kCornerNone);
    SaverSettings::OnTop().Write(true);

    const bool ok = SaveModal(dir / "setup-dialog.png", IDCANCEL, written, [] {
        SetupDialog dialog(nullptr);
        dialog.DoModal();
    });

    if (old)
        setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    SaverSettings::Initialize();
    std::error_code ec;
    fs::remove_all(folder, ec);
    return ok;
}

bool RenderAboutSheet(const fs::path& dir, std::vector<std::string>& written) {
    return SaveModal(dir / "about.png", IDOK, written,
                     [] { ShowAboutSheet(nullptr, 2, 258, 100, 2); });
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
    // The fresh desktop has forgotten the swatch class registered when the program started.
    RegisterColorClass();
    std::vector<std::string> written;
    const bool ok = RenderSetupTemplate(out, written) && RenderSetupDialog(out, written) &&
                    RenderAboutSheet(out, written);
    for (const std::string& path : written)
        std::printf("%s\n", path.c_str());
    if (!ok) {
        std::fprintf(stderr, "dialog-gallery: cannot render the dialogs into %s\n",
                     out.string().c_str());
        return 1;
    }
    return 0;
}
