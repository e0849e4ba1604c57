/*
 * Keeps a page's help pair and notes when its dialog is initialised, which is also when DataHook
 * is first called.
 */
#include "mlib/MPropertyPage.h"

#include "platform/fw/CWinApp.h"

const MRuntimeClass MPropertyPage::s_runtimeClass{"MPropertyPage", sizeof(MPropertyPage), 0xFFFF,
                                                  nullptr, nullptr};

MPropertyPage::MPropertyPage(UINT templateId, UINT captionId)
    : CPropertyPage(templateId, captionId) {
    SetHelp(0, HELP_CONTEXT);
}

void MPropertyPage::SetHelp(DWORD context, DWORD command) {
    m_helpContext = context;
    m_helpCommand = command;
    // A context such as 0x10000 has a low word of 0, so it is kept in the pair only.
    if (m_initialised && LOWORD(context) != 0)
        m_nIDHelp = context;
}

BOOL MPropertyPage::OnInitDialog() {
    m_initialised = true;
    // Data loaded here is in place before the framework's initialisation runs.
    DataHook(FALSE);
    CPropertyPage::OnInitDialog();
    return TRUE;
}

BOOL MPropertyPage::DataHook(BOOL) {
    return TRUE;
}

BOOL MPropertyPage::Help() {
    if (m_helpContext == 0)
        return FALSE;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(m_helpContext, m_helpCommand);
    return TRUE;
}
