/*
 * Creates the control from the system class "edit", with no initial text.
 */
#include "platform/fw/CEdit.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("edit", "", style, rect, parent, id);
}
