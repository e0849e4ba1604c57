/*
 * Fills the About page from the resource ids given to the constructor and paints its picture by
 * hand. OnInitDialog sets the texts, the icon button and the notice font once; OnPaint loads the
 * bitmap anew for each paint and frees it again. Controls absent from the template are passed
 * over.
 */
#include "about/MAboutVELKPage.h"

#include "mlib/MString.h"
#include "resources/AboutTemplate.h"

using namespace about_template;

MAboutVELKPage::MAboutVELKPage(UINT titleId, UINT versionId, UINT bitmapId, UINT iconId)
    : MPropertyPage(kTemplateId), m_titleId(titleId), m_versionId(versionId), m_bitmapId(bitmapId),
      m_iconId(iconId), m_iconButton(iconId) {}

// WM_SETFONT does not hand the font over to the control, so the page deletes it.
MAboutVELKPage::~MAboutVELKPage() {
    if (m_noticeFont)
        DeleteObject(m_noticeFont);
}

// Multiplying first keeps the integer division exact enough: a base unit height of 16 gives 16 * 5
// / 8 - 1 = 9.
int MAboutVELKPage::NoticeCharacterHeight() {
    return HIWORD(GetDialogBaseUnits()) * 5 / 8 - 1;
}

BOOL MAboutVELKPage::OnInitDialog() {
    MPropertyPage::OnInitDialog();

    if (HWND button = ::GetDlgItem(m_hWnd, kIconButton)) {
        m_iconButton.SubclassWindow(button);
        SetWindowPos(button, nullptr, 0, 0, 2 * GetSystemMetrics(SM_CXICON) + 8,
                     2 * GetSystemMetrics(SM_CYICON) + 8,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_titleId && ::GetDlgItem(m_hWnd, kTitle))
        SetDlgItemText(kTitle, MString(m_titleId));
    if (m_versionId && ::GetDlgItem(m_hWnd, kVersion))
        SetDlgItemText(kVersion, MString(m_versionId));

    if (HWND notice = ::GetDlgItem(m_hWnd, kNotice)) {
        ::SetWindowTextA(notice, MString(20905) + MString(20906));
        // The negative height asks for a character height; a positive one would mean the cell
        // height, with its internal leading.
        m_noticeFont = CreateFontA(-NoticeCharacterHeight(), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                   FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        if (m_noticeFont)
            ::SendMessageA(notice, WM_SETFONT, reinterpret_cast<WPARAM>(m_noticeFont), TRUE);
    }
    return TRUE;
}

void MAboutVELKPage::OnPaint() {
    // The base class paints first, so that the picture ends up on top.
    MPropertyPage::OnPaint();
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_bitmapId));
    HWND top = ::GetDlgItem(m_hWnd, kPictureTop);
    if (!picture || !top) {
        if (picture)
            DeleteObject(picture);
        return;
    }
    BITMAP info{};
    GetObjectA(picture, sizeof info, &info);
    RECT client{}, placeholder{};
    ::GetClientRect(m_hWnd, &client);
    ::GetWindowRect(top, &placeholder);
    POINT at{placeholder.left, placeholder.top};
    ::ScreenToClient(m_hWnd, &at);
    HDC dc = ::GetDC(m_hWnd);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    // A 300 pixel wide client area and a 200 pixel wide bitmap give a left edge of 50.
    BitBlt(dc, (client.right - info.bmWidth) / 2, at.y, info.bmWidth, info.bmHeight, source, 0, 0,
           SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(source, old);
    DeleteDC(source);
    ::ReleaseDC(m_hWnd, dc);
    DeleteObject(picture);
}
