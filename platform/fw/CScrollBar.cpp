/*
 * Creates the control from the system class "scrollbar", without window text.
 */
#include "platform/fw/CScrollBar.h"

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("scrollbar", "", style, rect, parent, id);
}
