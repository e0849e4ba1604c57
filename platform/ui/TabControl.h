// The tab control ("SysTabControl32") of property sheets: one row of tabs over a raised body.
// A click or, with the focus, Left and Right select a tab: the parent gets WM_NOTIFY with
// TCN_SELCHANGING (a nonzero answer keeps the old tab) and then TCN_SELCHANGE.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform::ui {

class TabControl : public Control {
public:
    LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct Tab {
        std::string text;
        LPARAM param = 0;
    };
    int RowHeight() const;
    std::vector<RECT> TabRects() const;
    void UserSelect(int index);
    LRESULT NotifyParent(int code);
    void Paint(HDC dc);

    std::vector<Tab> m_tabs;
    int m_cur = -1;
};

void RegisterTabControlClass();

} // namespace platform::ui
