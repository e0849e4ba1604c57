/*
 * Hands out the ids of messages that programs share by name, registering each name on demand and
 * caching its id in the one process-wide object.
 */
#include "app/FamilyMessages.h"

FamilyMessages& FamilyMessages::Instance() {
    static FamilyMessages s_instance;
    return s_instance;
}

// Zero means not registered yet. A failed registration also gives 0, so the next call tries again.
UINT FamilyMessages::Lookup(UINT& id, const char* name) {
    if (id == 0)
        id = RegisterWindowMessageA(name);
    return id;
}

UINT FamilyMessages::KillApps() { return Lookup(m_killApps, "FX_KILL_APPS"); }
UINT FamilyMessages::KillTaskManApps() { return Lookup(m_killTaskManApps, "VELK_KILL_TASKMAN_APPS"); }
UINT FamilyMessages::LaunchMenuBuild() { return Lookup(m_launchMenuBuild, "VELKLAUNCHMENUBUILD"); }
UINT FamilyMessages::ToolbarSelect() { return Lookup(m_toolbarSelect, "VELKToolbar_Select"); }

void FamilyMessages::RegisterAll() {
    KillApps();
    KillTaskManApps();
    LaunchMenuBuild();
    ToolbarSelect();
}
