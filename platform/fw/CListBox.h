// CListBox: the framework's object for a "listbox" control. An owner-drawn list box in a
// CDialog is measured and drawn by MeasureItem and DrawItem, which a derived class overrides.
#pragma once

#include <string>

#include "platform/fw/CWnd.h"

// Each call becomes one LB_ message to the control. Failures come back as negative numbers: LB_ERR
// (-1), or LB_ERRSPACE (-2) when an added string finds no memory.
class CListBox : public CWnd {
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Returns the index the item received, which in a sorted list box need not be the last.
    int AddString(LPCSTR text) { return Int(SendMessage(LB_ADDSTRING, 0, L(text))); }
    // Index -1 appends. The text goes exactly where asked, even in a sorted list box.
    int InsertString(int index, LPCSTR text) {
        return Int(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), L(text)));
    }
    // Returns the number of items left; later items move down by one, so indexes held by the
    // caller shift.
    int DeleteString(UINT index) { return Int(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return Int(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return Int(SendMessage(LB_GETCURSEL)); }
    // Index -1 clears the selection, and LB_ERR is then the normal answer.
    int SetCurSel(int index) { return Int(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    // The buffer must hold GetTextLen(index) + 1 characters.
    int GetText(int index, LPSTR buffer) const {
        return Int(
            SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    // The text of an item ("" for an item that does not exist).
    std::string GetText(int index) const;
    int GetTextLen(int index) const {
        return Int(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    // Matches a prefix without regard to case. The search begins after start and wraps round, so
    // -1 searches from the first item.
    int FindString(int start, LPCSTR text) const {
        return Int(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), L(text)));
    }
    int FindStringExact(int start, LPCSTR text) const {
        return Int(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), L(text)));
    }
    int SelectString(int start, LPCSTR text) {
        return Int(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), L(text)));
    }
    // A stored value of -1 cannot be told from LB_ERR.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return Int(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int GetTopIndex() const { return Int(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) {
        return Int(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
    }
    int GetItemHeight(int index) const {
        return Int(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index)));
    }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

private:
    static int Int(LRESULT r) { return static_cast<int>(r); }
    static LPARAM L(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }
};
