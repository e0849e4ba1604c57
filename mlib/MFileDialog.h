// MFileDialog: the program's file open or save dialog, the framework's CFileDialog with:
// - an initial file name that names a directory dropped (NamesDirectory);
// - a title, a default extension and an initial directory kept in members that the platform's
//   dialog record (m_ofn) points into while the dialog runs;
// - SetInitialDirectory, which settles on a directory that can be entered;
// - GetDirectory, the folder of the chosen file;
// - centring over its owner when it opens.
// Paths may use '/' (this system's separator) or '\'. The dialog's owner is the framework's
// choice (see CDialog::DoModal): with no parent, the active window.
#pragma once

#include "mlib/MString.h"
#include "platform/fw/CFileDialog.h"

class MFileDialog : public CFileDialog {
public:
    // The framework's file dialog with these arguments, except that `fileName` is dropped when
    // it names a directory. An empty or null `defaultExtension` means none.
    MFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr,
                const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);

    // Keeps `text` and makes it the dialog's title (also of a dialog already open).
    void SetTitle(const char* text);
    // The directory the dialog opens in. `path` is made a full path where it can be, then
    // tested by entering it (SetCurrentDirectoryA). When that fails, its last component is cut
    // (a root such as "/" or "C:\" keeps its separator) and it is tested once more; when that
    // fails too, the dialog gets no initial directory. A successful test leaves the process's
    // current directory there.
    void SetInitialDirectory(const char* path);
    const MString& GetInitialDirectory() const { return m_initialDirectory; }
    // The chosen full path up to, not including, its last separator ('/' or '\'); empty when
    // that separator is the first character or there is none.
    MString GetDirectory() const;

    BOOL OnInitDialog() override;

    // True when a file name names a directory: it ends with '\', '/' or ':', or with "\.",
    // "/.", ":." or "..".
    static bool NamesDirectory(const char* name);

private:
    MString m_defaultExtension;
    MString m_title;
    MString m_initialDirectory;
};
