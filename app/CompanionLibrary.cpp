/*
 * Gives a held library the chance to shut itself down before it is freed.
 */
#include "app/CompanionLibrary.h"

void CompanionLibrary::Unload() {
    if (!m_hLibrary)
        return;
    using TerminateProc = void (*)();
    if (FARPROC proc = GetProcAddress(m_hLibrary, "VelkDLLTerminate"))
        reinterpret_cast<TerminateProc>(proc)();
    FreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
}
