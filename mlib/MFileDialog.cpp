/*
 * Prepares the framework's file dialog and reads back the chosen folder. Title, extension and
 * initial directory each live in a member string, and m_ofn holds a bare pointer into it. Those
 * members must therefore outlive the running dialog, and each change has to refresh its pointer.
 */
#include "mlib/MFileDialog.h"

#include <cstring>

#include "mlib/WindowPlacement.h"

namespace {

const char* NonEmpty(const char* text) {
    return text && *text ? text : nullptr;
}

bool IsSeparator(char ch) {
    return ch == '\\' || ch == '/';
}

// The index of the last '\' or '/' of `path`, or -1.
int32_t LastSeparator(const MString& path) {
    for (int32_t i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i;
    return -1;
}

bool CanEnter(const MString& path) {
    return SetCurrentDirectoryA(path) != FALSE;
}

} // namespace

bool MFileDialog::NamesDirectory(const char* name) {
    const size_t n = name ? strlen(name) : 0;
    if (n == 0)
        return false;
    const char last = name[n - 1];
    if (IsSeparator(last) || last == ':')
        return true;
    // "/a/." and "/a/.." count as directories, but "a." does not, since 'a' precedes its dot.
    if (n < 2 || last != '.')
        return false;
    const char before = name[n - 2];
    return IsSeparator(before) || before == ':' || before == '.';
}

MFileDialog::MFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName,
                         DWORD flags, const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, NonEmpty(defaultExtension),
                  NamesDirectory(fileName) ? nullptr : fileName, flags, filter, parent),
      m_defaultExtension(defaultExtension) {
    // The base was built before this member existed and got the caller's pointer; from here the
    // record uses the dialog's own string.
    m_ofn.lpstrDefExt = m_defaultExtension.IsEmpty() ? nullptr : m_defaultExtension.GetString();
}

void MFileDialog::SetTitle(const char* text) {
    m_title = text;
    m_ofn.lpstrTitle = m_title.IsEmpty() ? nullptr : m_title.GetString();
    if (m_hWnd)
        ::SetWindowTextA(m_hWnd, m_title);
}

void MFileDialog::SetInitialDirectory(const char* path) {
    MString dir = path;
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(dir, sizeof full, full, nullptr);
    // A length of at least the buffer size means the result did not fit, so the path stays as
    // given.
    if (length > 0 && length < sizeof full)
        dir = full;
    if (!CanEnter(dir)) {
        const int32_t sep = LastSeparator(dir);
        // "/a/b" is cut to "/a", while "/a" becomes "/" and "C:\a" becomes "C:\", because a root
        // needs its separator. Without a separator nothing is cut.
        if (sep > 0 && dir[sep - 1] != ':')
            dir = dir.Left(sep);
        else if (sep == 0 || (sep > 0 && dir[sep - 1] == ':'))
            dir = dir.Left(sep + 1);
        if (!CanEnter(dir))
            dir.Empty();
    }
    m_initialDirectory = dir;
    m_ofn.lpstrInitialDir = m_initialDirectory.IsEmpty() ? nullptr : m_initialDirectory.GetString();
}

MString MFileDialog::GetDirectory() const {
    const MString path = GetPathName().c_str();
    const int32_t sep = LastSeparator(path);
    return sep > 0 ? path.Left(sep) : MString();
}

BOOL MFileDialog::OnInitDialog() {
    CFileDialog::OnInitDialog();
    CentreWindow(m_hWnd, true);
    return TRUE;
}
