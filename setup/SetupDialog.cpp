/*
 * Runs the modal Setup dialog: OnInitDialog loads the stored settings into the controls, the
 * handlers react to clicks and scrolling, and DataHook checks and stores everything on OK. The two
 * corner codes live in members between those steps, while the other values are read back from
 * their controls. The browse, font and colour handlers write to the settings file themselves as
 * soon as their own dialog is accepted. Effects reach the dialog through the runner that
 * InstallSetupDialog registers.
 */
#include "setup/SetupDialog.h"

#include <string>

#include "controls/ColorSwatch.h"
#include "mlib/MFileDialog.h"
#include "mlib/MPath.h"
#include "mlib/WindowPlacement.h"
#include "platform/fw/CColorDialog.h"
#include "platform/fw/CFontDialog.h"
#include "resources/SetupTemplate.h"
#include "saver/SaverEffect.h"
#include "settings/SaverSettings.h"

using namespace setup_template;

namespace {

// The font dialog's style text holds at most this many characters.
constexpr int kStyleNameRoom = 32;

// The buffer has one character more than the reported length for the terminator. The result is
// built from the C string, so it ends at the first null even if the reported length was larger
// than the text.
MString WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0)
        return MString();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(hwnd, text.data(), length + 1);
    return MString(text.c_str());
}

// Asks the file system by a directory search, so the file itself is not opened. A successful
// search handle has to be closed again.
bool NamesAFile(const char* pattern) {
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA(pattern, &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

int RunSetupDialog(CWnd* parent) {
    SetupDialog dialog(parent);
    return static_cast<int>(dialog.DoModal());
}

} // namespace

// The hot key's profile value is bound once here; OnInitDialog reads through it and DataHook
// writes through the same object.
SetupDialog::SetupDialog(CWnd* parent)
    : MDialog(kTemplateId, parent), m_sleepHotkey(SaverSettings::SleepHotkey()) {}

BOOL SetupDialog::OnInitDialog() {
    MDialog::OnInitDialog();

    // The wrappers must be attached to their controls before the code below uses them: setting the
    // texts, the scroll range and the key list all go through these members.
    m_bitmapEdit.SubclassWindow(::GetDlgItem(m_hWnd, kBitmapEdit));
    m_messageEdit.SubclassWindow(::GetDlgItem(m_hWnd, kMessageEdit));
    m_speedBar.SubclassWindow(::GetDlgItem(m_hWnd, kSpeed));
    m_keyCombo.SubclassWindow(::GetDlgItem(m_hWnd, kKeyCombo));

    m_bitmapEdit.SetWindowText(SaverSettings::Bitmap().Read());
    m_messageEdit.SetWindowText(SaverSettings::Message().Read());

    // The value comes back already held within 0 to 1000, so the position fits the bar's 0 to 100.
    // The division drops the remainder: a stored 257 shows as position 25, and OK then writes 250.
    const int32_t speed = SaverSettings::ReadSpeedForSetup();
    m_speedBar.SetScrollRange(0, kSpeedBarMax, FALSE);
    m_speedBar.SetScrollPos(speed / kSpeedStep, TRUE);

    if (ColorSwatch* swatch = BackgroundSwatch())
        swatch->SetColor(static_cast<COLORREF>(SaverSettings::Color().Read()));

    // The stored value and the box handles are gathered first, because SetHotKeyControls takes
    // both from this one structure.
    m_hotKey.value = static_cast<uint32_t>(m_sleepHotkey.Read());
    m_hotKey.ctrlBox = ::GetDlgItem(m_hWnd, kCtrlBox);
    m_hotKey.altBox = ::GetDlgItem(m_hWnd, kAltBox);
    m_hotKey.shiftBox = ::GetDlgItem(m_hWnd, kShiftBox);
    m_hotKey.fourthBox = nullptr;
    // Filling comes first: it selects "None", and SetHotKeyControls then replaces that with the
    // stored key, which it can only select once the list has entries.
    FillHotKeyList(&m_keyCombo, kFirstKeyNameId);
    SetHotKeyControls(&m_keyCombo, &m_hotKey);

    CheckDlgButton(kOnTop, SaverSettings::OnTop().Read() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kHideIcon, SaverSettings::HideIcon().Read() ? BST_CHECKED : BST_UNCHECKED);

    // From here on the members, not the check boxes, hold the corner choice; OnCornerBox updates
    // them and DataHook writes them.
    m_activeCorner = SaverSettings::ActiveCorner().Read();
    m_inactiveCorner = SaverSettings::InactiveCorner().Read();
    ShowCorner(kActiveNone, m_activeCorner);
    ShowCorner(kInactiveNone, m_inactiveCorner);

    SetHelp(kHelpContext, HELP_CONTEXT);

    CentreWindow(m_hWnd, true);
    // TRUE: the focus goes to the first control that takes it, the picture path.
    return TRUE;
}

// All checks come before the first write, so a refused OK leaves the file as it was. Returning
// FALSE reports the refusal to the caller.
BOOL SetupDialog::DataHook(BOOL saveAndValidate) {
    if (!saveAndValidate)
        return TRUE; // the controls are filled by OnInitDialog, in their own order

    const MString bitmap = WindowText(m_bitmapEdit.m_hWnd);
    // An empty path skips the check because it is a valid choice: it selects the built-in picture.
    if (!bitmap.IsEmpty() && !NamesAFile(bitmap)) {
        MString text(kMissingFileMessageId);
        text.ReplaceFirst("%s", bitmap);
        ShowMessage(text, MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_bitmapEdit);
        return FALSE;
    }
    // Two corners set to none do not clash: 0 and 0 pass, 2 and 2 are refused.
    if (m_activeCorner != SaverSettings::kCornerNone && m_activeCorner == m_inactiveCorner) {
        ShowMessage(MString(kSameCornersMessageId), 0);
        return FALSE;
    }
    // A combination the display keeps for itself would be stored and then never fire.
    HotKeyFields chosen = m_hotKey;
    // Reads into a copy, which carries the same box handles, so a refused combination does not
    // alter m_hotKey.
    GetHotKeyControls(&m_keyCombo, &chosen);
    if (!IsHotKeyValueReachable(chosen.value)) {
        ShowMessage(MString(kUnreachableHotKeyMessageId), MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_keyCombo);
        return FALSE;
    }

    SaverSettings::Bitmap().Write(bitmap);
    SaverSettings::Message().Write(WindowText(m_messageEdit.m_hWnd));
    SaverSettings::Speed().Write(m_speedBar.GetScrollPos() * kSpeedStep);
    // Without its swatch the dialog has shown no colour: the stored one stays as it is.
    MProfileLong color = SaverSettings::Color();
    const ColorSwatch* swatch = BackgroundSwatch();
    color.Write(swatch ? static_cast<int32_t>(swatch->GetColor()) : color.Read());
    GetHotKeyControls(&m_keyCombo, &m_hotKey);
    // Marks a value that names a key. Ctrl with A is read as 0x10041 and stored as 0x10010041;
    // without a key the value must stay 0, which means no hot key.
    if (m_hotKey.value != 0)
        m_hotKey.value |= kHotKeyFourthBit;
    m_sleepHotkey.Write(static_cast<int32_t>(m_hotKey.value));
    SaverSettings::OnTop().Write(IsDlgButtonChecked(kOnTop) == BST_CHECKED);
    SaverSettings::HideIcon().Write(IsDlgButtonChecked(kHideIcon) == BST_CHECKED);
    SaverSettings::ActiveCorner().Write(m_activeCorner);
    SaverSettings::InactiveCorner().Write(m_inactiveCorner);
    return TRUE;
}

BOOL SetupDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case kBrowse:
            OnBrowse();
            return TRUE;
        case kFont:
            OnFont();
            return TRUE;
        case kColor:
            OnColor();
            return TRUE;
        default:
            // Every click with an id in this range is taken as a corner box, so no other button
            // may have an id between the first and last corner box.
            if (id >= kActiveNone && id <= kInactiveBottomLeft) {
                OnCornerBox(id);
                return TRUE;
            }
            break;
        }
    }
    // Whatever is not handled above, OK and Cancel included, is left to the base class.
    return MDialog::OnCommand(wParam, lParam);
}

