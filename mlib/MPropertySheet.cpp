/*
 * Takes over the OK, Apply and Help commands of a sheet and leaves the others to the framework. OK
 * and Apply share one validation, and m_modal, set only while DoModal runs, lets OK end just a
 * sheet shown that way.
 */
#include "mlib/MPropertySheet.h"

#include "mlib/MPropertyPage.h"

const MRuntimeClass MPropertySheet::s_runtimeClass{"MPropertySheet", sizeof(MPropertySheet), 0xFFFF,
                                                   nullptr, nullptr};

MPropertySheet::MPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}

INT_PTR MPropertySheet::DoModal() {
    DataHook(FALSE);
    m_modal = true;
    // The framework's sheet is centred over its owner when it is made.
    const INT_PTR result = CPropertySheet::DoModal();
    m_modal = false;
    return result;
}

BOOL MPropertySheet::DataHook(BOOL) {
    return TRUE;
}

BOOL MPropertySheet::Apply() {
    if (CPropertyPage* active = GetActivePage()) {
        if (!active->OnKillActive())
            return FALSE;
        // This runs before the DataHook(TRUE) calls, so the active page has had its OnOK even when
        // a later step refuses.
        active->OnOK();
    }
    for (int i = 0; i < GetPageCount(); ++i) {
        auto* page = dynamic_cast<MPropertyPage*>(GetPage(i));
        // A page of another class gives null from the cast and is passed over.
        if (page && page->IsInitialised() && !page->DataHook(TRUE))
            return FALSE;
    }
    return DataHook(TRUE);
}

BOOL MPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is 0, so button presses and menu commands pass; lParam is 0 for an accelerator,
    // which passes too.
    if (HIWORD(wParam) != BN_CLICKED && lParam)
        return CPropertySheet::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDOK:
        if (Apply() && m_modal)
            EndDialog(IDOK);
        return TRUE;
    case ID_APPLY_NOW:
        // As the framework does after a successful Apply, nothing is left to apply.
        if (Apply())
            if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW))
                ::EnableWindow(apply, FALSE);
        return TRUE;
    case ID_HELP: {
        auto* page = dynamic_cast<MPropertyPage*>(GetActivePage());
        if (page && page->Help())
            return TRUE;
        return CPropertySheet::OnCommand(wParam, lParam);
    }
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}
