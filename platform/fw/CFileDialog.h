// CFileDialog: the framework's file open and save dialog. The filter is given in the
// framework's form, "Bitmaps (*.bmp)|*.bmp|" (description and patterns separated by '|');
// m_ofn may be adjusted before DoModal (initial directory, title, flags).
#pragma once

#include <string>

#include "platform/fw/CCommonDialog.h"

class CFileDialog : public CCommonDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    // The chosen file: full path, name, extension, name without extension.
    std::string GetPathName() const { return m_szFileName; }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }

    OPENFILENAMEA m_ofn{};
    BOOL m_bOpenFileDialog;

protected:
    char m_szFileName[MAX_PATH] = {};
    char m_szFileTitle[64] = {};
    std::string m_defaultExtension;
    std::string m_filter;
};
