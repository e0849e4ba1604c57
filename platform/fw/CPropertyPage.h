// CPropertyPage: one page of a CPropertySheet, made from a dialog template when the sheet first
// shows it. The sheet's notifications arrive as virtual calls:
// - OnSetActive when the page is shown (FALSE keeps it from showing);
// - OnKillActive when it is about to be left, by a tab change, OK or Apply (the base takes the
//   data from the controls, UpdateData(TRUE); FALSE keeps the page);
// - OnApply on OK and Apply, for every page that was shown (the base calls OnOK and answers
//   TRUE; FALSE keeps the sheet open on this page);
// - OnReset on Cancel (the base calls OnCancel); OnQueryCancel before it (FALSE refuses).
// The Help button sends ID_HELP to the sheet. OnOK and OnCancel of a page do nothing by
// default: the sheet, not the page, closes.
#pragma once

#include <string>

#include "platform/fw/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override {}
    void OnCancel() override {}
    // Enables the sheet's Apply button (or disables it with FALSE).
    void SetModified(BOOL changed = TRUE);
    void CancelToClose();

    PROPSHEETPAGEA m_psp{};

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    friend class CPropertySheet;
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    std::string m_caption;
};
