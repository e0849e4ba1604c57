// The main window's resources: menu 2, accelerator table 2 and the control panel's dialog
// template 300. Command and control ids are the ones the main window's code handles; the
// positions are dialog units.
#include <iterator>

#include "platform/core/ResourceTable.h"
#include "platform/ui/WinCtl.h"

namespace {

// ---- Menu 2 ------------------------------------------------------------------------------------
// Item 111 is part of the resource; the main window deletes it when it is created, because the
// companion library that would answer it is never loaded.
const MenuItemTemplate kFileMenu[] = {
    menu::Item("&Setup...\tAlt+S", 100),
    menu::Separator(),
    menu::Item("E&xit Screen Saver", 101),
};
const MenuItemTemplate kHelpMenu[] = {
    menu::Item("&Contents\tF1", 102),
    menu::Item("&Search for Help on...", 104),
    menu::Item("&How to Use Help", 105),
    menu::Separator(),
    menu::Item("&VELK Software Newsletter", 115),
    menu::Item("VELK &Order Form", 108),
    menu::Separator(),
    menu::Item("&About VELK Screen Saver...", 106),
    menu::Item("S&ystem Status...", 111),
};
const MenuItemTemplate kMenuBar[] = {
    menu::Popup("&File", kFileMenu),
    menu::Popup("&Help", kHelpMenu),
};
const MenuTemplate kMainMenu = {kMenuBar, static_cast<int>(std::size(kMenuBar))};

// ---- Accelerator table 2: F1 asks for help on the active window --------------------------------
const ACCEL kMainAccelerators[] = {{FVIRTKEY, VK_F1, 57670}};

// ---- Dialog template 300: the control panel, the main window's whole client area ---------------
constexpr DWORD kStaticNoPrefix = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;

const DialogItemTemplate kPanelItems[] = {
    dlg::GroupBox("Screen Saver Type", -1, 5, 2, 124, 106),
    dlg::ListBox(400, 9, 14, 117, 90, WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOINTEGRALHEIGHT),
    dlg::LText("Timeout:", -1, 10, 115, 29, 8),
    dlg::EditText(401, 43, 112, 23, 12, ES_AUTOHSCROLL),
    dlg::PushButton("&Setup...", 402, 79, 111, 37, 14),
    dlg::Control("", -1, "static", WS_VISIBLE | SS_BLACKRECT, 130, 5, 155, 120),
    dlg::LText("", 404, 134, 9, 147, 112),
    dlg::Control("", -1, "VELKDILDATE32", kStaticNoPrefix | SS_CENTER, 0, 128, 80, 12),
    dlg::Control("", -1, "VELKDILTIME32", kStaticNoPrefix | SS_CENTER, 80, 128, 40, 12),
    dlg::Control("", 403, "VELKDIL32", kStaticNoPrefix | SS_LEFT, 120, 128, 170, 12),
};
const DialogTemplate kControlPanel = {static_cast<DWORD>(WS_CHILD | DS_SETFONT | DS_CONTROL),
                                      0,
                                      0,
                                      0,
                                      290,
                                      140,
                                      "",
                                      "MS Sans Serif",
                                      8,
                                      kPanelItems,
                                      static_cast<int>(std::size(kPanelItems))};

} // namespace

PLATFORM_RESOURCE(g_mainMenuResource, RT_MENU, 2, &kMainMenu, 0);
PLATFORM_RESOURCE(g_mainAcceleratorResource, RT_ACCELERATOR, 2, kMainAccelerators,
                  sizeof kMainAccelerators);
PLATFORM_RESOURCE(g_controlPanelResource, RT_DIALOG, 300, &kControlPanel, 0);
