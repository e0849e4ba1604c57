// The "edit" control, single-line: caret and selection by mouse and keyboard, automatic
// horizontal scroll (ES_AUTOHSCROLL; without it the text may not grow wider than the control),
// a text limit, read-only, password and case styles, undo of the last change, cut, copy and
// paste through the clipboard (WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR; Ctrl+X/C/V, Shift+Del,
// Ctrl+Ins, Shift+Ins send those messages, so a subclass sees every paste). As X users expect,
// the text the user selects becomes the primary selection and the middle button pastes the
// primary selection where it is clicked. A number-only edit (ES_NUMBER) refuses a paste that
// is not all digits. Typed characters arrive as WM_CHAR, so a subclass can filter them before the
// control inserts them. The parent gets EN_UPDATE and EN_CHANGE after every change of the text
// (typing, WM_SETTEXT, EM_REPLACESEL, paste), EN_SETFOCUS, EN_KILLFOCUS and EN_MAXTEXT.
//
// ES_MULTILINE edits are not provided: they behave as single-line edits.
#pragma once

#include <string>

#include "platform/ui/Control.h"

namespace platform::ui {

class EditControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    static constexpr UINT_PTR kCaretTimer = 0xED17;
    static constexpr UINT kCaretBlinkMs = 530;

private:
    size_t SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    size_t SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    std::string Display() const; // the text as shown (password characters)
    RECT TextRect() const;
    int TextTop() const;
    int XOf(size_t index) const; // client x of a character boundary
    size_t IndexAt(int x) const;
    int Width(size_t from, size_t to) const;
    int Measure(const std::string& text) const; // as shown, in the control's font

    // Replaces the selection with `text` (cut to the limit); false when nothing could go in.
    bool ReplaceSelection(const std::string& text, bool fromUser);
    void Changed(); // EN_UPDATE, EN_CHANGE
    void SetSelection(size_t anchor, size_t caret);
    void MoveCaret(size_t caret, bool extend);
    void EnsureCaretVisible();
    void RestartCaret();
    void SaveUndo();
    void Copy();
    void Paste();
    // Puts pasted text in place of the selection: its first line, and in a number-only edit
    // only when it is all digits (else it beeps and nothing changes).
    void PasteText(std::string text);
    void PastePrimaryAt(int x);
    void Clear();
    void OnChar(char ch);
    void OnKeyDown(UINT vk);
    size_t WordLeft(size_t from) const;
    size_t WordRight(size_t from) const;
    void Paint(HDC dc);

    std::string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    int m_scroll = 0; // pixels of text scrolled out at the left
    size_t m_limit = 30000;
    bool m_modified = false;
    char m_password = 0;
    bool m_caretOn = false;
    bool m_dragging = false;
    bool m_canUndo = false;
    std::string m_undoText;
    size_t m_undoAnchor = 0;
    size_t m_undoCaret = 0;
    int m_leftMargin = 1;
    int m_rightMargin = 1;
};

void RegisterEditClass();

} // namespace platform::ui
