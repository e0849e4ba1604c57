/*
 * Forces out the main window's pending paint, then builds a sheet and its one page on the stack
 * and runs them modally.
 */
#include "about/AboutSheet.h"

#include "about/MAboutVELKPage.h"
#include "mlib/MPropertySheet.h"
#include "mlib/MString.h"
#include "platform/fw/CWinApp.h"

INT_PTR ShowAboutSheet(CWnd* parent, UINT titleId, UINT versionId, UINT bitmapId, UINT iconId) {
    if (CWinApp* app = AfxGetApp())
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            ::UpdateWindow(app->m_pMainWnd->m_hWnd);
    const MString caption = MString(20904) + MString(titleId);
    MPropertySheet sheet(caption, parent);
    // Nothing on the page can be changed, so there is nothing to apply.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // AddPage gets a pointer, so the page must live until DoModal returns.
    MAboutVELKPage page(titleId, versionId, bitmapId, iconId);
    sheet.AddPage(&page);
    return sheet.DoModal();
}
