// CComboBox: the framework's object for a "combobox" control. An owner-drawn combo box in a
// CDialog is measured and drawn by MeasureItem and DrawItem, which a derived class overrides.
#pragma once

#include <string>

#include "platform/fw/CWnd.h"

// The item, selection and edit methods each send one CB_ message, so the list lives in the control
// and not in this object. Methods that answer an int can report failure as a negative code, CB_ERR
// being -1.
class CComboBox : public CWnd {
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCSTR text) { return Int(SendMessage(CB_ADDSTRING, 0, L(text))); }
    // Index -1 appends. Unlike AddString, this does not sort the item into a CBS_SORT list.
    int InsertString(int index, LPCSTR text) {
        return Int(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), L(text)));
    }
    int DeleteString(UINT index) { return Int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return Int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return Int(SendMessage(CB_GETCURSEL)); }
    // Index -1 clears the selection; the control answers CB_ERR for that too, so a negative result
    // is not proof of failure.
    int SetCurSel(int index) { return Int(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    // The buffer must hold GetLBTextLen(index) + 1 characters, as no size is passed to the
    // control.
    int GetLBText(int index, LPSTR buffer) const {
        return Int(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(buffer)));
    }
    std::string GetLBText(int index) const;
    int GetLBTextLen(int index) const {
        return Int(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // Matches a prefix, beginning after item `start` and wrapping round; -1 searches from the top.
    int FindString(int start, LPCSTR text) const {
        return Int(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), L(text)));
    }
    int FindStringExact(int start, LPCSTR text) const {
        return Int(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), L(text)));
    }
    int SelectString(int start, LPCSTR text) {
        return Int(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), L(text)));
    }
    BOOL LimitText(int chars) {
        return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(chars)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    // An error comes back as CB_ERR widened to DWORD_PTR, which looks the same as a stored value
    // of -1.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return Int(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    // The start of the selection is in the low word and its end in the high word.
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    // Both positions are packed into 16 bits each.
    BOOL SetEditSel(int start, int end) {
        return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
    }

    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT mis);

private:
    static int Int(LRESULT r) { return static_cast<int>(r); }
    static LPARAM L(LPCSTR text) { return reinterpret_cast<LPARAM>(text); }
};
