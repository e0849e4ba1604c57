/*
 * Creates the control and reads item text into strings; the owner-draw defaults do nothing.
 */
#include "platform/fw/CComboBox.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("combobox", "", style, rect, parent, id);
}

std::string CComboBox::GetLBText(int index) const {
    int n = GetLBTextLen(index);
    if (n < 0)
        return {};
    // CB_GETLBTEXT also writes a terminating null: a 5-character item needs 6 bytes, then shrinks
    // to 5.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetLBText(index, s.data());
    s.resize(static_cast<size_t>(n));
    return s;
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
