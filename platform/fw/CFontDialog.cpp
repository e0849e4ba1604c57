/*
 * Fills a CHOOSEFONTA record that points at the object's own LOGFONTA and style buffer, so the
 * getters can read the choice after DoModal.
 */
#include "platform/fw/CFontDialog.h"

CFontDialog::CFontDialog(const LOGFONTA* initial, DWORD flags, HDC printer, CWnd* parent)
    : CCommonDialog(parent) {
    m_cf.lStructSize = sizeof m_cf;
    m_cf.hDC = printer;
    m_cf.lpLogFont = &m_lf;
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = flags | CF_ENABLEHOOK;
    m_cf.lpfnHook = HookProc;
    if (initial) {
        m_lf = *initial;
        // Without this flag the dialog ignores the incoming contents of m_lf.
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal() {
    m_cf.hwndOwner = OwnerWindow();
    m_cf.lpLogFont = &m_lf;
    m_cf.lpfnHook = HookProc;
    m_cf.Flags |= CF_ENABLEHOOK;
    return RunCommon([](void* record) { return ChooseFontA(static_cast<CHOOSEFONTA*>(record)); },
                     &m_cf);
}
