/*
 * Builds dialogs from templates and turns their window messages into virtual calls. Modal and
 * modeless dialogs both go through CreateWithHook, which leaves the object in g_dialogCreating for
 * the creation hook to attach; DoModal then runs a message loop, while Create returns at once.
 * WindowProc handles initialisation, control colours and owner drawing, and passes other messages
 * to CWnd. GetDlgItem makes wrappers for controls that have no object of their own, and
 * DropTemporary discards them when the window or the dialog object goes.
 */
#include "platform/fw/CDialog.h"

#include <map>

#include "platform/core/Platform.h"
#include "platform/core/ResourceTable.h"
#include "platform/fw/CButton.h"
#include "platform/fw/CComboBox.h"
#include "platform/fw/CListBox.h"
#include "platform/fw/CWinApp.h"
#include "platform/ui/DialogManager.h"

namespace {
// Set only around the creating call in CreateWithHook, and taken by the first window made.
CDialog* g_dialogCreating = nullptr;
platform::WindowCreationHook g_previousHook = nullptr;

// Brushes of the application's dialog colours, kept for the life of the process.
HBRUSH DialogBrush(COLORREF color) {
    if (color == GetSysColor(COLOR_BTNFACE))
        return reinterpret_cast<HBRUSH>(static_cast<LONG_PTR>(COLOR_BTNFACE + 1));
    static std::map<COLORREF, HBRUSH>* s_brushes = new std::map<COLORREF, HBRUSH>;
    HBRUSH& b = (*s_brushes)[color];
    // A new map entry starts null, and a cached brush that was deleted elsewhere no longer reports
    // OBJ_BRUSH; both cases get a fresh brush.
    if (!b || GetObjectType(b) != OBJ_BRUSH)
        b = CreateSolidBrush(color);
    return b;
}

// Attaches the dialog being made to its window before the window's first message.
void DialogCreationHook(HWND hwnd) {
    if (CDialog* d = g_dialogCreating) {
        // Cleared before attaching: the dialog's controls are created next and must not be
        // attached to the same object.
        g_dialogCreating = nullptr;
        d->SubclassWindow(hwnd);
        return;
    }
    if (g_previousHook)
        g_previousHook(hwnd);
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_lpszTemplateName(MAKEINTRESOURCEA(templateId)),
      m_pParentWnd(parent) {}

CDialog::CDialog(LPCSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {
    // A template given by a string name leaves m_nIDHelp at 0.
    if (IS_INTRESOURCE(templateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
}

CDialog::~CDialog() {
    DropTemporary();
}

void CDialog::DropTemporary() const {
    // The wrappers never owned their controls: forget the handles before they go.
    for (auto& w : m_temporary)
        w->m_hWnd = nullptr;
    m_temporary.clear();
}

void CDialog::InitModalIndirect(const DialogTemplate* dialogTemplate, CWnd* parent) {
    m_lpDialogTemplate = dialogTemplate;
    if (parent)
        m_pParentWnd = parent;
}

const DialogTemplate* CDialog::Template() const {
    // An in-memory template takes precedence over the resource name.
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(instance, m_lpszTemplateName, RT_DIALOG);
    if (!res)
        return nullptr;
    return static_cast<const DialogTemplate*>(LockResource(LoadResource(instance, res)));
}

BOOL CDialog::CreateWithHook(const DialogTemplate* dialogTemplate, HWND parent) {
    if (!dialogTemplate || m_hWnd)
        return FALSE;
    g_previousHook = platform::SetWindowCreationHook(DialogCreationHook);
    g_dialogCreating = this;
    // No dialog procedure is passed, because the hook has attached the object by the time messages
    // arrive and its WindowProc handles them.
    HWND hwnd =
        CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, parent, nullptr, 0);
    // Needed when creation fails before any window is made: otherwise the next window would be
    // attached to this object.
    g_dialogCreating = nullptr;
    platform::SetWindowCreationHook(g_previousHook);
    return hwnd ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (templateId) {
        m_lpszTemplateName = MAKEINTRESOURCEA(templateId);
        // A help id set earlier is kept, even when it differs from the template now used.
        if (!m_nIDHelp)
            m_nIDHelp = templateId;
    }
    if (parent)
        m_pParentWnd = parent;
    return CreateWithHook(Template(), m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::CreateIndirect(const DialogTemplate* dialogTemplate, CWnd* parent) {
    m_lpDialogTemplate = dialogTemplate;
    if (parent)
        m_pParentWnd = parent;
    return CreateWithHook(dialogTemplate, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

HWND CDialog::ModalOwner() const {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // Without a parent the dialog belongs to whatever the user works in now: the active window
    // (a modal dialog that opens this one, say), so that window is the one disabled while this
    // runs. Only when none of ours is active does the main window own it.
    if (!owner)
        owner = GetActiveWindow();
    if (!owner && AfxGetApp() && AfxGetApp()->m_pMainWnd)
        owner = AfxGetApp()->m_pMainWnd->m_hWnd;
    // Climbs from a child window to its top-level window: for a parent that is a button in a
    // frame, the frame becomes the owner.
    while (owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    return owner;
}

INT_PTR CDialog::DoModal() {
    const DialogTemplate* t = Template();
    if (!t)
        return -1;
    // A modal dialog is a popup that shows when the loop starts.
    DialogTemplate modal = *t;
    // Changes the copy, so the caller's template or the loaded resource keeps its style.
    modal.style &= ~(WS_VISIBLE | WS_CHILD);
    HWND owner = ModalOwner();
    if (!CreateWithHook(&modal, owner))
        return -1;
    m_nModalResult = -1;
    HWND hwnd = m_hWnd;
    // The filter answers true for a message it has consumed. With an application object, its
    // PreTranslateMessage alone decides; IsDialogMessageA is called here only when there is none.
    INT_PTR r = platform::ui::RunModalDialog(hwnd, owner, [hwnd](MSG& m) {
        CWinApp* app = AfxGetApp();
        if (app)
            return app->PreTranslateMessage(&m) != FALSE;
        return IsDialogMessageA(hwnd, &m) != FALSE;
    });
    // Pointers to wrappers obtained from GetDlgItem are invalid from here on.
    DropTemporary();
    return r;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed validation returns early, which leaves the dialog open for the user to correct the
    // data.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

// Succeeds unless DoDataExchange calls Fail on the exchange object, so a dialog that does not
// override it gets TRUE.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.Failed() ? FALSE : TRUE;
}

CWnd* CDialog::GetDlgItem(int id) const {
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (!h)
        return nullptr;
    // A permanent object is preferred even if a wrapper for the same handle was made earlier.
    if (CWnd* w = CWnd::FromHandlePermanent(h))
        return w;
    // Reusing the wrapper gives repeated calls for one control the same pointer.
    for (auto& w : m_temporary)
        if (w->m_hWnd == h)
            return w.get();
    auto w = std::make_unique<CWnd>();
    w->m_hWnd = h;
    // The vector holds unique_ptrs, so pointers already handed out stay valid when it grows.
    m_temporary.push_back(std::move(w));
    return m_temporary.back().get();
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    // The last argument TRUE marks wParam as a window handle. NextDlgCtrl and PrevDlgCtrl pass 0
    // there, and wParam then gives the direction: 0 for next, 1 for previous.
    if (control && control->m_hWnd)
        SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const {
    SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
void CDialog::SetDefID(UINT id) {
    SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}
DWORD CDialog::GetDefID() const {
    // The answer is not a bare id: the low word holds the id and the high word holds DC_HASDEFID.
    // It is 0 when there is no default button.
    return static_cast<DWORD>(SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}
void CDialog::MapDialogRect(LPRECT rect) const {
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // Keys meant for windows outside this dialog are left to the caller.
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    // Only plain F1 asks for help, and it is consumed here; with Shift, Ctrl or Alt held it goes
    // on to IsDialogMessageA.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && !(GetKeyState(VK_SHIFT) & 0x8000) &&
        !(GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000)) {
        ::SendMessageA(m_hWnd, WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    // BN_CLICKED is 0, which is also the code of a menu command. An accelerator carries 1, so it
    // skips OnOK and OnCancel but can still reach the application. A notification such as
    // EN_CHANGE (0x0300) passes neither test and ends as FALSE, unhandled.
    if (code == BN_CLICKED) {
        if (id == IDOK) {
            OnOK();
            return TRUE;
        }
        if (id == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
    }
    // Menu and button commands that the dialog does not handle go to the application.
    if ((code == 0 || code == 1) && id != 0 && id < 0xF000)
        if (CWinApp* app = AfxGetApp())
            if (app->OnCmdMsg(id))
                return TRUE;
    (void)lParam;
    return FALSE;
}

HBRUSH CDialog::OnCtlColor(HDC dc, HWND, UINT type) {
    CWinApp* app = AfxGetApp();
    if (!app || !app->HasDialogColors())
        return nullptr;
    // Null for the other types makes WindowProc fall back to CWnd's handling.
    if (type != CTLCOLOR_DLG && type != CTLCOLOR_STATIC && type != CTLCOLOR_BTN &&
        type != CTLCOLOR_MSGBOX)
        return nullptr;
    // The brush fills only the background; text is painted with the colours set in the DC, so both
    // are needed.
    SetBkColor(dc, app->DialogBkColor());
    SetTextColor(dc, app->DialogTextColor());
    return DialogBrush(app->DialogBkColor());
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam) {
    return ShowContextHelp(lParam, m_nIDHelp);
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The seven messages have consecutive values in the order of the CTLCOLOR_ constants, so
        // the difference is the type: WM_CTLCOLORSTATIC (0x0138) minus WM_CTLCOLORMSGBOX (0x0132)
        // is 6, CTLCOLOR_STATIC.
        HBRUSH b = OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                              msg - WM_CTLCOLORMSGBOX);
        if (b)
            return reinterpret_cast<LRESULT>(b);
        break;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        CWnd* control = dis ? CWnd::FromHandlePermanent(dis->hwndItem) : nullptr;
        // dynamic_cast of a null pointer gives null, so a control without an object fails all
        // three tests and goes to CWnd.
        if (auto* b = dynamic_cast<CButton*>(control)) {
            b->DrawItem(dis);
            return TRUE;
        }
        if (auto* l = dynamic_cast<CListBox*>(control)) {
            l->DrawItem(dis);
            return TRUE;
        }
        if (auto* c = dynamic_cast<CComboBox*>(control)) {
            c->DrawItem(dis);
            return TRUE;
        }
        break;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // MEASUREITEMSTRUCT carries a control id but no window handle, so the control is looked up
        // by id.
        CWnd* control =
            mis ? CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID)))
                : nullptr;
        if (auto* l = dynamic_cast<CListBox*>(control)) {
            l->MeasureItem(mis);
            return TRUE;
        }
        if (auto* c = dynamic_cast<CComboBox*>(control)) {
            c->MeasureItem(mis);
            return TRUE;
        }
        break;
    }
    case WM_NCDESTROY:
        // Covers modeless dialogs, which never reach the cleanup in DoModal; a second call finds
        // the list empty and does nothing.
        DropTemporary();
        break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}
