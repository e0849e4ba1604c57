/*
 * Manages one DC handle: the creating calls go through Attach, and the destructor deletes what is
 * still held.
 */
#include "platform/fw/CDC.h"

CDC::~CDC() {
    DeleteDC();
}

BOOL CDC::Attach(HDC hdc) {
    if (!hdc || m_hDC)
        return FALSE;
    m_hDC = hdc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    return hdc;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach empties the object first, so the destructor cannot delete the same handle again.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode) {
    // Checked before creating, since Attach would refuse the new DC and leave it without an owner.
    if (m_hDC)
        return FALSE;
    return Attach(::CreateDCA(driver, device, port, mode));
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC)
        return FALSE;
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

int CDC::StartDoc(LPCSTR docName) {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = docName;
    return ::StartDocA(m_hDC, &info);
}
