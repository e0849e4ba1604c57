// The "scrollbar" control (horizontal or vertical): range, position and page (SBM_... and the
// SB_CTL scroll calls), and WM_HSCROLL / WM_VSCROLL to the parent for arrow clicks and holds,
// page clicks, thumb tracking and release, the Home and End keys and the end of each action.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ScrollBarModel.h"

namespace platform::ui {

class ScrollBarControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    static constexpr UINT_PTR kRepeatTimer = 0x5C01;

private:
    void Layout();
    void Send(int code, int pos);

    ScrollBarModel m_model;
    bool m_keyScrolled = false;
};

void RegisterScrollBarClass();

} // namespace platform::ui
