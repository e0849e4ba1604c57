/*
 * Fills a CHOOSECOLORA record at construction and hands it to ChooseColorA through RunCommon,
 * which attaches this object by way of the hook. The answer stays in the record.
 */
#include "platform/fw/CColorDialog.h"

COLORREF CColorDialog::clrSavedCustom[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = clrSavedCustom;
    m_cc.Flags = flags | CC_ENABLEHOOK;
    m_cc.lpfnHook = HookProc;
    m_cc.rgbResult = initial;
    // RGB(0, 0, 0) is 0, the same as the default argument, so an explicit black cannot be told
    // from no colour.
    if (initial != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
    // The hook and its flag are set again because m_cc is public and may have been rewritten since
    // construction.
    m_cc.hwndOwner = OwnerWindow();
    m_cc.lpfnHook = HookProc;
    m_cc.Flags |= CC_ENABLEHOOK;
    return RunCommon([](void* record) { return ChooseColorA(static_cast<CHOOSECOLORA*>(record)); },
                     &m_cc);
}
