/*
 * Creates the control through CWnd under the class name "button"; default drawing does nothing.
 */
#include "platform/fw/CButton.h"

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("button", text, style, rect, parent, id);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
