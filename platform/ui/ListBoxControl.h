// The "listbox" control, single selection: sorted or in insertion order, owner-drawn with fixed
// height, its own vertical scroll bar (WS_VSCROLL) inside the client area, integral height
// unless LBS_NOINTEGRALHEIGHT, keyboard navigation (arrows, pages, Home, End, first letters),
// and with LBS_NOTIFY the notifications LBN_SELCHANGE (only when the user changes the
// selection, never for LB_SETCURSEL), LBN_DBLCLK, LBN_SETFOCUS and LBN_KILLFOCUS.
//
// The same object serves the drop-down list of a combo box ("ComboLBox"): it then follows the
// pointer, and reports choices to its combo box instead of its parent.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ScrollBarModel.h"

namespace platform::ui {

class ListBoxControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- Used by the combo box that owns a drop-down list ----
    void AttachToCombo(HWND combo);
    int Count() const { return static_cast<int>(m_items.size()); }
    int Selection() const { return m_sel; }
    // Selects without notifying; scrolls it into view.
    void Select(int index);
    int ItemHeight() const { return m_itemHeight; }
    // Starts following the pointer (the drop-down is open and has the capture).
    void BeginTracking(bool buttonDown) {
        m_comboButtonDown = buttonDown;
        m_tracking = true;
    }
    std::string Text(int index) const;

    static constexpr UINT_PTR kScrollTimer = 0x1B01;
    static constexpr UINT_PTR kAutoScrollTimer = 0x1B02;

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    bool OwnerDrawn() const {
        return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    }
    bool HasStrings() const { return !OwnerDrawn() || (Style() & LBS_HASSTRINGS); }
    RECT ItemArea() const;
    int VisibleRows() const;
    RECT ItemRect(int index) const;
    int IndexAt(POINT p, bool clamp) const;
    void Layout();
    void SetTop(int top);
    void EnsureVisible(int index);
    // A change of selection by the user: notifies LBN_SELCHANGE when it changed.
    void UserSelect(int index);
    int Find(int start, const char* text, bool exact) const;
    int Insert(int index, LPARAM value, bool sorted);
    void MeasureItems();
    void ApplyIntegralHeight();
    void OnKeyDown(UINT vk);
    void Paint(HDC dc);
    void PaintItem(HDC dc, int index, HBRUSH background, COLORREF text, bool focused);
    void NotifyOwner(UINT code);

    std::vector<Item> m_items;
    int m_sel = -1;
    int m_caret = 0;
    int m_top = 0;
    int m_itemHeight = 0;
    bool m_itemHeightSet = false;
    int m_requestedHeight = -1;
    bool m_tracking = false;
    bool m_comboButtonDown = false;
    POINT m_lastPoint{0, 0};
    bool m_hasBar = false;
    ScrollBarModel m_bar;
    HWND m_combo = nullptr;
};

void RegisterListBoxClasses();

} // namespace platform::ui
