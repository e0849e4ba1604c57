// MEditInt: an edit control for whole numbers. It filters the characters typed into it:
//
// - in a read-only edit every character is refused;
// - Backspace, the digits and the full stop are let through; a plus or minus sign only while
//   signs are allowed (SetAllowSign); any other character only when it is the first character
//   of the locale's decimal or thousands separator (win.ini [intl] "sDecimal", default ".",
//   and "sThousand", default ",", read when the object is made);
// - after a character went in, the text must be empty, exactly "-", or a number (the leading
//   decimal digits of its first 6 characters) within [minimum, maximum]; otherwise the text,
//   the selection and the caret are put back as they were before the character.
// Control characters (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) are the edit's commands and go through.
// A paste (WM_PASTE, the middle button's paste of the primary selection) and a cut (WM_CUT,
// WM_CLEAR) are held to the same rule: when what went in has a character that could not have
// been typed, or the text left is not acceptable as above, the text, the selection and the
// caret are put back as they were (a refused cut has still copied its text).
// Every refusal sounds the default beep (MessageBeep(MB_OK)).
//
// The object is attached to an edit control with SubclassWindow (or made with Create).
#pragma once

#include <cstdint>

#include "mlib/MEdit.h"
#include "mlib/MString.h"

class MEditInt : public MEdit {
public:
    MEditInt();

    // The accepted range, both ends included (by default the whole 32-bit range).
    void SetRange(int32_t minimum, int32_t maximum);
    int32_t GetMinimum() const { return m_minimum; }
    int32_t GetMaximum() const { return m_maximum; }
    // Whether '+' and '-' may be typed (by default not).
    void SetAllowSign(bool allow) { m_allowSign = allow; }
    bool GetAllowSign() const { return m_allowSign; }
    const MString& GetDecimalSeparator() const { return m_decimal; }
    const MString& GetThousandSeparator() const { return m_thousand; }

    const MRuntimeClass* ClassOf() const override { return &s_runtimeClass; }
    static const MRuntimeClass s_runtimeClass;

protected:
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool LetThrough(char ch) const;
    // Whether the first 6 characters of `text` are a value the edit may hold.
    bool Acceptable(const MString& text) const;
    MString Text() const;

    bool m_allowSign = false;
    int32_t m_minimum = INT32_MIN;
    int32_t m_maximum = INT32_MAX;
    MString m_decimal;
    MString m_thousand;
};
