// ui-gallery: every standard control, a menu, the message box, the common dialogs, a property
// sheet and the help viewer, in the classic look.
//
//   ui-gallery [--out DIR]      renders the gallery to PNG files in DIR (default docs/ui) on a
//                               headless desktop and prints their paths
//   ui-gallery --interactive    opens the gallery window on the current display and runs until
//                               it is closed; its buttons open the dialogs
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Win.h"
#include "platform/backend/headless/Headless.h"
#include "platform/ui/Install.h"
#include "platform/ui/ModalLoop.h"

namespace fs = std::filesystem;

namespace {

// These ids come back in the low word of WM_COMMAND to the frame, which owns the menu bar, while
// the control ids below go to the gallery dialog. The View menu also uses 130 and 131 as plain
// numbers, so a new menu id must avoid those two as well.
enum {
    kMenuSetup = 100,
    kMenuExit = 101,
    kMenuContents = 102,
    kMenuSearch = 104,
    kMenuHelpOnHelp = 105,
    kMenuAbout = 106,
    kMenuOnTop = 113,
    kMenuSmall = 120,
    kMenuLarge = 121,
};

// The three radio ids must stay consecutive, because FillGallery names only the first and last to
// CheckRadioButton, which clears that whole range before it checks one.
enum {
    kGroup = 1000,
    kLeft = 1001,
    kCentre = 1002,
    kRight = 1003,
    kBlack = 1004,
    kEtched = 1005,
    kIcon = 1006,
    kPush = 1010,
    kDefault = 1011,
    kDisabledPush = 1012,
    kOwnerDraw = 1013,
    kCheck = 1020,
    kCheckOn = 1021,
    kThreeState = 1022,
    kCheckDisabled = 1023,
    kFlat = 1024,
    kRadio1 = 1030,
    kRadio2 = 1031,
    kRadio3 = 1032,
    kEdit = 1040,
    kEditReadOnly = 1041,
    kEditDisabled = 1042,
    kList = 1050,
    kCombo = 1060,
    kDropList = 1061,
    kHScroll = 1070,
    kVScroll = 1071,
    kFileButton = 1080,
    kFontButton = 1081,
    kColorButton = 1082,
    kSheetButton = 1083,
    kMessageButton = 1084,
    kHelpButton = 1085,
    kStatus = 1090,
};

const MenuItemTemplate kFileItems[] = {
    menu::Item("&Setup...\tAlt+S", kMenuSetup),
    menu::Item("Keep on &Top", kMenuOnTop, MF_CHECKED),
    menu::Separator(),
    menu::Item("E&xit Gallery", kMenuExit),
};
const MenuItemTemplate kSizeItems[] = {
    menu::Item("&Small", kMenuSmall, MF_CHECKED | MFT_RADIOCHECK),
    menu::Item("&Large", kMenuLarge),
};
const MenuItemTemplate kViewItems[] = {
    menu::Popup("&Size", kSizeItems),
    menu::Item("&Refresh\tF5", 130),
    menu::Item("&Options...", 131, MF_GRAYED),
};
const MenuItemTemplate kHelpItems[] = {
    menu::Item("&Contents\tF1", kMenuContents),
    menu::Item("&Search for Help on...", kMenuSearch),
    menu::Item("&How to Use Help", kMenuHelpOnHelp),
    menu::Separator(),
    menu::Item("&About Gallery...", kMenuAbout),
};
const MenuItemTemplate kBar[] = {
    menu::Popup("&File", kFileItems),
    menu::Popup("&View", kViewItems),
    menu::Popup("&Help", kHelpItems),
};
// The 3 is the number of entries in kBar, kept by hand: a popup added to the bar needs it raised
// too.
const MenuTemplate kMenu = {kBar, 3};

// The order of the entries matters: it is the order in which Tab visits the controls, and a
// label's underlined letter moves to the next control that can take the focus, so "&Edit:" must
// stand directly before kEdit. Positions and sizes are dialog units, which scale with the dialog's
// font. Items numbered -1 are not looked up by id anywhere.
const DialogItemTemplate kGalleryItems[] = {
    dlg::GroupBox("&Static controls", kGroup, 6, 4, 126, 82),
    dlg::LText("Left aligned text", kLeft, 12, 16, 80, 8),
    dlg::CText("Centred text", kCentre, 12, 27, 80, 8),
    dlg::RText("Right aligned text", kRight, 12, 38, 80, 8),
    dlg::Control("", kBlack, "static", SS_BLACKRECT | WS_VISIBLE, 96, 16, 30, 20),
    dlg::Control("", kEtched, "static", SS_ETCHEDHORZ | WS_VISIBLE, 12, 52, 114, 2),
    dlg::Icon(IDI_EXCLAMATION, kIcon, 12, 58),
    dlg::LText("An icon, a black\nrectangle, a line.", -1, 38, 60, 88, 18),
    dlg::GroupBox("&Buttons", -1, 138, 4, 150, 82),
    dlg::PushButton("&Push", kPush, 144, 16, 42, 14),
    dlg::DefPushButton("&Default", kDefault, 190, 16, 42, 14),
    dlg::PushButton("Disabled", kDisabledPush, 236, 16, 46, 14, WS_DISABLED),
    dlg::AutoCheckBox("&Check box", kCheck, 144, 36, 60, 10),
    dlg::AutoCheckBox("Chec&ked", kCheckOn, 144, 48, 60, 10),
    dlg::Control("&Three state", kThreeState, "button", BS_AUTO3STATE | WS_VISIBLE | WS_TABSTOP,
                 144, 60, 60, 10),
    dlg::AutoCheckBox("Disabled", kCheckDisabled, 144, 72, 60, 10, WS_DISABLED),
    dlg::AutoRadioButton("&Radio one", kRadio1, 210, 36, 60, 10, WS_GROUP | WS_TABSTOP),
    dlg::AutoRadioButton("Radio t&wo", kRadio2, 210, 48, 60, 10),
    dlg::AutoRadioButton("Radio three", kRadio3, 210, 60, 60, 10),
    dlg::Control("", kFlat, "button", BS_AUTOCHECKBOX | BS_FLAT | WS_VISIBLE | WS_TABSTOP, 210, 73,
                 8, 8),
    dlg::Control("Owner", kOwnerDraw, "button", BS_OWNERDRAW | WS_VISIBLE, 236, 70, 46, 12),
    dlg::LText("&Edit:", -1, 6, 94, 30, 8),
    dlg::EditText(kEdit, 38, 92, 94, 12, ES_AUTOHSCROLL),
    dlg::LText("Read-only:", -1, 6, 110, 36, 8),
    dlg::EditText(kEditReadOnly, 44, 108, 88, 12, ES_AUTOHSCROLL | ES_READONLY),
    dlg::EditText(kEditDisabled, 44, 124, 88, 12, ES_AUTOHSCROLL | WS_DISABLED),
    dlg::LText("&List:", -1, 6, 142, 30, 8),
    dlg::ListBox(kList, 6, 152, 126, 58, LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP),
    dlg::LText("C&ombo box:", -1, 138, 94, 48, 8),
    dlg::ComboBox(kCombo, 188, 92, 100, 70, CBS_DROPDOWN | WS_VSCROLL),
    dlg::LText("Drop-down &list:", -1, 138, 110, 50, 8),
    dlg::ComboBox(kDropList, 188, 108, 100, 70, CBS_DROPDOWNLIST | WS_VSCROLL),
    dlg::LText("Fast", -1, 138, 129, 16, 8),
    dlg::ScrollBar(kHScroll, 156, 127, 104, 11, WS_TABSTOP),
    dlg::LText("Slow", -1, 264, 129, 20, 8),
    dlg::ScrollBar(kVScroll, 276, 142, 11, 68, SBS_VERT | WS_TABSTOP),
    dlg::PushButton("&File...", kFileButton, 138, 144, 64, 14),
    dlg::PushButton("F&ont...", kFontButton, 206, 144, 64, 14),
    dlg::PushButton("Colo&r...", kColorButton, 138, 162, 64, 14),
    dlg::PushButton("Propert&ies...", kSheetButton, 206, 162, 64, 14),
    dlg::PushButton("&Message...", kMessageButton, 138, 180, 64, 14),
    dlg::PushButton("&Help...", kHelpButton, 206, 180, 64, 14),
    dlg::Control("Ready.", kStatus, "static", SS_LEFT | SS_NOPREFIX | SS_SUNKEN | WS_VISIBLE, 138,
                 198, 132, 12),
};

// A child without a caption, so that it can fill the client area of the frame. The 294 by 216 are
// dialog units; FrameProc measures the finished window to learn its size in pixels.
const DialogTemplate kGallery = {WS_CHILD | WS_VISIBLE | DS_SETFONT | DS_CONTROL,
                                 0,
                                 0,
                                 0,
                                 294,
                                 216,
                                 "",
                                 "MS Sans Serif",
                                 8,
                                 kGalleryItems,
                                 static_cast<int>(std::size(kGalleryItems))};

// Property sheet pages.
const DialogItemTemplate kPage1Items[] = {
    dlg::GroupBox("Screen Saver", -1, 7, 7, 200, 50),
    dlg::AutoCheckBox("&Password protected", 2001, 14, 20, 100, 10),
    dlg::LText("&Wait:", -1, 14, 36, 24, 8),
    dlg::EditText(2002, 40, 34, 30, 12),
    dlg::LText("minutes", -1, 74, 36, 40, 8),
    dlg::LText("The settings take effect when you choose OK or Apply.", -1, 7, 66, 200, 20),
};
// The last number is the count of kPage1Items and has to follow when an item is added or removed;
// kPage2 below carries its own count, 3, in the same way.
const DialogTemplate kPage1 = {WS_CHILD | DS_SETFONT, 0, 0,           0, 214, 100, "Settings",
                               "MS Sans Serif",       8, kPage1Items, 6};
const DialogItemTemplate kPage2Items[] = {
    dlg::Icon(IDI_ASTERISK, -1, 7, 7),
    dlg::LText("VELK Control Gallery", -1, 40, 10, 160, 8),
    dlg::LText("Version 1.03 for Windows 95", -1, 40, 22, 160, 8),
};
const DialogTemplate kPage2 = {WS_CHILD | DS_SETFONT, 0, 0,           0, 214, 100, "About",
                               "MS Sans Serif",       8, kPage2Items, 3};

// Set by Render or Interactive before the frame exists, since both the Help menu and the Help
// button pass it to WinHelpA.
std::string g_helpFile;
// In interactive mode the gallery reports what the user did on its standard output, one line
// each, for the end-to-end test that drives it.
bool g_report = false;

// Does nothing unless g_report is set, so a rendering run prints only the picture paths. Each line
// is flushed at once: standard output into a pipe is buffered in blocks, and the reading test
// would otherwise wait for a line still held here.
void Report(const std::string& line) {
    if (!g_report)
        return;
    printf("%s\n", line.c_str());
    fflush(stdout);
}

void FillGallery(HWND d) {
    HWND list = GetDlgItem(d, kList);
    for (const char* s :
         {"Random", "Blank Screen", "Bounce", "Eraser", "Wallpaper", "Slide Left", "Slide Right",
          "Centered", "Blinds", "Reflection", "Message", "Month", "Three Months", "Year"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // The index counts in sorted order because the list has LBS_SORT: Blank Screen, Blinds,
    // Bounce, so 2 selects Bounce.
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    for (int id : {kCombo, kDropList}) {
        HWND combo = GetDlgItem(d, id);
        for (const char* s : {"None", "Backspace", "Caps Lock", "Down", "End", "Enter", "Home",
                              "F1", "F2", "F10", "F12"})
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // Index 10 is the last of the eleven strings, so the combo box starts with F12 and the
        // drop-down list with None. Adding or removing a string means checking the 10 again.
        SendMessageA(combo, CB_SETCURSEL, id == kCombo ? 10 : 0, 0);
    }
    SetDlgItemTextA(d, kEdit, "C:\\PICS\\SUN.BMP");
    SetDlgItemTextA(d, kEditReadOnly, "Read only");
    SetDlgItemTextA(d, kEditDisabled, "Disabled");
    CheckDlgButton(d, kCheckOn, BST_CHECKED);
    CheckDlgButton(d, kThreeState, BST_INDETERMINATE);
    CheckDlgButton(d, kCheckDisabled, BST_CHECKED);
    CheckDlgButton(d, kFlat, BST_CHECKED);
    CheckRadioButton(d, kRadio1, kRadio3, kRadio2);
    for (int id : {kHScroll, kVScroll}) {
        // The range is set without a redraw and the position with one, so each bar is painted once
        // with both values. The 0 to 100 range is also what the SB_LEFT and SB_RIGHT cases in
        // GalleryProc assume.
        SetScrollRange(GetDlgItem(d, id), SB_CTL, 0, 100, FALSE);
        SetScrollPos(GetDlgItem(d, id), SB_CTL, 30, TRUE);
    }
}

void SetStatus(HWND d, const std::string& text) {
    SetDlgItemTextA(d, kStatus, text.c_str());
}

void OpenFileDialog(HWND d) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    // The owner is the frame, not the gallery: the gallery is a child window, and it is the
    // top-level window that has to be disabled while a modal dialog is open. The other dialogs
    // opened from here do the same.
    ofn.hwndOwner = GetParent(d);
    // Pairs of a description and a pattern, each ended by a null. The list ends with an empty
    // string, made by the last written null and the one the compiler adds to the literal.
    ofn.lpstrFilter = "Bitmaps (*.bmp)\0*.bmp\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Select Bitmap";
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // A cancelled dialog returns zero, and the status line then keeps its earlier text.
    if (GetOpenFileNameA(&ofn))
        SetStatus(d, std::string("File: ") + file);
}

void OpenFontDialog(HWND d) {
    LOGFONTA lf{};
    // A negative height asks for the height of the characters without the internal leading; at 96
    // dots per inch, 16 pixels are 12 points.
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    lstrcpynA(lf.lfFaceName, "Times New Roman", LF_FACESIZE);
    // CF_USESTYLE makes this buffer both input and output: the dialog writes the name of the
    // chosen style into it, so it needs room for LF_FACESIZE characters.
    char style[LF_FACESIZE] = "";
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = GetParent(d);
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_USESTYLE;
    cf.lpszStyle = style;
    cf.rgbColors = RGB(128, 0, 0);
    if (ChooseFontA(&cf))
        SetStatus(d, std::string("Font: ") + lf.lfFaceName + " " + style);
}

void OpenColorDialog(HWND d) {
    // Static, so that custom colours defined in one opening are still there in the next one during
    // the same run. The dialog needs all 16 entries; the 15 not listed start as black.
    static COLORREF custom[16] = {RGB(255, 255, 255)};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = GetParent(d);
    cc.rgbResult = RGB(0, 128, 128);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorA(&cc)) {
        char text[64];
        // A COLORREF holds red in the lowest byte, then green, then blue. Accepting the initial
        // RGB(0, 128, 128) unchanged therefore shows 128 * 256 + 128 * 65536, which is "Colour:
        // 8421376".
        snprintf(text, sizeof text, "Colour: %lu", static_cast<unsigned long>(cc.rgbResult));
        SetStatus(d, text);
    }
}

// Returning TRUE for WM_INITDIALOG lets the system place the focus; FALSE for the rest leaves
// every other message to the default handling.
INT_PTR CALLBACK PageProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

void OpenSheet(HWND d) {
    // Local storage is enough because the sheet is modal: PropertySheetA returns only after it has
    // closed. PSP_DLGINDIRECT makes each page use pResource as a template in memory, and
    // PSH_PROPSHEETPAGE makes the header take this array through ppsp, so nPages must match its
    // length.
    PROPSHEETPAGEA pages[2]{};
    const DialogTemplate* templates[2] = {&kPage1, &kPage2};
    for (int i = 0; i < 2; ++i) {
        pages[i].dwSize = sizeof pages[i];
        pages[i].dwFlags = PSP_DLGINDIRECT;
        pages[i].pResource = templates[i];
        pages[i].pfnDlgProc = PageProc;
    }
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP;
    h.hwndParent = GetParent(d);
    h.pszCaption = "Gallery Properties";
    h.nPages = 2;
    h.ppsp = pages;
    PropertySheetA(&h);
}

// Returns TRUE for what it has handled and FALSE to leave a message to the dialog manager. Command
// handlers work from the control id and notification code in wParam and never read lParam, which
// is why Render can trigger them with a plain SendMessageA.
INT_PTR CALLBACK GalleryProc(HWND d, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        FillGallery(d);
        return TRUE;
    // There is no test of the control id, since only one control in the template is owner-drawn; a
    // second one would be painted as "Owner" too.
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        RECT r = dis->rcItem;
        // BF_ADJUST shrinks r to the area inside the edge, so the fill and the text that follow do
        // not paint over it. The edge therefore has to come first.
        DrawEdge(dis->hDC, &r, (dis->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED,
                 BF_RECT | BF_ADJUST);
        HBRUSH b = CreateSolidBrush(RGB(255, 255, 192));
        FillRect(dis->hDC, &r, b);
        DeleteObject(b);
        SetBkMode(dis->hDC, TRANSPARENT);
        DrawTextA(dis->hDC, "Owner", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    case WM_HSCROLL:
    // One set of cases serves both bars, because the SB_ codes for left and right have the same
    // values as those for up and down. The bar that moved is found from lParam.
    case WM_VSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        int pos = GetScrollPos(bar, SB_CTL);
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            pos -= 1;
            break;
        case SB_LINERIGHT:
            pos += 1;
            break;
        case SB_PAGELEFT:
            pos -= 10;
            break;
        case SB_PAGERIGHT:
            pos += 10;
            break;
        case SB_THUMBPOSITION:
            pos = HIWORD(wParam);
            break;
        case SB_LEFT:
            pos = 0;
            break;
        case SB_RIGHT:
            pos = 100;
            break;
        default:
            // Codes such as SB_ENDSCROLL and SB_THUMBTRACK end here and change nothing, so while
            // the thumb is dragged the position waits for SB_THUMBPOSITION.
            return TRUE;
        }
        SetScrollPos(bar, SB_CTL, pos, TRUE);
        // The position is read back because SetScrollPos keeps it within the range: a page right
        // from 95 asks for 105, and the status shows "Position 100".
        SetStatus(d, "Position " + std::to_string(GetScrollPos(bar, SB_CTL)));
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kFileButton:
            OpenFileDialog(d);
            return TRUE;
        case kFontButton:
            OpenFontDialog(d);
            return TRUE;
        case kColorButton:
            OpenColorDialog(d);
            return TRUE;
        case kSheetButton:
            OpenSheet(d);
            return TRUE;
        case kMessageButton:
            MessageBoxA(GetParent(d), "The file C:\\PICS\\SUN.BMP cannot be located.",
                        "VELK Control Gallery", MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        case kHelpButton:
            WinHelpA(GetParent(d), g_helpFile.c_str(), HELP_CONTENTS, 0);
            return TRUE;
        case kCheck:
        case kCheckOn:
        case kThreeState:
        case kFlat:
            if (HIWORD(wParam) == BN_CLICKED) {
                // The auto styles change their state before they send BN_CLICKED, so this reads
                // the new state. The indeterminate state of the three-state box is not zero either
                // and counts as "on".
                bool on = IsDlgButtonChecked(d, LOWORD(wParam)) != 0;
                SetStatus(d, std::string("Clicked ") + (on ? "on" : "off"));
                if (LOWORD(wParam) == kCheck)
                    Report(std::string("CHECK ") + (on ? "on" : "off"));
            }
            return TRUE;
        case kPush:
        case kDefault:
        // IDOK is what the dialog manager sends for Enter when it finds no default button, so
        // Enter ends in the same result as a push.
        case IDOK:
            SetStatus(d, "Pushed");
            Report("PUSHED");
            return TRUE;
        case kEdit:
            if (HIWORD(wParam) == EN_SETFOCUS)
                Report("FOCUS edit");
            // Setting the text of a single-line edit from code raises EN_CHANGE as well, so
            // FillGallery can cause an EDIT line before READY; a reader of the output has to allow
            // for that. At most 255 characters are reported.
            if (HIWORD(wParam) == EN_CHANGE) {
                char text[256];
                GetDlgItemTextA(d, kEdit, text, sizeof text);
                Report(std::string("EDIT ") + text);
            }
            return TRUE;
        case kList:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                char text[64] = "";
                HWND list = GetDlgItem(d, kList);
                // LB_GETTEXT is given no buffer size, so each list entry must fit in 63
                // characters; the longest ones added by FillGallery have 12.
                SendMessageA(list, LB_GETTEXT, SendMessageA(list, LB_GETCURSEL, 0, 0),
                             reinterpret_cast<LPARAM>(text));
                SetStatus(d, std::string("Selected ") + text);
            }
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// Null until CreateDialogIndirectParamA has returned inside WM_CREATE. The frame can receive
// messages before that, hence the tests before each use.
HWND g_gallery = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        g_gallery = CreateDialogIndirectParamA(nullptr, &kGallery, hwnd, GalleryProc, 0);
        RECT r;
        GetWindowRect(g_gallery, &r);
        RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
        // Works outwards from the gallery's pixel size to the outer size of the frame, adding
        // caption and borders for its style and, through TRUE, the menu bar. This replaces the
        // provisional 400 by 300 from MakeFrame; the position stays, because of SWP_NOMOVE.
        AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), TRUE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    // The frame has no use for the keyboard itself, so when it is activated it hands the focus on
    // to the gallery.
    case WM_SETFOCUS:
        if (g_gallery)
            SetFocus(g_gallery);
        return 0;
    case WM_MENUSELECT:
        if (g_gallery) {
            char text[64];
            // The high word 0xFFFF together with a null menu handle means that the menu has
            // closed. Otherwise the low word is the command id, or the index for an item that
            // opens a popup: Refresh shows "Menu item 130", while Size, first in its menu, shows
            // "Menu item 0".
            if (HIWORD(wParam) == 0xFFFF && lParam == 0)
                snprintf(text, sizeof text, "Ready.");
            else
                snprintf(text, sizeof text, "Menu item %u", LOWORD(wParam));
            SetStatus(g_gallery, text);
        }
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kMenuExit:
            DestroyWindow(hwnd);
            return 0;
        case kMenuOnTop: {
            HMENU menu = GetMenu(hwnd);
            // The check mark in the menu is itself the stored state, so it is read back and
            // inverted. It starts checked, and the first choice clears it.
            UINT state = GetMenuState(menu, kMenuOnTop, MF_BYCOMMAND);
            CheckMenuItem(menu, kMenuOnTop, (state & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED);
            return 0;
        }
        case kMenuContents:
            WinHelpA(hwnd, g_helpFile.c_str(), HELP_CONTENTS, 0);
            return 0;
        case kMenuSearch:
            WinHelpA(hwnd, g_helpFile.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
            return 0;
        case kMenuHelpOnHelp:
            WinHelpA(hwnd, g_helpFile.c_str(), HELP_HELPONHELP, 0);
            return 0;
        case kMenuAbout:
            MessageBoxA(hwnd, "VELK Control Gallery\nVersion 1.03 for Windows 95", "About Gallery",
                        MB_OK | MB_ICONASTERISK);
            return 0;
        }
        return 0;
    case WM_DESTROY:
        // Ends the loop in Interactive. In Render the Pump after DestroyWindow takes this message
        // out of the queue.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Lines starting with @ give the structure and [[target|text]] makes a link. A target is a topic
// name, or a number that matches an @context line, as 1010 does for the velk topic. Renaming a
// topic means changing the links to it.
const char kHelpText[] =
    "@title Control Gallery Help\n"
    "@topic contents\n"
    "@heading Contents\n"
    "The gallery shows the standard controls of the platform in their classic look.\n"
    "\n"
    "- [[controls|The controls]]\n"
    "- [[dialogs|The common dialogs]]\n"
    "- [[1010|About VELK Software]]\n"
    "\n"
    "Choose a topic, or use Search to find one by a keyword.\n"
    "@topic controls\n"
    "@keywords controls; buttons; check boxes; lists\n"
    "@heading The controls\n"
    "Buttons, check boxes, radio buttons, edit fields, lists, combo boxes and scroll bars "
    "answer the mouse and the keyboard: Tab moves between them, the arrow keys within a group, "
    "and Alt with the underlined letter reaches a control directly.\n"
    "@topic dialogs\n"
    "@keywords dialogs; file; font; colour\n"
    "@heading The common dialogs\n"
    "The File, Font and Colour buttons open the dialogs every program shares. See "
    "[[controls|the controls]] for the keys they answer.\n"
    "@topic velk\n"
    "@context 1010\n"
    "@keywords VELK Software\n"
    "@heading About VELK Software\n"
    "VELK Software makes small programs for the desktop.\n";

// WM_CREATE runs inside CreateWindowExA, so when this returns a window, g_gallery has been
// assigned and the frame has its final size. The frame is created hidden, and callers show it. The
// style has no sizing border, as nothing here lays the controls out again. The window takes over
// the menu and destroys it with itself.
HWND MakeFrame() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FrameProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "VELKControlGallery";
    RegisterClassA(&wc);
    HMENU menu = LoadMenuIndirectA(&kMenu);
    return CreateWindowExA(0, "VELKControlGallery", "VELK Control Gallery",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 20, 20, 400,
                           300, nullptr, menu, nullptr, nullptr);
}

// Handles what is waiting and returns, which lets Render go on in a straight line between
// pictures. The limit of 100000 messages keeps a window that produces new messages without end
// from hanging the run.
void Pump() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            return;
        // IsDialogMessageA handles Tab, arrows and underlined letters. When it returns true it has
        // already dispatched the message, so dispatching it again would deliver it twice.
        if (g_gallery && IsDialogMessageA(g_gallery, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Only a picture that was really saved enters the list, and Render judges success by the length of
// that list.
bool Save(const fs::path& dir, const char* name, std::vector<std::string>& written) {
    fs::path p = dir / name;
    if (!platform::gdi::SaveScreenPng(p.string().c_str()))
        return false;
    written.push_back(p.string());
    return true;
}

// Opens a modal part of the gallery, saves the screen once it shows, and closes it.
void ShotOfModal(const std::function<void()>& open, const std::function<void(HWND)>& arrange,
                 const fs::path& dir, const char* name, std::vector<std::string>& written) {
    // Counts the calls of the idle hook. The first call arranges the window, the second saves the
    // picture and sends Escape, and later ones repeat Escape in case something is still open.
    // Arranging and saving are separate calls so that keys sent by arrange can take effect before
    // the picture is taken.
    int step = 0;
    platform::ui::SetModalIdleHook([&](HWND modal) {
        switch (step++) {
        case 0:
            if (arrange)
                arrange(modal);
            return true;
        case 1:
            Save(dir, name, written);
            headless::KeyDown(VK_ESCAPE);
            headless::KeyUp(VK_ESCAPE);
            return true;
        default:
            // step has already been raised here, so the 21st call is the first to end the dialog
            // outright, after Escape has failed to close it.
            if (step > 20 && IsWindow(modal))
                EndDialog(modal, IDCANCEL);
            headless::KeyDown(VK_ESCAPE);
            headless::KeyUp(VK_ESCAPE);
            return true;
        }
    });
    // Blocks until the modal part has closed; meanwhile the hook above does the work.
    open();
    // The hook refers to local variables of this function, so it must be removed before they go
    // out of scope. The Pump after it clears keys and repaints left over, so that the next picture
    // starts from a quiet desktop.
    platform::ui::SetModalIdleHook(nullptr);
    Pump();
}

int Render(const fs::path& out) {
    std::error_code ec;
    // Absolute: the gallery works in a folder of sample files of its own.
    const fs::path dir = fs::absolute(out, ec);
    fs::create_directories(dir, ec);
    headless::ResetDesktop(800, 600);
    platform::ui::Install();
    fs::path temp = fs::temp_directory_path() / "ui-gallery-files";
    fs::create_directories(temp / "Pictures", ec);
    fs::create_directories(temp / "Wallpapers", ec);
    for (const char* f : {"SUN.BMP", "clouds.bmp", "forest_path.bmp", "notes.txt", "waves.bmp"})
        std::ofstream(temp / f) << "x";
    std::ofstream(temp / "gallery.help") << kHelpText;
    g_helpFile = (temp / "gallery.hlp").string();
    if (chdir(temp.string().c_str()) != 0)
        return 1;
    std::vector<std::string> written;
    HWND frame = MakeFrame();
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    Pump();
    SetFocus(GetDlgItem(g_gallery, kEdit));
    // Selects characters 3 up to but not including 7 of "C:\PICS\SUN.BMP", which is "PICS", so the
    // first picture shows a selection.
    SendDlgItemMessageA(g_gallery, kEdit, EM_SETSEL, 3, 7);
    Pump();
    Save(dir, "controls.png", written);

    // An open drop-down list.
    HWND combo = GetDlgItem(g_gallery, kDropList);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    Save(dir, "combo-open.png", written);
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();

    // The menu: View open with its Size submenu, by the keyboard.
    ShotOfModal(
        [&] {
            // The keys only wait in the queue until the Pump in this function handles them and
            // enters the menu's own loop. V opens View with Size as its first item, and the Right
            // key sent by the arrange step opens the submenu.
            headless::KeyDown(VK_MENU);
            headless::KeyDown('V');
            headless::KeyUp('V');
            headless::KeyUp(VK_MENU);
            Pump();
        },
        [](HWND) {
            headless::KeyDown(VK_RIGHT);
            headless::KeyUp(VK_RIGHT);
        },
        dir, "menu.png", written);
    // The File menu by F10 and Down (Alt+F is the gallery's "&File..." button).
    ShotOfModal(
        [&] {
            headless::KeyDown(VK_F10);
            headless::KeyUp(VK_F10);
            Pump();
        },
        [](HWND) {
            headless::KeyDown(VK_DOWN);
            headless::KeyUp(VK_DOWN);
        },
        dir, "menu-file.png", written);
    // The notification code in the high word is 0, which is BN_CLICKED, so this acts like a click
    // on the button. SendMessageA does not return until the handler's dialog has closed, as
    // ShotOfModal requires. The four pictures after it work alike.
    ShotOfModal([&] { SendMessageA(g_gallery, WM_COMMAND, kMessageButton, 0); }, nullptr, dir,
                "messagebox.png", written);
    ShotOfModal([&] { SendMessageA(g_gallery, WM_COMMAND, kFileButton, 0); }, nullptr, dir,
                "file-open.png", written);
    ShotOfModal([&] { SendMessageA(g_gallery, WM_COMMAND, kFontButton, 0); }, nullptr, dir,
                "font.png", written);
    ShotOfModal([&] { SendMessageA(g_gallery, WM_COMMAND, kColorButton, 0); }, nullptr, dir,
                "color.png", written);
    ShotOfModal([&] { SendMessageA(g_gallery, WM_COMMAND, kSheetButton, 0); }, nullptr, dir,
                "property-sheet.png", written);
    // The help viewer is not modal and WinHelpA returns at once, so a Pump and a Save are enough
    // here.
    SendMessageA(g_gallery, WM_COMMAND, kHelpButton, 0);
    Pump();
    Save(dir, "help.png", written);
    // The arrange step types "co", the beginning of both the "controls" and "colour" keywords in
    // kHelpText.
    ShotOfModal(
        [&] {
            WinHelpA(frame, g_helpFile.c_str(), HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
            Pump();
        },
        [](HWND modal) { SetDlgItemTextA(modal, 100, "co"); }, dir, "help-search.png", written);
    // Closes the help viewer while the frame that asked for it still exists.
    WinHelpA(frame, g_helpFile.c_str(), HELP_QUIT, 0);
    DestroyWindow(frame);
    Pump();
    for (const std::string& w : written)
        printf("%s\n", w.c_str());
    // Eleven is the number of pictures taken above. A failed save makes the list shorter and the
    // exit code 1; adding a picture means raising the number.
    return written.size() == 11 ? 0 : 1;
}

// Where a control's centre is on the screen, as "AT name x y".
void ReportPosition(const char* name, HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    // A client rectangle starts at 0, 0, so half of right and bottom is the centre. A push button
    // of 80 by 20 whose client area begins at 100, 50 on the screen gives "AT push 140 60".
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(hwnd, &p);
    Report(std::string("AT ") + name + " " + std::to_string(p.x) + " " + std::to_string(p.y));
}

int Interactive() {
    // Must come before MakeFrame, because creating the gallery can already cause reports.
    g_report = true;
    platform::ui::Install();
    fs::path temp = fs::temp_directory_path() / "ui-gallery-files";
    std::error_code ec;
    fs::create_directories(temp, ec);
    std::ofstream(temp / "gallery.help") << kHelpText;
    g_helpFile = (temp / "gallery.hlp").string();
    HWND frame = MakeFrame();
    ShowWindow(frame, SW_SHOWNORMAL);
    UpdateWindow(frame);
    for (int id : {kCheck, kPush, kEdit, kList})
        ReportPosition(id == kCheck  ? "check"
                       : id == kPush ? "push"
                       : id == kEdit ? "edit"
                                     : "list",
                       GetDlgItem(g_gallery, id));
    // The File item of the menu bar: at the left end of the bar, above the client area.
    POINT origin{0, 0};
    // The client area begins just below the menu bar, so half a bar height upwards is the middle
    // of the bar. With the origin at 24, 62 and a bar 20 high, the line reads "AT menu-file 36
    // 52".
    ClientToScreen(frame, &origin);
    Report("AT menu-file " + std::to_string(origin.x + 12) + " " +
           std::to_string(origin.y - GetSystemMetrics(SM_CYMENU) / 2));
    // Printed after all the AT lines, so a driver that waits for it knows every position. They are
    // screen coordinates and hold only while the window stays where it is.
    Report("READY");
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (g_gallery && IsDialogMessageA(g_gallery, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Report("EXIT");
    return 0;
}

} // namespace

// Unknown arguments are ignored, and so is --out as the last one, with no folder after it. The
// argument after --out is consumed as the folder whatever it says. With --interactive the folder
// is not used.
int main(int argc, char** argv) {
    fs::path out = "docs/ui";
    bool interactive = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--interactive") == 0)
            interactive = true;
        else if (strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
    }
    if (interactive)
        return Interactive();
    // Set before the first platform call, and overwriting any value from the environment, so that
    // rendering does not depend on the caller's display.
    setenv("ORVANE_BACKEND", "headless", 1);
    return Render(out);
}
