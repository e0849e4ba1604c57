// The "combobox" control: a drop-down list with an edit field (CBS_DROPDOWN) or without one
// (CBS_DROPDOWNLIST), sorted or not, owner-drawn with fixed height. The list opens below the
// field (above it when there is no room) by a click on the button, F4 or Alt+Down, follows the
// pointer, and closes with a click, Enter (choose) or Escape and a click elsewhere (cancel).
// Arrow keys change the selection with the list closed too. The items live in the list window
// ("ComboLBox"); the CB_ messages are answered through it. Template heights include the open
// list, as documented; the control itself is as tall as its field.
//
// CBS_SIMPLE combo boxes are shown as CBS_DROPDOWN ones.
#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

class ListBoxControl;

class ComboBoxControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // ---- From the drop-down list ----
    void ListChosen(int index);
    void ListClickedOutside(POINT screen);
    void ListSelectionChanged();
    // ---- From the edit field (subclassed) ----
    LRESULT EditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);

    static constexpr int kEditId = 1001;

private:
    bool HasEdit() const { return (Style() & 3) != CBS_DROPDOWNLIST; }
    ListBoxControl* List() const;
    int FieldHeight() const;
    RECT ButtonRect() const;
    RECT FieldRect() const;
    void Layout();
    void Drop(bool buttonDown);
    void Close(bool accept);
    void ShowSelectionText();
    void ChangeSelection(int index); // by the user with the list closed or open
    bool HandleKey(UINT vk, bool alt);
    void Paint(HDC dc);
    void FocusEntered();
    void FocusLeft(HWND newFocus);

    HWND m_edit = nullptr;
    HWND m_list = nullptr;
    WNDPROC m_editProc = nullptr;
    bool m_dropped = false;
    bool m_buttonPressed = false;
    bool m_hasFocus = false;
    bool m_settingText = false;
    int m_listHeight = 100;
    int m_selAtDrop = -1;
};

void RegisterComboBoxClass();

} // namespace platform::ui
