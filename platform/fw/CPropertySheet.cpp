/*
 * Collects pages and runs them as a modal property sheet. DoModal copies the page records, fills
 * the header and calls PropertySheetA, whose callback attaches the sheet's window to the object.
 * The page and title methods check m_hWnd: before the window exists they work on stored settings,
 * afterwards they send messages to the sheet.
 */
#include "platform/fw/CPropertySheet.h"

#include "platform/fw/CWinApp.h"

namespace {
// The callback receives no object pointer, so DoModal leaves the starting sheet here for it to
// pick up.
CPropertySheet* g_sheetStarting = nullptr;
} // namespace

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent) {
    m_psh.dwSize = sizeof m_psh;
    m_psh.nStartPage = selectPage;
    if (caption)
        m_caption = caption;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent) {
    m_psh.dwSize = sizeof m_psh;
    m_psh.nStartPage = selectPage;
    char text[256];
    if (LoadStringA(GetModuleHandleA(nullptr), captionId, text, sizeof text))
        m_caption = text;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (page)
        m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

int CPropertySheet::GetActiveIndex() const {
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    return tab ? static_cast<int>(::SendMessageA(tab, TCM_GETCURSEL, 0, 0)) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    if (!m_hWnd)
        return nullptr;
    HWND page = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    // Gives null when the window has no attached object or that object is not a property page.
    return dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(page));
}

BOOL CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    ::SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The current page may refuse to be left, so success is judged by reading the index back.
    return GetActiveIndex() == index;
}

void CPropertySheet::SetTitle(LPCSTR title, UINT style) {
    // The text is stored even while no window exists, because DoModal takes the caption from this
    // member.
    m_caption = title ? title : "";
    if (style & PSH_PROPTITLE)
        m_psh.dwFlags |= PSH_PROPTITLE;
    if (m_hWnd)
        ::SendMessageA(m_hWnd, PSM_SETTITLEA, style, reinterpret_cast<LPARAM>(m_caption.c_str()));
}

int CALLBACK CPropertySheet::SheetCallback(HWND hwnd, UINT msg, LPARAM) {
    if (msg == PSCB_INITIALIZED && g_sheetStarting) {
        CPropertySheet* sheet = g_sheetStarting;
        // Cleared before attaching, so a later callback cannot attach the same object again.
        g_sheetStarting = nullptr;
        sheet->SubclassWindow(hwnd);
    }
    return 0;
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty())
        return -1;
    // Rebuilt on each run, so changes made to a page's m_psp after AddPage still take effect.
    m_records.clear();
    for (CPropertyPage* p : m_pages)
        m_records.push_back(p->m_psp);
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!owner && AfxGetApp() && AfxGetApp()->m_pMainWnd)
        owner = AfxGetApp()->m_pMainWnd->m_hWnd;
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    // A modeless sheet would return at once with a window handle instead of a result.
    m_psh.dwFlags &= ~PSH_MODELESS;
    m_psh.hwndParent = owner;
    m_psh.hInstance = GetModuleHandleA(nullptr);
    m_psh.pszCaption = m_caption.c_str();
    m_psh.nPages = static_cast<UINT>(m_records.size());
    m_psh.ppsp = m_records.data();
    m_psh.pfnCallback = SheetCallback;
    CPropertySheet* outer = g_sheetStarting;
    g_sheetStarting = this;
    INT_PTR r = PropertySheetA(&m_psh);
    // If the sheet failed before its callback ran, the slot would still point at this object;
    // restoring it prevents that.
    g_sheetStarting = outer;
    // PropertySheetA gives -1 on failure, 0 for Cancel and a positive value for OK.
    if (r < 0)
        return -1;
    return r > 0 ? IDOK : IDCANCEL;
}

void CPropertySheet::EndDialog(int result) {
    if (m_hWnd)
        ::EndDialog(m_hWnd, result == IDOK ? 1 : 0);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM) {
    UINT id = LOWORD(wParam);
    // A zero high word marks a button or menu command rather than another control notification.
    // Other commands return FALSE and stay with the sheet.
    if (id == ID_HELP && HIWORD(wParam) == 0)
        if (CWinApp* app = AfxGetApp())
            return app->OnCmdMsg(id);
    return FALSE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG*) {
    return FALSE;
}
