// CompanionLibrary: the optional handle of a companion library of the program family.
//
// Nothing in this program loads one, so the handle stays null: IsLoaded answers FALSE (the main
// window then drops its "System Status" menu item) and Unload does nothing. For a held handle,
// Unload calls the library's "VelkDLLTerminate" export when it has one, frees the library and
// forgets the handle. The application object holds one by value and unloads it when it ends.
#pragma once

#include "platform/Win.h"

class CompanionLibrary {
public:
    CompanionLibrary() = default;
    ~CompanionLibrary() { Unload(); }
    CompanionLibrary(const CompanionLibrary&) = delete;
    CompanionLibrary& operator=(const CompanionLibrary&) = delete;

    BOOL IsLoaded() const { return m_hLibrary != nullptr; }
    void Unload();

private:
    HMODULE m_hLibrary = nullptr;
};
