// CFrameWnd: a top-level frame window made from resources. LoadFrame takes the title from the
// string table, the icon, the menu and the accelerator table from the resources of the same id.
// The frame owns itself: when its window is destroyed the object deletes itself. Commands that
// neither the frame nor its children handle go to the application (OnCmdMsg). Asked for help on
// itself (WM_COMMANDHELP, see CWinApp::OnHelp) it shows the context 0x20000 + m_nIDHelp, its
// resource id.
#pragma once

#include "platform/fw/CWnd.h"

class CFrameWnd : public CWnd {
public:
    CFrameWnd() = default;

    virtual BOOL LoadFrame(UINT resourceId,
                           DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                         WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                           CWnd* parent = nullptr, void* context = nullptr);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT m_nIDHelp = 0;
    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
};

namespace afx {
// Menus and accelerator tables come from the control library: it hands them over through its
// frame hook (platform/ui/Install.h) once it is installed.
struct FrameServices {
    HMENU (*loadMenu)(UINT id) = nullptr;
    HACCEL (*loadAccelerators)(UINT id) = nullptr;
    int (*translateAccelerator)(HWND hwnd, HACCEL table, MSG* msg) = nullptr;
};
FrameServices& Frame();
} // namespace afx
