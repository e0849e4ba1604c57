// Dialog template 301: the "Screen Saver Setup" dialog. Positions and sizes are dialog units;
// the controls are listed in tab order. The little screens 523 and 524 come before the corner
// boxes drawn over them, so the boxes lie above them.
#include "resources/SetupTemplate.h"

#include "platform/Win.h"
#include "platform/core/ResourceTable.h"

namespace {

using namespace setup_template;

// The colour swatch class, registered by the display controls at program start.
constexpr const char* kSwatch = "VELKCOLOR32";
// Shared by the eight corner boxes. BS_AUTOCHECKBOX makes a box toggle itself when clicked but
// does not clear its neighbours, so the template alone does not keep a single corner checked.
// WS_VISIBLE is added at each use.
constexpr DWORD kCorner = BS_AUTOCHECKBOX | BS_FLAT | WS_TABSTOP;

// The order matters beyond the Tab key. A group box's mnemonic moves the focus to the control
// after it, so Alt+M reaches the message edit. WS_GROUP starts a run for the arrow keys: Ctrl,
// Shift and Alt form one, which the key combo ends by starting its own. The combo's height of 70
// includes its dropped list. Corner boxes are placed by hand against their screen: the active one
// spans 176 to 213 across and 25 to 51 down, so the 8 x 8 boxes on its right start at 205 and the
// lower ones at 43. Move them together.
const DialogItemTemplate kItems[] = {
    dlg::GroupBox("Bitma&p", -1, 5, 0, 160, 31),
    dlg::EditText(kBitmapEdit, 10, 12, 113, 12, ES_AUTOHSCROLL | ES_OEMCONVERT | WS_GROUP),
    dlg::PushButton("&Browse", kBrowse, 126, 11, 35, 14),
    dlg::GroupBox("&Message", -1, 5, 31, 160, 32),
    dlg::EditText(kMessageEdit, 10, 44, 111, 12, ES_AUTOHSCROLL | WS_GROUP),
    dlg::PushButton("&Font...", kFont, 126, 43, 35, 14),
    dlg::GroupBox("S&peed", -1, 5, 65, 160, 31),
    dlg::LText("Fast", -1, 14, 81, 15, 8),
    dlg::ScrollBar(kSpeed, 37, 79, 94, 11, WS_TABSTOP),
    dlg::LText("Slow", -1, 138, 81, 17, 8),
    dlg::GroupBox("HotKey", -1, 5, 98, 160, 27),
    dlg::AutoCheckBox("Ctr&l", kCtrlBox, 11, 110, 22, 10, WS_GROUP),
    dlg::AutoCheckBox("&Shift", kShiftBox, 39, 110, 26, 10),
    dlg::AutoCheckBox("Al&t", kAltBox, 71, 110, 20, 10),
    dlg::ComboBox(kKeyCombo, 96, 108, 64, 70, CBS_DROPDOWN | WS_VSCROLL | WS_GROUP),
    dlg::GroupBox("Mouse Activation Corners", -1, 169, 0, 97, 72),
    dlg::GroupBox("Active", -1, 173, 10, 43, 57),
    dlg::Control("", kActiveScreen, kSwatch, WS_VISIBLE, 176, 25, 37, 26),
    dlg::Control("", kActiveTopLeft, "button", WS_VISIBLE | kCorner | WS_GROUP, 176, 25, 8, 8),
    dlg::Control("", kActiveTopRight, "button", WS_VISIBLE | kCorner, 205, 25, 8, 8),
    dlg::Control("", kActiveBottomRight, "button", WS_VISIBLE | kCorner, 205, 43, 8, 8),
    dlg::Control("", kActiveBottomLeft, "button", WS_VISIBLE | kCorner, 176, 43, 8, 8),
    dlg::AutoCheckBox("None", kActiveNone, 177, 55, 29, 10),
    dlg::GroupBox("Inactive", -1, 220, 10, 43, 57),
    dlg::Control("", kInactiveScreen, kSwatch, WS_VISIBLE, 223, 25, 37, 26),
    dlg::Control("", kInactiveTopLeft, "button", WS_VISIBLE | kCorner | WS_GROUP, 223, 25, 8, 8),
    dlg::Control("", kInactiveTopRight, "button", WS_VISIBLE | kCorner, 253, 25, 8, 8),
    dlg::Control("", kInactiveBottomRight, "button", WS_VISIBLE | kCorner, 253, 43, 8, 8),
    dlg::Control("", kInactiveBottomLeft, "button", WS_VISIBLE | kCorner, 223, 43, 8, 8),
    dlg::AutoCheckBox("None", kInactiveNone, 223, 55, 29, 10),
    dlg::GroupBox("Background", -1, 169, 72, 69, 31),
    dlg::Control("", kColorSwatch, kSwatch, WS_VISIBLE, 174, 84, 19, 14),
    dlg::PushButton("&Color...", kColor, 198, 84, 35, 14, WS_GROUP),
    dlg::AutoCheckBox("Keep On Top", kOnTop, 170, 105, 55, 10, WS_GROUP),
    dlg::AutoCheckBox("Hide Icon", kHideIcon, 170, 115, 55, 10),
    dlg::DefPushButton("OK", IDOK, 70, 130, 35, 15, WS_GROUP),
    dlg::PushButton("Cancel", IDCANCEL, 121, 130, 35, 15),
    dlg::PushButton("&Help", kHelp, 172, 130, 35, 15),
};

// Dialog units follow the font, so another face or point size rescales the whole layout. The
// height of 148 leaves 3 units below the bottom buttons, which end at 130 + 15 = 145. The item
// count is computed from the array, so adding a control needs no change here.
const DialogTemplate kSetupTemplate{
    static_cast<DWORD>(DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU),
    0,
    22,
    42,
    277,
    148,
    "Screen Saver Setup",
    "MS Sans Serif",
    8,
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
};

} // namespace

// RT_DIALOG is resource type 5.
PLATFORM_RESOURCE(g_setupTemplate, 5, kTemplateId, &kSetupTemplate, 0);
