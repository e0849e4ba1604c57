// SetupDialog: the modal "Screen Saver Setup" dialog (template 301), where the user edits the
// picture file, the message and its font, the animation speed, the background colour, the sleep
// hot key, the two mouse activation corners, Keep On Top and Hide Icon.
//
// The dialog keeps no settings of its own. It reads every value from the settings file when it
// opens and writes them back on OK, in this order: Bitmap, Message, Speed, Color, SleepHotkey,
// OnTop, HideIcon, ActiveCorner, InactiveCorner. Three values are written the moment their own
// sub-dialog closes with OK and stay written whatever closes the Setup dialog: Color (the colour
// dialog), MessageFont (the font dialog) and BMPDirectory (the file dialog of Browse). A Speed
// outside 0 to 1000 is put back in range in the file when the dialog opens.
//
// OK is refused, with a message box and nothing written, when the picture path names no file,
// and when the active and the inactive corner are the same real corner.
//
// Whoever runs it restarts its effect after OK and has the main window read its settings again
// (SaverEffect::Setup and the control panel do both).
#pragma once

#include <cstdint>

#include "mlib/MComboBox.h"
#include "mlib/MDialog.h"
#include "mlib/MEdit.h"
#include "platform/fw/CScrollBar.h"
#include "settings/MProfileLong.h"
#include "setup/HotKeyPicker.h"

class ColorSwatch;

class SetupDialog : public MDialog {
public:
    // Help context of the dialog, with the context help command.
    static constexpr uint32_t kHelpContext = 2000;
    // String ids: the file dialog's filter and title, the validation messages.
    static constexpr UINT kBitmapFilterId = 297;
    static constexpr UINT kBrowseTitleId = 298;
    static constexpr UINT kSameCornersMessageId = 307;
    static constexpr UINT kMissingFileMessageId = 310;
    static constexpr UINT kUnreachableHotKeyMessageId = 320;
    // The first key name of the hot key list.
    static constexpr UINT kFirstKeyNameId = 20951;
    // The speed bar's range; Speed is its position times kSpeedStep.
    static constexpr int kSpeedBarMax = 100;
    static constexpr int kSpeedStep = 10;

    explicit SetupDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Validates, writes the settings in their order and ends with IDOK; or explains, puts the
    // focus where the fault is and stays open.
    BOOL DataHook(BOOL saveAndValidate) override;

    // What the dialog holds between its controls, for its owner and tests.
    int32_t GetActiveCorner() const { return m_activeCorner; }
    int32_t GetInactiveCorner() const { return m_inactiveCorner; }
    const HotKeyFields& GetHotKeyFields() const { return m_hotKey; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHScroll(UINT code, UINT pos, HWND scrollBar) override;

private:
    void OnBrowse();
    void OnFont();
    void OnColor();
    // A click on box `id` of a corner group: that box alone is checked and the group's code
    // becomes its offset from the group's "None" box.
    void OnCornerBox(int id);
    // Checks box first + code and clears the other four boxes of the group from `first`; a
    // code outside 0 to 4 leaves all five cleared.
    void ShowCorner(int first, int32_t code);
    ColorSwatch* BackgroundSwatch() const;
    // `text` in a message box with an OK button and `iconFlags`, titled with the program's
    // title.
    void ShowMessage(const char* text, UINT iconFlags);

    MEdit m_bitmapEdit;
    MEdit m_messageEdit;
    CScrollBar m_speedBar;
    MComboBox m_keyCombo;
    MProfileLong m_sleepHotkey;
    HotKeyFields m_hotKey;
    int32_t m_activeCorner = 0;
    int32_t m_inactiveCorner = 0;
};

// Makes SetupDialog the Setup dialog that every effect's Setup runs (modally, owned by the
// parent it is given).
void InstallSetupDialog();
