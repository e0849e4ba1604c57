// Common ground of the standard controls: the font set with WM_SETFONT, notifications to the
// parent, the colours the parent chooses with WM_CTLCOLOR..., and the dialog manager's view of
// focus changes.
#pragma once

#include <string>

#include "platform/ui/WindowObjects.h"

namespace platform::ui {

class Control : public WindowObject {
public:
    HFONT Font() const;

protected:
    // Handles WM_SETFONT / WM_GETFONT / WM_ERASEBKGND; returns true when it did.
    bool CommonMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE)); }
    int Id() const { return GetDlgCtrlID(m_hwnd); }
    bool Enabled() const { return IsWindowEnabled(m_hwnd) != FALSE; }
    bool Focused() const { return GetFocus() == m_hwnd; }
    std::string WindowText() const;

    // WM_COMMAND with this control's id and `code` to the parent. Returns false when this
    // window was destroyed while the parent handled it.
    bool Notify(UINT code);
    // Asks the parent for the brush and text colours of `msg` (WM_CTLCOLORSTATIC, ...); the DC
    // gets the colours, the brush is returned (the default one when the parent gives none).
    HBRUSH ControlColor(HDC dc, UINT msg);

    HFONT m_font = nullptr;
};

// The brush and colours a control gets when its parent does not choose (the WM_CTLCOLOR...
// default): window colours for edits and list boxes, the face colour for the rest.
LRESULT DefaultControlColor(HDC dc, UINT msg);

// Called by a control that takes the focus; a dialog around it updates its default button.
void NoteFocusInDialog(HWND control);

// Byte index helpers for UTF-8 text (an invalid byte counts as one character).
size_t NextChar(const std::string& text, size_t index);
size_t PrevChar(const std::string& text, size_t index);

// The mnemonic character of a label ("&File" gives 'f'), lower-cased; 0 when none.
char MnemonicOf(const char* text);

} // namespace platform::ui
