/*
 * Creates a frame window from resources and routes its keys and commands. LoadFrame uses loaders
 * that the control library delivers through a hook into one shared FrameServices record. The
 * accelerator table it stores is later used by PreTranslateMessage, and command ids go on to the
 * application object.
 */
#include "platform/fw/CFrameWnd.h"

#include <string>

#include "platform/fw/CWinApp.h"
#include "platform/ui/Install.h"

namespace afx {

namespace {

FrameServices s_services;

void TakeFrameLoaders(const platform::ui::FrameLoaders& loaders) {
    s_services.loadMenu = loaders.loadMenu;
    s_services.loadAccelerators = loaders.loadAccelerators;
    s_services.translateAccelerator = loaders.translateAccelerator;
}

} // namespace

// The static initialiser registers the hook once, on the first call. The members stay null until
// the loaders arrive, so callers test each pointer before using it.
FrameServices& Frame() {
    // The control library hands its loaders over once it is installed (at once if it is).
    static const bool s_hooked = (platform::ui::SetFrameHook(TakeFrameLoaders), true);
    (void)s_hooked;
    return s_services;
}

} // namespace afx

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // LoadFrame passes no class name, so a class is registered here. Its icon comes from
    // m_nIDHelp, which is why LoadFrame sets that member before creating the window.
    if (!cs.lpszClass) {
        HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(m_nIDHelp) : nullptr;
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, void*) {
    m_nIDHelp = resourceId;
    // The title is the first part of the string (parts are separated by line feeds).
    char text[256];
    LoadStringA(GetModuleHandleA(nullptr), resourceId, text, sizeof text);
    std::string title = text;
    // "Editor\nDocument" becomes "Editor"; a string without a line feed is kept whole.
    if (size_t nl = title.find('\n'); nl != std::string::npos)
        title.resize(nl);
    // The menu has to be loaded first because it is an argument of the creation call.
    if (auto load = afx::Frame().loadMenu)
        m_hMenuDefault = load(resourceId);
    if (!CreateEx(0, nullptr, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, m_hMenuDefault))
        return FALSE;
    if (auto load = afx::Frame().loadAccelerators)
        m_hAccelTable = load(resourceId);
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(resourceId) : nullptr;
    if (icon && m_hWnd)
        SendMessage(WM_SETICON, 1, reinterpret_cast<LPARAM>(icon));
    return TRUE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Only keyboard messages can match an accelerator. TRUE means the key became a command and
    // must not be dispatched as well.
    if (m_hAccelTable && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        if (auto translate = afx::Frame().translateAccelerator)
            return translate(m_hWnd, m_hAccelTable, msg) ? TRUE : FALSE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM) {
    CWinApp* app = AfxGetApp();
    return app ? app->OnCmdMsg(LOWORD(wParam)) : FALSE;
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam) {
    return ShowContextHelp(lParam, m_nIDHelp);
}

void CFrameWnd::PostNcDestroy() {
    // The frame must therefore be allocated with new, and nothing may touch it after this call.
    delete this;
}
