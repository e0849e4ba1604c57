// The "button" control: push and default push buttons, check boxes (two- and three-state,
// automatic or not, flat), radio buttons, group boxes and owner-drawn buttons. A click (mouse
// press and release inside, Space, BM_CLICK) changes an automatic button's check state and
// sends BN_CLICKED to the parent; group boxes are transparent to the pointer.
#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

class ButtonControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD Type() const { return Style() & BS_TYPEMASK; }
    bool IsCheckType() const;
    void SetPushed(bool pushed);
    // The effect of a completed click: the automatic check change, then BN_CLICKED.
    void Click();
    void Paint(HDC dc);
    void PaintPush(HDC dc, const RECT& client);
    void PaintCheck(HDC dc, const RECT& client);
    void PaintGroup(HDC dc, const RECT& client);
    void PaintOwnerDrawn(HDC dc, const RECT& client, UINT action);

    UINT m_check = BST_UNCHECKED;
    bool m_pushed = false;
    bool m_tracking = false;
    bool m_spaceDown = false;
    HANDLE m_image = nullptr;
};

void RegisterButtonClass();

} // namespace platform::ui
