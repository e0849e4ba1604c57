// MainFrame: the program's only top-level window. A small fixed-size frame with a caption, a
// system menu, a minimise box and menu 2; its whole client area is the ControlPanel (dialog
// template 300). It owns the panel and the SaverController (an invisible, screen-sized child
// that watches for idleness), remembers its position in the settings file, hides itself when
// minimised if HideIcon is set, and drops the panel while minimised if FreeResources is set.
//
// Commands (menu 2, ids 100 to 115, and 57670 for F1), the status-line prompts of highlighted
// menu items and the registered messages of the program family ("FX_KILL_APPS",
// "VELK_KILL_TASKMAN_APPS", "VELKLAUNCHMENUBUILD", "VELKToolbar_Select") are handled here.
//
// Made by SaverApp::InitInstance with LoadFrame(2, ...); the frame deletes itself when its
// window is destroyed (CFrameWnd).
#pragma once

#include "platform/fw/CFrameWnd.h"
#include "settings/MProfileBool.h"
#include "settings/MProfileWindowPos.h"

class ControlPanel;
class SaverController;

class MainFrame : public CFrameWnd {
public:
    // Menu commands and the commands the window sends itself.
    enum Command : UINT {
        kSetupCommand = 100,
        kExitCommand = 101,
        kHelpContentsCommand = 102,
        kTroubleShootingCommand = 103,
        kHelpSearchCommand = 104,
        kHelpOnHelpCommand = 105,
        kAboutCommand = 106,
        kProductsCommand = 107,
        kOrderFormCommand = 108,
        kSystemStatusCommand = 111,
        kToggleHideIconCommand = 113,
        kHideWindowCommand = 114,
        kNewsletterCommand = 115,
    };
    // Help contexts of the commands that open a topic.
    static constexpr DWORD kProductsContext = 1010;
    static constexpr DWORD kTroubleShootingContext = 1020;
    static constexpr DWORD kOrderFormContext = 9999;

    MainFrame();
    ~MainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

    // Makes the control panel (template 300) if there is none, fits the frame around it and
    // shows it. FALSE when the panel's window cannot be made.
    BOOL CreatePanel();
    // Makes the saver controller if there is none. FALSE when its window cannot be made.
    BOOL CreateController();
    // Tells the user once, on stderr and the status line, when the idle time cannot be known.
    void TellIdleTimeProblem();
    // Each destroys its object's window if it still exists and deletes the object.
    void DestroyPanel();
    void DestroyController();

    // Reads HideIcon afresh and has the controller read its settings again. Called after the
    // Setup dialog's OK and after a changed time-out is stored.
    void AfterSettingsChanged();
    // Shows the status-line prompt of a command or system-command id on the panel (a single
    // blank for any id without one); nothing without a panel.
    void ShowMenuPrompt(UINT id);
    // Shows on the status line, once, that the stored sleep hot key can never be pressed.
    void ShowHotKeyNotice();
    static constexpr UINT kUnreachableHotKeyPromptId = 321;
    // The prompt string id for a command or system-command id.
    static UINT PromptIdFor(UINT id);

    SaverController* GetController() const { return m_pController; }
    ControlPanel* GetPanel() const { return m_pPanel; }
    // The main window of the application, if it is a MainFrame.
    static MainFrame* FromApp();

protected:
    // A highlighted menu item shows its prompt on the status line.
    void OnMenuSelect(UINT itemId, UINT flags, HMENU menu) override;
    // The program family's registered messages; others get the default answer.
    LRESULT OnRegisteredMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCTA cs) override;
    void OnDestroy() override;
    // A close asked for while a modal dialog runs over the frame (FX_KILL_APPS from another
    // program, say) first ends the dialogs, innermost first, and closes once none is left: the
    // panel, the controller and the preview outlive every modal loop that uses them.
    void OnClose() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSysColorChange() override;
    void OnEndSession(BOOL ending) override;
    void OnMove(int x, int y) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnSetFocus(HWND old) override;
    void OnWinIniChange(LPCSTR section) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // WM_DISPLAYCHANGE: a window left on no monitor (its monitor has gone) moves onto the
    // nearest one, which stores the new position.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Moves the window, unless minimised, into the monitor nearest to it when it lies on none.
    void KeepOnAMonitor();
    void ShowAbout();
    void StartNewsletter();

    static constexpr UINT_PTR kCloseRetryTimerId = 7;
    static constexpr UINT kCloseRetryMs = 50;
    SaverController* m_pController = nullptr;
    MProfileWindowPos m_windowPos;
    ControlPanel* m_pPanel = nullptr;
    MProfileBool m_freeResources;
    MProfileBool m_hideIcon;
};
