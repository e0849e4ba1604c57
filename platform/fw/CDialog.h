// CDialog: the framework's dialog, made from a dialog template, modal (DoModal) or modeless
// (Create). The object is attached to its window before the window's first message, so
// OnInitDialog, OnOK, OnCancel and the other virtuals run on it.
//
// - OnInitDialog: the dialog's controls exist; the base exchanges data into the controls
//   (UpdateData(FALSE)) and returns TRUE, which puts the focus on the first control.
// - OK (the Enter key, the OK button, IDOK) calls OnOK: the base takes the data from the
//   controls (UpdateData(TRUE)) and, when that succeeds, ends the dialog with IDOK. Cancel
//   (Escape, the close box, IDCANCEL) calls OnCancel: the base ends with IDCANCEL.
// - Other commands go to the dialog's OnCommand, then to the application (CWinApp::OnCmdMsg).
// - F1 sends WM_COMMANDHELP to the dialog; the base asks the application's WinHelp for
//   0x20000 + m_nIDHelp (the template id) with HELP_CONTEXT, or for the context the message
//   carries. A Help button (ID_HELP) goes to the application like other commands; its
//   CWinApp::OnHelp asks the active dialog the same way.
// - WM_CTLCOLOR... give the application's dialog colours (CWinApp::SetDialogBkColor) to the
//   dialog, its static controls and buttons; edits and lists keep the window colours.
// - WM_DRAWITEM and WM_MEASUREITEM of owner-drawn controls go to the control's object
//   (CButton::DrawItem, CListBox::DrawItem, ...) when it has one.
//
// The object does not own itself: whoever made it deletes it after its window is gone.
#pragma once

#include <memory>
#include <vector>

#include "platform/fw/CWnd.h"

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// The direction of a data exchange: into the controls, or out of them (with validation).
// A validation that fails calls Fail(); UpdateData then answers FALSE.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    bool m_failed = false;
};

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    // ---- Making the window ----
    // Modeless: the dialog of template `templateId` (or the one given at construction) as a
    // child or popup of `parent`. It shows itself if its template says WS_VISIBLE.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    // Modal: runs the dialog and returns the value given to EndDialog (IDOK, IDCANCEL, ...),
    // or -1 when it cannot be made. Its owner is the parent's top-level window; without a
    // parent, the active window (of this program), else the application's main window.
    virtual INT_PTR DoModal();
    // Uses an in-memory template instead of the resource (before Create/DoModal).
    void InitModalIndirect(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);

    // ---- Overridables ----
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // ---- Controls ----
    // The control with `id`: its framework object when it has one, else a wrapper the dialog
    // keeps until its window goes. Null when there is no such control.
    CWnd* GetDlgItem(int id) const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int check) {
        ::CheckRadioButton(m_hWnd, first, last, check);
    }
    void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgItemText(int id, LPSTR buffer, int size) const {
        return static_cast<int>(::GetDlgItemTextA(m_hWnd, id, buffer, size));
    }
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) {
        ::SetDlgItemInt(m_hWnd, id, value, isSigned);
    }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageA(m_hWnd, id, msg, wParam, lParam);
    }

    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // WM_CTLCOLOR...: `type` is CTLCOLOR_DLG, CTLCOLOR_STATIC, ...; null means the default.
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, UINT type);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
    // Attaches this object to the next window made (the dialog) around a creating call.
    BOOL CreateWithHook(const DialogTemplate* dialogTemplate, HWND parent);
    const DialogTemplate* Template() const;
    HWND ModalOwner() const;

    const DialogTemplate* m_lpDialogTemplate = nullptr;
    int m_nModalResult = -1;

private:
    mutable std::vector<std::unique_ptr<CWnd>> m_temporary;
    void DropTemporary() const;
};
