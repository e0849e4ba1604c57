// Dialogs from templates and the message box (platform/ui/WinCtl.h).
#pragma once

#include "platform/ui/WinCtlBase.h"
#include "platform/ui/WinCtlControls.h"

// ---- Dialogs ---------------------------------------------------------------------------------
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define DWL_DLGPROC 8
#define DWL_USER 16
#define DLGWINDOWEXTRA 32

#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2

// The dialog window class (the documented atom 0x8002, also found by this name).
#define WC_DIALOG "#32770"

// One control of a dialog template, in dialog units. `className` is a system class name
// ("button", "edit", "static", "listbox", "combobox", "scrollbar") or any registered class;
// `text` may be an integer resource name (MAKEINTRESOURCE) for icon statics. An id of -1 is
// stored as 0xFFFF, as in the documented template.
struct DialogItemTemplate {
    LPCSTR className;
    LPCSTR text;
    int id;
    short x;
    short y;
    short cx;
    short cy;
    DWORD style;
    DWORD exStyle = 0;
};

// A dialog template: the dialog's own style, position and size in dialog units (the size is the
// client area's), caption, font (with DS_SETFONT), optional window class and menu, and its
// controls in tab order.
struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    LPCSTR caption;
    LPCSTR fontFace;
    WORD pointSize;
    const DialogItemTemplate* items;
    int itemCount;
    LPCSTR className = nullptr;
    LPCSTR menu = nullptr;
};

// Statements of the resource language, so templates read like resource scripts. Each gives
// WS_CHILD | WS_VISIBLE and the statement's documented default styles, plus `style`.
namespace dlg {
constexpr DWORD kChild = static_cast<DWORD>(WS_CHILD | WS_VISIBLE);
constexpr DialogItemTemplate LText(LPCSTR text, int id, short x, short y, short cx, short cy,
                                   DWORD style = 0) {
    return {"static", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | SS_LEFT | WS_GROUP | style),
            0};
}
constexpr DialogItemTemplate CText(LPCSTR text, int id, short x, short y, short cx, short cy,
                                   DWORD style = 0) {
    return {"static", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | SS_CENTER | WS_GROUP | style),
            0};
}
constexpr DialogItemTemplate RText(LPCSTR text, int id, short x, short y, short cx, short cy,
                                   DWORD style = 0) {
    return {"static", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | SS_RIGHT | WS_GROUP | style),
            0};
}
constexpr DialogItemTemplate Icon(LPCSTR name, int id, short x, short y, DWORD style = 0) {
    return {"static", name, id, x, y, 0, 0, static_cast<DWORD>(kChild | SS_ICON | style), 0};
}
constexpr DialogItemTemplate PushButton(LPCSTR text, int id, short x, short y, short cx, short cy,
                                        DWORD style = 0) {
    return {"button", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | BS_PUSHBUTTON | WS_TABSTOP | style),
            0};
}
constexpr DialogItemTemplate DefPushButton(LPCSTR text, int id, short x, short y, short cx,
                                           short cy, DWORD style = 0) {
    return {"button", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | style),
            0};
}
constexpr DialogItemTemplate AutoCheckBox(LPCSTR text, int id, short x, short y, short cx, short cy,
                                          DWORD style = 0) {
    return {"button", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | BS_AUTOCHECKBOX | WS_TABSTOP | style),
            0};
}
constexpr DialogItemTemplate AutoRadioButton(LPCSTR text, int id, short x, short y, short cx,
                                             short cy, DWORD style = 0) {
    return {"button", text, id, x,
            y,        cx,   cy, static_cast<DWORD>(kChild | BS_AUTORADIOBUTTON | style),
            0};
}
constexpr DialogItemTemplate GroupBox(LPCSTR text, int id, short x, short y, short cx, short cy,
                                      DWORD style = 0) {
    return {"button", text, id, x, y, cx, cy, static_cast<DWORD>(kChild | BS_GROUPBOX | style), 0};
}
constexpr DialogItemTemplate EditText(int id, short x, short y, short cx, short cy,
                                      DWORD style = 0) {
    return {"edit", "", id, x,
            y,      cx, cy, static_cast<DWORD>(kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | style),
            0};
}
constexpr DialogItemTemplate ListBox(int id, short x, short y, short cx, short cy,
                                     DWORD style = 0) {
    return {"listbox", "", id, x,
            y,         cx, cy, static_cast<DWORD>(kChild | LBS_NOTIFY | WS_BORDER | style),
            0};
}
constexpr DialogItemTemplate ComboBox(int id, short x, short y, short cx, short cy,
                                      DWORD style = 0) {
    return {"combobox", "", id, x, y, cx, cy, static_cast<DWORD>(kChild | WS_TABSTOP | style), 0};
}
constexpr DialogItemTemplate ScrollBar(int id, short x, short y, short cx, short cy,
                                       DWORD style = 0) {
    return {"scrollbar", "", id, x, y, cx, cy, static_cast<DWORD>(kChild | SBS_HORZ | style), 0};
}
constexpr DialogItemTemplate Control(LPCSTR text, int id, LPCSTR className, DWORD style, short x,
                                     short y, short cx, short cy, DWORD exStyle = 0) {
    return {className, text, id, x, y, cx, cy, static_cast<DWORD>(WS_CHILD | style), exStyle};
}
} // namespace dlg

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM param);
// The template is the RT_DIALOG resource `name` of `instance`.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialogA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
    return CreateDialogParamA(instance, name, parent, proc, 0);
}
// Runs the dialog modally: the owner (the top-level window of `parent`) is disabled while it
// runs, and the modal loop keeps dispatching every message, so timers of other windows fire.
// Returns the value given to EndDialog, or -1 when the dialog cannot be made.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialog, HWND parent,
                                DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc) {
    return DialogBoxParamA(instance, name, parent, proc, 0);
}
// Ends a modal dialog with `result` once its procedure returns; a modeless dialog is hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Handles the dialog keys (Tab, arrows, Enter, Escape, mnemonics) of a message meant for the
// dialog or one of its controls, and dispatches the message. TRUE when the message was for it.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, LPRECT rect);

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Message box -----------------------------------------------------------------------------
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_RETRYCANCEL 0x00000005L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_HELP 0x00004000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

// A modal box with the text, an optional icon and the buttons of `type`; the owner is disabled
// while it runs. A null caption gives "Error". Returns the id of the button chosen (IDOK, ...),
// Escape or the close box giving IDCANCEL where there is a Cancel button (IDOK for a lone OK).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