// A scroll bar control only reports what the user did; its thumb stays at the new place because
// the position is set here. One line step is one position, or 10 ms of Speed.
void SetupDialog::OnHScroll(UINT code, UINT pos, HWND scrollBar) {
    if (!scrollBar || scrollBar != m_speedBar.m_hWnd) {
        MDialog::OnHScroll(code, pos, scrollBar);
        return;
    }
    int min = 0, max = 0;
    m_speedBar.GetScrollRange(&min, &max);
    const int current = m_speedBar.GetScrollPos();
    int next = current;
    switch (code) {
    case SB_LINELEFT:
        if (current - 1 < min)
            return;
        next = current - 1;
        break;
    case SB_LINERIGHT:
        if (current + 1 > max)
            return;
        next = current + 1;
        break;
    case SB_PAGELEFT:
        // A page is a tenth of the range, here 10 positions or 100 ms. From 95 a page right would
        // give 105 and is held at 100.
        next = current + (min - max) / 10;
        if (next < min)
            next = min;
        break;
    case SB_PAGERIGHT:
        next = current + (max - min) / 10;
        if (next > max)
            next = max;
        break;
    case SB_THUMBPOSITION:
        next = static_cast<int>(pos);
        break;
    case SB_LEFT:
        next = min;
        break;
    case SB_RIGHT:
        next = max;
        break;
    default:
        // Thumb tracking among them: the bar stays put until the thumb is released.
        return;
    }
    m_speedBar.SetScrollPos(next, TRUE);
}

