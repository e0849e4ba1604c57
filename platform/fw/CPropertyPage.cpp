/*
 * Connects a dialog template page to its object and turns the sheet's notifications into virtual
 * calls. The constructor stores the object's address in the page record, PageProc uses it to
 * attach the new window, and from then on WindowProc receives the page's messages and translates
 * each handler's answer into the sheet's return code.
 */
#include "platform/fw/CPropertyPage.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId) {
    m_psp.dwSize = sizeof m_psp;
    m_psp.hInstance = GetModuleHandleA(nullptr);
    m_psp.pszTemplate = MAKEINTRESOURCEA(templateId);
    m_psp.pfnDlgProc = PageProc;
    // The record carries this address, so the object must stay in place while a sheet uses it.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    // With no caption id, or a string that fails to load, PSP_USETITLE stays unset and the tab
    // shows the template's own title.
    if (captionId) {
        char text[256];
        if (LoadStringA(m_psp.hInstance, captionId, text, sizeof text)) {
            m_caption = text;
            m_psp.pszTitle = m_caption.c_str();
            m_psp.dwFlags |= PSP_USETITLE;
        }
    }
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_INITDIALOG)
        return FALSE;
    // The sheet hands the page's record; its value is the page object.
    auto* psp = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
    auto* page = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
    // Initialisation must wait for this attachment, since OnInitDialog works through the object's
    // window handle.
    if (!page || !page->SubclassWindow(hwnd))
        return FALSE;
    return page->OnInitDialog();
}

BOOL CPropertyPage::OnSetActive() {
    return TRUE;
}
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset() {
    OnCancel();
}
BOOL CPropertyPage::OnQueryCancel() {
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED,
                       reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() {
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessageA(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::PreTranslateMessage(MSG*) {
    // The sheet handles the dialog keys of its pages.
    return FALSE;
}

LRESULT CPropertyPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // PageProc calls OnInitDialog itself, so this message goes round CDialog's handling.
    if (msg == WM_INITDIALOG)
        return CWnd::WindowProc(msg, wParam, lParam);
    if (msg == WM_NOTIFY) {
        auto* n = reinterpret_cast<NMHDR*>(lParam);
        // Notifications from the page's own controls fail this test and go to CDialog.
        if (n && n->hwndFrom == ::GetParent(m_hWnd)) {
            switch (n->code) {
            case PSN_SETACTIVE:
                return OnSetActive() ? 0 : -1;
            case PSN_KILLACTIVE:
                // The sense flips: the sheet reads TRUE as a refusal to leave, so a FALSE from
                // OnKillActive becomes TRUE. OnQueryCancel is treated the same way.
                return OnKillActive() ? FALSE : TRUE;
            case PSN_APPLY:
                return OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
            case PSN_RESET:
                OnReset();
                return 0;
            case PSN_QUERYCANCEL:
                return OnQueryCancel() ? FALSE : TRUE;
            // Passed on as a command with a zero high word, the form CPropertySheet::OnCommand
            // accepts.
            case PSN_HELP:
                ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, ID_HELP, 0);
                return 0;
            }
        }
    }
    return CDialog::WindowProc(msg, wParam, lParam);
}
