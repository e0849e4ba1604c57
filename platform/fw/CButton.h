// CButton: the framework's object for a "button" control (push button, check box, radio
// button, group box, owner-drawn button). An owner-drawn button in a CDialog is drawn by
// DrawItem, which a derived class overrides.
#pragma once

#include "platform/fw/CWnd.h"

class CButton : public CWnd {
public:
    // Makes a button with the text and style (WS_CHILD is added) as child `id` of `parent`.
    virtual BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    UINT GetButtonStyle() const {
        return static_cast<UINT>(GetWindowLongA(m_hWnd, GWL_STYLE)) & 0xFFFF;
    }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) {
        SendMessage(BM_SETSTYLE, style, MAKELPARAM(redraw, 0));
    }
    // Draws an owner-drawn button; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
};
