// MDialog: the base of every dialog of the program, modal or used as a child window.
//
// On top of the framework's CDialog it adds:
// - a help context (32-bit, 0 = none) and a help command (HELP_CONTEXT unless the maker says
//   otherwise) that the Help button (ID_HELP, 57670) and F1 give to the application's help
//   entry (CWinApp::WinHelp). Without a help context they ask for the framework's help id
//   (m_nIDHelp, the template id) + HID_BASE_RESOURCE with HELP_CONTEXT, as any dialog does;
// - a data hook, DataHook, that a derived dialog overrides to move its own data in and out of
//   its controls and to refuse OK;
// - centring over its parent when it opens (CentreWindow).
//
// Order of the virtuals a derived dialog sees:
//   opening:  DataHook(FALSE) (its answer is not used), then CDialog::OnInitDialog (the
//             framework's data exchange into the controls, DoDataExchange), then the dialog is
//             centred; OnInitDialog answers TRUE (the focus goes to the first control). A
//             derived OnInitDialog calls MDialog::OnInitDialog first.
//   OK:       the framework's data exchange out of the controls (UpdateData(TRUE)); when that
//             succeeds, DataHook(TRUE); when that answers TRUE, the dialog ends with IDOK.
//             Otherwise it stays open.
//   Cancel:   the framework's (ends with IDCANCEL); the data hook is not asked.
//
// The object does not own itself: whoever makes it deletes it after its window is gone.
#pragma once

#include <cstdint>

#include "platform/fw/CDialog.h"

class MDialog : public CDialog {
public:
    // The dialog of template `templateId` under `parent` (null: the framework's choice of
    // owner, see CDialog::DoModal), with the help pair given to the help system.
    explicit MDialog(UINT templateId, CWnd* parent = nullptr, uint32_t helpContext = 0,
                     uint32_t helpCommand = HELP_CONTEXT);

    // Stores the help pair. When the low 16 bits of `context` are not 0 they also become the
    // framework help id (m_nIDHelp). If the window exists and has a Help button (ID_HELP), the
    // button is enabled when `context` or `command` is not 0 and disabled otherwise.
    void SetHelp(uint32_t context, uint32_t command);
    uint32_t GetHelpContext() const { return m_helpContext; }
    uint32_t GetHelpCommand() const { return m_helpCommand; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Moves the dialog's own data: FALSE into the controls (when the dialog opens), TRUE out
    // of them (on OK, after the framework's exchange succeeded). Answering FALSE to TRUE keeps
    // the dialog open. The base answers TRUE.
    virtual BOOL DataHook(BOOL saveAndValidate);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // F1: with a help context, the same help as the Help button (handled); without, the
    // framework's default.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
    // What the Help button does.
    void ShowHelp();

private:
    uint32_t m_helpContext;
    uint32_t m_helpCommand;
};
