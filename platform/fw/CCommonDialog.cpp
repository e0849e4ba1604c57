/*
 * Lends a platform dialog to a framework object. RunCommon registers the object in g_attaching,
 * and the hook takes it from there on WM_INITDIALOG, subclasses the window and calls OnInitDialog.
 */
#include "platform/fw/CCommonDialog.h"

#include "platform/fw/CWinApp.h"

namespace {
// The common dialog whose window is being made (they run one at a time, modally).
CCommonDialog* g_attaching = nullptr;
} // namespace

CCommonDialog::CCommonDialog(CWnd* parent) {
    m_pParentWnd = parent;
}

void CCommonDialog::OnOK() {
    Default();
}
void CCommonDialog::OnCancel() {
    Default();
}

HWND CCommonDialog::OwnerWindow() const {
    return ModalOwner();
}

UINT_PTR CALLBACK CCommonDialog::HookProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG || !g_attaching)
        return 0;
    CCommonDialog* d = g_attaching;
    // Cleared before OnInitDialog runs, so another WM_INITDIALOG reaching the hook cannot attach
    // this object twice.
    g_attaching = nullptr;
    if (!d->SubclassWindow(hwnd))
        return 0;
    return d->OnInitDialog();
}

INT_PTR CCommonDialog::RunCommon(BOOL (*run)(void* record), void* record) {
    CCommonDialog* outer = g_attaching;
    g_attaching = this;
    BOOL ok = run(record);
    // Also removes this object when the dialog failed before its hook ran.
    g_attaching = outer;
    m_nModalResult = ok ? IDOK : IDCANCEL;
    return m_nModalResult;
}