void SetupDialog::OnBrowse() {
    MString directory, fileName;
    MPath::SplitForBrowse(WindowText(m_bitmapEdit.m_hWnd), &directory, &fileName);

    const MString filter(kBitmapFilterId);
    MFileDialog dialog(TRUE, nullptr, fileName,
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter, nullptr);
    // The folder of the path in the edit field goes first, then the folder last browsed to. If
    // both are empty, no initial directory is set.
    if (directory.IsEmpty())
        directory = SaverSettings::BMPDirectory().Read();
    if (!directory.IsEmpty())
        dialog.SetInitialDirectory(directory);
    dialog.SetTitle(MString(kBrowseTitleId));
    dialog.m_ofn.Flags &= ~static_cast<DWORD>(OFN_SHOWHELP);
    if (dialog.DoModal() != IDOK)
        return;

    SaverSettings::BMPDirectory().Write(dialog.GetDirectory());
    // Only the edit field changes here; the picture path itself is stored when Setup is closed
    // with OK.
    m_bitmapEdit.SetWindowText(dialog.GetPathName().c_str());
    GotoDlgCtrl(&m_bitmapEdit);
}

void SetupDialog::OnFont() {
    MProfileFont stored = SaverSettings::MessageFont();
    LOGFONTA start{};
    bool haveStart = false;
    if (!stored.Read().IsEmpty()) {
        // The stored fields are given to the platform and the font it makes is read back, so
        // the dialog starts from what the platform really has.
        if (HFONT font = CreateFontIndirectA(&stored.GetLogFont())) {
            // GetObjectA returns the number of bytes copied, 0 on failure; in that case the dialog
            // opens without a starting font.
            haveStart = GetObjectA(font, sizeof start, &start) > 0;
            DeleteObject(font);
        }
    }

    CFontDialog dialog(haveStart ? &start : nullptr, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    dialog.m_cf.Flags &= ~static_cast<DWORD>(CF_SHOWHELP);
    dialog.m_cf.Flags |= CF_USESTYLE;
    // lstrcpynA counts the terminator, so at most 31 characters of the style name are copied.
    // CF_USESTYLE makes the dialog select that style at the start.
    lstrcpynA(dialog.m_cf.lpszStyle, stored.GetStyleName(), kStyleNameRoom);
    dialog.m_cf.rgbColors = stored.GetColor();
    if (dialog.DoModal() != IDOK)
        return;

    LOGFONTA chosen{};
    dialog.GetCurrentFont(&chosen);
    if (!dialog.GetFaceName().empty()) {
        // The font is made only to find out whether the platform can make it, and is deleted at
        // once; the fields are what gets stored.
        if (HFONT font = CreateFontIndirectA(&chosen)) {
            DeleteObject(font);
            // GetSize gives tenths of a point, so 120 is stored as 12; the integer division drops
            // any fraction.
            stored.Store(chosen, dialog.GetColor(), dialog.GetStyleName().c_str(),
                         dialog.GetSize() / 10);
            return;
        }
    }
    // An answer no font can be made from leaves the Message effect its default font.
    stored.Reset();
}

void SetupDialog::OnColor() {
    const COLORREF start = static_cast<COLORREF>(SaverSettings::Color().Read());
    CColorDialog dialog(start, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    SaverSettings::Color().Write(static_cast<int32_t>(dialog.GetColor()));
    // Shown as the file now holds it, as every effect will read it.
    const COLORREF stored = static_cast<COLORREF>(SaverSettings::Color().Read());
    // The swatch has to follow the new colour because DataHook writes the swatch's colour on OK;
    // an old one there would overwrite the choice just stored.
    if (ColorSwatch* swatch = BackgroundSwatch())
        swatch->SetColor(stored);
}

// The group is told by id alone, which needs the active group's ids to lie below kInactiveNone.
// The box at kInactiveNone + 3 gives code 3, the bottom right corner.
void SetupDialog::OnCornerBox(int id) {
    if (id >= kInactiveNone) {
        m_inactiveCorner = id - kInactiveNone;
        ShowCorner(kInactiveNone, m_inactiveCorner);
    } else {
        m_activeCorner = id - kActiveNone;
        ShowCorner(kActiveNone, m_activeCorner);
    }
}

void SetupDialog::ShowCorner(int first, int32_t code) {
    for (int32_t i = 0; i <= SaverSettings::kCornerBottomLeft; ++i)
        CheckDlgButton(first + i, i == code ? BST_CHECKED : BST_UNCHECKED);
}

// FromHandlePermanent finds only windows already attached to an object, and the cast gives null
// for any other class, so callers must allow for a null swatch.
ColorSwatch* SetupDialog::BackgroundSwatch() const {
    return dynamic_cast<ColorSwatch*>(
        CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kColorSwatch)));
}

void SetupDialog::ShowMessage(const char* text, UINT iconFlags) {
    const MString title(SaverSettings::kTitleId);
    MessageBoxA(m_hWnd, text, title, MB_OK | iconFlags);
}

// Has to run before an effect's Setup is used, since this call is what hands SaverEffect the
// function that opens the dialog.
void InstallSetupDialog() {
    SaverEffect::SetSetupDialogRunner(RunSetupDialog);
}
