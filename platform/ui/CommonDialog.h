// Shared parts of the file, font and colour dialogs: the reason of the last failure
// (CommDlgExtendedError), the hook a caller may install, the Help button, and small icons.
#pragma once

#include <functional>

#include "platform/Win.h"

namespace platform::ui {

void SetCommDlgError(DWORD error);

// Calls a common dialog's hook, when it has one, for a message; true when the hook handled it.
// WM_INITDIALOG goes to the hook after the dialog's own initialisation, with the record.
using CommonHook = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
bool CallHook(CommonHook hook, HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The Help button of a common dialog: the owner gets the registered "commdlg_help" message.
void SendCommonHelp(HWND dialog, HWND owner, LPARAM record);

// 16 x 16 pictures for lists: a folder, a document.
void DrawFolderIcon(HDC dc, int x, int y, bool open = false);
void DrawDocumentIcon(HDC dc, int x, int y);

// Runs a common dialog modally over `owner` with `proc` and `param`: the standard frame
// (caption, system menu, modal frame, "MS Sans Serif" 8) of cx x cy dialog units holding
// `items`, plus `extraStyle` (DS_CENTER, say). TRUE when it ended with OK; FALSE for Cancel, or
// with CDERR_DIALOGFAILURE set when it could not run.
BOOL RunCommonDialog(LPCSTR caption, short cx, short cy, const DialogItemTemplate* items,
                     int itemCount, DWORD extraStyle, HWND owner, DLGPROC proc, LPARAM param);

} // namespace platform::ui
