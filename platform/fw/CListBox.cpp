/*
 * Creates the "listbox" control, returns item text as a string and supplies empty owner-draw
 * defaults.
 */
#include "platform/fw/CListBox.h"

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("listbox", "", style, rect, parent, id);
}

std::string CListBox::GetText(int index) const {
    int n = GetTextLen(index);
    if (n < 0)
        return {};
    // The extra byte takes the terminator LB_GETTEXT writes; the second resize drops it.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetText(index, s.data());
    s.resize(static_cast<size_t>(n));
    return s;
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
