// SaverApp: the application object. One static instance per process (the program's main file
// makes it); the framework then runs InitApplication, InitInstance, the message loop and
// ExitInstance.
//
// InitApplication registers the main window's class. InitInstance hands over to a running copy
// if there is one (and ends), sets the dialog colours and the settings file, registers the
// saver window class and makes and shows the MainFrame. Between messages, OnIdle steps the
// running full-screen saver, or else the visible preview. ExitInstance unregisters the saver
// window class. WinHelp turns the help of a window or dialog without a topic of its own into
// the Contents page.
#pragma once

#include <utility>

#include "app/AppWindowClass.h"
#include "app/CompanionLibrary.h"
#include "platform/fw/CWinApp.h"

class SaverApp : public CWinApp {
public:
    // String and resource ids the application starts with.
    static constexpr UINT kTitleId = 2;
    static constexpr UINT kIconId = 2;
    static constexpr UINT kFrameResourceId = 2;

    SaverApp();
    ~SaverApp() override;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;
    BOOL InitApplication() override;
    // Window and dialog contexts (0x20000 plus a resource id from 1 to 511) become the
    // Contents page; everything else goes to the help file as asked.
    void WinHelp(DWORD_PTR data, UINT cmd) override;
    // The help command (F1's 57670, and the Help buttons that pass it on) goes to the
    // framework's help handler: help on the active window or dialog.
    BOOL OnCmdMsg(UINT id) override;
    // The request WinHelp passes on for (data, cmd).
    static std::pair<DWORD_PTR, UINT> MapHelpRequest(DWORD_PTR data, UINT cmd);

    CompanionLibrary& GetCompanionLibrary() { return m_companionLibrary; }
    // The main window's class holder, a process-wide object.
    static AppWindowClass& WindowClass();

private:
    CompanionLibrary m_companionLibrary;
};
