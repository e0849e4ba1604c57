// CPropertySheet: the framework's property sheet: pages (CPropertyPage) on tabs, with OK,
// Cancel, Apply and (with PSH_HASHELP in m_psh.dwFlags) Help. DoModal returns IDOK or
// IDCANCEL. The sheet's window is attached to the object while it runs, so OnCommand sees its
// buttons first (IDOK, IDCANCEL, ID_APPLY_NOW, and ID_HELP from a page); what the object does
// not handle gets the sheet's own processing: OK and Apply ask the pages (kill-active, then
// apply), Cancel resets them.
#pragma once

#include <string>
#include <vector>

#include "platform/fw/CPropertyPage.h"

class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(LPCSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    // The page on show while the sheet runs; null otherwise.
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    void SetTitle(LPCSTR title, UINT style = 0);
    virtual INT_PTR DoModal();
    // Ends the running sheet: IDOK counts as OK, anything else as Cancel.
    void EndDialog(int result);

    PROPSHEETHEADERA m_psh{};
    CWnd* m_pParentWnd = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    static int CALLBACK SheetCallback(HWND hwnd, UINT msg, LPARAM lParam);
    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEA> m_records;
    std::string m_caption;
};
