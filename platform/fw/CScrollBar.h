// CScrollBar: the framework's object for a "scrollbar" control. The bar reports the user's
// actions to its parent as WM_HSCROLL / WM_VSCROLL (OnHScroll / OnVScroll there); its
// position changes only when the program sets it.
#pragma once

#include "platform/fw/CWnd.h"

class CScrollBar : public CWnd {
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int pos, BOOL redraw = TRUE) {
        return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw);
    }
    void GetScrollRange(int* min, int* max) const { ::GetScrollRange(m_hWnd, SB_CTL, min, max); }
    void SetScrollRange(int min, int max, BOOL redraw = TRUE) {
        ::SetScrollRange(m_hWnd, SB_CTL, min, max, redraw);
    }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) {
        if (!info)
            return FALSE;
        ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO info) const { return ::GetScrollInfo(m_hWnd, SB_CTL, info); }
};
