// FamilyMessages: the registered window messages that programs of the VELK family send or
// broadcast to each other. Each name is registered on first use and its id kept for the life
// of the process.
#pragma once

#include "platform/Win.h"

class FamilyMessages {
public:
    static FamilyMessages& Instance();

    // "FX_KILL_APPS" and "VELK_KILL_TASKMAN_APPS": close the receiving program.
    UINT KillApps();
    UINT KillTaskManApps();
    // "VELKLAUNCHMENUBUILD": a launcher rebuilt its menu (nothing to do here).
    UINT LaunchMenuBuild();
    // "VELKToolbar_Select": a toolbar item is highlighted; wParam the command id, and the high
    // word of lParam 8 when a prompt should be shown for it.
    UINT ToolbarSelect();
    // Registers every name now, so that the ids are known before any message arrives.
    void RegisterAll();

private:
    FamilyMessages() = default;
    static UINT Lookup(UINT& id, const char* name);

    UINT m_killApps = 0;
    UINT m_killTaskManApps = 0;
    UINT m_launchMenuBuild = 0;
    UINT m_toolbarSelect = 0;
};
