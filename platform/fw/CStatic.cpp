/*
 * Creates the control from the system class "static", showing the caller's text.
 */
#include "platform/fw/CStatic.h"

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("static", text, style, rect, parent, id);
}
