// CCommonDialog: base of the framework's file, font and colour dialogs. The platform's dialog
// runs modally; the object is attached to its window when the dialog initialises (through the
// dialog's hook), so OnInitDialog and the other virtuals run on it. OK and Cancel keep the
// platform dialog's own handling (validation, answers) behind OnOK and OnCancel.
#pragma once

#include "platform/fw/CDialog.h"

class CCommonDialog : public CDialog {
public:
    explicit CCommonDialog(CWnd* parent = nullptr);

protected:
    void OnOK() override;
    void OnCancel() override;
    // Runs the platform's dialog `run` with this object attached on WM_INITDIALOG; returns
    // IDOK or IDCANCEL.
    INT_PTR RunCommon(BOOL (*run)(void* record), void* record);
    // The hook every derived class installs in its record.
    static UINT_PTR CALLBACK HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND OwnerWindow() const;
};
