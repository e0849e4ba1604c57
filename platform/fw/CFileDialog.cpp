/*
 * Wraps the system open and save dialogs around one OPENFILENAMEA record. The constructor points
 * the record at buffers and strings inside the object, DoModal passes it to the dialog that
 * m_bOpenFileDialog picks, and the name getters then cut up the path left in m_szFileName.
 */
#include "platform/fw/CFileDialog.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags,
                         LPCSTR filter, CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog) {
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    m_ofn.Flags = flags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = HookProc;
    if (defaultExtension) {
        // The record keeps only a pointer, so the text is held in a member that lives as long as
        // the dialog object.
        m_defaultExtension = defaultExtension;
        m_ofn.lpstrDefExt = m_defaultExtension.c_str();
    }
    if (fileName)
        lstrcpynA(m_szFileName, fileName, sizeof m_szFileName);
    if (filter) {
        // The platform's form: NUL-separated texts ending with an empty one.
        m_filter = filter;
        for (char& c : m_filter)
            if (c == '|')
                c = '\0';
        // "Bitmaps (*.bmp)|*.bmp" has no closing bar, so one NUL ends the pattern and the second
        // forms the empty text that ends the list. The pointer is taken afterwards, since
        // push_back may move the buffer.
        m_filter.push_back('\0');
        m_filter.push_back('\0');
        m_ofn.lpstrFilter = m_filter.c_str();
    }
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = OwnerWindow();
    // Set again because callers can change m_ofn after construction.
    m_ofn.lpfnHook = HookProc;
    m_ofn.Flags |= OFN_ENABLEHOOK;
    if (m_bOpenFileDialog)
        return RunCommon(
            [](void* record) { return GetOpenFileNameA(static_cast<OPENFILENAMEA*>(record)); },
            &m_ofn);
    return RunCommon(
        [](void* record) { return GetSaveFileNameA(static_cast<OPENFILENAMEA*>(record)); }, &m_ofn);
}

std::string CFileDialog::GetFileName() const {
    std::string path = m_szFileName;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the last dot counts: "/a/b.tar.gz" gives "gz" here and "b.tar" from GetFileTitle. A name
// without a dot gives an empty extension.
std::string CFileDialog::GetFileExt() const {
    std::string name = GetFileName();
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const {
    std::string name = GetFileName();
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
