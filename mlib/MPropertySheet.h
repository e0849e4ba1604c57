// MPropertySheet: a property sheet with the library's data-hook and help conventions.
//
// OK and Apply run one validation: the page on show must accept losing the activation
// (its OnKillActive) and then gets its OnOK; every MPropertyPage that has been initialised is
// asked DataHook(TRUE); last the sheet's own DataHook(TRUE) decides. The first refusal stops
// it and leaves the sheet open. OK then ends the modal sheet with IDOK; Apply keeps it open.
// Help asks the page on show (MPropertyPage::Help) and falls back to the framework's help.
// Before its window is made the sheet calls DataHook(FALSE); the sheet is centred over its
// owner.
#pragma once

#include "mlib/MRuntimeClass.h"
#include "platform/fw/CPropertySheet.h"

class MPropertySheet : public CPropertySheet {
public:
    explicit MPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);

    INT_PTR DoModal() override;
    // The validation of OK and Apply (above); TRUE when every step agreed.
    BOOL Apply();
    // The sheet's own data step; answers TRUE. A derived sheet may refuse (FALSE) on saving.
    virtual BOOL DataHook(BOOL saveAndValidate);

    const MRuntimeClass* ClassOf() const { return &s_runtimeClass; }
    static const MRuntimeClass s_runtimeClass;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool m_modal{false};
};
