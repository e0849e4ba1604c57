/*
 * Wraps the framework dialog's opening, OK and help handling. Opening and OK both pass through
 * DataHook, while the Help button and F1 meet in ShowHelp, which reads the help pair stored by the
 * constructor or SetHelp.
 */
#include "mlib/MDialog.h"

#include "mlib/WindowPlacement.h"
#include "platform/fw/CWinApp.h"

MDialog::MDialog(UINT templateId, CWnd* parent, uint32_t helpContext, uint32_t helpCommand)
    : CDialog(templateId, parent), m_helpContext(helpContext), m_helpCommand(helpCommand) {}

void MDialog::SetHelp(uint32_t context, uint32_t command) {
    m_helpContext = context;
    m_helpCommand = command;
    // A context such as 0x20000 has a low word of 0 and leaves the framework's id unchanged.
    if (LOWORD(context) != 0)
        m_nIDHelp = LOWORD(context);
    if (!m_hWnd)
        return;
    if (HWND help = ::GetDlgItem(m_hWnd, ID_HELP))
        EnableWindow(help, (context != 0 || command != 0) ? TRUE : FALSE);
}

BOOL MDialog::OnInitDialog() {
    DataHook(FALSE);
    CDialog::OnInitDialog();
    CentreWindow(m_hWnd, true);
    return TRUE;
}

void MDialog::OnOK() {
    // The && keeps the hook from running on data that failed the exchange.
    if (UpdateData(TRUE) && DataHook(TRUE))
        EndDialog(IDOK);
}

BOOL MDialog::DataHook(BOOL) {
    return TRUE;
}

void MDialog::ShowHelp() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    if (m_helpContext)
        app->WinHelp(m_helpContext, m_helpCommand);
    else
        app->WinHelp(HID_BASE_RESOURCE + m_nIDHelp, HELP_CONTEXT);
}

BOOL MDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is 0; a high word of 1 means an accelerator key.
    if (LOWORD(wParam) == ID_HELP && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 1)) {
        ShowHelp();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT MDialog::OnCommandHelp(WPARAM wParam, LPARAM lParam) {
    if (!m_helpContext)
        return CDialog::OnCommandHelp(wParam, lParam);
    ShowHelp();
    return TRUE;
}
